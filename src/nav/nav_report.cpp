// Navigation's reporter: the one way out of the room for what happened (a refused move, a switch, a preset...).
#include "nav/nav.h"

static NavReporter reporter = nullptr; // set by the caller; null: nothing is told

void setNavReporter(NavReporter r) { reporter = r; }

void reportNav(NavEvent event, int value)
{
    if (reporter != nullptr)
        reporter(event, value);
}
