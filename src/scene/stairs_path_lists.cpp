// Display lists: stairs_path_lists (stub, to be written)
#include "scene/lists.h"
void listStep() {}
void listStairs() {}
void listStairsSeen() {}
void listPath() {}
void listPathSeen() {}
