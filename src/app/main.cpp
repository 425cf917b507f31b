// Program entry: open the window, set everything up, hand control to the event loop.
#include "app/app.h"
#include "platform/toolkit.h"
#include "render/render.h"

int main()
{
    startProgram();
    runEventLoop(display);
    return 0;
}
