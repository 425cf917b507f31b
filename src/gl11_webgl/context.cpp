// A lost WebGL context given back: every object the subset made is made again from the copies it keeps, and the
// state is sent anew before the next draw, so the program draws on as if nothing had happened.
#include "gl11.h"

void restoreWebglObjects()
{
    forgetWebglProgram();
    forgetSentRaster();
    remakeTextures();
    remakeListBuffers();
}
