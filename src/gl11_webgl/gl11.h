// What the subset's files share: vertices, matrices, errors, lists, the draw path to WebGL (its state: context.h).
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <vector>

// One vertex as the shaders take it: object-space position, normal, RGBA colour, texture coordinate.
struct Vertex {
    float position[3];
    float normal[3];
    float color[4];
    float texCoord[2];
    float normalizeMode; // a stateMode: whether GL_NORMALIZE applies to this vertex
    float cullFaceMode;  // GL_CULL_FACE's stateMode, plus 3 times glFrontFace's (stateOn for GL_CCW), plus 9 times
                         // glCullFace's cullModeValue
    float facePlane[4];  // in a flat list's copy, the plane of the vertex's triangle, oriented by its winding
};

// State a list set around its geometry, carried in the vertices of its flat copy so that batches on both sides of
// the call share one draw: as the state stands when drawn, or as the list set it.
enum { stateAsDrawn = 0, stateOn = 1, stateOff = 2 };
enum VertexState { vertexNormalize, vertexCullFace, vertexFrontFace, vertexCullMode };
enum { cullBack = 1, cullFront = 2, cullFrontAndBack = 3 }; // glCullFace's modes, after stateAsDrawn

// Column-major, as GL stores it.
struct Matrix {
    float m[16];
};
const Matrix identityMatrix = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// GL 1.1's minimum depths are 32, 2 and 2; these are Mesa's, so a program that runs there runs here.
const int modelviewStackDepth = 32;
const int projectionStackDepth = 32;
const int textureStackDepth = 10;
const int attribStackDepth = 16;
const int maxListNesting = 64;
// The most one call may allocate for itself (bytes): past it GL_OUT_OF_MEMORY is recorded, where an allocation on
// wasm32's 32-bit sizes would overflow or abort.
const uint64_t callAllocationLimit = 512ull << 20;

// Which vertex attributes a batch of list geometry carries itself; the rest are the current values at draw time.
enum { carriesNormal = 1, carriesColor = 2, carriesTexCoord = 4 };

extern long long webglBytesSent;  // bytes of vertices and pixels handed to WebGL since start
extern long webglDrawCalls;       // draw calls made on WebGL since start
extern int webglProgramsMade;     // shader programs compiled since start, one for each combination of state drawn
extern bool mediumPrecisionOn;    // fragment shader in mediump even where highp is there; set before the first draw
extern int webglVersion;          // 1 or 2: the WebGL of the context, as the backend made it

// Errors and calls outside the subset (state.cpp).
void recordError(GLenum error);          // kept until glGetError, unless an earlier one is pending
bool withinBudget(uint64_t bytes);       // false, recording GL_OUT_OF_MEMORY, past what one call may allocate
void unsupportedCall(const char *what);  // one line on stderr naming it, the first time only
bool insideBeginEnd();                   // between glBegin and glEnd: most calls are errors there
void markBeginEnd(bool inside);          // glBegin and glEnd say where they are
void setCapability(GLenum cap, bool on); // glEnable's work, without list recording

// Matrices (matrix.cpp).
const Matrix &modelviewMatrix();  // the top of the stack; valid until the next matrix call
const Matrix &projectionMatrix(); // the top of the stack; valid until the next matrix call
const Matrix &textureMatrix();    // the top of the stack; valid until the next matrix call
Matrix multiply(const Matrix &a, const Matrix &b); // a times b, as glMultMatrix composes them
void transformPoint(const Matrix &m, const float in[4], float out[4]); // m times the column in
void normalMatrix(const Matrix &m, float out[9]); // column-major inverse transpose of m's upper 3 x 3 (pipeline.cpp)
void resetMatrixStacks();        // every stack to one identity matrix (tests)
int matrixStackDepth(GLenum mode); // 1 when only the top is there

// Display lists (lists.cpp).
bool compiling();                                   // a glNewList is open
void recordBatch(GLenum mode, const std::vector<Vertex> &vertices, int carried); // list geometry, drawn at glCallList
enum MatrixCall { matrixMultiply, matrixPush, matrixPop };
void resetLists();                                  // every list deleted (tests)
std::vector<Vertex> listGeometry(GLuint list);      // a list's triangles as compiled, until drawn flat once (tests)

// What a draw cannot show (culling.cpp). A box around a draw's positions: a draw whose box lies wholly outside what
// the view shows makes no pixel and is skipped.
struct Bounds {
    float low[3], high[3];
};
Bounds boundsOf(const std::vector<Vertex> &vertices, int first, int count); // of those vertices' positions
void growBounds(Bounds &bounds, const Bounds &more);                         // to hold more too
bool outsideView(const Bounds &bounds); // under the current matrices, beyond one clip plane or the scissor box
void setFacePlanes(Vertex *triangles, int count);          // each triangle's facePlane from its positions
void centreOfProjection(const Matrix &clip, float eye[4]); // homogeneous: where clip x, y and w are all 0

// Primitives to triangles (primitives.cpp).
bool primitiveKnown(GLenum mode); // one of GL 1.1's ten primitive types
void toTriangles(GLenum mode, const std::vector<Vertex> &in, bool flat, std::vector<Vertex> &out); // GL's order, provoking vertex for flat

// Drawing on WebGL (pipeline.cpp); each needs the WebGL context current.
void drawTriangles(const std::vector<Vertex> &triangles, int carried); // streamed: immediate mode and client arrays
struct ListBuffer {
    unsigned smooth = 0; // WebGL buffer of the triangles as given
    unsigned flat = 0;   // the same with each triangle in its provoking vertex's colour and normal, made when first needed
    std::vector<Vertex> triangles; // kept, so both buffers can be made again for a new context
};
void drawListTriangles(ListBuffer &buffer, int first, int count, int carried); // from the list's buffer objects
// The same for a run whose vertices carry these cullFaceMode values (bit k for k): culled as each vertex says.
void drawListTrianglesCulled(ListBuffer &buffer, int first, int count, int carried, uint64_t cullFaceModes);
unsigned uploadBuffer(const std::vector<Vertex> &vertices);                    // a new static buffer object
void deleteBuffer(unsigned buffer); // 0 is ignored
void pointAttributes(unsigned buffer, int carried); // the attributes on the buffer's vertices: carried ones enabled, the rest off

// WebGL's version and, on WebGL 2, vertex array objects (vertex_arrays.cpp): a draw binds one object instead of
// pointing every attribute again.
void webglContextMade(int majorVersion);          // the backend made a WebGL context of that version current
bool bindVertexArray(unsigned buffer, int carried); // WebGL 2: binds the buffer's object for those attributes, made at first use; false on WebGL 1
void deleteVertexArrays(unsigned buffer);         // the buffer's objects, as the buffer goes
void syncRaster();                  // WebGL's fixed state from state, where it changed (raster.cpp)
void setBox(GLint box[4], GLint x, GLint y, GLsizei width, GLsizei height); // viewport or scissor; a negative size refused
void takeWindowSize();              // raster.cpp: the viewport and scissor box GL starts with, once WebGL is there
void applyCurrentColor(const float color[4]); // the current colour, and the material where GL_COLOR_MATERIAL follows it
void setDefaultState();             // GL's initial state (state.cpp)
bool textureComplete(GLuint texture);   // an image to sample: else GL draws as if texturing were off (texture.cpp)
int textureBaseFormat(GLuint texture); // 0 RGB, 1 RGBA, 2 alpha, 3 luminance, 4 luminance-alpha (texture.cpp)
void resetAttribStacks();           // both attribute stacks emptied (tests)
int attribStackDepthNow();          // entries on the server attribute stack
void currentValuesUnknown();        // vertices.cpp: the open list no longer knows the current values
void setCurrent(int attribute, const float *values); // one current value (carries*), as glColor and the rest set it
void unpackLayout(int *alignment, int *rowLength, int *skipPixels, int *skipRows); // glPixelStorei's unpack values
int packAlignment();                // glPixelStorei's GL_PACK_ALIGNMENT
void resetClientState();            // client arrays, pixel storage and the client stack as at start (tests)
int webglInteger(GLenum name);      // what WebGL itself reports for a value (pipeline.cpp)
void bindWebglTexture();            // WebGL's texture unit 0 on the bound texture (texture.cpp)
void resetTextures();               // every texture object deleted (tests)
// A new WebGL context (context.cpp and the files it names): every WebGL object the subset made is made again.
void restoreWebglObjects();         // after webglcontextrestored: program, buffers, textures and state sent anew
bool webglContextLost();            // the current context is lost: WebGL calls do nothing until it is restored
void remakeListBuffers();           // lists.cpp: each list's buffer uploaded again
void remakeTextures();              // texture.cpp: each texture made again from its kept levels
struct TextureParameters {
    GLuint texture;  // whose they are
    GLint wrap[2];   // s, t
    GLint filter[2]; // minification, magnification
};
TextureParameters boundTextureParameters();                       // the bound texture's, for glPushAttrib
void restoreTextureParameters(const TextureParameters &parameters); // back on that texture, if it still exists
