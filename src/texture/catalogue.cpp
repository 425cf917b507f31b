// Texture catalogue: the 13 image files, the texture number and level each fills, and the loading report.
#include "texture/texture.h"

#include <cstdio>
#include <string>

// One row of the load table; texture numbers are bound as they are (6 is unused).
struct TextureEntry {
    const char *fileName; // inside the texture folder, and as printed in the report
    unsigned textureNumber;
    int level;            // mipmap level
};

static const TextureEntry textureCatalogue[] = {
    {"herbe0.tga", 0, 0},
    {"herbe1.tga", 0, 1},
    {"herbe2.tga", 0, 2},
    {"herbe3.tga", 0, 3},
    {"ciel.tga", 1, 0},
    {"caillou.tga", 4, 0},
    {"pierres.tga", 3, 0},
    {"lattes.tga", 5, 0},
    {"marbre0.tga", 7, 0},
    {"marbre1.tga", 7, 1},
    {"marbre2.tga", 7, 2},
    {"marbre3.tga", 7, 3},
    {"water.tga", 2, 0},
};

void loadTextures()
{
    std::string folder = findTextureFolder(textureSearch);
    // With no folder found every file still gets its line, from the first place searched.
    std::string prefix = (folder.empty() ? textureSearchPlaces(textureSearch).front() : folder) + "/";
    printf("Chargement des textures :\n");
    for (const TextureEntry &entry : textureCatalogue) {
        int code = loadTgaTexture((prefix + entry.fileName).c_str(), entry.textureNumber, entry.level);
        printf("\ttexture %s : %d\n", entry.fileName, code);
    }
    if (folder.empty()) {
        fflush(stdout);
        reportNoTextureFolder(textureSearch);
    }
}
