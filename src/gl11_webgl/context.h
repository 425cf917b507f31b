// The subset's state in one context object: GL's state, which a lost WebGL context leaves whole, and WebGL's
// objects with what was sent to them, which go with the WebGL context and are made again or forgotten.
#pragma once

#include "gl11.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

struct Light {
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float position[4]; // eye space, as GL stores it when set
};

struct Material {
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float emission[4];
    float shininess;
};

// The state glPushAttrib can save, kept together so a push is a copy and a pop restores chosen groups.
struct ServerState {
    // current
    float color[4];
    float normal[3];
    float texCoord[2];
    // enables
    bool lighting, light0, colorMaterial, normalize, texture2d, fog, cullFace, depthTest, stencilTest, blend,
        scissorTest, alphaTest, otherCaps;
    // lighting
    Light light;
    Material material;
    float sceneAmbient[4];
    GLenum colorMaterialMode;
    GLenum colorMaterialFace;
    GLenum shadeModel;
    // fog
    GLenum fogMode;
    float fogStart, fogEnd, fogDensity;
    float fogColor[4];
    // texture
    GLuint boundTexture;
    GLenum texEnvMode;
    // raster, passed through to WebGL
    GLenum depthFunc;
    bool depthMask;
    GLenum stencilFunc;
    GLint stencilRef;
    GLuint stencilValueMask, stencilWriteMask;
    GLenum stencilFail, stencilDepthFail, stencilPass;
    GLenum blendSource, blendDestination;
    bool colorMask[4];
    GLint scissor[4];
    GLint viewport[4];
    GLenum cullMode, frontFace;
    float clearColor[4];
    GLint clearStencil;
    float clearDepth;
    // transform
    GLenum matrixMode;
};

// One glPushAttrib: the groups it named and the state then.
struct SavedAttributes {
    GLbitfield mask;
    ServerState saved;
    TextureParameters texture; // the bound texture's own parameters, which GL_TEXTURE_BIT saves too
};

struct MatrixStack {
    Matrix entries[modelviewStackDepth];
    int depth;     // entries in use, 1 or more
    int maxDepth;
};

struct DisplayList; // lists.cpp: a list's calls, its geometry and how it is drawn flat

// A texture object: what GL was given, kept so that its WebGL texture can be made again.
struct TextureObject {
    GLuint webgl = 0;
    int baseFormat = 0;      // 0 RGB, 1 RGBA, 2 alpha, 3 luminance, 4 luminance-alpha
    bool storedRgb = false;  // an RGBA texture WebGL holds as RGB, so the alpha-less canvas can be copied into it
    int width = 0, height = 0;
    GLint wrap[2] = {GL_REPEAT, GL_REPEAT}; // as asked for: s, t
    GLint filter[2] = {GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR}; // minification, magnification: GL's initial values
    std::vector<std::vector<unsigned char>> levels; // each level's pixels as given, tight in the base format
};

// Client arrays: what glDrawArrays reads, and the client attribute stack's share of state.
struct ArrayPointer {
    GLint size = 4;
    GLenum type = GL_FLOAT;
    GLsizei stride = 0;
    const void *pointer = nullptr;
    bool on = false;
};
struct ClientState {
    ArrayPointer vertex, color, texCoord, normal;
    GLint unpackAlignment = 4, unpackRowLength = 0, unpackSkipPixels = 0, unpackSkipRows = 0, packAlignment = 4;
};

// GL's state: what the program set through the subset's calls. Texture objects and lists also hold the names of
// their WebGL objects, which a restored context makes again from the copies kept here.
struct GlState {
    ServerState server;                 // what glPushAttrib can save; the calls name it state
    GLenum pendingError = GL_NO_ERROR;  // until glGetError takes it (state.cpp)
    bool betweenBeginEnd = false;       // glBegin was called and glEnd not yet
    std::vector<SavedAttributes> attribStack; // glPushAttrib's entries (attrib.cpp)
    // matrix.cpp
    MatrixStack modelview = {{identityMatrix}, 1, modelviewStackDepth};
    MatrixStack projection = {{identityMatrix}, 1, projectionStackDepth};
    MatrixStack texture = {{identityMatrix}, 1, textureStackDepth};
    // lists.cpp
    std::map<GLuint, std::shared_ptr<DisplayList>> lists;
    GLuint nextListName = 1;
    std::shared_ptr<DisplayList> openList; // the list being compiled, if any
    GLuint openName = 0;
    float savedColor[4], savedNormal[3], savedTexCoord[2]; // the current values, kept aside while compiling
    int callDepth = 0;                      // lists called within lists, now
    std::map<GLuint, unsigned> definitions; // how many times each name was defined or deleted
    // texture.cpp
    std::map<GLuint, TextureObject> textures;
    GLuint nextTextureName = 1;
    // vertices.cpp
    GLenum beginMode = 0;
    std::vector<Vertex> begun;  // the vertices since glBegin
    int carriedSinceBegin = 0;  // attributes set inside this glBegin, or earlier in the open list
    int carriedInList = 0;      // attributes the open list has set so far (outside glBegin too)
    ClientState client;
    std::vector<ClientState> clientStack;
};

// The shaders' uniforms (pipeline.cpp names them).
enum Uniform {
    uModelview, uProjection, uTextureMatrix, uNormalMatrix, uNormalize, uLightPosition, uLightAmbient, uLightDiffuse,
    uLightSpecular, uSceneAmbient, uMaterialAmbient, uMaterialDiffuse, uMaterialSpecular, uMaterialEmission,
    uShininess, uConstantTexCoord, uSampler, uFogColor, uFogStart, uFogEnd, uFogDensity, uShaderCull, uCullOn,
    uFrontFaceCw, uEyePoint, uTexelTaken, uConstantColor, uniformCount
};

// One compiled combination, with what each of its uniforms was last given.
struct Program {
    GLuint id = 0;
    GLint locations[uniformCount];
    float sent[uniformCount][16];
    bool sentOnce[uniformCount] = {};
};

// Culling done by the shader for one draw whose vertices are culled differently; mode 0 leaves it to WebGL.
struct ShaderCull {
    int mode;     // glCullFace for vertices that take it as it is: cullBack, cullFront, cullFrontAndBack
    bool cullOn;  // GL_CULL_FACE for vertices that take it as drawn
    bool frontCw; // glFrontFace is GL_CW, for vertices that take it as drawn
};

// What WebGL was last given: each value is sent again only when the state differs from it, as the enables and
// parameters change far more often between draws (texture and lighting switches mark the state changed) than
// the raster values themselves.
struct RasterSent {
    bool known = false;
    bool caps[5];
    GLenum depthFunc;
    bool depthMask;
    GLenum stencilFunc;
    GLint stencilRef;
    GLuint stencilValueMask, stencilWriteMask;
    GLenum stencilOps[3];
    GLenum blend[2];
    bool colorMask[4];
    GLint scissor[4], viewport[4];
    GLenum cullMode, frontFace;
    float clearColor[4];
    GLint clearStencil;
    float clearDepth;
};

// WebGL's objects and what was sent to them. A lost context takes them all: a restore starts this part afresh,
// and each object is made again at its next use.
struct WebglObjects {
    // pipeline.cpp
    std::map<unsigned, Program> programs; // by key
    Program *current = nullptr;           // the program in use
    GLuint streamBuffer = 0;              // immediate geometry's buffer; 0 until the first draw
    ShaderCull shaderCull = {0, false, false};
    GLuint pointedBuffer = 0;             // the buffer the attribute pointers were last set on
    int pointedCarried = -1;              // the attributes carried then
    float constants[4][4];                // each attribute's constant value as WebGL holds it
    bool constantKnown[4] = {};
    // raster.cpp
    RasterSent sent;
    bool rasterDirty = true; // the raster part of state differs from what WebGL was last given
    // vertex_arrays.cpp: keyed by the buffer and the attributes carried (carriesNormal...); each holds the pointers
    // pointAttributes sets
    std::map<std::pair<unsigned, int>, GLuint> vertexArrays;
};

struct Context {
    GlState gl;
    WebglObjects webgl;
};

extern Context context;     // the subset's one context (context.cpp)
extern ServerState &state;  // context.gl.server: the state the calls set and a draw reads
