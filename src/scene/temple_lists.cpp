// Display lists: temple_lists (stub, to be written)
#include "scene/lists.h"
void listColumnSlabs() {}
void listColumnShaft() {}
void listColumn() {}
void listRoofSlope() {}
void listRoofEnd() {}
void listRoof() {}
void listTemple() {}
void listTempleSeen() {}
