// Scene layout. (stub, to be written)
#include "scene/scene.h"
void drawObjects(int) {}
