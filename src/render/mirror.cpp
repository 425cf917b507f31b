// Stencil mirror. (stub, to be written)
#include "render/render.h"
void drawMirror(int, float, int) {}
