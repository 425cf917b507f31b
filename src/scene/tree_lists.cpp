// Display lists: tree_lists (stub, to be written)
#include "scene/lists.h"
void listLeaf() {}
void listLeafSeen() {}
void listBranch() {}
void listBranchSeen() {}
void listTree() {}
void listTreeSeen() {}
