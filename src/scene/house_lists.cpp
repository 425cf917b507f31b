// Display lists: house_lists (stub, to be written)
#include "scene/lists.h"
void listWallPanel() {}
void listWall() {}
void listDoorLeaf() {}
void listDoorLeafSeen() {}
void listWindowPane() {}
void listWallSide() {}
void listWallStrip() {}
void listWalls() {}
void listWallsSeen() {}
void listRoofSeen() {}
void listHouseFloor() {}
void listHouse() {}
void listHouseSeen() {}
