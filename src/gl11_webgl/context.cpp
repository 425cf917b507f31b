// The subset's one context, and a lost WebGL context given back: the WebGL part started afresh, every object the
// subset made made again from the copies GL's part keeps, and the state sent anew before the next draw, so the
// program draws on as if nothing had happened. The context keeps its WebGL version; programs and vertex array
// objects are made again as draws need them.
#include "context.h"

Context context;
ServerState &state = context.gl.server;
[[maybe_unused]] static bool defaultsSet = (setDefaultState(), true);

void restoreWebglObjects()
{
    context.webgl = WebglObjects();
    remakeTextures();
    remakeListBuffers();
}
