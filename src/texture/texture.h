// Textures: uncompressed 24/32-bit TGA reader and the fixed texture catalogue.
// Owns: tgaFormat (tga.cpp), textureSearch (search.cpp), textureLoadSummary (catalogue.cpp).
#pragma once
#include <cstdio>
#include <string>
#include <vector>
#include <GL/gl.h>

// The fixed texture numbers, bound as they are (6 is unused).
enum TextureNumber {
    textureGrass = 0, // four mipmap levels
    textureSky = 1,
    textureWater = 2,
    textureStones = 3,
    texturePebbles = 4,
    texturePlanks = 5,
    textureMarble = 7, // four mipmap levels
};

// Where a run looks for its texture folder; empty fields are skipped.
struct TextureSearch {
    std::string option;                  // --textures DIR: when set, the only place searched
    std::string executableFolder;        // folder of the running program (its textures/ sits beside it in a build)
    std::string installedFromExecutable; // installed texture folder relative to executableFolder
    std::string installedFolder;         // installed texture folder baked at build time
};

// What the last loadTextures found, for whoever tells the user (the overlay).
struct TextureLoadSummary {
    int failed = 0;      // files of the catalogue that did not load, 0..13
    std::string folder;  // the folder read, or the first place searched when none was found
    int folderFound = 0; // 1 when a texture folder was found
};

extern GLenum tgaFormat;            // GL_RGB or GL_RGBA of the last successful pixel read
extern TextureSearch textureSearch; // all empty at load: only ./textures is searched
extern TextureLoadSummary textureLoadSummary; // filled by loadTextures

// An image as read from its file: pixels bottom row first, R, G, B (, A), tightly packed.
struct TgaPicture {
    int width = 0;                   // pixels
    int height = 0;                  // pixels
    GLenum format = 0;               // GL_RGB or GL_RGBA
    unsigned char *pixels = nullptr; // width x height pixels; the caller frees
};

int readTgaFile(const char *path, TgaPicture *image); // tgaOk and the image, or one of the tga codes below and image untouched; no GL call
int loadTgaTexture(const char *path, unsigned textureNumber, int level); // readTgaFile, then the upload; needs a GL context; leaves texturing disabled
int isPowerOfTwoSize(int n);                                     // 1 for 2, 4, ..., 512, else 0
unsigned char *readTgaPixels(FILE *file, long pixelCount, int bitsPerPixel); // caller frees; null on failure
unsigned char *readTgaPixels32(FILE *file, long pixelCount);     // RGBA, caller frees; null on short read
unsigned char *readTgaPixels24(FILE *file, long pixelCount);     // RGB, caller frees; null on short read
void loadTextures();                                             // the 13 catalogue files and the 14-line report; one stderr line if no folder
std::vector<std::string> textureSearchPlaces(const TextureSearch &search); // in search order, never empty
std::string findTextureFolder(const TextureSearch &search);     // the first place that is a folder; empty if none
void reportNoTextureFolder(const TextureSearch &search);        // the French stderr line naming every place searched

// What loadTgaTexture returns; the loading report prints the number.
enum {
    tgaOk = 0,
    tgaCannotOpen = 13,      // missing, unreadable, or not a regular file
    tgaBadType = 14,         // header cut short, colour-mapped, or not uncompressed true colour
    tgaBadSize = 15,         // a side that is not a power of two in 2..512
    tgaBadDepth = 16,        // neither 24 nor 32 bits per pixel
    tgaShortPixels = 17,     // fewer pixel bytes than the header announces
};
