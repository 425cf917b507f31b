// The OpenGL 1.1 subset over WebGL: the types, the values and the entry points Vorlane uses, with GL 1.1's meaning.
// What the caller must know of every entry point is GL's rule: each needs the WebGL context current; between
// glBegin and glEnd only the vertex, colour, normal, texture-coordinate and material calls are taken (others record
// GL_INVALID_OPERATION); inside glNewList every call but the queries, pixel storage, client arrays and texture
// images is recorded, not run; errors are kept for glGetError; a value or mode outside the subset prints one line
// naming it.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// These aliases give the compiler little to check: GLenum, GLbitfield and GLuint are all unsigned
// int, so swapped arguments or a mode passed as a mask compile cleanly and can be caught only at
// run time.
typedef unsigned int GLenum;
// An unsigned char, so converting a wider flag keeps just its low 8 bits: 0x100 becomes 0, which
// is GL_FALSE. Compare with zero before passing a masked bit.
typedef unsigned char GLboolean;
typedef unsigned int GLbitfield;
typedef void GLvoid;
typedef signed char GLbyte;
typedef short GLshort;
typedef int GLint;
typedef unsigned char GLubyte;
typedef unsigned short GLushort;
typedef unsigned int GLuint;
// Signed, so a negative width or count reaches the entry point as it is; GL's answer to one is
// GL_INVALID_VALUE.
typedef int GLsizei;
typedef float GLfloat;
typedef float GLclampf;
typedef double GLdouble;
typedef double GLclampd;

#define GL_ACCUM_BUFFER_BIT 0x00000200
// Every one of the 32 bits is set, including bits that have no name here, so test a mask with &
// and not by comparing it with a sum of the named groups.
#define GL_ALL_ATTRIB_BITS 0xFFFFFFFF
#define GL_ALPHA 0x1906
#define GL_ALPHA8 0x803C
#define GL_ALPHA_BITS 0x0D55
#define GL_ALPHA_TEST 0x0BC0
#define GL_ALWAYS 0x0207
#define GL_AMBIENT 0x1200
// For a material this writes one colour to both the ambient and the diffuse slot, and as a colour
// material mode it makes both follow the current colour.
#define GL_AMBIENT_AND_DIFFUSE 0x1602
#define GL_ATTRIB_STACK_DEPTH 0x0BB0
#define GL_BACK 0x0405
#define GL_BACK_LEFT 0x0402
#define GL_BLEND 0x0BE2
#define GL_BYTE 0x1400
#define GL_CCW 0x0901
#define GL_CLAMP 0x2900
#define GL_CLIENT_ALL_ATTRIB_BITS 0xFFFFFFFF
#define GL_CLIENT_ATTRIB_STACK_DEPTH 0x0BB1
#define GL_CLIENT_PIXEL_STORE_BIT 0x00000001
#define GL_CLIENT_VERTEX_ARRAY_BIT 0x00000002
// The six plane values are consecutive, so plane i can be named as GL_CLIP_PLANE0 + i for i from 0
// to 5.
#define GL_CLIP_PLANE0 0x3000
#define GL_CLIP_PLANE1 0x3001
#define GL_CLIP_PLANE2 0x3002
#define GL_CLIP_PLANE3 0x3003
#define GL_CLIP_PLANE4 0x3004
#define GL_CLIP_PLANE5 0x3005
#define GL_COLOR_ARRAY 0x8076
#define GL_COLOR_BUFFER_BIT 0x00004000
#define GL_COLOR_CLEAR_VALUE 0x0C22
#define GL_COLOR_LOGIC_OP 0x0BF2
#define GL_COLOR_MATERIAL 0x0B57
#define GL_COLOR_MATERIAL_FACE 0x0B55
#define GL_COLOR_MATERIAL_PARAMETER 0x0B56
#define GL_COLOR_WRITEMASK 0x0C23
#define GL_COMPILE 0x1300
#define GL_COMPILE_AND_EXECUTE 0x1301
#define GL_CONSTANT_ATTENUATION 0x1207
#define GL_CULL_FACE 0x0B44
#define GL_CULL_FACE_MODE 0x0B45
#define GL_CURRENT_BIT 0x00000001
#define GL_CURRENT_COLOR 0x0B00
#define GL_CURRENT_NORMAL 0x0B02
#define GL_CURRENT_TEXTURE_COORDS 0x0B03
#define GL_CW 0x0900
#define GL_DECAL 0x2101
#define GL_DECR 0x1E03
#define GL_DEPTH_BITS 0x0D56
#define GL_DEPTH_BUFFER_BIT 0x00000100
#define GL_DEPTH_CLEAR_VALUE 0x0B73
#define GL_DEPTH_COMPONENT 0x1902
#define GL_DEPTH_FUNC 0x0B74
#define GL_DEPTH_TEST 0x0B71
#define GL_DEPTH_WRITEMASK 0x0B72
#define GL_DIFFUSE 0x1201
#define GL_DOUBLE 0x140A
#define GL_DST_ALPHA 0x0304
#define GL_EDGE_FLAG_ARRAY 0x8079
#define GL_EMISSION 0x1600
#define GL_ENABLE_BIT 0x00002000
#define GL_EQUAL 0x0202
#define GL_EVAL_BIT 0x00010000
#define GL_EXP 0x0800
#define GL_EXP2 0x0801
#define GL_EXTENSIONS 0x1F03
#define GL_FALSE 0
#define GL_FEEDBACK 0x1C01
#define GL_FILL 0x1B02
#define GL_FLAT 0x1D00
#define GL_FLOAT 0x1406
#define GL_FOG 0x0B60
#define GL_FOG_BIT 0x00000080
#define GL_FOG_COLOR 0x0B66
#define GL_FOG_DENSITY 0x0B62
#define GL_FOG_END 0x0B64
#define GL_FOG_INDEX 0x0B61
#define GL_FOG_MODE 0x0B65
#define GL_FOG_START 0x0B63
#define GL_FRONT 0x0404
#define GL_FRONT_AND_BACK 0x0408
#define GL_FRONT_FACE 0x0B46
#define GL_FRONT_LEFT 0x0400
#define GL_GEQUAL 0x0206
#define GL_GREATER 0x0204
#define GL_HINT_BIT 0x00008000
#define GL_INCR 0x1E02
#define GL_INDEX_ARRAY 0x8077
#define GL_INT 0x1404
#define GL_INVALID_ENUM 0x0500
#define GL_INVALID_OPERATION 0x0502
#define GL_INVALID_VALUE 0x0501
#define GL_INVERT 0x150A
#define GL_KEEP 0x1E00
#define GL_LEQUAL 0x0203
#define GL_LESS 0x0201
#define GL_LIGHT0 0x4000
// setLightParameter reports this light as unsupported and leaves the state alone, because just
// GL_LIGHT0 has values kept for it.
#define GL_LIGHT1 0x4001
#define GL_LIGHTING 0x0B50
#define GL_LIGHTING_BIT 0x00000040
#define GL_LIGHT_MODEL_AMBIENT 0x0B53
// Setting this or the two-sided switch to zero is accepted silently; a nonzero value prints the
// unsupported message and changes nothing.
#define GL_LIGHT_MODEL_LOCAL_VIEWER 0x0B51
#define GL_LIGHT_MODEL_TWO_SIDE 0x0B52
#define GL_LINE 0x1B01
// Serves both as a texture filter and as a fog mode, so the parameter name passed with it decides
// its meaning.
#define GL_LINEAR 0x2601
#define GL_LINEAR_MIPMAP_LINEAR 0x2703
#define GL_LINEAR_MIPMAP_NEAREST 0x2701
#define GL_LINEAR_ATTENUATION 0x1208
#define GL_LINES 0x0001
#define GL_LINE_BIT 0x00000004
#define GL_LINE_LOOP 0x0002
#define GL_LINE_STRIP 0x0003
#define GL_LIST_BIT 0x00020000
#define GL_LIST_INDEX 0x0B33
#define GL_LUMINANCE 0x1909
#define GL_LUMINANCE8 0x8040
#define GL_LUMINANCE_ALPHA 0x190A
#define GL_MATRIX_MODE 0x0BA0
#define GL_MAX_ATTRIB_STACK_DEPTH 0x0D35
#define GL_MAX_CLIENT_ATTRIB_STACK_DEPTH 0x0D3B
#define GL_MAX_LIGHTS 0x0D31
#define GL_MAX_LIST_NESTING 0x0B31
#define GL_MAX_MODELVIEW_STACK_DEPTH 0x0D36
#define GL_MAX_PROJECTION_STACK_DEPTH 0x0D38
#define GL_MAX_TEXTURE_SIZE 0x0D33
#define GL_MAX_TEXTURE_STACK_DEPTH 0x0D39
#define GL_MAX_VIEWPORT_DIMS 0x0D3A
#define GL_MODELVIEW 0x1700
#define GL_MODELVIEW_MATRIX 0x0BA6
#define GL_MODELVIEW_STACK_DEPTH 0x0BA3
#define GL_MODULATE 0x2100
#define GL_NEAREST 0x2600
#define GL_NEAREST_MIPMAP_LINEAR 0x2702
#define GL_NEAREST_MIPMAP_NEAREST 0x2700
#define GL_NEVER 0x0200
#define GL_NORMALIZE 0x0BA1
#define GL_NORMAL_ARRAY 0x8075
#define GL_NOTEQUAL 0x0205
#define GL_NO_ERROR 0
#define GL_ONE 1
#define GL_ONE_MINUS_SRC_ALPHA 0x0303
#define GL_OUT_OF_MEMORY 0x0505
#define GL_PACK_ALIGNMENT 0x0D05
#define GL_PACK_ROW_LENGTH 0x0D02
#define GL_PIXEL_MODE_BIT 0x00000020
#define GL_POINT 0x1B00
// Zero is a real primitive mode, so a zeroed mode variable means points and cannot double as "not
// set".
#define GL_POINTS 0x0000
#define GL_POINT_BIT 0x00000002
#define GL_POLYGON 0x0009
#define GL_POLYGON_BIT 0x00000008
#define GL_POLYGON_STIPPLE 0x0B42
#define GL_POLYGON_STIPPLE_BIT 0x00000010
// Valid for lights, where the point is carried to eye space by the modelview; glMaterialfv refuses
// it with GL_INVALID_ENUM even though parameterSize knows its size.
#define GL_POSITION 0x1203
#define GL_PROJECTION 0x1701
#define GL_PROJECTION_MATRIX 0x0BA7
#define GL_PROJECTION_STACK_DEPTH 0x0BA4
#define GL_QUADRATIC_ATTENUATION 0x1209
#define GL_QUADS 0x0007
#define GL_QUAD_STRIP 0x0008
#define GL_RED_BITS 0x0D52
#define GL_RENDER 0x1C00
#define GL_RENDERER 0x1F01
#define GL_REPEAT 0x2901
#define GL_REPLACE 0x1E01
#define GL_RGB 0x1907
#define GL_RGB8 0x8051
#define GL_RGBA 0x1908
#define GL_RGBA8 0x8058
#define GL_SCISSOR_BIT 0x00080000
#define GL_SCISSOR_BOX 0x0C10
#define GL_SCISSOR_TEST 0x0C11
#define GL_SELECT 0x1C02
#define GL_SHADE_MODEL 0x0B54
#define GL_SHININESS 0x1601
#define GL_SHORT 0x1402
#define GL_SMOOTH 0x1D01
#define GL_SPECULAR 0x1202
#define GL_SPOT_DIRECTION 0x1204
#define GL_SRC_ALPHA 0x0302
#define GL_SRC_COLOR 0x0300
#define GL_STACK_OVERFLOW 0x0503
#define GL_STACK_UNDERFLOW 0x0504
#define GL_STENCIL_BITS 0x0D57
#define GL_STENCIL_BUFFER_BIT 0x00000400
#define GL_STENCIL_INDEX 0x1901
#define GL_STENCIL_TEST 0x0B90
#define GL_STENCIL_WRITEMASK 0x0B98
#define GL_TEXTURE 0x1702
#define GL_TEXTURE_2D 0x0DE1
#define GL_TEXTURE_BINDING_2D 0x8069
#define GL_TEXTURE_BIT 0x00040000
#define GL_TEXTURE_COORD_ARRAY 0x8078
#define GL_TEXTURE_ENV 0x2300
#define GL_TEXTURE_ENV_COLOR 0x2201
#define GL_TEXTURE_ENV_MODE 0x2200
#define GL_TEXTURE_GEN_S 0x0C60
#define GL_TEXTURE_GEN_T 0x0C61
#define GL_TEXTURE_MAG_FILTER 0x2800
#define GL_TEXTURE_MATRIX 0x0BA8
#define GL_TEXTURE_MIN_FILTER 0x2801
#define GL_TEXTURE_STACK_DEPTH 0x0BA5
#define GL_TEXTURE_WRAP_S 0x2802
#define GL_TEXTURE_WRAP_T 0x2803
#define GL_TRANSFORM_BIT 0x00001000
#define GL_TRIANGLES 0x0004
#define GL_TRIANGLE_FAN 0x0006
#define GL_TRIANGLE_STRIP 0x0005
#define GL_TRUE 1
#define GL_UNPACK_ALIGNMENT 0x0CF5
#define GL_UNPACK_ROW_LENGTH 0x0CF2
#define GL_UNPACK_SKIP_PIXELS 0x0CF4
#define GL_UNPACK_SKIP_ROWS 0x0CF3
#define GL_UNSIGNED_BYTE 0x1401
#define GL_UNSIGNED_INT 0x1405
#define GL_UNSIGNED_SHORT 0x1403
#define GL_VENDOR 0x1F00
#define GL_VERSION 0x1F02
#define GL_VERTEX_ARRAY 0x8074
#define GL_VIEWPORT 0x0BA2
#define GL_VIEWPORT_BIT 0x00000800
#define GL_ZERO 0

// State: errors, switches, queries (never compiled into a display list).
GLenum glGetError(void);                                   // the oldest recorded error, cleared; GL_NO_ERROR when none
void glEnable(GLenum cap);                                 // compiled into an open list
void glDisable(GLenum cap);                                // compiled into an open list
GLboolean glIsEnabled(GLenum cap);
void glGetIntegerv(GLenum name, GLint *values);
// The caller supplies the room, and the name decides how much: one float for GL_FOG_DENSITY, four
// for GL_CURRENT_COLOR, sixteen for GL_MODELVIEW_MATRIX.
void glGetFloatv(GLenum name, GLfloat *values);
void glGetBooleanv(GLenum name, GLboolean *values);
const GLubyte *glGetString(GLenum name);
// Alignment pads each row of client pixels to a multiple of 1, 2, 4 or 8 bytes, 4 by default: a
// row of 3 GL_RGB byte pixels is 9 bytes but is stepped over as 12. Tightly packed rows need
// alignment 1.
void glPixelStorei(GLenum name, GLint value);
void glFlush(void);
void glFinish(void);

// Matrices.
void glMatrixMode(GLenum mode);
void glLoadIdentity(void);
// Sixteen floats, column by column, so a translation sits in m[12], m[13] and m[14].
void glLoadMatrixf(const GLfloat *m);
// Multiplies on the right of the current matrix, so the last call made is the first applied to a
// vertex. gluLookAt relies on this: it multiplies its rotation first and translates by minus the
// eye second, so points are moved to the eye before they are turned.
void glMultMatrixf(const GLfloat *m);
void glPushMatrix(void);
void glPopMatrix(void);
void glTranslatef(GLfloat x, GLfloat y, GLfloat z);
// The angle is in degrees, unlike the radians that sin and cos take.
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void glScalef(GLfloat x, GLfloat y, GLfloat z);
// zNear and zFar are distances along -z and may be negative; gluOrtho2D passes -1 and 1, so
// geometry drawn at z = 0 lies midway between the planes.
void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar);
void glFrustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar);
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height);

// Immediate mode and the current vertex attributes.
void glBegin(GLenum mode);
void glEnd(void);
void glVertex2f(GLfloat x, GLfloat y);
void glVertex2i(GLint x, GLint y);
// Emits a vertex with the normal, colour and texture coordinate current at this moment, so they
// must be set first; sphereVertex sends its normal before its point for this reason.
void glVertex3f(GLfloat x, GLfloat y, GLfloat z);
void glVertex3fv(const GLfloat *v);
// The normal should have unit length for lighting. gluSphere passes the direction before
// multiplying by the radius, so its normals do not grow with the sphere; a scaled modelview still
// needs GL_NORMALIZE.
void glNormal3f(GLfloat x, GLfloat y, GLfloat z);
void glNormal3fv(const GLfloat *v);
void glColor3f(GLfloat r, GLfloat g, GLfloat b);
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void glColor3fv(const GLfloat *v);
void glColor4fv(const GLfloat *v);
// Bytes map linearly to the range 0 to 1: 255 gives 1.0 and 128 gives about 0.502.
void glColor3ub(GLubyte r, GLubyte g, GLubyte b);
void glColor4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a);
void glTexCoord2f(GLfloat s, GLfloat t);
void glTexCoord2fv(const GLfloat *v);

// Client arrays.
void glEnableClientState(GLenum array);
void glDisableClientState(GLenum array);
// GL keeps the pointer, not the data, so the array must stay alive until the draw that reads it. A
// stride of 0 means tightly packed: size 3 with GL_FLOAT steps 12 bytes.
void glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer);
void glColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer);
void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer);
void glNormalPointer(GLenum type, GLsizei stride, const GLvoid *pointer);
void glDrawArrays(GLenum mode, GLint first, GLsizei count);

// Display lists.
GLuint glGenLists(GLsizei range);
void glNewList(GLuint list, GLenum mode);
void glEndList(void);
// State the list changes, such as the matrix or colour, stays changed afterwards; calling an
// undefined list does nothing.
void glCallList(GLuint list);
void glDeleteLists(GLuint list, GLsizei range);
GLboolean glIsList(GLuint list);

// Lighting, material, fog, shading.
void glLightfv(GLenum light, GLenum name, const GLfloat *values);
void glLightf(GLenum light, GLenum name, GLfloat value);
// The name is checked before dispatch, so an unknown one gives GL_INVALID_ENUM at once. Four
// floats are read for the ambient colour and one for the other names.
void glLightModelfv(GLenum name, const GLfloat *values);
// Face, name and shininess are checked before dispatch: shininess 128 is taken, 129 gives
// GL_INVALID_VALUE. The values are copied into the dispatched call, so the caller may reuse its
// array on return.
void glMaterialfv(GLenum face, GLenum name, const GLfloat *values);
void glMaterialf(GLenum face, GLenum name, GLfloat value);
void glMateriali(GLenum face, GLenum name, GLint value);
// Face and mode are checked when the dispatched call runs, not before as in glMaterialfv. A pair
// that fails leaves the previous face and mode in force.
void glColorMaterial(GLenum face, GLenum mode);
void glFogf(GLenum name, GLfloat value);
// The value travels as a float and setFog casts it back for GL_FOG_MODE. That is exact, since a
// float holds every integer up to 2^24: GL_EXP2 goes through as 2049.
void glFogi(GLenum name, GLint value);
void glFogfv(GLenum name, const GLfloat *values);
void glShadeModel(GLenum mode);

// Textures.
void glGenTextures(GLsizei n, GLuint *textures);
void glDeleteTextures(GLsizei n, const GLuint *textures);
void glBindTexture(GLenum target, GLuint texture);
void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const GLvoid *pixels);
void glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                     GLenum type, const GLvoid *pixels);
void glTexParameteri(GLenum target, GLenum name, GLint value);
void glTexEnvi(GLenum target, GLenum name, GLint value);
void glTexEnvf(GLenum target, GLenum name, GLfloat value);
void glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width,
                         GLsizei height);

// Fragment operations and buffers, passed to WebGL.
void glClear(GLbitfield mask);
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a);
void glClearStencil(GLint s);
void glClearDepth(GLclampd depth);
void glDepthFunc(GLenum func);
// Also governs glClear: with the mask at GL_FALSE, clearing GL_DEPTH_BUFFER_BIT leaves the depth
// buffer as it was.
void glDepthMask(GLboolean flag);
void glStencilFunc(GLenum func, GLint ref, GLuint mask);
void glStencilOp(GLenum fail, GLenum zfail, GLenum zpass);
void glStencilMask(GLuint mask);
void glBlendFunc(GLenum sfactor, GLenum dfactor);
void glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a);
// The box is measured from the lower left corner, and while GL_SCISSOR_TEST is on it limits
// glClear as well as drawing.
void glScissor(GLint x, GLint y, GLsizei width, GLsizei height);
void glCullFace(GLenum mode);
void glFrontFace(GLenum mode);
void glPolygonMode(GLenum face, GLenum mode);
void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid *pixels);
void glReadBuffer(GLenum mode);
void glDrawBuffer(GLenum mode);

// Attribute stacks.
void glPushAttrib(GLbitfield mask);
// Restores just the groups saved by the matching push, so state outside that mask keeps its later
// changes.
void glPopAttrib(void);
void glPushClientAttrib(GLbitfield mask);
void glPopClientAttrib(void);

#ifdef __cplusplus
}
#endif
