// The key table: which key runs which handler, in the order the bindings are added.
#include "app/app.h"
#include "nav/nav.h"
#include "overlay/overlay.h"
#include "platform/toolkit.h"
#include "render/render.h"

// Pairs each key code with the handler it runs in one constant table, which addKeyTable walks from
// top to bottom, handing each pair to the toolkit's addKeyBinding.
struct KeyEntry {
    int key;
    Handler handler;
};

// Letters are listed in lower case only; adding or removing a row changes the count of 24 that
// app.h states.
static const KeyEntry keyEntries[] = {
    {keyUp, stepForward},
    {keyDown, stepBack},
    {keyLeft, turnLeft},
    {keyRight, turnRight},
    {'a', stepLeft},
    {'z', stepRight},
    {'q', orbitLeft},
    {'s', orbitRight},
    {'g', toggleShadows},
    {'h', toggleUniformFloor},
    {'f', toggleCollision},
    {'j', toggleMirror},
    {'k', toggleFog},
    {'7', ambientUp},
    {'1', ambientDown},
    {'2', lightXMinus},
    {'8', lightXPlus},
    {'4', lightZMinus},
    {'6', lightZPlus},
    {'9', lightYPlus},
    {'3', lightYMinus},
    {keySpace, toggleWalkthrough},
    {keyReturn, returnToStart},
    {keyTab, nextHelpPage},
};

void addKeyTable()
{
    // The loop takes its length from the array, so a new row is bound with no change here.
    for (const KeyEntry &entry : keyEntries)
        addKeyBinding(entry.key, entry.handler);
}
