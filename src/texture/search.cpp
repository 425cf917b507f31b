// Texture folder search: the places a run looks in, in order, and the first one that exists.
#include "messages/messages.h"
#include "texture/texture.h"
#include "platform/toolkit.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

TextureSearch textureSearch;

static const char workingFolderTextures[] = "./textures"; // what the program always read

static void addPlace(std::vector<std::string> &places, const std::string &path)
{
    // The installed folder reached from bin/ is often the baked one under another spelling. Paths are UTF-8, which
    // a plain path would read in the Windows code page.
    std::string place = std::filesystem::u8path(path).lexically_normal().u8string();
    if (place.size() > 1 && place.back() == std::filesystem::path::preferred_separator)
        place.pop_back();
    for (const std::string &known : places) {
        if (known == place)
            return;
    }
    places.push_back(place);
}

std::vector<std::string> textureSearchPlaces(const TextureSearch &search)
{
    std::vector<std::string> places;
    if (!search.option.empty()) {
        places.push_back(search.option);
        return places;
    }
    places.push_back(workingFolderTextures);
    if (!search.executableFolder.empty()) {
        addPlace(places, search.executableFolder + "/textures");
        if (!search.installedFromExecutable.empty())
            addPlace(places, search.executableFolder + "/" + search.installedFromExecutable);
    }
    if (!search.installedFolder.empty())
        addPlace(places, search.installedFolder);
    return places;
}

// The program's fonts sit beside its textures; a --textures folder holds the user's images, not the program's font,
// so the usual places are searched whatever it says.
std::vector<std::string> fontSearchPlaces(const TextureSearch &search)
{
    TextureSearch usual = search;
    usual.option.clear();
    std::vector<std::string> places;
    for (const std::string &textures : textureSearchPlaces(usual)) {
        // Either separator: Windows spells the places with backslashes.
        std::string fonts = (std::filesystem::u8path(textures).parent_path() / "fonts").u8string();
        if (std::find(places.begin(), places.end(), fonts) == places.end())
            places.push_back(fonts);
    }
    return places;
}

std::string findTextureFolder(const TextureSearch &search)
{
    for (const std::string &place : textureSearchPlaces(search)) {
        if (folderExists(place))
            return place;
    }
    return "";
}

void reportNoTextureFolder(const TextureSearch &search)
{
    std::string searched;
    for (const std::string &place : textureSearchPlaces(search))
        searched += (searched.empty() ? "" : ", ") + shownPath(place);
    if (search.option.empty())
        printMessage(formatMessage(tr("no texture folder found (searched: %s); the option --textures DIR tells "
                                      "where to read them"),
                                   searched.c_str()));
    else
        printMessage(formatMessage(tr("no texture folder found (searched: %s)"), searched.c_str()));
}
