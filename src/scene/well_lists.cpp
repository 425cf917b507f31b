// Display lists: well_lists (stub, to be written)
#include "scene/lists.h"
void listWater() {}
void listWaterSeen() {}
void listWellOuter() {}
void listWellInner() {}
void listWellOuterSeen() {}
void listWellInnerSeen() {}
void listWellRim() {}
void listWellRimSeen() {}
void listWell() {}
void listWellSeen() {}
