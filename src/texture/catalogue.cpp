// Texture catalogue. (stub, to be written)
#include "texture/texture.h"
void loadTextures() {}
