// The GLU part of the OpenGL 1.1 subset over WebGL: the projection helpers and the sphere quadric.
#pragma once

#include <GL/gl.h>

#ifdef __cplusplus
extern "C" {
#endif

#define GLU_SMOOTH 100000
#define GLU_FLAT 100001
#define GLU_NONE 100002
#define GLU_POINT 100010
#define GLU_LINE 100011
#define GLU_FILL 100012
#define GLU_SILHOUETTE 100013

typedef struct GLUquadric GLUquadric;
typedef GLUquadric GLUquadricObj;

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar);
void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY, GLdouble centerZ,
               GLdouble upX, GLdouble upY, GLdouble upZ);
void gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top);
GLUquadric *gluNewQuadric(void);
void gluDeleteQuadric(GLUquadric *quadric);
void gluQuadricDrawStyle(GLUquadric *quadric, GLenum style); // GLU_FILL only; others are refused with a message
void gluQuadricNormals(GLUquadric *quadric, GLenum normals);
void gluSphere(GLUquadric *quadric, GLdouble radius, GLint slices, GLint stacks); // Mesa's tessellation: same triangles, order and normals

#ifdef __cplusplus
}
#endif
