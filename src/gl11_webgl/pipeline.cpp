// The draw path to WebGL: the shader program each draw's state needs, its uniforms from the GL state (sent only
// when they change), and the vertex buffers of immediate geometry and of display lists.
#include "context.h"
#include "shaders.h"
#include "webgl_calls.h"

#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

enum {
    positionAttribute, normalAttribute, colorAttribute, texCoordAttribute, normalizeModeAttribute,
    cullFaceModeAttribute, facePlaneAttribute
};

static const char *const uniformNames[uniformCount] = {
    "modelview", "projection", "textureMatrix", "normalMatrix", "normalizeOn", "lightPosition", "lightAmbient",
    "lightDiffuse", "lightSpecular", "sceneAmbient", "materialAmbient", "materialDiffuse", "materialSpecular",
    "materialEmission", "shininess", "constantTexCoord", "sampler", "fogColor", "fogStart", "fogEnd", "fogDensity",
    "shaderCull", "cullOn", "frontFaceCw", "eyePoint", "texelTaken", "constantColor"};

// What a draw's program is compiled for, as bits: the shaders' #defines. Only combinations drawn are compiled, and
// only what changes the work a vertex or a fragment costs has a bit; the rest (the texture's format, culling by the
// shader) are uniforms, so that the first frame compiles few programs.
enum ProgramKeyBit : unsigned {
    keyLighting = 1u << 0,
    keyLight0 = 1u << 1,
    keyColorMaterialShift = 2, // 3 bits: the shader's COLOR_MATERIAL
    keyTexture = 1u << 5,
    keyReplace = 1u << 6,
    keyTexCoordVarying = 1u << 7,
    keyFogShift = 8, // 2 bits: 0 none, 1 linear, 2 GL_EXP, 3 GL_EXP2
    keyConstantColor = 1u << 10, // unlit, no colour in the vertices: the current colour as a uniform, not a varying
};

bool mediumPrecisionOn = false;
int webglProgramsMade = 0;

bool webglContextLost() { return emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context()); }

// GLSL ES 1.00 promises highp only in vertex shaders: the fragment shader takes it where WebGL reports it.
static bool fragmentHighpThere()
{
    GLint range[2] = {0, 0}, precision = 0;
    emscripten_glGetShaderPrecisionFormat(webglFragmentShader, webglHighFloat, range, &precision);
    return precision > 0;
}

static void programDefines(unsigned key, char *out, size_t size)
{
    snprintf(out, size,
             "#define LIGHTING %d\n#define LIGHT0 %d\n#define COLOR_MATERIAL %u\n#define TEXTURE %d\n"
             "#define REPLACE %d\n#define TEXCOORD_VARYING %d\n#define FOG %u\n#define CONSTANT_COLOR %d\n",
             (key & keyLighting) != 0, (key & keyLight0) != 0, key >> keyColorMaterialShift & 7,
             (key & keyTexture) != 0, (key & keyReplace) != 0, (key & keyTexCoordVarying) != 0,
             key >> keyFogShift & 3, (key & keyConstantColor) != 0);
}

static GLuint compileShader(GLenum type, const char *defines, const char *body)
{
    const char *precision = "";
    if (type == webglFragmentShader)
        precision = !mediumPrecisionOn && fragmentHighpThere() ? "precision highp float;\n"
                                                               : "precision mediump float;\n";
    const char *sources[3] = {defines, precision, body};
    GLuint shader = emscripten_glCreateShader(type);
    emscripten_glShaderSource(shader, 3, sources, nullptr);
    emscripten_glCompileShader(shader);
    GLint compiled = 0;
    emscripten_glGetShaderiv(shader, webglCompileStatus, &compiled);
    // A lost context compiles nothing and says so by failing: the program is made again once it is restored.
    if (!compiled && !webglContextLost()) {
        char log[2048];
        emscripten_glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        fprintf(stderr, "OpenGL 1.1 subset over WebGL: a shader did not compile: %s\n", log);
        abort();
    }
    return shader;
}

// Vertex attribute state belongs to the context, not to a program: set once for each context.
static void prepareContext()
{
    emscripten_glGenBuffers(1, &context.webgl.streamBuffer);
    emscripten_glEnableVertexAttribArray(positionAttribute);
    emscripten_glEnableVertexAttribArray(normalizeModeAttribute);
    emscripten_glEnableVertexAttribArray(cullFaceModeAttribute);
    emscripten_glEnableVertexAttribArray(facePlaneAttribute);
}

static void makeProgram(unsigned key, Program &made)
{
    char defines[512];
    programDefines(key, defines, sizeof defines);
    GLuint program = emscripten_glCreateProgram();
    GLuint vertex = compileShader(webglVertexShader, defines, vertexShaderSource);
    GLuint fragment = compileShader(webglFragmentShader, defines, fragmentShaderSource);
    emscripten_glAttachShader(program, vertex);
    emscripten_glAttachShader(program, fragment);
    emscripten_glBindAttribLocation(program, positionAttribute, "position");
    emscripten_glBindAttribLocation(program, normalAttribute, "normal");
    emscripten_glBindAttribLocation(program, colorAttribute, "color");
    emscripten_glBindAttribLocation(program, texCoordAttribute, "texCoord");
    emscripten_glBindAttribLocation(program, normalizeModeAttribute, "normalizeMode");
    emscripten_glBindAttribLocation(program, cullFaceModeAttribute, "cullFaceMode");
    emscripten_glBindAttribLocation(program, facePlaneAttribute, "facePlane");
    emscripten_glLinkProgram(program);
    GLint linked = 0;
    emscripten_glGetProgramiv(program, webglLinkStatus, &linked);
    if (!linked && !webglContextLost()) {
        char log[2048];
        emscripten_glGetProgramInfoLog(program, sizeof log, nullptr, log);
        fprintf(stderr, "OpenGL 1.1 subset over WebGL: the shaders did not link: %s\n", log);
        abort();
    }
    // Linked, the program keeps what it needs of its shaders.
    emscripten_glDeleteShader(vertex);
    emscripten_glDeleteShader(fragment);
    made.id = program;
    webglProgramsMade++;
    for (int i = 0; i < uniformCount; i++)
        made.locations[i] = emscripten_glGetUniformLocation(program, uniformNames[i]);
}

// The program for key, compiled the first time it is drawn with, and put in use.
static void useProgram(unsigned key)
{
    if (context.webgl.streamBuffer == 0)
        prepareContext();
    Program &wanted = context.webgl.programs[key];
    if (wanted.id == 0)
        makeProgram(key, wanted);
    if (context.webgl.current != &wanted)
        emscripten_glUseProgram(wanted.id);
    context.webgl.current = &wanted;
}

// Each setter sends its uniform only when the value differs from what WebGL holds.
static bool changed(Uniform u, const float *values, int count)
{
    Program &program = *context.webgl.current;
    if (program.locations[u] < 0)
        return false;
    if (program.sentOnce[u] && memcmp(program.sent[u], values, count * sizeof(float)) == 0)
        return false;
    memcpy(program.sent[u], values, count * sizeof(float));
    program.sentOnce[u] = true;
    return true;
}

static void sendMatrix4(Uniform u, const float *m)
{
    if (changed(u, m, 16))
        emscripten_glUniformMatrix4fv(context.webgl.current->locations[u], 1, GL_FALSE, m);
}

static void sendVector(Uniform u, const float *v)
{
    if (changed(u, v, 4))
        emscripten_glUniform4fv(context.webgl.current->locations[u], 1, v);
}

static void sendFloat(Uniform u, float value)
{
    if (changed(u, &value, 1))
        emscripten_glUniform1f(context.webgl.current->locations[u], value);
}

static void sendInteger(Uniform u, int value)
{
    float asFloat = (float)value;
    if (changed(u, &asFloat, 1))
        emscripten_glUniform1i(context.webgl.current->locations[u], value);
}

// The inverse transpose of the modelview's upper 3 x 3, which carries normals to eye space as GL does.
void normalMatrix(const Matrix &mv, float out[9])
{
    const float *m = mv.m;
    float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
    float cofactor[9] = {e * i - f * h, -(d * i - f * g), d * h - e * g, -(b * i - c * h), a * i - c * g,
                         -(a * h - b * g), b * f - c * e, -(a * f - c * d), a * e - b * d};
    float determinant = a * cofactor[0] + b * cofactor[1] + c * cofactor[2];
    float scale = determinant != 0 ? 1 / determinant : 0;
    // Column-major: column k of the inverse transpose is row k of the cofactors divided by the determinant.
    for (int row = 0; row < 3; row++)
        for (int column = 0; column < 3; column++)
            out[column * 3 + row] = cofactor[row * 3 + column] * scale;
}

// The current texture coordinate through the texture matrix, as the vertex shader would carry it to every vertex.
static void sendConstantTexCoord()
{
    const float in[4] = {state.texCoord[0], state.texCoord[1], 0, 1};
    float t[4];
    transformPoint(textureMatrix(), in, t);
    const float st[2] = {t[0] / t[3], t[1] / t[3]};
    if (changed(uConstantTexCoord, st, 2))
        emscripten_glUniform2fv(context.webgl.current->locations[uConstantTexCoord], 1, st);
}

// Which material the vertex colour stands for, as the shader numbers them; 0 when none (or only the back's).
static int colorMaterialUniform()
{
    if (!state.colorMaterial || state.colorMaterialFace == GL_BACK)
        return 0;
    switch (state.colorMaterialMode) {
    case GL_AMBIENT: return 1;
    case GL_DIFFUSE: return 2;
    case GL_AMBIENT_AND_DIFFUSE: return 3;
    case GL_SPECULAR: return 4;
    default: return 5;
    }
}

// The program a draw needs: whether it lights (and how), textures and fogs.
static unsigned programKey(int carried)
{
    unsigned key = 0;
    if (!state.lighting && !(carried & carriesColor))
        key |= keyConstantColor;
    if (state.lighting)
        key |= keyLighting | (state.light0 ? keyLight0 : 0) | (unsigned)colorMaterialUniform() << keyColorMaterialShift;
    if (state.texture2d && textureComplete(state.boundTexture)) {
        key |= keyTexture | (state.texEnvMode == GL_REPLACE ? keyReplace : 0);
        key |= carried & carriesTexCoord ? keyTexCoordVarying : 0;
    }
    if (state.fog)
        key |= (state.fogMode == GL_EXP ? 2u : state.fogMode == GL_EXP2 ? 3u : 1u) << keyFogShift;
    return key;
}

// Each program is sent only the uniforms it has (the others have no location) and only when they changed for it.
static void sendUniforms(int carried)
{
    useProgram(programKey(carried));
    const Matrix &mv = modelviewMatrix();
    sendInteger(uShaderCull, context.webgl.shaderCull.mode);
    if (context.webgl.shaderCull.mode != 0) {
        sendInteger(uCullOn, context.webgl.shaderCull.cullOn);
        sendInteger(uFrontFaceCw, context.webgl.shaderCull.frontCw);
        float eye[4];
        centreOfProjection(multiply(projectionMatrix(), mv), eye);
        sendVector(uEyePoint, eye);
    }
    sendMatrix4(uModelview, mv.m);
    sendMatrix4(uProjection, projectionMatrix().m);
    sendVector(uConstantColor, state.color);
    if (state.lighting) {
        float normals[9];
        normalMatrix(mv, normals);
        if (changed(uNormalMatrix, normals, 9))
            emscripten_glUniformMatrix3fv(context.webgl.current->locations[uNormalMatrix], 1, GL_FALSE, normals);
        sendInteger(uNormalize, state.normalize);
        sendVector(uSceneAmbient, state.sceneAmbient);
        sendVector(uMaterialAmbient, state.material.ambient);
        sendVector(uMaterialDiffuse, state.material.diffuse);
        sendVector(uMaterialSpecular, state.material.specular);
        sendVector(uMaterialEmission, state.material.emission);
        if (state.light0) {
            sendVector(uLightPosition, state.light.position);
            sendVector(uLightAmbient, state.light.ambient);
            sendVector(uLightDiffuse, state.light.diffuse);
            sendVector(uLightSpecular, state.light.specular);
            sendFloat(uShininess, state.material.shininess);
        }
    }
    if (state.texture2d && textureComplete(state.boundTexture)) {
        // The channels each base format (RGB, RGBA, alpha, luminance, luminance-alpha) gives.
        static const float taken[5][4] = {{1, 1, 1, 0}, {1, 1, 1, 1}, {0, 0, 0, 1}, {1, 1, 1, 0}, {1, 1, 1, 1}};
        sendVector(uTexelTaken, taken[textureBaseFormat(state.boundTexture)]);
        if (carried & carriesTexCoord)
            sendMatrix4(uTextureMatrix, textureMatrix().m);
        else
            sendConstantTexCoord();
    }
    if (state.fog) {
        sendVector(uFogColor, state.fogColor);
        sendFloat(uFogStart, state.fogStart);
        sendFloat(uFogEnd, state.fogEnd);
        sendFloat(uFogDensity, state.fogDensity);
    }
}

// The attributes a batch does not carry come from the current values, as constants. WebGL is told only what
// changed since the last draw: most batches of a list share its buffer and carry the same attributes.

struct Slot {
    int flag, attribute, size;
    size_t offset;
};
static const Slot slots[] = {{carriesNormal, normalAttribute, 3, offsetof(Vertex, normal)},
                             {carriesColor, colorAttribute, 4, offsetof(Vertex, color)},
                             {carriesTexCoord, texCoordAttribute, 2, offsetof(Vertex, texCoord)}};

void pointAttributes(unsigned buffer, int carried)
{
    const GLsizei stride = sizeof(Vertex);
    emscripten_glBindBuffer(webglArrayBuffer, buffer);
    if (webglVersion >= 2) { // a new vertex array object has every array off; WebGL 1 keeps these on from the start
        emscripten_glEnableVertexAttribArray(positionAttribute);
        emscripten_glEnableVertexAttribArray(normalizeModeAttribute);
        emscripten_glEnableVertexAttribArray(cullFaceModeAttribute);
        emscripten_glEnableVertexAttribArray(facePlaneAttribute);
    }
    emscripten_glVertexAttribPointer(positionAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                                     (void *)offsetof(Vertex, position));
    emscripten_glVertexAttribPointer(normalizeModeAttribute, 1, GL_FLOAT, GL_FALSE, stride,
                                     (void *)offsetof(Vertex, normalizeMode));
    emscripten_glVertexAttribPointer(cullFaceModeAttribute, 1, GL_FLOAT, GL_FALSE, stride,
                                     (void *)offsetof(Vertex, cullFaceMode));
    emscripten_glVertexAttribPointer(facePlaneAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                                     (void *)offsetof(Vertex, facePlane));
    for (const Slot &slot : slots) {
        if (carried & slot.flag) {
            emscripten_glEnableVertexAttribArray(slot.attribute);
            emscripten_glVertexAttribPointer(slot.attribute, slot.size, GL_FLOAT, GL_FALSE, stride,
                                             (void *)slot.offset);
        } else {
            emscripten_glDisableVertexAttribArray(slot.attribute);
        }
    }
}

static void bindVertices(GLuint buffer, int carried)
{
    const float normal[4] = {state.normal[0], state.normal[1], state.normal[2], 0};
    const float texCoord[4] = {state.texCoord[0], state.texCoord[1], 0, 1};
    const float *const current[] = {normal, state.color, texCoord}; // each slot's current value
    if (buffer != context.webgl.pointedBuffer || carried != context.webgl.pointedCarried) {
        if (!bindVertexArray(buffer, carried))
            pointAttributes(buffer, carried);
        context.webgl.pointedBuffer = buffer;
        context.webgl.pointedCarried = carried;
    }
    for (int i = 0; i < 3; i++) {
        const Slot &slot = slots[i];
        if ((carried & slot.flag) ||
            (context.webgl.constantKnown[slot.attribute] &&
             memcmp(context.webgl.constants[slot.attribute], current[i], 16) == 0))
            continue;
        memcpy(context.webgl.constants[slot.attribute], current[i], 16);
        context.webgl.constantKnown[slot.attribute] = true;
        emscripten_glVertexAttrib4fv(slot.attribute, current[i]);
    }
}

static void prepareDraw(int carried)
{
    syncRaster();
    sendUniforms(carried);
}

void drawTriangles(const std::vector<Vertex> &triangles, int carried)
{
    if (triangles.empty())
        return;
    prepareDraw(carried);
    long bytes = (long)(triangles.size() * sizeof(Vertex));
    bindVertices(context.webgl.streamBuffer, carried);
    if (webglVersion >= 2)
        emscripten_glBindBuffer(webglArrayBuffer, context.webgl.streamBuffer); // not a vertex array object's binding
    emscripten_glBufferData(webglArrayBuffer, bytes, triangles.data(), webglStreamDraw);
    webglBytesSent += bytes;
    emscripten_glDrawArrays(GL_TRIANGLES, 0, (GLsizei)triangles.size());
    webglDrawCalls++;
}

unsigned uploadBuffer(const std::vector<Vertex> &vertices)
{
    GLuint buffer = 0;
    emscripten_glGenBuffers(1, &buffer);
    emscripten_glBindBuffer(webglArrayBuffer, buffer);
    context.webgl.pointedBuffer = 0; // the array buffer binding moved: the next draw binds its own
    long bytes = (long)(vertices.size() * sizeof(Vertex));
    emscripten_glBufferData(webglArrayBuffer, bytes, vertices.data(), webglStaticDraw);
    webglBytesSent += bytes;
    return buffer;
}

void deleteBuffer(unsigned buffer)
{
    if (buffer == 0)
        return;
    deleteVertexArrays(buffer);
    emscripten_glDeleteBuffers(1, &buffer);
    if (buffer == context.webgl.pointedBuffer)
        context.webgl.pointedBuffer = 0;
}

// The flat copy recolours each triangle from its last vertex, which is the provoking vertex of every primitive
// as the triangles are cut; lists are compiled smooth, as nearly all of them are drawn.
static void makeFlatCopy(ListBuffer &buffer)
{
    std::vector<Vertex> copy = buffer.triangles;
    for (size_t i = 0; i + 2 < copy.size(); i += 3)
        for (int k = 0; k < 2; k++) {
            memcpy(copy[i + k].color, copy[i + 2].color, sizeof copy[i].color);
            memcpy(copy[i + k].normal, copy[i + 2].normal, sizeof copy[i].normal);
        }
    buffer.flat = uploadBuffer(copy);
}

void drawListTriangles(ListBuffer &buffer, int first, int count, int carried)
{
    bool flat = state.shadeModel == GL_FLAT;
    if (flat && buffer.flat == 0)
        makeFlatCopy(buffer);
    prepareDraw(carried);
    bindVertices(flat ? buffer.flat : buffer.smooth, carried);
    emscripten_glDrawArrays(GL_TRIANGLES, first, count);
    webglDrawCalls++;
}

// Which windings a vertex's cullFaceMode culls against the state: 0 none, 1 counter-clockwise, 2 clockwise, 3 both.
static int culledWindings(int cullFaceMode)
{
    int cull = cullFaceMode % 3, face = cullFaceMode / 3 % 3, mode = cullFaceMode / 9;
    bool on = cull == stateAsDrawn ? state.cullFace : cull == stateOn;
    bool cw = face == stateAsDrawn ? state.frontFace == GL_CW : face == stateOff;
    if (mode == stateAsDrawn)
        mode = state.cullMode == GL_BACK ? cullBack : state.cullMode == GL_FRONT ? cullFront : cullFrontAndBack;
    if (!on)
        return 0;
    if (mode == cullFrontAndBack)
        return 3;
    return (mode == cullBack) == cw ? 1 : 2;
}

// Each cullFaceMode the run's vertices carry, against the state: when they all cull alike, WebGL culls them (the
// state set so for the draw); else WebGL culls nothing and the fragment shader discards what GL would have culled,
// so the triangles keep their order, which coplanar faces drawn two-sided rely on.
void drawListTrianglesCulled(ListBuffer &buffer, int first, int count, int carried, uint64_t cullFaceModes)
{
    int windings = -1; // the one code all vertices share, or 4 when they differ
    for (int mode = 0; mode < 64; mode++)
        if (cullFaceModes & (1ull << mode)) {
            int code = culledWindings(mode);
            windings = windings < 0 || windings == code ? code : 4;
        }
    const bool cullFace = state.cullFace;
    const GLenum frontFace = state.frontFace, cullMode = state.cullMode;
    if (windings == 4) {
        const int mode = cullMode == GL_BACK ? cullBack : cullMode == GL_FRONT ? cullFront : cullFrontAndBack;
        context.webgl.shaderCull = {mode, cullFace, frontFace == GL_CW};
        state.cullFace = false;
        state.frontFace = GL_CCW;
    } else if (windings >= 0 && windings != culledWindings(0)) {
        state.cullFace = windings != 0;
        state.cullMode = windings == 3 ? GL_FRONT_AND_BACK : GL_BACK;
        state.frontFace = windings == 1 ? GL_CW : GL_CCW;
    }
    bool overridden = state.cullFace != cullFace || state.frontFace != frontFace || state.cullMode != cullMode;
    context.webgl.rasterDirty |= overridden;
    drawListTriangles(buffer, first, count, carried);
    context.webgl.shaderCull.mode = 0;
    state.cullFace = cullFace;
    state.frontFace = frontFace;
    state.cullMode = cullMode;
    context.webgl.rasterDirty |= overridden;
}

int webglInteger(GLenum name)
{
    GLint value = 0;
    emscripten_glGetIntegerv(name, &value);
    return value;
}
