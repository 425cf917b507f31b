// What every display list of the scene should draw, built from the scene's own dimensions, placements and repeat
// counts (the catalogue of the scene model), not from the program's tables.
#pragma once

#include "list_model.h"

struct ListModel {
    Model model;      // in drawing order; for a tree, its wood (trunk, then branches)
    Model leaves;     // a tree's leaves, drawn after its wood; empty for every other list
    bool tree = false; // true for the two tree lists, whose parts may come as any triangles of the same quads
};

bool hasListModel(int list);    // 1 for every list number buildDisplayLists compiles
ListModel listModel(int list);  // what that list draws, in its own coordinates
