// Contents of each numbered display list, recorded while buildDisplayLists holds the list open.
// The numbers are the SceneList enum in scene.h. Bare lists (below seenListOffset, but for windowPaneList) set no
// colour, bind no texture and never enable texturing.
#pragma once

// Ground, sky and mirror (ground_sky_mirror.cpp).
void listTiledGround();
void listUniformGround();
void listSky();
void listHalfDisc();
void listMirrorRectangle();
void listMirrorOutline();
void listMirror();
void listMirrorGlass();

// Columns, hip roof and temple (temple_lists.cpp).
void listColumnSlabs();
void listColumnShaft();
void listColumn();
void listRoofSlope();
void listRoofEnd();
void listRoof();
void listTemple();
void listTempleSeen();

// Trees (tree_lists.cpp).
void listLeaf();
void listLeafSeen();
void listBranch();
void listBranchSeen();
void listTree();
void listTreeSeen();

// Stairs and pebble path (stairs_path_lists.cpp).
void listStep();
void listStairs();
void listStairsSeen();
void listPath();
void listPathSeen();

// House (house_lists.cpp).
void listWallPanel();
void listWall();
void listDoorLeaf();
void listDoorLeafSeen();
void listWindowPane();
void listWallSide();
void listWallStrip();
void listWalls();
void listWallsSeen();
void listRoofSeen();
void listHouseFloor();
void listHouse();
void listHouseSeen();
void listWindowPaneSeen();

// Well (well_lists.cpp).
void listWater();
void listWaterSeen();
void listWellOuter();
void listWellInner();
void listWellOuterSeen();
void listWellInnerSeen();
void listWellRim();
void listWellRimSeen();
void listWell();
void listWellSeen();
