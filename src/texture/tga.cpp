// TGA reader. (stub, to be written)
#include "texture/texture.h"
GLenum tgaFormat = 0;
int loadTgaTexture(const char *, unsigned, int) { return 13; }
int isPowerOfTwoSize(int) { return 0; }
unsigned char *readTgaPixels(FILE *, long, int) { return nullptr; }
unsigned char *readTgaPixels32(FILE *, long) { return nullptr; }
unsigned char *readTgaPixels24(FILE *, long) { return nullptr; }
