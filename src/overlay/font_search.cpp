// The overlay's font looked for on disk: the program's own folders first, then the system's, each refusal told.
#include "overlay/overlay_text.h"
#include "overlay/overlay.h"

#include "messages/messages.h"
#include "platform/toolkit.h"
#include "texture/texture.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

std::string systemFontPlace = systemFontFolder();

static std::string joined(const std::vector<std::string> &places)
{
    std::string text;
    for (const std::string &place : places)
        text += (text.empty() ? "" : ", ") + place;
    return text;
}

// The folders that may hold the overlay's font, in order: the program's own (beside its textures, the installed
// data), then the system's. The working folder's fonts/ only where its textures are the ones in use: any folder a
// person starts the program from may hold anything.
static std::vector<std::string> fontPlaces()
{
    std::vector<std::string> places;
    std::vector<std::string> usual = fontSearchPlaces(textureSearch);
    std::string workingFolderFonts = usual.front();
    std::string workingFolderTextures = textureSearchPlaces(TextureSearch{}).front();
    for (const std::string &place : usual) {
        if (place != workingFolderFonts ||
            (textureLoadSummary.folderFound && textureLoadSummary.folder == workingFolderTextures))
            places.push_back(place);
    }
    if (!systemFontPlace.empty() && std::find(places.begin(), places.end(), systemFontPlace) == places.end())
        places.push_back(systemFontPlace);
    return places;
}

// Each one found but refused gets its line on stderr and the next is tried; when none is usable, a last line and 0.
int loadFontFromSearch()
{
    std::vector<std::string> places = fontPlaces();
    int refused = 0;
    for (const std::string &place : places) {
        std::string path = place + "/" + overlayFontFile;
        if (folderState(path) == ENOENT)
            continue;
        std::string problem;
        if (loadOverlayFont(path, problem))
            return 1;
        printMessage(formatMessage(tr("cannot use the overlay's font %s (%s)"), path.c_str(), problem.c_str()));
        refused++;
    }
    fflush(stdout);
    if (refused > 0)
        printMessage(formatMessage(tr("no usable font for the overlay (looked in %s); running without on-screen "
                                      "help."),
                                   joined(places).c_str()));
    else
        fprintf(stderr,
                tr("vorlane: the overlay's font %s was not found (looked in %s); running without on-screen help.\n"),
                overlayFontFile, joined(places).c_str());
    return 0;
}
