// Display lists: ground_sky_mirror (stub, to be written)
#include "scene/lists.h"
void listTiledGround() {}
void listUniformGround() {}
void listSky() {}
void listHalfDisc() {}
void listMirrorRectangle() {}
void listMirrorOutline() {}
void listMirror() {}
void listMirrorGlass() {}
