// GL's state switches and queries, its error flag, and the line for a call outside the subset.
#include "dispatch.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

// Keeps the GL state a program sets in plain memory and answers its queries from there, asking
// WebGL itself only for a few limits and bit depths. Switches and array queries go through
// dispatch, while calls that return a value ask refusedHere first and run at once. One table of
// flags serves both setting and testing capabilities, and one table of values serves the integer,
// float and boolean queries. Failures in these calls and in the texture calls end in a single
// pending error, which stays until glGetError takes it.
long long webglBytesSent = 0;
long webglDrawCalls = 0;

// The first error wins: after GL_INVALID_ENUM, a later GL_OUT_OF_MEMORY is dropped until
// glGetError has cleared the flag.
void recordError(GLenum error)
{
    if (context.gl.pendingError == GL_NO_ERROR)
        context.gl.pendingError = error;
}

// A size equal to the limit still passes. On false the error is already recorded, so a caller such
// as tightPixels just returns.
bool withinBudget(uint64_t bytes)
{
    if (bytes <= callAllocationLimit)
        return true;
    recordError(GL_OUT_OF_MEMORY);
    return false;
}

GLenum glGetError(void)
{
    if (refusedHere(callGetError))
        return GL_NO_ERROR;
    GLenum error = context.gl.pendingError;
    // Reading clears the flag, so a second call straight after returns GL_NO_ERROR and the next
    // failure can be recorded.
    context.gl.pendingError = GL_NO_ERROR;
    return error;
}

void unsupportedCall(const char *what)
{
    // The set lives as long as the program, so a call repeated every frame prints its line once.
    // No GL error is set here; callers that want one record it themselves.
    static std::set<std::string> named;
    if (named.insert(what).second)
        fprintf(stderr, "OpenGL 1.1 subset over WebGL: %s is not supported; ignored\n", what);
}

bool insideBeginEnd() { return context.gl.betweenBeginEnd; }
void markBeginEnd(bool inside) { context.gl.betweenBeginEnd = inside; }

static void copy4(float *to, float a, float b, float c, float d)
{
    to[0] = a;
    to[1] = b;
    to[2] = c;
    to[3] = d;
}

void setDefaultState()
{
    // Clears every switch to false and every number to zero, so only defaults that differ from
    // zero follow. It must come first, and it requires state to hold plain data: a container with
    // a constructor would be corrupted.
    memset(&state, 0, sizeof state);
    copy4(state.color, 1, 1, 1, 1);
    state.normal[2] = 1;
    copy4(state.light.ambient, 0, 0, 0, 1);
    copy4(state.light.diffuse, 1, 1, 1, 1);
    copy4(state.light.specular, 1, 1, 1, 1);
    // With w at 0 the light is directional, shining from +z, not placed at a point.
    copy4(state.light.position, 0, 0, 1, 0);
    copy4(state.material.ambient, 0.2f, 0.2f, 0.2f, 1);
    copy4(state.material.diffuse, 0.8f, 0.8f, 0.8f, 1);
    copy4(state.material.specular, 0, 0, 0, 1);
    copy4(state.material.emission, 0, 0, 0, 1);
    copy4(state.sceneAmbient, 0.2f, 0.2f, 0.2f, 1);
    state.colorMaterialMode = GL_AMBIENT_AND_DIFFUSE;
    state.colorMaterialFace = GL_FRONT_AND_BACK;
    state.shadeModel = GL_SMOOTH;
    state.fogMode = GL_EXP;
    state.fogEnd = 1;
    state.fogDensity = 1;
    state.texEnvMode = GL_MODULATE;
    state.depthFunc = GL_LESS;
    state.depthMask = true;
    state.stencilFunc = GL_ALWAYS;
    // All bits set, so the stencil test compares whole values and writes reach every stencil bit.
    state.stencilValueMask = state.stencilWriteMask = ~0u;
    state.stencilFail = state.stencilDepthFail = state.stencilPass = GL_KEEP;
    // With GL_ZERO below, blending gives source * 1 + destination * 0, the same picture as no
    // blending.
    state.blendSource = GL_ONE;
    state.blendDestination = GL_ZERO;
    state.colorMask[0] = state.colorMask[1] = state.colorMask[2] = state.colorMask[3] = true;
    state.cullMode = GL_BACK;
    state.frontFace = GL_CCW;
    state.clearDepth = 1;
    state.matrixMode = GL_MODELVIEW;
    // The defaults are only written to memory here, so the raster state WebGL holds must be marked
    // as out of date.
    context.webgl.rasterDirty = true;
}

// The flag behind each capability the subset knows; null for one it does not.
static bool *capabilityFlag(GLenum cap)
{
    switch (cap) {
    case GL_LIGHTING: return &state.lighting;
    case GL_LIGHT0: return &state.light0;
    case GL_COLOR_MATERIAL: return &state.colorMaterial;
    case GL_NORMALIZE: return &state.normalize;
    case GL_TEXTURE_2D: return &state.texture2d;
    case GL_FOG: return &state.fog;
    case GL_CULL_FACE: return &state.cullFace;
    case GL_DEPTH_TEST: return &state.depthTest;
    case GL_STENCIL_TEST: return &state.stencilTest;
    case GL_BLEND: return &state.blend;
    case GL_SCISSOR_TEST: return &state.scissorTest;
    case GL_ALPHA_TEST: return &state.alphaTest;
    default: return nullptr;
    }
}

// Capabilities GL 1.1 has that the subset never draws with: switching them off is what the code does (to start
// from a known state), and is honoured; switching one on is named as unsupported.
static bool inertCapability(GLenum cap)
{
    switch (cap) {
    case GL_TEXTURE_GEN_S: case GL_TEXTURE_GEN_T: case GL_CLIP_PLANE0: case GL_CLIP_PLANE1: case GL_CLIP_PLANE2:
    case GL_CLIP_PLANE3: case GL_CLIP_PLANE4: case GL_CLIP_PLANE5: case GL_POLYGON_STIPPLE: case GL_COLOR_LOGIC_OP:
        return true;
    default:
        return false;
    }
}

void setCapability(GLenum cap, bool on)
{
    bool *flag = capabilityFlag(cap);
    if (flag == nullptr) {
        // Three outcomes without a flag: an unknown name is an error, an inert one switched on is
        // reported on stderr, and an inert one switched off passes silently.
        if (!inertCapability(cap))
            recordError(GL_INVALID_ENUM);
        else if (on)
            unsupportedCall("glEnable of this capability");
        return;
    }
    // Must be worked out before the flag is overwritten. Enabling GL_COLOR_MATERIAL twice copies
    // the current colour into the material only the first time.
    bool turnedOnNow = on && !*flag;
    *flag = on;
    context.webgl.rasterDirty = true;
    // GL: from the moment colour material is enabled the material follows the current colour.
    if (cap == GL_COLOR_MATERIAL && turnedOnNow)
        applyCurrentColor(state.color);
}

// In a list, GL_NORMALIZE and GL_CULL_FACE are recorded apart: the list's flat copy carries them in its vertices.
static void switchCapability(GlCall call, GLenum cap, bool on)
{
    ListNote note;
    note.asPlain = cap != GL_NORMALIZE && cap != GL_CULL_FACE;
    // GL_BLEND, say, also gets vertexCullFace here, so this field identifies the capability only
    // where asPlain is false.
    note.which = cap == GL_NORMALIZE ? vertexNormalize : vertexCullFace;
    note.mode = on ? stateOn : stateOff;
    // The lambda holds cap and on by value, so it stays valid after this function has returned.
    dispatch(call, [=] { setCapability(cap, on); }, note);
}

void glEnable(GLenum cap) { switchCapability(callEnable, cap, true); }
void glDisable(GLenum cap) { switchCapability(callDisable, cap, false); }

GLboolean glIsEnabled(GLenum cap)
{
    if (refusedHere(callIsEnabled))
        return GL_FALSE;
    bool *flag = capabilityFlag(cap);
    if (flag == nullptr) {
        // An inert capability can never be on, so it answers GL_FALSE without an error; only
        // unknown names record one.
        if (!inertCapability(cap))
            recordError(GL_INVALID_ENUM);
        return GL_FALSE;
    }
    return *flag ? GL_TRUE : GL_FALSE;
}

// Every value the code reads, as floats; the count of values, 0 for a name the subset does not know.
static int stateValues(GLenum name, float *out)
{
    switch (name) {
    case GL_MODELVIEW_MATRIX: memcpy(out, modelviewMatrix().m, 64); return 16;
    case GL_PROJECTION_MATRIX: memcpy(out, projectionMatrix().m, 64); return 16;
    case GL_TEXTURE_MATRIX: memcpy(out, textureMatrix().m, 64); return 16;
    case GL_VIEWPORT: for (int i = 0; i < 4; i++) out[i] = (float)state.viewport[i]; return 4;
    case GL_SCISSOR_BOX: for (int i = 0; i < 4; i++) out[i] = (float)state.scissor[i]; return 4;
    case GL_CURRENT_COLOR: memcpy(out, state.color, 16); return 4;
    case GL_CURRENT_NORMAL: memcpy(out, state.normal, 12); return 3;
    // Enums pass through float unharmed, as it holds whole numbers exactly up to 2^24;
    // GL_MODELVIEW, 5888, comes back as 5888.
    case GL_MATRIX_MODE: out[0] = (float)state.matrixMode; return 1;
    case GL_UNPACK_ALIGNMENT: case GL_UNPACK_ROW_LENGTH: case GL_UNPACK_SKIP_PIXELS: case GL_UNPACK_SKIP_ROWS: {
        int layout[4];
        unpackLayout(&layout[0], &layout[1], &layout[2], &layout[3]);
        // The order must match the arguments of unpackLayout above: GL_UNPACK_SKIP_ROWS is
        // names[3], so it reads layout[3].
        const GLenum names[4] = {GL_UNPACK_ALIGNMENT, GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_PIXELS, GL_UNPACK_SKIP_ROWS};
        for (int i = 0; i < 4; i++)
            if (names[i] == name)
                out[0] = (float)layout[i];
        return 1;
    }
    case GL_PACK_ALIGNMENT: out[0] = (float)packAlignment(); return 1;
    case GL_MODELVIEW_STACK_DEPTH: out[0] = (float)matrixStackDepth(GL_MODELVIEW); return 1;
    case GL_PROJECTION_STACK_DEPTH: out[0] = (float)matrixStackDepth(GL_PROJECTION); return 1;
    case GL_TEXTURE_STACK_DEPTH: out[0] = (float)matrixStackDepth(GL_TEXTURE); return 1;
    case GL_MAX_MODELVIEW_STACK_DEPTH: out[0] = modelviewStackDepth; return 1;
    case GL_MAX_PROJECTION_STACK_DEPTH: out[0] = projectionStackDepth; return 1;
    case GL_MAX_TEXTURE_STACK_DEPTH: out[0] = textureStackDepth; return 1;
    case GL_MAX_ATTRIB_STACK_DEPTH: out[0] = attribStackDepth; return 1;
    case GL_ATTRIB_STACK_DEPTH: out[0] = (float)attribStackDepthNow(); return 1;
    case GL_MAX_LIST_NESTING: out[0] = maxListNesting; return 1;
    case GL_SHADE_MODEL: out[0] = (float)state.shadeModel; return 1;
    case GL_TEXTURE_BINDING_2D: out[0] = (float)state.boundTexture; return 1;
    case GL_DEPTH_FUNC: out[0] = (float)state.depthFunc; return 1;
    case GL_FRONT_FACE: out[0] = (float)state.frontFace; return 1;
    case GL_CULL_FACE_MODE: out[0] = (float)state.cullMode; return 1;
    default: return 0;
    }
}

static void getIntegers(GLenum name, GLint *values)
{
    // These depend on the context and its canvas, so WebGL is asked and state holds no copy.
    if (name == GL_MAX_TEXTURE_SIZE || name == GL_STENCIL_BITS || name == GL_DEPTH_BITS || name == GL_RED_BITS ||
        name == GL_ALPHA_BITS) {
        values[0] = webglInteger(name);
        return;
    }
    // Sized for the largest answer, a 4 by 4 matrix; a longer value added to stateValues would
    // need more room here and in glGetBooleanv.
    float floats[16];
    int count = stateValues(name, floats);
    if (count == 0) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    for (int i = 0; i < count; i++)
        values[i] = (GLint)floats[i];
}

void glGetIntegerv(GLenum name, GLint *values)
{
    // The lambda keeps the caller's pointer, not the array, so it has to run while that array
    // still exists.
    dispatch(callGetIntegerv, [=] { getIntegers(name, values); });
}

void glGetFloatv(GLenum name, GLfloat *values)
{
    dispatch(callGetFloatv, [=] {
        // Writes straight into the caller's array, with no buffer between, as the values are
        // floats already.
        if (stateValues(name, values) == 0)
            recordError(GL_INVALID_ENUM);
    });
}

void glGetBooleanv(GLenum name, GLboolean *values)
{
    dispatch(callGetBooleanv, [=] {
        float floats[16];
        int count = stateValues(name, floats);
        if (count == 0)
            return recordError(GL_INVALID_ENUM);
        // Any value other than zero counts as true, so a colour of 0.5, 0, 0, 1 reads as true,
        // false, false, true.
        for (int i = 0; i < count; i++)
            values[i] = floats[i] != 0 ? GL_TRUE : GL_FALSE;
    });
}

const GLubyte *glGetString(GLenum name)
{
    if (refusedHere(callGetString))
        return nullptr;
    // The answers are string literals, valid for the whole run, and the caller must not free them.
    // Null means either a refused call or an unknown name, and the latter also records an error.
    switch (name) {
    case GL_VENDOR: return (const GLubyte *)"Vorlane";
    case GL_RENDERER: return (const GLubyte *)"OpenGL 1.1 subset over WebGL";
    case GL_VERSION: return (const GLubyte *)"1.1";
    case GL_EXTENSIONS: return (const GLubyte *)"";
    default: recordError(GL_INVALID_ENUM); return nullptr;
    }
}

// Fog, shading and the rest of the switches' parameters are recorded into lists as GL does.
void glShadeModel(GLenum mode)
{
    // The mode is checked inside the lambda, so a bad one is recorded as an error when the command
    // runs, and the old mode stays.
    dispatch(callShadeModel, [=] {
        if (mode != GL_FLAT && mode != GL_SMOOTH)
            return recordError(GL_INVALID_ENUM);
        // WebGL has no shade model to set, so the mode is only kept here, where glGetIntegerv can
        // read it back.
        state.shadeModel = mode;
    });
}
