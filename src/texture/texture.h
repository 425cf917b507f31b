// Textures: uncompressed 24/32-bit TGA reader and the fixed texture catalogue.
// Owns: tgaFormat (tga.cpp).
#pragma once
#include <cstdio>
#include <GL/gl.h>

extern GLenum tgaFormat; // GL_RGB or GL_RGBA of the last successful pixel read

int loadTgaTexture(const char *path, unsigned textureNumber, int level); // 0 or 13..17 (13: not an openable regular file); needs a GL context; leaves texturing disabled
int isPowerOfTwoSize(int n);                                     // 1 for 2, 4, ..., 512, else 0
unsigned char *readTgaPixels(FILE *file, long pixelCount, int bitsPerPixel); // caller frees; null on failure
unsigned char *readTgaPixels32(FILE *file, long pixelCount);     // RGBA, caller frees; null on short read
unsigned char *readTgaPixels24(FILE *file, long pixelCount);     // RGB, caller frees; null on short read
void loadTextures();                                             // the 13 catalogue files and the 14-line report
