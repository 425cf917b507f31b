// Textures: uncompressed 24/32-bit TGA reader and the fixed texture catalogue.
// Owns: tgaFormat and tgaProblem (tga.cpp), textureSearch (search.cpp), textureLoadSummary (catalogue.cpp).
#pragma once
#include <cstdio>
#include <string>
#include <vector>
#include <GL/gl.h>

const int minTextureSide = 2;   // pixels: each side of an image is a power of two from this ...
const int maxTextureSide = 512; // ... to this

// The fixed texture numbers, bound as they are (6 is unused).
enum TextureNumber {
    textureGrass = 0, // four mipmap levels
    textureSky = 1,
    textureWater = 2,
    textureStones = 3,
    texturePebbles = 4,
    texturePlanks = 5,
    textureMarble = 7, // four mipmap levels
    textureOverlayFont = 8, // the overlay's glyphs, rasterised at start-up, not a file of the catalogue
    textureScene = 9, // the scene drawn below the window's size, stretched over it (render scale); not a file
};

const int textureFileCount = 13; // files in the catalogue, each loaded on its own

// Where a run looks for its texture folder; empty fields are skipped.
struct TextureSearch {
    std::string option;                  // --textures DIR: when set, the only place searched
    std::string executableFolder;        // folder of the running program (its textures/ sits beside it in a build)
    std::string installedFromExecutable; // installed texture folder relative to executableFolder
    std::string installedFolder;         // installed texture folder baked at build time
};

// What the last loadTextures found, for whoever tells the user (the overlay).
struct TextureLoadSummary {
    int failed = 0;      // files of the catalogue that did not load, 0..textureFileCount
    std::string folder;  // the folder read, or the first place searched when none was found; as the user reads it (backslashes on Windows)
    int folderFound = 0; // 1 when a texture folder was found
};

// Why the last loadTgaTexture failed, finer than its code (which the reason's comment gives).
enum TgaReason {
    tgaReasonNone,           // loaded
    tgaReasonNotFound,       // 13: no such file
    tgaReasonNoPermission,   // 13: the open was refused (EACCES, EPERM)
    tgaReasonNotRegular,     // 13: a folder, FIFO, socket or device
    tgaReasonOpenFailed,     // 13: any other open error, in TgaProblem::error
    tgaReasonEmpty,          // 14: no byte at all
    tgaReasonHeaderCut,      // 14: shorter than the 18-byte header
    tgaReasonNotTga,         // 14: a colour map type or image type no TGA file has
    tgaReasonCompressed,     // 14: run-length types 9, 10, 11
    tgaReasonColourMapped,   // 14: type 1, or a colour map on a true-colour image
    tgaReasonGreyscale,      // 14: type 3
    tgaReasonBadSide,        // 15: see width, height
    tgaReasonBadDepth,       // 16: see bitsPerPixel
    tgaReasonPixelsCut,      // 17: see pixelBytes, expectedBytes
    tgaReasonNoMemory,       // 17: the pixel buffer could not be allocated
};

struct TgaProblem {
    int reason = tgaReasonNone; // a TgaReason
    int error = 0;              // errno of a failed open
    int width = 0;              // pixels, from the header
    int height = 0;             // pixels, from the header
    int bitsPerPixel = 0;       // from the header
    long long pixelBytes = 0;     // bytes the file holds after the header and ID field
    long long expectedBytes = 0;  // bytes the header announces
};

extern GLenum tgaFormat;            // GL_RGB or GL_RGBA of the last successful pixel read
extern TgaProblem tgaProblem;       // why the last readTgaFile failed; reason tgaReasonNone after a success
extern TextureSearch textureSearch; // all empty at load: only ./textures is searched
extern TextureLoadSummary textureLoadSummary; // filled by loadTextures

// An image as read from its file: pixels bottom row first, R, G, B (, A), tightly packed.
struct TgaPicture {
    int width = 0;                   // pixels
    int height = 0;                  // pixels
    GLenum format = 0;               // GL_RGB or GL_RGBA
    unsigned char *pixels = nullptr; // width x height pixels; the caller frees
};

int readTgaFile(const char *path, TgaPicture *image); // tgaOk and the image, or one of the tga codes below (why in tgaProblem) and image untouched; no GL call
int loadTgaTexture(const char *path, unsigned textureNumber, int level); // readTgaFile, then the upload; needs a GL context; leaves texturing disabled
int isPowerOfTwoSize(int n);                                     // 1 for minTextureSide, twice that, ..., maxTextureSide; else 0
unsigned char *readTgaPixels(FILE *file, long pixelCount, int bitsPerPixel); // caller frees; null on failure
unsigned char *readTgaPixels32(FILE *file, long pixelCount);     // RGBA, caller frees; null on short read
unsigned char *readTgaPixels24(FILE *file, long pixelCount);     // RGB, caller frees; null on short read
void loadTextures();                                             // the 13 catalogue files and the 14-line report; one stderr line if no folder
std::vector<std::string> textureSearchPlaces(const TextureSearch &search); // in search order, never empty
std::string findTextureFolder(const TextureSearch &search);     // the first place that is a folder; empty if none
void reportNoTextureFolder(const TextureSearch &search);        // the stderr message naming every place searched
// One catalogue file that did not load, and why.
struct TextureFailure {
    std::string fileName; // as in the catalogue
    TgaProblem problem;
};
std::string tgaProblemWords(const TgaProblem &problem, const std::string &folder, const std::string &fileName); // the message for one file that did not load (translated), without the program's name
std::vector<std::string> textureProblemWords(const std::vector<TextureFailure> &failures, const std::string &folder); // one message (translated) for each way files failed, in the order first met: one file by its path, several by their names, all 13 said once
std::vector<std::string> fontSearchPlaces(const TextureSearch &search); // the fonts/ folder beside each usual texture place; never beside --textures DIR

// What loadTgaTexture returns; the loading report prints the number.
enum {
    tgaOk = 0,
    tgaCannotOpen = 13,      // missing, unreadable, or not a regular file
    tgaBadType = 14,         // header cut short, colour-mapped, or not uncompressed true colour
    tgaBadSize = 15,         // a side that is not a power of two in 2..512
    tgaBadDepth = 16,        // neither 24 nor 32 bits per pixel
    tgaShortPixels = 17,     // fewer pixel bytes than the header announces
};
