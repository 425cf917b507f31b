// Contents of each numbered display list, recorded while buildDisplayLists holds the list open.
// Bare lists (below 200, but for 43) set no colour, bind no texture and never enable texturing.
#pragma once

// Ground, sky and mirror (ground_sky_mirror.cpp).
void listTiledGround();     // 3
void listUniformGround();   // 4
void listSky();             // 26
void listHalfDisc();        // 22
void listMirrorRectangle(); // 19
void listMirrorOutline();   // 18
void listMirror();          // 20
void listMirrorGlass();     // 220

// Columns, hip roof and temple (temple_lists.cpp).
void listColumnSlabs();     // 1
void listColumnShaft();     // 9
void listColumn();          // 2
void listRoofSlope();       // 16
void listRoofEnd();         // 17
void listRoof();            // 15
void listTemple();          // 14
void listTempleSeen();      // 214

// Trees (tree_lists.cpp).
void listLeaf();            // 10
void listLeafSeen();        // 210
void listBranch();          // 11
void listBranchSeen();      // 211
void listTree();            // 12
void listTreeSeen();        // 212

// Stairs and pebble path (stairs_path_lists.cpp).
void listStep();            // 24
void listStairs();          // 23
void listStairsSeen();      // 223
void listPath();            // 33
void listPathSeen();        // 233

// House (house_lists.cpp).
void listWallPanel();       // 34
void listWall();            // 35
void listDoorLeaf();        // 40
void listDoorLeafSeen();    // 240
void listWindowPane();      // 43
void listWallSide();        // 41
void listWallStrip();       // 42
void listWalls();           // 36
void listWallsSeen();       // 236
void listRoofSeen();        // 215
void listHouseFloor();      // 239
void listHouse();           // 38
void listHouseSeen();       // 238

// Well (well_lists.cpp).
void listWater();           // 30
void listWaterSeen();       // 230
void listWellOuter();       // 29
void listWellInner();       // 31
void listWellOuterSeen();   // 229
void listWellInnerSeen();   // 231
void listWellRim();         // 32
void listWellRimSeen();     // 232
void listWell();            // 28
void listWellSeen();        // 228
