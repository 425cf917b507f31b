// Texture catalogue: the 13 image files, the texture number and level each fills, the loading report, and why
// a file did not load.
#include "messages/messages.h"
#include "texture/texture.h"

#include <cstdio>
#include <string>
#include <vector>

// One row of the load table; texture numbers are bound as they are.
struct TextureEntry {
    const char *fileName; // inside the texture folder, and as printed in the report
    unsigned textureNumber;
    int level;            // mipmap level
};

static const TextureEntry textureCatalogue[] = {
#define TEXTURE_FILE(stem, number, level) {#stem ".tga", number, level},
#include "texture/texture_files.h"
#undef TEXTURE_FILE
};

static_assert(sizeof textureCatalogue / sizeof textureCatalogue[0] == textureFileCount, "one entry per texture file");

TextureLoadSummary textureLoadSummary;

void loadTextures()
{
    std::string folder = findTextureFolder(textureSearch);
    // With no folder found every file still gets its line, from the first place searched.
    std::string readFrom = folder.empty() ? textureSearchPlaces(textureSearch).front() : folder;
    textureLoadSummary = TextureLoadSummary();
    textureLoadSummary.folder = shownPath(readFrom);
    textureLoadSummary.folderFound = !folder.empty();
    std::vector<TextureFailure> failures;
    printf("Chargement des textures :\n");
    for (const TextureEntry &entry : textureCatalogue) {
        int code = loadTgaTexture((readFrom + "/" + entry.fileName).c_str(), entry.textureNumber, entry.level);
        printf("\ttexture %s : %d\n", entry.fileName, code);
        if (code != tgaOk) {
            textureLoadSummary.failed++;
            failures.push_back({entry.fileName, tgaProblem});
        }
    }
    // With no folder at all, one message says so: "not found" there would only repeat it.
    if (folder.empty())
        reportNoTextureFolder(textureSearch);
    else
        for (const std::string &problem : textureProblemWords(failures, folder))
            printMessage(problem);
}
