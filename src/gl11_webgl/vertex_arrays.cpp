// The WebGL version the context has, learned once when the backend makes it, and on WebGL 2 a vertex array object
// for each buffer and set of attributes drawn from it, so a draw binds one object instead of pointing attributes.
#include "context.h"
#include "webgl_calls.h"

#include <utility>

int webglVersion = 1;

void webglContextMade(int majorVersion)
{
    webglVersion = majorVersion;
    context.webgl.vertexArrays.clear();
}

// WebGL 1 draws as it always did, pointing the attributes when the buffer or the attributes change: the same
// objects through OES_vertex_array_object would be one more path to keep and test for little.
bool bindVertexArray(unsigned buffer, int carried)
{
    if (webglVersion < 2)
        return false;
    const std::pair<unsigned, int> key(buffer, carried);
    auto found = context.webgl.vertexArrays.find(key);
    if (found != context.webgl.vertexArrays.end()) {
        emscripten_glBindVertexArray(found->second);
        return true;
    }
    GLuint array = 0;
    emscripten_glGenVertexArrays(1, &array);
    emscripten_glBindVertexArray(array);
    pointAttributes(buffer, carried);
    context.webgl.vertexArrays[key] = array;
    return true;
}

void deleteVertexArrays(unsigned buffer)
{
    auto at = context.webgl.vertexArrays.lower_bound(std::make_pair(buffer, 0));
    while (at != context.webgl.vertexArrays.end() && at->first.first == buffer) {
        emscripten_glDeleteVertexArrays(1, &at->second);
        at = context.webgl.vertexArrays.erase(at);
    }
}
