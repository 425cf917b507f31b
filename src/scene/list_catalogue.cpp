// The display-list catalogue: every scene list, compiled once at start-up in a fixed order.
#include "scene/lists.h"
#include "scene/scene.h"

#include <GL/gl.h>

struct ListEntry {
    int number;           // fixed list number, passed as it is to glNewList and glCallList
    void (*contents)();   // records the list's commands
};

// A list call binds when the caller runs, so a list may call one compiled after it (the outline calls the rectangle).
static const ListEntry listCatalogue[] = {
    {columnSlabsList, listColumnSlabs}, {columnShaftList, listColumnShaft}, {columnList, listColumn},
    {tiledGroundList, listTiledGround}, {uniformGroundList, listUniformGround},
    {leafList, listLeaf}, {leafSeenList, listLeafSeen}, {branchList, listBranch}, {branchSeenList, listBranchSeen},
    {treeList, listTree}, {treeSeenList, listTreeSeen},
    {roofSlopeList, listRoofSlope}, {roofEndList, listRoofEnd}, {roofList, listRoof},
    {templeList, listTemple}, {templeSeenList, listTempleSeen},
    {halfDiscList, listHalfDisc}, {mirrorOutlineList, listMirrorOutline},
    {mirrorList, listMirror}, {mirrorRectangleList, listMirrorRectangle},
    {mirrorGlassList, listMirrorGlass},
    {stepList, listStep}, {stairsList, listStairs}, {stairsSeenList, listStairsSeen},
    {skyList, listSky},
    {pathList, listPath}, {pathSeenList, listPathSeen},
    {wallPanelList, listWallPanel}, {wallList, listWall},
    {doorLeafList, listDoorLeaf}, {doorLeafSeenList, listDoorLeafSeen},
    {windowPaneList, listWindowPane}, {wallSideList, listWallSide}, {wallStripList, listWallStrip},
    {wallsList, listWalls}, {wallsSeenList, listWallsSeen},
    {roofSeenList, listRoofSeen}, {houseFloorList, listHouseFloor},
    {houseList, listHouse}, {houseSeenList, listHouseSeen}, {windowPaneSeenList, listWindowPaneSeen},
    {waterList, listWater}, {waterSeenList, listWaterSeen},
    {wellOuterList, listWellOuter}, {wellInnerList, listWellInner},
    {wellOuterSeenList, listWellOuterSeen}, {wellInnerSeenList, listWellInnerSeen},
    {wellRimList, listWellRim}, {wellRimSeenList, listWellRimSeen},
    {wellList, listWell}, {wellSeenList, listWellSeen},
};

// Each seen list is its bare list moved up by seenListOffset; drawObjects and the mirror glass rely on it.
static_assert(leafSeenList == leafList + seenListOffset && branchSeenList == branchList + seenListOffset &&
                  treeSeenList == treeList + seenListOffset && templeSeenList == templeList + seenListOffset &&
                  roofSeenList == roofList + seenListOffset && mirrorGlassList == mirrorList + seenListOffset &&
                  stairsSeenList == stairsList + seenListOffset && wellSeenList == wellList + seenListOffset &&
                  wellOuterSeenList == wellOuterList + seenListOffset &&
                  waterSeenList == waterList + seenListOffset &&
                  wellInnerSeenList == wellInnerList + seenListOffset &&
                  wellRimSeenList == wellRimList + seenListOffset && pathSeenList == pathList + seenListOffset &&
                  wallsSeenList == wallsList + seenListOffset && houseSeenList == houseList + seenListOffset &&
                  doorLeafSeenList == doorLeafList + seenListOffset &&
                  windowPaneSeenList == windowPaneList + seenListOffset,
              "seen list numbers");

void buildDisplayLists()
{
    for (const ListEntry &entry : listCatalogue) {
        glNewList(entry.number, GL_COMPILE);
        entry.contents();
        glEndList();
    }
}
