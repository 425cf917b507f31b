// The --help words for the places a run uses on Linux: the texture folders searched and the pictures folder.
#include "app/command_line.h"
#include "messages/messages.h"

std::string texturePlacesHelp()
{
    // TRANSLATORS: continues the --textures line of --help; keep the indent and lines under 80 characters.
    return tr("                               ./textures, then textures/ beside the program,\n"
              "                               then the installed share/vorlane/textures)\n");
}

std::string picturePlacesHelp()
{
    // TRANSLATORS: the F12 line of --help's keys; keep the indent and lines under 80 characters.
    return tr("  F12   save the picture as a PNG file in XDG_PICTURES_DIR/Vorlane\n"
              "          (else ~/Pictures/Vorlane), or in the --screenshot-dir folder\n");
}
