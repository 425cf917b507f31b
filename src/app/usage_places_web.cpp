// The --help words for the places a run uses in a browser: the texture folders in the page's data, and F12's
// download.
#include "app/command_line.h"
#include "messages/messages.h"

std::string texturePlacesHelp()
{
    // TRANSLATORS: continues the --textures line of the browser page's --help; keep the indent and lines under 80
    // characters.
    return tr("                               ./textures, then textures/ beside the program,\n"
              "                               which the page's data holds)\n");
}

std::string picturePlacesHelp()
{
    // TRANSLATORS: the F12 line of the browser page's --help keys; keep the indent and lines under 80 characters.
    return tr("  F12   download the picture as a PNG file through the browser\n");
}
