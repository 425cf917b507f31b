// The --help and --version texts, in the user's language; the numbers come from the limits the parser checks.
#include "app/command_line.h"
#include "messages/messages.h"

// Builds the two texts as strings and prints nothing itself. usageText appends block after block,
// each passed to tr as one message; blocks that hold values go through formatMessage, the others
// are appended as they are. The lines that differ by platform come from texturePlacesHelp and
// picturePlacesHelp, which the usage_places files define once for each platform.
std::string usageText()
{
    std::string text = formatMessage(tr("Usage: %s [OPTION]...\n"), programName);
    text += tr("Walk through a small 3D world in real time: a temple, a house, a well,\n"
               "trees and a mirror, under a textured sky.\n"
               "\n");
    // The arguments after the text fill its placeholders by position, so an option line added,
    // moved or dropped may need the same change in that list. texturePlacesHelp supplies whole
    // lines, with their newline and the bracket that closes "(otherwise from". maxRenderScale is
    // passed twice, as the upper limit and as the default. The count of 13 texture files is plain
    // text and follows no constant.
    text += formatMessage(
        // TRANSLATORS: the option names stay as they are; keep the columns and lines under 80 characters.
        tr("Options:\n"
           "      --textures=DIR         read the 13 texture files from DIR (otherwise from\n"
           "%s"
           "      --size=WIDTHxHEIGHT    drawing area in pixels, each side from %d to %d\n"
           "                               (default %dx%d)\n"
           "      --fullscreen           start fullscreen (F11 gives the window back)\n"
           "      --tour-speed=STEPS     tour steps per second: 0, or from %g to %g\n"
           "                               (default %g; 0 takes one step per frame)\n"
           "      --render-scale=S       draw the scene at S times the window's size and\n"
           "                               stretch it, from %g to %g (default %g): it\n"
           "                               saves time where filling pixels is the cost,\n"
           "                               such as a slow graphics card at a large size,\n"
           "                               not in software rendering\n"
           "      --no-overlay           draw no help, hints or messages in the window\n"
           "      --screenshot-dir=DIR   save the F12 pictures in DIR\n"
           "  -h, --help                 display this help and exit\n"
           "  -V, --version              display the version and licence, and exit\n"
           "An option may be shortened to any unambiguous beginning; '--' ends the options.\n"
           "\n"),
        texturePlacesHelp().c_str(), minWindowSide, maxWindowSide, defaultWindowWidth, defaultWindowHeight,
        minTourSpeed, maxTourSpeed, defaultTourSpeed, minRenderScale, maxRenderScale, maxRenderScale);
    // The %s has no newline after it because picturePlacesHelp ends its own last line. The keys
    // are literal text, not read from the key table, so a changed binding has to be changed here
    // as well.
    text += formatMessage(
        // TRANSLATORS: the key names (Up, Return, F12, ...) are those printed on keys; keep lines under 80
        // characters. The last %s is where F12 saves its pictures, two lines of the same indent.
        tr("Keys:\n"
           "  Up, Down       step forward, back       a, z     step left, right\n"
           "  Left, Right    turn left, right         q, s     step left and turn right,\n"
           "  Return         back to the start                 step right and turn left\n"
           "  space          start or stop the tour   Escape   quit\n"
           "  g shadows   h uniform floor   f collision   j mirror   k fog (flips shadows)\n"
           "  7, 1  ambient light brighter, darker     8, 2  light along +x, -x\n"
           "  6, 4  light along +z, -z                 9, 3  light up, down\n"
           "  F1    show or hide the keys and the state of each switch\n"
           "  F11   fullscreen on or off\n"
           "%s"
           "Mouse: drag with the left button to turn; the wheel steps forward and back.\n"
           "\n"),
        picturePlacesHelp().c_str());
    text += tr("Exit status: 0 on success; 1 when no display or OpenGL window could be\n"
               "opened or standard output could not be written; 2 for a wrong command line.\n");
    return text;
}

std::string versionText()
{
    std::string text = std::string(programVersion) + "\n";
    text += formatMessage("Copyright (c) %s The Vorlane authors\n", copyrightYear);
    text += tr("Licence MIT: <https://opensource.org/licenses/MIT>.\n"
               "This is free software: you are free to change and redistribute it.\n"
               "There is NO WARRANTY, to the extent permitted by law.\n");
    return text;
}
