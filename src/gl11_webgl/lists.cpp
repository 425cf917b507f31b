// Display lists: calls recorded in order, geometry turned into triangles once and kept in buffer objects, so a
// list drawn again sends WebGL nothing but its state changes and draw calls.
#include "dispatch.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>

struct DrawRange {
    int first, count; // triangles' vertices in the list's buffer
    int carried;      // the attributes they carry
    Bounds bounds;    // around their positions
};

struct ListCall {
    std::function<void()> run;
    bool insidePrimitive; // it may run between glBegin and glEnd: it sets current values, or calls a list
};

// One step of a list drawn flat: a draw from its flat buffer (count > 0), else a call.
struct PlanStep {
    int first, count, carried;
    ListCall call;
    int attributes;       // for a current-value call, those it sets; setsVertexState for a vertex state call
    int known[4];         // for that call, the VertexState modes it leaves
    uint64_t cullFaceModes; // for a draw, the cullFaceMode values its vertices carry (bit k for k)
    bool normalTurned;    // a draw taking the current normal under a matrix that turns normals: it turns it too
    float normalTurn[9];  // that matrix's inverse transpose, column-major
    Bounds bounds;        // for a draw, around its positions
};

// A list drawn flat: its matrix calls taken into its vertices and the lists it calls taken in whole, so batches that
// lay in different lists or under different matrices share one draw.
struct FlatPlan {
    bool possible = true;
    std::vector<Matrix> relative; // the modelview relative to the list's entry, as a stack
    std::vector<PlanStep> steps;
    std::shared_ptr<ListBuffer> buffer = std::make_shared<ListBuffer>();
    std::vector<std::pair<GLuint, unsigned>> inlined; // lists taken in, with their definition then
    int lastDraw = -1;                                // index of the step later batches may join
    int setSinceDraw = 0;
    int known[4] = {stateAsDrawn, stateAsDrawn, stateAsDrawn, stateAsDrawn}; // each VertexState as the calls so far leave it
};

struct DisplayList {
    std::vector<ListCall> calls;
    std::shared_ptr<FlatPlan> plan; // while open and once flat: how it is drawn flat; null when it cannot be
    std::vector<Vertex> triangles; // every batch's triangles, while the list is open
    std::shared_ptr<ListBuffer> buffer;
    // Batches join the last draw when only current values that they carry themselves were set in between: the
    // draw then does not read them. Fewer, longer draws cost WebGL far less.
    std::shared_ptr<DrawRange> lastDraw;
    int setSinceDraw = 0; // attributes set since the last draw
};

static bool isIdentity(const Matrix &m) { return memcmp(m.m, identityMatrix.m, sizeof m.m) == 0; }

static bool translationOnly(const Matrix &m)
{
    Matrix linear = m;
    linear.m[12] = linear.m[13] = linear.m[14] = 0;
    return isIdentity(linear);
}

static FlatPlan *openPlan()
{
    const std::shared_ptr<DisplayList> &open = context.gl.openList;
    return open && open->plan && open->plan->possible ? open->plan.get() : nullptr;
}

// The open list makes a call that reads or sets matrices as a whole: it is drawn as recorded.
static void listNeedsModelview()
{
    if (openPlan())
        context.gl.openList->plan->possible = false;
}

// A call a later batch may be drawn before: it sets only what the batches carry in their vertices.
const int setsVertexState = -1;

static void planCall(FlatPlan &plan, const ListCall &call, int attributes)
{
    plan.steps.push_back({0, 0, 0, call, attributes, {plan.known[0], plan.known[1], plan.known[2], plan.known[3]}, 0,
                          false, {}, {}});
    if (attributes == setsVertexState)
        return;
    if (attributes == 0)
        plan.lastDraw = -1;
    plan.setSinceDraw |= attributes;
}

// A vertex's state left as drawn takes what the plan's calls set so far.
static void stampVertexState(const FlatPlan &plan, Vertex &v)
{
    if (v.normalizeMode == stateAsDrawn)
        v.normalizeMode = (float)plan.known[vertexNormalize];
    int cull = (int)v.cullFaceMode % 3, face = (int)v.cullFaceMode / 3 % 3, mode = (int)v.cullFaceMode / 9;
    if (cull == stateAsDrawn)
        cull = plan.known[vertexCullFace];
    if (face == stateAsDrawn)
        face = plan.known[vertexFrontFace];
    if (mode == stateAsDrawn)
        mode = plan.known[vertexCullMode];
    v.cullFaceMode = (float)(cull + 3 * face + 9 * mode);
}

// Triangles from..to of a batch under the matrix m, into the plan's buffer: positions by m, normals by its inverse
// transpose, as GL would carry them to eye space through the modelview of the moment. A batch taking the current
// normal gets it turned the same way when drawn.
static void planDraw(FlatPlan &plan, const std::vector<Vertex> &from, int first, int count, int carried,
                     const Matrix &m)
{
    bool affine = m.m[3] == 0 && m.m[7] == 0 && m.m[11] == 0 && m.m[15] == 1;
    if (!affine) {
        plan.possible = false;
        return;
    }
    std::vector<Vertex> &to = plan.buffer->triangles;
    int start = (int)to.size();
    float normals[9];
    normalMatrix(m, normals);
    for (int i = first; i < first + count; i++) {
        Vertex v = from[i];
        const float in[4] = {v.position[0], v.position[1], v.position[2], 1};
        float out[4];
        transformPoint(m, in, out);
        memcpy(v.position, out, sizeof v.position);
        stampVertexState(plan, v);
        for (int row = 0; row < 3; row++)
            v.normal[row] = normals[row] * from[i].normal[0] + normals[3 + row] * from[i].normal[1] +
                            normals[6 + row] * from[i].normal[2];
        to.push_back(v);
    }
    setFacePlanes(&to[start], count);
    uint64_t cullFaceModes = 0;
    for (int i = start; i < (int)to.size(); i++)
        cullFaceModes |= 1ull << (int)to[i].cullFaceMode;
    PlanStep draw = {start, count, carried, {nullptr, false}, 0, {}, cullFaceModes, false, {},
                     boundsOf(to, start, count)};
    draw.normalTurned = !(carried & carriesNormal) && !translationOnly(m);
    if (draw.normalTurned)
        memcpy(draw.normalTurn, normals, sizeof normals);
    if (plan.lastDraw >= 0) {
        PlanStep &last = plan.steps[plan.lastDraw];
        bool sameTurn = last.normalTurned == draw.normalTurned &&
                        (!draw.normalTurned || memcmp(last.normalTurn, normals, sizeof normals) == 0);
        if (last.carried == carried && sameTurn && (plan.setSinceDraw & ~carried) == 0 &&
            last.first + last.count == start) {
            last.count += count;
            last.cullFaceModes |= cullFaceModes;
            growBounds(last.bounds, draw.bounds);
            return;
        }
    }
    plan.steps.push_back(draw);
    plan.lastDraw = (int)plan.steps.size() - 1;
    plan.setSinceDraw = 0;
}

static void recordMatrixCall(MatrixCall kind, const Matrix *factor, const ListCall &call)
{
    context.gl.openList->calls.push_back(call);
    context.gl.openList->lastDraw.reset();
    FlatPlan *plan = openPlan();
    if (plan == nullptr)
        return;
    if (kind == matrixMultiply)
        plan->relative.back() = multiply(plan->relative.back(), *factor);
    else if (kind == matrixPush)
        plan->relative.push_back(plan->relative.back());
    else if (plan->relative.size() > 1)
        plan->relative.pop_back();
    else
        plan->possible = false; // a pop of a matrix pushed before the list
}

// A list called while compiling is taken in whole when it is flat itself; its matrix change goes on after it.
static void planNestedCall(GLuint name)
{
    FlatPlan *plan = openPlan();
    if (plan == nullptr)
        return;
    auto found = context.gl.lists.find(name);
    if (found == context.gl.lists.end() || !found->second->plan) {
        plan->possible = false;
        return;
    }
    const FlatPlan &inner = *found->second->plan;
    for (const PlanStep &step : inner.steps) {
        if (step.count > 0)
            planDraw(*plan, inner.buffer->triangles, step.first, step.count, step.carried, plan->relative.back());
        else {
            if (step.attributes == setsVertexState)
                for (int which = 0; which < 4; which++)
                    if (step.known[which] != stateAsDrawn)
                        plan->known[which] = step.known[which];
            planCall(*plan, step.call, step.attributes);
        }
    }
    plan->relative.back() = multiply(plan->relative.back(), inner.relative[0]);
    plan->inlined.insert(plan->inlined.end(), inner.inlined.begin(), inner.inlined.end());
    plan->inlined.push_back({name, context.gl.definitions[name]});
}

// The lists taken into a flat plan are still as they were then: else the list runs its calls as recorded.
static bool planFresh(const FlatPlan &plan)
{
    for (const auto &entry : plan.inlined)
        if (context.gl.definitions[entry.first] != entry.second)
            return false;
    return true;
}

static void drawStep(const FlatPlan &plan, const PlanStep &step)
{
    if (outsideView(step.bounds))
        return;
    if (!step.normalTurned) {
        drawListTrianglesCulled(*plan.buffer, step.first, step.count, step.carried, step.cullFaceModes);
        return;
    }
    float current[3];
    memcpy(current, state.normal, sizeof current);
    for (int row = 0; row < 3; row++)
        state.normal[row] = step.normalTurn[row] * current[0] + step.normalTurn[3 + row] * current[1] +
                            step.normalTurn[6 + row] * current[2];
    drawListTrianglesCulled(*plan.buffer, step.first, step.count, step.carried, step.cullFaceModes);
    memcpy(state.normal, current, sizeof current);
}

static void runPlan(const FlatPlan &plan)
{
    for (const PlanStep &step : plan.steps)
        if (step.count > 0)
            drawStep(plan, step);
        else
            step.call.run();
    if (!isIdentity(plan.relative[0]))
        glMultMatrixf(plan.relative[0].m);
}

bool compiling() { return context.gl.openList != nullptr; }

static void recordPlainCall(const ListCall &call)
{
    context.gl.openList->calls.push_back(call);
    context.gl.openList->lastDraw.reset();
    if (FlatPlan *plan = openPlan())
        planCall(*plan, call, 0);
}

static void recordVertexStateCall(VertexState which, int mode, const ListCall &call)
{
    context.gl.openList->calls.push_back(call);
    context.gl.openList->lastDraw.reset();
    if (FlatPlan *plan = openPlan()) {
        plan->known[which] = mode;
        planCall(*plan, call, setsVertexState);
    }
}

static void recordAttributeCall(int attributes, const ListCall &call)
{
    context.gl.openList->calls.push_back(call);
    context.gl.openList->setSinceDraw |= attributes;
    if (FlatPlan *plan = openPlan())
        planCall(*plan, call, attributes);
}

// A list called while compiling: the called list may set any current value when it runs.
static void recordNestedCall(GLuint name, const ListCall &call)
{
    context.gl.openList->calls.push_back(call);
    context.gl.openList->lastDraw.reset();
    planNestedCall(name);
    currentValuesUnknown();
}

void recordListCall(Recording recording, const ListNote &note, std::function<void()> run)
{
    const ListCall call = {std::move(run), runsInsidePrimitive(recording)};
    switch (note.asPlain ? plainRecording : recording) {
    case currentValueRecording: return recordAttributeCall(note.attributes, call);
    case vertexStateRecording: return recordVertexStateCall(note.which, note.mode, call);
    case matrixRecording: return recordMatrixCall(note.matrix, note.factor, call);
    case nestedListRecording: return recordNestedCall(note.list, call);
    case modelviewRecording:
        listNeedsModelview();
        return recordPlainCall(call);
    case currentUnknownRecording:
        recordPlainCall(call);
        return currentValuesUnknown();
    default: return recordPlainCall(call);
    }
}

void recordBatch(GLenum mode, const std::vector<Vertex> &vertices, int carried)
{
    std::vector<Vertex> &triangles = context.gl.openList->triangles;
    int first = (int)triangles.size();
    toTriangles(mode, vertices, false, triangles);
    int count = (int)triangles.size() - first;
    if (count == 0)
        return;
    if (FlatPlan *plan = openPlan())
        planDraw(*plan, triangles, first, count, carried, plan->relative.back());
    std::shared_ptr<DrawRange> last = context.gl.openList->lastDraw;
    Bounds bounds = boundsOf(triangles, first, count);
    if (last && last->carried == carried && (context.gl.openList->setSinceDraw & ~carried) == 0 &&
        last->first + last->count == first) {
        last->count += count;
        growBounds(last->bounds, bounds);
        return;
    }
    auto range = std::make_shared<DrawRange>(DrawRange{first, count, carried, bounds});
    std::shared_ptr<ListBuffer> buffer = context.gl.openList->buffer;
    context.gl.openList->calls.push_back({[=] {
                                   if (!outsideView(range->bounds))
                                       drawListTriangles(*buffer, range->first, range->count, range->carried);
                               },
                               false});
    context.gl.openList->lastDraw = range;
    context.gl.openList->setSinceDraw = 0;
}

GLuint glGenLists(GLsizei range)
{
    if (refusedHere(callGenLists))
        return 0;
    if (range < 0) {
        recordError(GL_INVALID_VALUE);
        return 0;
    }
    // GL returns 0 when no range of that many unused names is left; names are not reused.
    if (range == 0 || (uint64_t)context.gl.nextListName + (uint64_t)range > UINT32_MAX)
        return 0;
    GLuint first = context.gl.nextListName;
    context.gl.nextListName += range;
    for (GLuint name = first; name < context.gl.nextListName; name++)
        context.gl.lists[name] = std::make_shared<DisplayList>();
    return first;
}

GLboolean glIsList(GLuint list)
{
    if (refusedHere(callIsList))
        return GL_FALSE;
    return context.gl.lists.count(list) ? GL_TRUE : GL_FALSE;
}

void glNewList(GLuint list, GLenum mode)
{
    GlState &gl = context.gl;
    if (refusedHere(callNewList))
        return;
    if (list == 0) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    if (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    if (gl.openList) {
        recordError(GL_INVALID_OPERATION);
        return;
    }
    if (mode == GL_COMPILE_AND_EXECUTE)
        unsupportedCall("glNewList with GL_COMPILE_AND_EXECUTE (compiled only)");
    gl.openList = std::make_shared<DisplayList>();
    gl.openList->buffer = std::make_shared<ListBuffer>();
    gl.openList->plan = std::make_shared<FlatPlan>();
    gl.openList->plan->relative.push_back(identityMatrix);
    gl.openName = list;
    if (list >= gl.nextListName)
        gl.nextListName = list == UINT32_MAX ? list : list + 1;
    memcpy(gl.savedColor, state.color, sizeof gl.savedColor);
    memcpy(gl.savedNormal, state.normal, sizeof gl.savedNormal);
    memcpy(gl.savedTexCoord, state.texCoord, sizeof gl.savedTexCoord);
    currentValuesUnknown();
}

static void releaseBuffer(ListBuffer &buffer)
{
    deleteBuffer(buffer.smooth);
    deleteBuffer(buffer.flat);
    buffer.smooth = buffer.flat = 0;
}

static void releaseList(GLuint name)
{
    context.gl.definitions[name]++;
    auto found = context.gl.lists.find(name);
    if (found == context.gl.lists.end() || !found->second->buffer)
        return;
    releaseBuffer(*found->second->buffer);
    if (found->second->plan)
        releaseBuffer(*found->second->plan->buffer);
}

void glEndList(void)
{
    GlState &gl = context.gl;
    if (refusedHere(callEndList))
        return;
    if (!gl.openList) {
        recordError(GL_INVALID_OPERATION);
        return;
    }
    // The list's geometry goes to WebGL now, once; the flat-shaded copy waits until something draws it flat. The
    // triangles stay here too, for a new context.
    if (!gl.openList->triangles.empty()) {
        gl.openList->buffer->smooth = uploadBuffer(gl.openList->triangles);
        gl.openList->buffer->triangles.swap(gl.openList->triangles);
    }
    std::vector<Vertex>().swap(gl.openList->triangles);
    FlatPlan *plan = openPlan();
    if (plan != nullptr && plan->relative.size() == 1) {
        if (!plan->buffer->triangles.empty())
            plan->buffer->smooth = uploadBuffer(plan->buffer->triangles);
    } else {
        gl.openList->plan.reset();
    }
    releaseList(gl.openName);
    gl.lists[gl.openName] = gl.openList;
    gl.openList.reset();
    memcpy(state.color, gl.savedColor, sizeof gl.savedColor);
    memcpy(state.normal, gl.savedNormal, sizeof gl.savedNormal);
    memcpy(state.texCoord, gl.savedTexCoord, sizeof gl.savedTexCoord);
}

// Between glBegin and glEnd a list may set current values (and call lists that do); anything else in it is an
// error there, as the call would be.
static void runInsidePrimitive(const DisplayList &running)
{
    bool refused = false;
    for (const ListCall &call : running.calls)
        if (!call.insidePrimitive)
            refused = true;
        else
            call.run();
    if (refused)
        recordError(GL_INVALID_OPERATION);
}

static void runList(GLuint list)
{
    auto found = context.gl.lists.find(list);
    // GL: calling an undefined list does nothing; lists nested beyond the limit are not called.
    if (found == context.gl.lists.end() || context.gl.callDepth >= maxListNesting)
        return;
    std::shared_ptr<DisplayList> running = found->second; // kept alive if the list redefines itself meanwhile
    context.gl.callDepth++;
    if (insideBeginEnd())
        runInsidePrimitive(*running);
    else if (running->plan && state.matrixMode == GL_MODELVIEW && planFresh(*running->plan))
        runPlan(*running->plan);
    else
        for (const ListCall &call : running->calls)
            call.run();
    context.gl.callDepth--;
}

void glCallList(GLuint list)
{
    // Inside a primitive the list runs now even while compiling: its current values go into the vertices built.
    ListNote note;
    note.list = list;
    dispatch(callCallList, [=] { runList(list); }, note);
}

void glDeleteLists(GLuint list, GLsizei range)
{
    if (refusedHere(callDeleteLists))
        return;
    if (range < 0) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    // Only the lists that exist are visited: the range may be as wide as the names.
    uint64_t end = (uint64_t)list + (uint64_t)range;
    auto at = context.gl.lists.lower_bound(list);
    while (at != context.gl.lists.end() && at->first < end) {
        releaseList(at->first);
        at = context.gl.lists.erase(at);
    }
}

void resetLists()
{
    for (auto &entry : context.gl.lists)
        releaseList(entry.first);
    context.gl.lists.clear();
    context.gl.definitions.clear();
    context.gl.openList.reset();
    context.gl.nextListName = 1;
    context.gl.callDepth = 0;
}

std::vector<Vertex> listGeometry(GLuint list)
{
    auto found = context.gl.lists.find(list);
    if (found == context.gl.lists.end() || !found->second->buffer)
        return {};
    return found->second->buffer->triangles;
}

// The old context's buffers are gone with it: only the names are forgotten, nothing is deleted.
void remakeListBuffers()
{
    for (auto &entry : context.gl.lists) {
        ListBuffer *buffer = entry.second->buffer.get();
        if (buffer == nullptr)
            continue;
        buffer->flat = 0;
        buffer->smooth = buffer->triangles.empty() ? 0 : uploadBuffer(buffer->triangles);
        if (entry.second->plan) {
            ListBuffer &flat = *entry.second->plan->buffer;
            flat.flat = 0;
            flat.smooth = flat.triangles.empty() ? 0 : uploadBuffer(flat.triangles);
        }
    }
}
