// The frames: the display handler draws from the camera's view point, a tour turn draws after its steps, and each
// finished frame gets F12's picture, then the overlay.
#include "app/app.h"
#include "nav/nav.h"
#include "overlay/overlay.h"
#include "render/render.h"

void display() { drawFrame(cameraView()); }

void walkTour()
{
    if (walkthroughStep())
        display();
}

// F12's picture is taken first, so it holds the scene without the overlay drawn over it next.
void finishFrame()
{
    saveRequestedScreenshot();
    handSwitchesToOverlay();
    drawOverlay();
}
