// Display lists: calls recorded in order, geometry turned into triangles once and kept in buffer objects, so a
// list drawn again sends WebGL nothing but its state changes and draw calls.
#include "gl11.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>

struct DrawRange {
    int first, count; // triangles' vertices in the list's buffer
    int carried;      // the attributes they carry
};

// What a recorded call does, which decides whether it may run between glBegin and glEnd.
enum CallKind { otherCall, currentValueCall, nestedListCall };

struct ListCall {
    std::function<void()> run;
    CallKind kind;
};

struct DisplayList {
    std::vector<ListCall> calls;
    std::vector<Vertex> triangles; // every batch's triangles, while the list is open
    std::shared_ptr<ListBuffer> buffer;
    // Batches join the last draw when only current values that they carry themselves were set in between: the
    // draw then does not read them. Fewer, longer draws cost WebGL far less.
    std::shared_ptr<DrawRange> lastDraw;
    int setSinceDraw = 0; // attributes set since the last draw
};

static std::map<GLuint, std::shared_ptr<DisplayList>> lists;
static GLuint nextName = 1;
static std::shared_ptr<DisplayList> openList; // the list being compiled, if any
static GLuint openName = 0;
static float savedColor[4], savedNormal[3], savedTexCoord[2]; // the current values, kept aside while compiling
static int callDepth = 0;

bool compiling() { return openList != nullptr; }

bool recordCall(const std::function<void()> &call)
{
    if (!openList)
        return false;
    openList->calls.push_back({call, otherCall});
    openList->lastDraw.reset();
    return true;
}

bool recordAttributeCall(int attributes, const std::function<void()> &call)
{
    if (!openList)
        return false;
    openList->calls.push_back({call, currentValueCall});
    openList->setSinceDraw |= attributes;
    return true;
}

void recordBatch(GLenum mode, const std::vector<Vertex> &vertices, int carried)
{
    std::vector<Vertex> &triangles = openList->triangles;
    int first = (int)triangles.size();
    toTriangles(mode, vertices, false, triangles);
    int count = (int)triangles.size() - first;
    if (count == 0)
        return;
    std::shared_ptr<DrawRange> last = openList->lastDraw;
    if (last && last->carried == carried && (openList->setSinceDraw & ~carried) == 0 &&
        last->first + last->count == first) {
        last->count += count;
        return;
    }
    auto range = std::make_shared<DrawRange>(DrawRange{first, count, carried});
    std::shared_ptr<ListBuffer> buffer = openList->buffer;
    openList->calls.push_back(
        {[=] { drawListTriangles(*buffer, range->first, range->count, range->carried); }, otherCall});
    openList->lastDraw = range;
    openList->setSinceDraw = 0;
}

GLuint glGenLists(GLsizei range)
{
    if (refusedInsideBeginEnd())
        return 0;
    if (range < 0) {
        recordError(GL_INVALID_VALUE);
        return 0;
    }
    // GL returns 0 when no range of that many unused names is left; names are not reused.
    if (range == 0 || (uint64_t)nextName + (uint64_t)range > UINT32_MAX)
        return 0;
    GLuint first = nextName;
    nextName += range;
    for (GLuint name = first; name < nextName; name++)
        lists[name] = std::make_shared<DisplayList>();
    return first;
}

GLboolean glIsList(GLuint list) { return lists.count(list) ? GL_TRUE : GL_FALSE; }

void glNewList(GLuint list, GLenum mode)
{
    if (refusedInsideBeginEnd())
        return;
    if (list == 0) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    if (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    if (openList) {
        recordError(GL_INVALID_OPERATION);
        return;
    }
    if (mode == GL_COMPILE_AND_EXECUTE)
        unsupportedCall("glNewList with GL_COMPILE_AND_EXECUTE (compiled only)");
    openList = std::make_shared<DisplayList>();
    openList->buffer = std::make_shared<ListBuffer>();
    openName = list;
    if (list >= nextName)
        nextName = list == UINT32_MAX ? list : list + 1;
    memcpy(savedColor, state.color, sizeof savedColor);
    memcpy(savedNormal, state.normal, sizeof savedNormal);
    memcpy(savedTexCoord, state.texCoord, sizeof savedTexCoord);
    currentValuesUnknown();
}

static void releaseList(GLuint name)
{
    auto found = lists.find(name);
    if (found == lists.end() || !found->second->buffer)
        return;
    deleteBuffer(found->second->buffer->smooth);
    deleteBuffer(found->second->buffer->flat);
    found->second->buffer->smooth = found->second->buffer->flat = 0;
}

void glEndList(void)
{
    if (refusedInsideBeginEnd())
        return;
    if (!openList) {
        recordError(GL_INVALID_OPERATION);
        return;
    }
    // The list's geometry goes to WebGL now, once; the flat-shaded copy waits until something draws it flat. The
    // triangles stay here too, for a new context.
    if (!openList->triangles.empty()) {
        openList->buffer->smooth = uploadBuffer(openList->triangles);
        openList->buffer->triangles.swap(openList->triangles);
    }
    std::vector<Vertex>().swap(openList->triangles);
    releaseList(openName);
    lists[openName] = openList;
    openList.reset();
    memcpy(state.color, savedColor, sizeof savedColor);
    memcpy(state.normal, savedNormal, sizeof savedNormal);
    memcpy(state.texCoord, savedTexCoord, sizeof savedTexCoord);
}

// Between glBegin and glEnd a list may set current values (and call lists that do); anything else in it is an
// error there, as the call would be.
static void runInsidePrimitive(const DisplayList &running)
{
    bool refused = false;
    for (const ListCall &call : running.calls)
        if (call.kind == otherCall)
            refused = true;
        else
            call.run();
    if (refused)
        recordError(GL_INVALID_OPERATION);
}

void glCallList(GLuint list)
{
    // Inside a primitive the list runs now even while compiling: its current values go into the vertices built.
    if (!insideBeginEnd() && compiling()) {
        openList->calls.push_back({[=] { glCallList(list); }, nestedListCall});
        openList->lastDraw.reset();
        currentValuesUnknown(); // the called list may set any of them when it runs
        return;
    }
    auto found = lists.find(list);
    // GL: calling an undefined list does nothing; lists nested beyond the limit are not called.
    if (found == lists.end() || callDepth >= maxListNesting)
        return;
    std::shared_ptr<DisplayList> running = found->second; // kept alive if the list redefines itself meanwhile
    callDepth++;
    if (insideBeginEnd())
        runInsidePrimitive(*running);
    else
        for (const ListCall &call : running->calls)
            call.run();
    callDepth--;
}

void glDeleteLists(GLuint list, GLsizei range)
{
    if (range < 0) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    // Only the lists that exist are visited: the range may be as wide as the names.
    uint64_t end = (uint64_t)list + (uint64_t)range;
    auto at = lists.lower_bound(list);
    while (at != lists.end() && at->first < end) {
        releaseList(at->first);
        at = lists.erase(at);
    }
}

void resetLists()
{
    for (auto &entry : lists)
        releaseList(entry.first);
    lists.clear();
    openList.reset();
    nextName = 1;
    callDepth = 0;
}

std::vector<Vertex> listGeometry(GLuint list)
{
    auto found = lists.find(list);
    if (found == lists.end() || !found->second->buffer)
        return {};
    return found->second->buffer->triangles;
}

// The old context's buffers are gone with it: only the names are forgotten, nothing is deleted.
void remakeListBuffers()
{
    for (auto &entry : lists) {
        ListBuffer *buffer = entry.second->buffer.get();
        if (buffer == nullptr)
            continue;
        buffer->flat = 0;
        buffer->smooth = buffer->triangles.empty() ? 0 : uploadBuffer(buffer->triangles);
    }
}
