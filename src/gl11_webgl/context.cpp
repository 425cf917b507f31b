// The subset's one context, and a lost WebGL context given back: every object the subset made is made again from
// the copies it keeps, and the state is sent anew before the next draw, so the program draws on as if nothing had
// happened. The context keeps its WebGL version; vertex array objects are made again as draws need them.
#include "context.h"

Context context;
ServerState &state = context.gl.server;
[[maybe_unused]] static bool defaultsSet = (setDefaultState(), true);

void restoreWebglObjects()
{
    forgetWebglProgram();
    forgetVertexArrays();
    forgetSentRaster();
    remakeTextures();
    remakeListBuffers();
}
