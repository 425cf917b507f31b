// Depth, stencil, blending, masks, scissor, culling and clears: kept in the state (the attribute stack saves
// them) and given to WebGL before the next draw or clear; read-back of the colour buffer.
#include "dispatch.h"
#include "webgl_calls.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Keeps the raster settings in state and brings WebGL up to date only when something is about to
// be drawn or cleared. The setters write state through dispatch and raise
// context.webgl.rasterDirty. syncRaster then compares state with context.webgl.sent, the copy of
// what WebGL last received, and makes a call only for values that differ. Any new code that
// changes these fields must raise the flag too, or the change waits until something else does.
// glReadPixels takes no part in this and copies straight from WebGL into the caller's memory.
static void setWebglCapability(GLenum cap, bool on)
{
    if (on)
        emscripten_glEnable(cap);
    else
        emscripten_glDisable(cap);
}

// GL starts with the viewport and the scissor box on the whole window: the canvas's size, known once WebGL is.
void takeWindowSize()
{
    // The query runs once per process, at the first sync, so later calls cost only this test.
    static bool taken = false;
    if (taken)
        return;
    taken = true;
    GLint box[4];
    emscripten_glGetIntegerv(GL_VIEWPORT, box);
    // A box with a width or height already set is kept. One still at 0 by 0 takes WebGL's own
    // viewport, for example 0, 0, 800, 600 on an 800 by 600 canvas.
    for (GLint *target : {state.viewport, state.scissor})
        if (target[2] == 0 && target[3] == 0)
            memcpy(target, box, sizeof box);
}

// Besides answering, it stores the wanted value as held, so a caller that gets true must make the
// WebGL call. The comparison is by bytes over the whole of T, so an array counts as one value.
// Until sent.known is set everything differs, which makes the first sync send every setting.
template <typename T> static bool differs(T &held, const T &wanted)
{
    if (context.webgl.sent.known && memcmp(&held, &wanted, sizeof held) == 0)
        return false;
    memcpy(&held, &wanted, sizeof held);
    return true;
}

static void syncCapabilities()
{
    // caps, wanted and sent.caps share one index, so an entry added or moved here must be added or
    // moved in the other too.
    const GLenum caps[5] = {GL_DEPTH_TEST, GL_STENCIL_TEST, GL_BLEND, GL_SCISSOR_TEST, GL_CULL_FACE};
    const bool wanted[5] = {state.depthTest, state.stencilTest, state.blend, state.scissorTest, state.cullFace};
    for (int i = 0; i < 5; i++)
        if (differs(context.webgl.sent.caps[i], wanted[i]))
            setWebglCapability(caps[i], wanted[i]);
}

void syncRaster()
{
    RasterSent &sent = context.webgl.sent;
    // Comes before the comparisons below, or a viewport never set by the program would be sent as
    // 0 by 0.
    takeWindowSize();
    if (!context.webgl.rasterDirty)
        return;
    context.webgl.rasterDirty = false;
    syncCapabilities();
    if (differs(sent.depthFunc, state.depthFunc))
        emscripten_glDepthFunc(state.depthFunc);
    if (differs(sent.depthMask, state.depthMask))
        emscripten_glDepthMask(state.depthMask);
    // One WebGL call carries three values, and each needs its differs to run so that its held copy
    // is updated. Hence |= here, and differs on the left of || below. Were the mask's differs
    // skipped, a mask going from 1 to 3 and back to 1 would look unchanged at the end, and WebGL
    // would stay at 3.
    bool funcChanged = differs(sent.stencilFunc, state.stencilFunc);
    funcChanged |= differs(sent.stencilRef, state.stencilRef);
    if (differs(sent.stencilValueMask, state.stencilValueMask) || funcChanged)
        emscripten_glStencilFunc(state.stencilFunc, state.stencilRef, state.stencilValueMask);
    const GLenum ops[3] = {state.stencilFail, state.stencilDepthFail, state.stencilPass};
    if (differs(sent.stencilOps, ops))
        emscripten_glStencilOp(ops[0], ops[1], ops[2]);
    if (differs(sent.stencilWriteMask, state.stencilWriteMask))
        emscripten_glStencilMask(state.stencilWriteMask);
    const GLenum blend[2] = {state.blendSource, state.blendDestination};
    if (differs(sent.blend, blend))
        emscripten_glBlendFunc(blend[0], blend[1]);
    if (differs(sent.colorMask, state.colorMask))
        emscripten_glColorMask(state.colorMask[0], state.colorMask[1], state.colorMask[2], state.colorMask[3]);
    if (differs(sent.scissor, state.scissor))
        emscripten_glScissor(state.scissor[0], state.scissor[1], state.scissor[2], state.scissor[3]);
    if (differs(sent.viewport, state.viewport))
        emscripten_glViewport(state.viewport[0], state.viewport[1], state.viewport[2], state.viewport[3]);
    if (differs(sent.cullMode, state.cullMode))
        emscripten_glCullFace(state.cullMode);
    if (differs(sent.frontFace, state.frontFace))
        emscripten_glFrontFace(state.frontFace);
    if (differs(sent.clearColor, state.clearColor))
        emscripten_glClearColor(state.clearColor[0], state.clearColor[1], state.clearColor[2], state.clearColor[3]);
    if (differs(sent.clearStencil, state.clearStencil))
        emscripten_glClearStencil(state.clearStencil);
    if (differs(sent.clearDepth, state.clearDepth))
        emscripten_glClearDepthf(state.clearDepth);
    // Set last: raised earlier, it would let the remaining settings be compared with held values
    // WebGL never received.
    sent.known = true;
}

// The eight comparison functions have consecutive values from GL_NEVER to GL_ALWAYS, so a range
// test covers them.
static bool comparison(GLenum func) { return func >= GL_NEVER && func <= GL_ALWAYS; }

void glDepthFunc(GLenum func)
{
    // The check sits inside the lambda, so a bad value gives its error when the command runs, and
    // state keeps its former function.
    dispatch(callDepthFunc, [=] {
        if (!comparison(func))
            return recordError(GL_INVALID_ENUM);
        state.depthFunc = func;
        context.webgl.rasterDirty = true;
    });
}

void glDepthMask(GLboolean flag)
{
    dispatch(callDepthMask, [=] {
        // Any nonzero flag becomes true, so 1 and 255 do not count as different settings.
        state.depthMask = flag != 0;
        context.webgl.rasterDirty = true;
    });
}

void glStencilFunc(GLenum func, GLint ref, GLuint mask)
{
    dispatch(callStencilFunc, [=] {
        if (!comparison(func))
            return recordError(GL_INVALID_ENUM);
        state.stencilFunc = func;
        state.stencilRef = ref;
        state.stencilValueMask = mask;
        context.webgl.rasterDirty = true;
    });
}

void glStencilOp(GLenum fail, GLenum zfail, GLenum zpass)
{
    dispatch(callStencilOp, [=] {
        state.stencilFail = fail;
        state.stencilDepthFail = zfail;
        state.stencilPass = zpass;
        context.webgl.rasterDirty = true;
    });
}

void glStencilMask(GLuint mask)
{
    dispatch(callStencilMask, [=] {
        state.stencilWriteMask = mask;
        context.webgl.rasterDirty = true;
    });
}

void glBlendFunc(GLenum sfactor, GLenum dfactor)
{
    dispatch(callBlendFunc, [=] {
        state.blendSource = sfactor;
        state.blendDestination = dfactor;
        context.webgl.rasterDirty = true;
    });
}

void glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a)
{
    dispatch(callColorMask, [=] {
        state.colorMask[0] = r != 0;
        state.colorMask[1] = g != 0;
        state.colorMask[2] = b != 0;
        state.colorMask[3] = a != 0;
        context.webgl.rasterDirty = true;
    });
}

// To be called from within a dispatched command, as glScissor does, since it writes at once. A
// negative size leaves the box as it was; zero is accepted.
void setBox(GLint box[4], GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (width < 0 || height < 0)
        return recordError(GL_INVALID_VALUE);
    box[0] = x;
    box[1] = y;
    box[2] = width;
    box[3] = height;
    context.webgl.rasterDirty = true;
}

void glScissor(GLint x, GLint y, GLsizei width, GLsizei height)
{
    dispatch(callScissor, [=] { setBox(state.scissor, x, y, width, height); });
}

void glCullFace(GLenum mode)
{
    // A valid one is carried in a flat list's vertices; an invalid one is recorded, to give its error when run.
    ListNote note;
    note.which = vertexCullMode;
    // 0 stands for an invalid mode, so the named values must be nonzero. GL_FRONT_AND_BACK gets 0
    // here and its own value on the next line, and only a mode still at 0 is marked asPlain.
    note.mode = mode == GL_BACK ? cullBack : mode == GL_FRONT ? cullFront : 0;
    note.mode = mode == GL_FRONT_AND_BACK ? cullFrontAndBack : note.mode;
    note.asPlain = note.mode == 0;
    dispatch(callCullFace, [=] {
        if (mode != GL_FRONT && mode != GL_BACK && mode != GL_FRONT_AND_BACK)
            return recordError(GL_INVALID_ENUM);
        state.cullMode = mode;
        context.webgl.rasterDirty = true;
    }, note);
}

void glFrontFace(GLenum mode)
{
    // A valid one is carried in a flat list's vertices; an invalid one is recorded, to give its error when run.
    ListNote note;
    note.which = vertexFrontFace;
    note.mode = mode == GL_CCW ? stateOn : stateOff;
    // Tested on the argument, not on note.mode, because an invalid mode has been given stateOff
    // just as GL_CW has.
    note.asPlain = mode != GL_CW && mode != GL_CCW;
    dispatch(callFrontFace, [=] {
        if (mode != GL_CW && mode != GL_CCW)
            return recordError(GL_INVALID_ENUM);
        state.frontFace = mode;
        context.webgl.rasterDirty = true;
    }, note);
}

// Only filled polygons are drawn: the code asks for nothing else.
void glPolygonMode(GLenum, GLenum mode)
{
    dispatch(callPolygonMode, [=] {
        if (mode != GL_FILL)
            unsupportedCall("glPolygonMode other than GL_FILL");
    });
}

void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a)
{
    dispatch(callClearColor, [=] {
        const float color[4] = {r, g, b, a};
        memcpy(state.clearColor, color, sizeof color);
        context.webgl.rasterDirty = true;
    });
}

void glClearStencil(GLint s)
{
    dispatch(callClearStencil, [=] {
        state.clearStencil = s;
        context.webgl.rasterDirty = true;
    });
}

void glClearDepth(GLclampd depth)
{
    dispatch(callClearDepth, [=] {
        // Narrowed here because WebGL's call takes a float, which also lets differs compare like
        // with like.
        state.clearDepth = (float)depth;
        context.webgl.rasterDirty = true;
    });
}

void glClear(GLbitfield mask)
{
    dispatch(callClear, [=] {
        // A clear obeys the scissor box and the write masks and uses the clear values, so all of
        // them must reach WebGL first.
        syncRaster();
        // Other bits, such as the accumulation buffer's, are dropped: WebGL would refuse the whole
        // clear over them.
        emscripten_glClear(mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
    });
}

void glFlush(void) { dispatch(callFlush, [] { emscripten_glFlush(); }); }
void glFinish(void) { dispatch(callFinish, [] { emscripten_glFinish(); }); }

// One colour buffer to draw and read: the canvas's.
void glReadBuffer(GLenum mode)
{
    dispatch(callReadBuffer, [=] {
        if (mode != GL_BACK && mode != GL_FRONT && mode != GL_BACK_LEFT && mode != GL_FRONT_LEFT)
            recordError(GL_INVALID_ENUM);
    });
}

void glDrawBuffer(GLenum mode)
{
    dispatch(callDrawBuffer, [=] {
        if (mode != GL_BACK && mode != GL_FRONT && mode != GL_BACK_LEFT && mode != GL_FRONT_LEFT)
            recordError(GL_INVALID_ENUM);
    });
}

// WebGL reads RGBA bytes only: GL_RGB is served from RGBA reads, rows packed as GL_PACK_ALIGNMENT asks. The reads
// go in bands of rows, so a large read needs no temporary as large as itself.
void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid *pixels)
{
    // The caller expects its pixels on return, so this runs directly instead of through dispatch.
    if (refusedHere(callReadPixels))
        return;
    if (width < 0 || height < 0)
        return recordError(GL_INVALID_VALUE);
    if ((format != GL_RGB && format != GL_RGBA) || type != GL_UNSIGNED_BYTE) {
        unsupportedCall("glReadPixels of other than GL_RGB or GL_RGBA bytes");
        return recordError(GL_INVALID_ENUM);
    }
    int channels = format == GL_RGB ? 3 : 4;
    int alignment = packAlignment();
    // Rounds the row up to the alignment: 5 RGB pixels are 15 bytes, and with alignment 4 that
    // gives (15 + 3) / 4 * 4 = 16. The 64-bit type keeps large widths from overflowing.
    uint64_t rowBytes = ((uint64_t)width * channels + alignment - 1) / alignment * alignment;
    // The caller's buffer must fit in the address space, and one row of the band in a call's allowance.
    if ((uint64_t)(uintptr_t)pixels + rowBytes * height > UINTPTR_MAX) {
        recordError(GL_OUT_OF_MEMORY);
        return;
    }
    if (!withinBudget((uint64_t)width * 4))
        return;
    // As many rows as fit in 4 MiB, but no more than height: at width 1024 a row takes 4096 bytes,
    // so up to 1024 rows. The inner max avoids dividing by zero at width 0, and the outer one
    // keeps a row wider than the band from giving 0, with which the loop would never advance.
    int bandRows = (int)std::max<uint64_t>(1, std::min<uint64_t>(height, (4u << 20) / std::max(1, 4 * width)));
    std::vector<unsigned char> rgba((size_t)4 * width * bandRows);
    // The temporary's rows lie exactly width * 4 bytes apart, as the copy below assumes; the
    // caller's alignment is applied through rowBytes.
    emscripten_glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int first = 0; first < height; first += bandRows) {
        // The last band may be shorter: 600 rows in bands of 256 are read as 256, 256 and 88.
        int rows = std::min(bandRows, height - first);
        emscripten_glReadPixels(x, y + first, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (int row = 0; row < rows; row++) {
            // Rows keep GL's order, the lowest first, and the padding bytes after each are left
            // untouched.
            unsigned char *out = (unsigned char *)pixels + (size_t)((first + row) * rowBytes);
            const unsigned char *in = &rgba[(size_t)row * width * 4];
            for (int i = 0; i < width; i++)
                memcpy(out + (size_t)i * channels, in + (size_t)i * 4, channels);
        }
    }
}
