// The display-list catalogue: every scene list, compiled once at start-up in a fixed order.
#include "scene/lists.h"
#include "scene/scene.h"

#include <GL/gl.h>

struct ListEntry {
    int number;           // fixed list number, passed as it is to glNewList and glCallList
    void (*contents)();   // records the list's commands
};

// A list call binds when the caller runs, so a list may call one compiled after it (18 calls 19).
static const ListEntry listCatalogue[] = {
    {1, listColumnSlabs},   {9, listColumnShaft},    {2, listColumn},
    {3, listTiledGround},   {4, listUniformGround},
    {10, listLeaf},         {210, listLeafSeen},     {11, listBranch},     {211, listBranchSeen},
    {12, listTree},         {212, listTreeSeen},
    {16, listRoofSlope},    {17, listRoofEnd},       {15, listRoof},
    {14, listTemple},       {214, listTempleSeen},
    {22, listHalfDisc},     {18, listMirrorOutline}, {20, listMirror},     {19, listMirrorRectangle},
    {220, listMirrorGlass},
    {24, listStep},         {23, listStairs},        {223, listStairsSeen},
    {26, listSky},
    {33, listPath},         {233, listPathSeen},
    {34, listWallPanel},    {35, listWall},          {40, listDoorLeaf},   {240, listDoorLeafSeen},
    {43, listWindowPane},   {41, listWallSide},      {42, listWallStrip},
    {36, listWalls},        {236, listWallsSeen},    {215, listRoofSeen},  {239, listHouseFloor},
    {38, listHouse},        {238, listHouseSeen},
    {30, listWater},        {230, listWaterSeen},
    {29, listWellOuter},    {31, listWellInner},     {229, listWellOuterSeen}, {231, listWellInnerSeen},
    {32, listWellRim},      {232, listWellRimSeen},
    {28, listWell},         {228, listWellSeen},
};

void buildDisplayLists()
{
    for (const ListEntry &entry : listCatalogue) {
        glNewList(entry.number, GL_COMPILE);
        entry.contents();
        glEndList();
    }
}
