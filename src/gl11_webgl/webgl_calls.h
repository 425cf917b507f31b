// The WebGL calls the subset makes, through Emscripten's emscripten_gl* names (its own gl* names are the GL 1.1
// entry points), and the few OpenGL ES 2.0 values that GL 1.1's header lacks. The vertex array calls are WebGL 2's.
#pragma once

#include <GL/gl.h>

extern "C" {
// The unit goes in as webglTexture0 plus its number, while a sampler uniform set with
// emscripten_glUniform1i takes the bare number: unit 1 is 0x84C1 here and 1 there.
void emscripten_glActiveTexture(GLenum texture);
void emscripten_glAttachShader(GLuint program, GLuint shader);
// Takes effect at the next emscripten_glLinkProgram, so a binding made after linking leaves the
// attribute where it was.
void emscripten_glBindAttribLocation(GLuint program, GLuint index, const char *name);
void emscripten_glBindBuffer(GLenum target, GLuint buffer);
void emscripten_glBindTexture(GLenum target, GLuint texture);
void emscripten_glBindVertexArray(GLuint array);
void emscripten_glBlendFunc(GLenum sfactor, GLenum dfactor);
// long is pointer-sized under Emscripten, as GL's buffer sizes are; size counts bytes, not
// vertices.
void emscripten_glBufferData(GLenum target, long size, const void *data, GLenum usage);
void emscripten_glBufferSubData(GLenum target, long offset, long size, const void *data);
// Clears obey the scissor box and the colour, depth and stencil masks, so a full clear needs those
// opened first.
void emscripten_glClear(GLbitfield mask);
void emscripten_glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void emscripten_glClearDepthf(GLfloat depth);
void emscripten_glClearStencil(GLint s);
void emscripten_glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a);
void emscripten_glCompileShader(GLuint shader);
// Writes into a level that already has storage, so emscripten_glTexImage2D comes first.
void emscripten_glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y,
                                    GLsizei width, GLsizei height);
GLuint emscripten_glCreateProgram(void);
GLuint emscripten_glCreateShader(GLenum type);
void emscripten_glCullFace(GLenum mode);
void emscripten_glDeleteBuffers(GLsizei n, const GLuint *buffers);
// A shader still attached to a program is only marked for deletion and lives until it is detached
// or the program goes.
void emscripten_glDeleteShader(GLuint shader);
void emscripten_glDeleteTextures(GLsizei n, const GLuint *textures);
void emscripten_glDeleteVertexArrays(GLsizei n, const GLuint *arrays);
void emscripten_glDepthFunc(GLenum func);
void emscripten_glDepthMask(GLboolean flag);
void emscripten_glDisable(GLenum cap);
void emscripten_glDisableVertexAttribArray(GLuint index);
// The mode cannot be GL_QUADS, GL_QUAD_STRIP or GL_POLYGON, which WebGL lacks; finishPrimitive has
// toTriangles turn primitives into triangles before drawing.
void emscripten_glDrawArrays(GLenum mode, GLint first, GLsizei count);
void emscripten_glEnable(GLenum cap);
void emscripten_glEnableVertexAttribArray(GLuint index);
void emscripten_glFinish(void);
void emscripten_glFlush(void);
void emscripten_glFrontFace(GLenum mode);
void emscripten_glGenBuffers(GLsizei n, GLuint *buffers);
void emscripten_glGenTextures(GLsizei n, GLuint *textures);
void emscripten_glGenVertexArrays(GLsizei n, GLuint *arrays);
void emscripten_glGetIntegerv(GLenum name, GLint *values);
void emscripten_glGetProgramInfoLog(GLuint program, GLsizei size, GLsizei *length, char *log);
void emscripten_glGetProgramiv(GLuint program, GLenum name, GLint *value);
void emscripten_glGetShaderInfoLog(GLuint shader, GLsizei size, GLsizei *length, char *log);
void emscripten_glGetShaderiv(GLuint shader, GLenum name, GLint *value);
// range receives two integers and precision one, so range needs room for both.
void emscripten_glGetShaderPrecisionFormat(GLenum shaderType, GLenum precisionType, GLint *range, GLint *precision);
// Gives -1 for a name the linked program does not use; the uniform setters silently ignore that
// location.
GLint emscripten_glGetUniformLocation(GLuint program, const char *name);
void emscripten_glLinkProgram(GLuint program);
// Sets WebGL's own pixel storage, apart from the values glPixelStorei keeps in context.gl.client.
void emscripten_glPixelStorei(GLenum name, GLint value);
// Rows are padded to the pack alignment: three GL_RGB byte pixels take 9 bytes, and at alignment 4
// the next row starts at byte 12.
void emscripten_glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                             void *pixels);
void emscripten_glScissor(GLint x, GLint y, GLsizei width, GLsizei height);
void emscripten_glShaderSource(GLuint shader, GLsizei count, const char *const *source, const GLint *length);
void emscripten_glStencilFunc(GLenum func, GLint ref, GLuint mask);
void emscripten_glStencilMask(GLuint mask);
void emscripten_glStencilOp(GLenum fail, GLenum zfail, GLenum zpass);
void emscripten_glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                             GLint border, GLenum format, GLenum type, const void *pixels);
void emscripten_glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                                GLenum format, GLenum type, const void *pixels);
void emscripten_glTexParameteri(GLenum target, GLenum name, GLint value);
void emscripten_glUniform1f(GLint location, GLfloat v);
void emscripten_glUniform1i(GLint location, GLint v);
void emscripten_glUniform2fv(GLint location, GLsizei count, const GLfloat *v);
void emscripten_glUniform4fv(GLint location, GLsizei count, const GLfloat *v);
// count is in matrices, not floats: 1 reads nine values, column by column when transpose is
// GL_FALSE.
void emscripten_glUniformMatrix3fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat *v);
void emscripten_glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat *v);
void emscripten_glUseProgram(GLuint program);
// Supplies the one value every vertex gets while the array at index is disabled.
void emscripten_glVertexAttrib4fv(GLuint index, const GLfloat *v);
// With a buffer bound to webglArrayBuffer, pointer is a byte offset into it, and that buffer stays
// tied to the attribute after another is bound.
void emscripten_glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                      const void *pointer);
void emscripten_glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
}

const GLenum webglArrayBuffer = 0x8892;
const GLenum webglStaticDraw = 0x88E4;
const GLenum webglStreamDraw = 0x88E0;
const GLenum webglFragmentShader = 0x8B30;
const GLenum webglVertexShader = 0x8B31;
// Asked of a shader with emscripten_glGetShaderiv; webglLinkStatus is asked of a program with
// emscripten_glGetProgramiv.
const GLenum webglCompileStatus = 0x8B81;
const GLenum webglLinkStatus = 0x8B82;
const GLenum webglTexture0 = 0x84C0;
const GLenum webglHighFloat = 0x8DF2;
// WebGL refuses GL 1.1's GL_CLAMP as a wrap mode, so clamped textures need this value.
const GLenum webglClampToEdge = 0x812F;
