// The WebGL version the context has, learned once when the backend makes it, and on WebGL 2 a vertex array object
// for each buffer and set of attributes drawn from it, so a draw binds one object instead of pointing attributes.
#include "gl11.h"
#include "webgl_calls.h"

#include <map>
#include <utility>

int webglVersion = 1;

// Keyed by the buffer and the attributes carried (carriesNormal...); each holds the pointers pointAttributes sets.
static std::map<std::pair<unsigned, int>, GLuint> vertexArrays;

void webglContextMade(int majorVersion)
{
    webglVersion = majorVersion;
    vertexArrays.clear();
}

// WebGL 1 draws as it always did, pointing the attributes when the buffer or the attributes change: the same
// objects through OES_vertex_array_object would be one more path to keep and test for little.
bool bindVertexArray(unsigned buffer, int carried)
{
    if (webglVersion < 2)
        return false;
    const std::pair<unsigned, int> key(buffer, carried);
    auto found = vertexArrays.find(key);
    if (found != vertexArrays.end()) {
        emscripten_glBindVertexArray(found->second);
        return true;
    }
    GLuint array = 0;
    emscripten_glGenVertexArrays(1, &array);
    emscripten_glBindVertexArray(array);
    pointAttributes(buffer, carried);
    vertexArrays[key] = array;
    return true;
}

void deleteVertexArrays(unsigned buffer)
{
    auto at = vertexArrays.lower_bound(std::make_pair(buffer, 0));
    while (at != vertexArrays.end() && at->first.first == buffer) {
        emscripten_glDeleteVertexArrays(1, &at->second);
        at = vertexArrays.erase(at);
    }
}

// Only the names are forgotten: the objects were lost with the old context.
void forgetVertexArrays() { vertexArrays.clear(); }
