// Texture catalogue: the 13 image files, the texture number and level each fills, and the loading report.
#include "texture/texture.h"

#include <cstdio>

// One row of the load table; texture numbers are bound as they are (6 is unused).
struct TextureEntry {
    const char *path;     // relative to the working directory
    const char *fileName; // as printed in the report
    unsigned textureNumber;
    int level;            // mipmap level
};

static const TextureEntry textureCatalogue[] = {
    {"./textures/herbe0.tga", "herbe0.tga", 0, 0},
    {"./textures/herbe1.tga", "herbe1.tga", 0, 1},
    {"./textures/herbe2.tga", "herbe2.tga", 0, 2},
    {"./textures/herbe3.tga", "herbe3.tga", 0, 3},
    {"./textures/ciel.tga", "ciel.tga", 1, 0},
    {"./textures/caillou.tga", "caillou.tga", 4, 0},
    {"./textures/pierres.tga", "pierres.tga", 3, 0},
    {"./textures/lattes.tga", "lattes.tga", 5, 0},
    {"./textures/marbre0.tga", "marbre0.tga", 7, 0},
    {"./textures/marbre1.tga", "marbre1.tga", 7, 1},
    {"./textures/marbre2.tga", "marbre2.tga", 7, 2},
    {"./textures/marbre3.tga", "marbre3.tga", 7, 3},
    {"./textures/water.tga", "water.tga", 2, 0},
};

void loadTextures()
{
    printf("Chargement des textures :\n");
    for (const TextureEntry &entry : textureCatalogue) {
        int code = loadTgaTexture(entry.path, entry.textureNumber, entry.level);
        printf("\ttexture %s : %d\n", entry.fileName, code);
    }
}
