// The --help words for the places a run uses on Windows: the two texture folders searched and the Pictures folder.
#include "app/command_line.h"
#include "messages/messages.h"

std::string texturePlacesHelp()
{
    // TRANSLATORS: continues the --textures line of the Windows program's --help; keep the indent and lines under
    // 80 characters.
    return tr("                               .\\textures, then textures\\ beside the program)\n");
}

std::string picturePlacesHelp()
{
    // TRANSLATORS: the F12 line of the Windows program's --help keys; keep the indent and lines under 80
    // characters.
    return tr("  F12   save the picture as a PNG file in Pictures\\Vorlane, or in the\n"
              "          --screenshot-dir folder\n");
}
