// The subset's state rules as tables of cases, run in the browser on a real WebGL canvas: matrix stacks and their
// errors, display lists (nested, defined again, kept in buffer objects), the attribute stacks, glGetError, and a
// few pictures read back where the rule shows only in pixels (provoking vertex, positional light, culling).
#include "gl11_webgl/gl11.h"
#include "platform/toolkit.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

static int passed = 0, failed = 0;

static void expect(bool ok, const std::string &what)
{
    if (ok) {
        passed++;
        return;
    }
    failed++;
    printf("FAIL %s\n", what.c_str());
}

static void drainErrors()
{
    while (glGetError() != GL_NO_ERROR) {
    }
}

static void resetAll()
{
    drainErrors();
    resetLists();
    resetMatrixStacks();
    resetAttribStacks();
    setDefaultState();
    glViewport(0, 0, surfaceWidth(), surfaceHeight());
    glScissor(0, 0, surfaceWidth(), surfaceHeight());
}

static float modelviewAt(int i)
{
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    return m[i];
}

static void testMatrixStacks()
{
    struct Case {
        GLenum mode, depthName;
        int maxDepth;
    };
    const Case cases[] = {{GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH, modelviewStackDepth},
                          {GL_PROJECTION, GL_PROJECTION_STACK_DEPTH, projectionStackDepth},
                          {GL_TEXTURE, GL_TEXTURE_STACK_DEPTH, textureStackDepth}};
    for (const Case &c : cases) {
        resetAll();
        std::string name = "matrix stack " + std::to_string(c.mode) + ": ";
        glMatrixMode(c.mode);
        glTranslatef(3, 0, 0);
        for (int i = 1; i < c.maxDepth; i++)
            glPushMatrix();
        GLint depth = 0;
        glGetIntegerv(c.depthName, &depth);
        expect(depth == c.maxDepth && glGetError() == GL_NO_ERROR, name + "fills to its depth without error");
        glTranslatef(1, 0, 0);
        glPushMatrix();
        expect(glGetError() == GL_STACK_OVERFLOW, name + "one push more overflows");
        glGetIntegerv(c.depthName, &depth);
        expect(depth == c.maxDepth, name + "an overflowing push changes nothing");
        for (int i = 1; i < c.maxDepth; i++)
            glPopMatrix();
        glPopMatrix();
        expect(glGetError() == GL_STACK_UNDERFLOW, name + "a pop of the last matrix underflows");
        float m[16];
        glGetFloatv(c.mode == GL_MODELVIEW ? GL_MODELVIEW_MATRIX : c.mode == GL_PROJECTION ? GL_PROJECTION_MATRIX
                                                                                          : GL_TEXTURE_MATRIX, m);
        expect(m[12] == 3, name + "popping restores the matrix pushed");
    }
}

// Draws count points' worth of GL_TRIANGLES from a vertex array of the given size, from element first.
static void drawFromArrays(int size, GLint first, GLsizei count)
{
    static const float corners[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
    glVertexPointer(size, GL_FLOAT, 0, corners);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDrawArrays(GL_TRIANGLES, first, count);
    glDisableClientState(GL_VERTEX_ARRAY);
}

static void testErrors()
{
    struct Case {
        const char *what;
        std::function<void()> calls;
        GLenum error;
    };
    const Case cases[] = {
        {"glEnable of an unknown capability", [] { glEnable(0x1234); }, GL_INVALID_ENUM},
        {"glMatrixMode of an unknown mode", [] { glMatrixMode(GL_TEXTURE_2D); }, GL_INVALID_ENUM},
        {"glBegin of an unknown primitive", [] { glBegin(0x77); }, GL_INVALID_ENUM},
        {"glEnd without glBegin", [] { glEnd(); }, GL_INVALID_OPERATION},
        {"glEnable between glBegin and glEnd", [] { glBegin(GL_QUADS); glEnable(GL_FOG); glEnd(); }, GL_INVALID_OPERATION},
        {"glBegin inside glBegin", [] { glBegin(GL_QUADS); glBegin(GL_QUADS); glEnd(); }, GL_INVALID_OPERATION},
        {"glNewList of list 0", [] { glNewList(0, GL_COMPILE); }, GL_INVALID_VALUE},
        {"glNewList inside glNewList", [] { glNewList(5, GL_COMPILE); glNewList(6, GL_COMPILE); glEndList(); },
         GL_INVALID_OPERATION},
        {"glEndList without glNewList", [] { glEndList(); }, GL_INVALID_OPERATION},
        {"glGenLists of a negative range", [] { glGenLists(-1); }, GL_INVALID_VALUE},
        {"glViewport of a negative width", [] { glViewport(0, 0, -1, 5); }, GL_INVALID_VALUE},
        {"glPopAttrib of an empty stack", [] { glPopAttrib(); }, GL_STACK_UNDERFLOW},
        {"glPopClientAttrib of an empty stack", [] { glPopClientAttrib(); }, GL_STACK_UNDERFLOW},
        {"glGetIntegerv of an unknown name", [] { GLint v; glGetIntegerv(0x9999, &v); }, GL_INVALID_ENUM},
        {"the first of two errors is kept", [] { glEnd(); glEnable(0x1234); }, GL_INVALID_OPERATION},
        {"glMaterialf of a shininess above 128", [] { glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 200); },
         GL_INVALID_VALUE},
        {"glMaterialfv of a light's position", [] { const float v[4] = {}; glMaterialfv(GL_FRONT, GL_POSITION, v); },
         GL_INVALID_ENUM},
        {"glColorMaterial of an unknown face", [] { glColorMaterial(GL_FOG, GL_DIFFUSE); }, GL_INVALID_ENUM},
        {"glLightModelfv of an unknown name", [] { const float v[4] = {}; glLightModelfv(GL_FOG_START, v); },
         GL_INVALID_ENUM},
        {"glFogi of an unknown mode", [] { glFogi(GL_FOG_MODE, GL_LINE); }, GL_INVALID_ENUM},
        {"glFogf of a negative density", [] { glFogf(GL_FOG_DENSITY, -1); }, GL_INVALID_VALUE},
        {"glPixelStorei of alignment 0", [] { glPixelStorei(GL_UNPACK_ALIGNMENT, 0); }, GL_INVALID_VALUE},
        {"glPixelStorei of pack alignment 3", [] { glPixelStorei(GL_PACK_ALIGNMENT, 3); }, GL_INVALID_VALUE},
        {"glPixelStorei of a negative row length", [] { glPixelStorei(GL_UNPACK_ROW_LENGTH, -1); }, GL_INVALID_VALUE},
        {"glPixelStorei of an unknown name", [] { glPixelStorei(GL_FOG_START, 1); }, GL_INVALID_ENUM},
        {"glDrawArrays from a negative first", [] { drawFromArrays(2, -1, 4); }, GL_INVALID_VALUE},
        {"glDrawArrays past the address space", [] { drawFromArrays(2, 0x7ffffff0, 0x100); }, GL_INVALID_VALUE},
        {"glReadPixels wider than memory",
         [] {
             unsigned char p[4];
             glReadPixels(0, 0, 0x7fffffff, 3, GL_RGBA, GL_UNSIGNED_BYTE, p);
         },
         GL_OUT_OF_MEMORY},
        {"glTexImage2D from rows wider than memory",
         [] {
             unsigned char p[16] = {};
             glPixelStorei(GL_UNPACK_ROW_LENGTH, 0x7fffffff);
             glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, p);
         },
         GL_OUT_OF_MEMORY},
        {"glTexImage2D beyond the largest texture",
         [] { glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1 << 20, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr); },
         GL_INVALID_VALUE},
        {"glTexSubImage2D beyond the image",
         [] {
             unsigned char p[12] = {};
             glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, p);
             glTexSubImage2D(GL_TEXTURE_2D, 0, 1, 1, 2, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
         },
         GL_INVALID_VALUE},
        {"glCopyTexSubImage2D beyond the image",
         [] {
             glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
             glCopyTexSubImage2D(GL_TEXTURE_2D, 0, -1, 0, 0, 0, 1, 1);
         },
         GL_INVALID_VALUE},
        {"glTexParameteri of an unknown wrap", [] { glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_LINEAR); },
         GL_INVALID_ENUM},
    };
    for (const Case &c : cases) {
        resetAll();
        c.calls();
        GLenum error = glGetError();
        expect(error == c.error, std::string(c.what) + ": error " + std::to_string(error));
        expect(glGetError() == GL_NO_ERROR, std::string(c.what) + ": glGetError clears the error");
    }
}

// Between glBegin and glEnd GL takes only the vertices' own calls: a query, an object or a pixel setting there
// records GL_INVALID_OPERATION and changes nothing.
static void testQueriesRefusedInsidePrimitive()
{
    struct Case {
        const char *what;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"glGetError", [] { expect(glGetError() == GL_NO_ERROR, "glGetError inside glBegin gives no error"); }},
        {"glGetBooleanv", [] { GLboolean v; glGetBooleanv(GL_FOG, &v); }},
        {"glGetString", [] { expect(glGetString(GL_VERSION) == nullptr, "glGetString inside glBegin gives nothing"); }},
        {"glFlush", [] { glFlush(); }},
        {"glFinish", [] { glFinish(); }},
        {"glReadBuffer", [] { glReadBuffer(GL_BACK); }},
        {"glGenTextures", [] { GLuint name = 0; glGenTextures(1, &name); expect(name == 0, "no texture named"); }},
        {"glDeleteTextures", [] { GLuint name = 1; glDeleteTextures(1, &name); }},
        {"glPixelStorei", [] { glPixelStorei(GL_UNPACK_ALIGNMENT, 1); }},
        {"glIsList", [] { expect(glIsList(7) == GL_FALSE, "glIsList inside glBegin says no"); }},
        {"glDeleteLists", [] { glDeleteLists(7, 1); }},
    };
    for (const Case &c : cases) {
        resetAll();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glNewList(7, GL_COMPILE);
        glEndList();
        glBegin(GL_TRIANGLES);
        c.call();
        glEnd();
        GLenum error = glGetError();
        expect(error == GL_INVALID_OPERATION, std::string(c.what) + " between glBegin and glEnd: error " +
                                                  std::to_string(error));
        GLint alignment = 0;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        expect(alignment == 4 && glIsList(7), std::string(c.what) + " between glBegin and glEnd changed nothing");
        glDeleteLists(7, 1);
    }
}

static void testAttribStack()
{
    resetAll();
    glEnable(GL_LIGHTING);
    glColor3f(1, 0, 0);
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glColor3f(0, 1, 0);
    glPopAttrib();
    float color[4];
    glGetFloatv(GL_CURRENT_COLOR, color);
    expect(glIsEnabled(GL_LIGHTING) && !glIsEnabled(GL_BLEND), "GL_ENABLE_BIT restores the switches");
    expect(color[1] == 1, "GL_ENABLE_BIT leaves the current colour");

    resetAll();
    glColor3f(1, 0, 0);
    glDepthFunc(GL_LEQUAL);
    glViewport(1, 2, 3, 4);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glColor3f(0, 0, 1);
    glDepthFunc(GL_ALWAYS);
    glViewport(0, 0, 10, 10);
    glEnable(GL_FOG);
    glPushAttrib(GL_CURRENT_BIT);
    glColor3f(0, 1, 1);
    glPopAttrib();
    glGetFloatv(GL_CURRENT_COLOR, color);
    expect(color[0] == 0 && color[1] == 0 && color[2] == 1, "a nested GL_CURRENT_BIT restores its own colour");
    glPopAttrib();
    GLint viewport[4], depthFunc;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glGetFloatv(GL_CURRENT_COLOR, color);
    expect(color[0] == 1 && color[2] == 0 && depthFunc == GL_LEQUAL && viewport[0] == 1 && viewport[3] == 4 &&
               !glIsEnabled(GL_FOG),
           "GL_ALL_ATTRIB_BITS restores colour, depth function, viewport and switches");

    resetAll();
    for (int i = 0; i < attribStackDepth; i++)
        glPushAttrib(GL_ENABLE_BIT);
    expect(glGetError() == GL_NO_ERROR, "the attribute stack takes its depth");
    glPushAttrib(GL_ENABLE_BIT);
    expect(glGetError() == GL_STACK_OVERFLOW, "one push more overflows the attribute stack");
}

static void testLists()
{
    resetAll();
    GLuint base = glGenLists(3);
    glNewList(base + 1, GL_COMPILE);
    glTranslatef(2, 0, 0);
    glEndList();
    glNewList(base, GL_COMPILE);
    glCallList(base + 1);
    glTranslatef(0, 5, 0);
    glEndList();
    expect(modelviewAt(12) == 0, "glCallList inside glNewList is recorded, not run");
    glCallList(base);
    expect(modelviewAt(12) == 2 && modelviewAt(13) == 5, "a list calling a list runs both");
    glNewList(base + 1, GL_COMPILE);
    glTranslatef(10, 0, 0);
    glEndList();
    glLoadIdentity();
    glCallList(base);
    expect(modelviewAt(12) == 10, "a list defined again serves the lists that call it");

    glNewList(base + 2, GL_COMPILE);
    glColor3f(0, 0, 1);
    glCallList(base + 2);
    glEndList();
    glColor3f(1, 0, 0);
    float color[4];
    glGetFloatv(GL_CURRENT_COLOR, color);
    expect(color[0] == 1 && color[2] == 0, "GL_COMPILE leaves the current colour");
    glCallList(base + 2);
    glGetFloatv(GL_CURRENT_COLOR, color);
    expect(color[2] == 1 && glGetError() == GL_NO_ERROR, "a list calling itself stops at the nesting limit");
    glCallList(base + 77);
    expect(glGetError() == GL_NO_ERROR, "an undefined list does nothing");
}

static void readPixel(int x, int y, unsigned char rgb[3]) { readColor(x, y, 1, 1, rgb); }

static bool near(const unsigned char *rgb, int r, int g, int b)
{
    return abs(rgb[0] - r) <= 2 && abs(rgb[1] - g) <= 2 && abs(rgb[2] - b) <= 2;
}

static void square(GLenum mode, const float colors[4][3])
{
    // Corners counter-clockwise from the lower left, as each primitive orders them.
    static const float corners[4][2] = {{-0.8f, -0.8f}, {0.8f, -0.8f}, {0.8f, 0.8f}, {-0.8f, 0.8f}};
    static const int quadStripOrder[4] = {0, 1, 3, 2};
    glBegin(mode);
    for (int i = 0; i < 4; i++) {
        int k = mode == GL_QUAD_STRIP ? quadStripOrder[i] : i;
        glColor3fv(colors[k]);
        glVertex2f(corners[k][0], corners[k][1]);
    }
    glEnd();
}

static void testPrimitivePictures()
{
    const float colors[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
    struct Case {
        GLenum mode;
        const char *name;
        int lowerRightCorner, upperLeftCorner; // whose colours fill the square's two halves when flat
    };
    const Case cases[] = {{GL_QUADS, "GL_QUADS", 3, 3}, {GL_QUAD_STRIP, "GL_QUAD_STRIP", 2, 2},
                          {GL_TRIANGLE_FAN, "GL_TRIANGLE_FAN", 2, 3}, {GL_POLYGON, "GL_POLYGON", 0, 0}};
    int w = surfaceWidth(), h = surfaceHeight();
    for (const Case &c : cases) {
        for (bool inList : {false, true}) {
            resetAll();
            glShadeModel(GL_FLAT);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            std::string name = std::string(c.name) + (inList ? " in a list" : "") + ": ";
            if (inList) {
                glNewList(1, GL_COMPILE);
                square(c.mode, colors);
                glEndList();
                glCallList(1);
            } else {
                square(c.mode, colors);
            }
            unsigned char rgb[3];
            const float *want = colors[c.lowerRightCorner];
            readPixel(w / 2 + 30, h / 2 - 60, rgb);
            bool lowerRight = near(rgb, (int)(want[0] * 255), (int)(want[1] * 255), (int)(want[2] * 255));
            want = colors[c.upperLeftCorner];
            readPixel(w / 2 - 60, h / 2 + 30, rgb);
            bool upperLeft = near(rgb, (int)(want[0] * 255), (int)(want[1] * 255), (int)(want[2] * 255));
            expect(lowerRight && upperLeft, name + "flat shading takes the provoking vertex's colour");
            glEnable(GL_CULL_FACE);
            glClear(GL_COLOR_BUFFER_BIT);
            glFrontFace(GL_CW);
            if (inList)
                glCallList(1);
            else
                square(c.mode, colors);
            readPixel(w / 2, h / 2, rgb);
            expect(near(rgb, 0, 0, 0), name + "counter-clockwise squares are culled as back faces under GL_CW");
        }
    }
}

// A light one unit in front of a long quad lights the near end more than the far one; a directional light would
// light them alike.
static void testPositionalLight()
{
    resetAll();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const float position[4] = {-0.8f, 0, 0.5f, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glNormal3f(0, 0, 1);
    const float quad[4][2] = {{-1, -0.2f}, {1, -0.2f}, {1, 0.2f}, {-1, 0.2f}};
    glBegin(GL_QUADS);
    for (const float *corner : quad)
        glVertex2f(corner[0], corner[1]);
    glEnd();
    unsigned char nearEnd[3], farEnd[3];
    readPixel(surfaceWidth() / 10, surfaceHeight() / 2, nearEnd);
    readPixel(surfaceWidth() * 9 / 10, surfaceHeight() / 2, farEnd);
    expect(nearEnd[0] > farEnd[0] + 40, "a positional light lights the near end of a quad more than the far end");
}

// A list's first square takes the colour current when the list runs; its second, the colour the list sets.
static void testListColours()
{
    resetAll();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glNewList(1, GL_COMPILE);
    for (float left : {-0.9f, 0.1f}) {
        if (left > 0)
            glColor3f(0, 1, 0);
        glBegin(GL_QUADS);
        glVertex2f(left, -0.5f);
        glVertex2f(left + 0.8f, -0.5f);
        glVertex2f(left + 0.8f, 0.5f);
        glVertex2f(left, 0.5f);
        glEnd();
    }
    glEndList();
    static const float currents[2][3] = {{1, 0, 0}, {0, 0, 1}};
    for (const float *current : currents) {
        glColor3fv(current);
        glCallList(1);
        unsigned char left[3], right[3];
        readPixel(surfaceWidth() / 4, surfaceHeight() / 2, left);
        readPixel(surfaceWidth() * 3 / 4, surfaceHeight() / 2, right);
        expect(near(left, (int)(current[0] * 255), 0, (int)(current[2] * 255)) && near(right, 0, 255, 0),
               "a list's geometry without colours takes the current colour at glCallList, with colours its own: " +
                   std::to_string(left[0]) + " " + std::to_string(left[1]) + " " + std::to_string(left[2]) + ", " +
                   std::to_string(right[0]) + " " + std::to_string(right[1]) + " " + std::to_string(right[2]));
        float after[4];
        glGetFloatv(GL_CURRENT_COLOR, after);
        expect(after[1] == 1, "the colour a list sets stays current after it");
    }
}

// Mesa's GLU sphere of radius 1, 4 slices and 4 stacks, as GL's feedback mode reports it with Mesa: each
// triangle's corners in the order drawn, to two decimals.
static const float mesaSphere[24][3][3] = {
    {{0, 0, 1}, {0, 0.71, 0.71}, {-0.71, 0, 0.71}},
    {{0, 0, 1}, {-0.71, 0, 0.71}, {0, -0.71, 0.71}},
    {{0, 0, 1}, {0, -0.71, 0.71}, {0.71, 0, 0.71}},
    {{0, 0, 1}, {0.71, 0, 0.71}, {0, 0.71, 0.71}},
    {{0, 0, -1}, {0, 0.71, -0.71}, {0.71, 0, -0.71}},
    {{0, 0, -1}, {0.71, 0, -0.71}, {0, -0.71, -0.71}},
    {{0, 0, -1}, {0, -0.71, -0.71}, {-0.71, 0, -0.71}},
    {{0, 0, -1}, {-0.71, 0, -0.71}, {0, 0.71, -0.71}},
    {{1, 0, 0}, {0, 1, 0}, {0.71, 0, 0.71}},
    {{0, 1, 0}, {0, 0.71, 0.71}, {0.71, 0, 0.71}},
    {{0, -1, 0}, {1, 0, 0}, {0, -0.71, 0.71}},
    {{1, 0, 0}, {0.71, 0, 0.71}, {0, -0.71, 0.71}},
    {{-1, 0, 0}, {0, -1, 0}, {-0.71, 0, 0.71}},
    {{0, -1, 0}, {0, -0.71, 0.71}, {-0.71, 0, 0.71}},
    {{0, 1, 0}, {-1, 0, 0}, {0, 0.71, 0.71}},
    {{-1, 0, 0}, {-0.71, 0, 0.71}, {0, 0.71, 0.71}},
    {{0.71, 0, -0.71}, {0, 0.71, -0.71}, {1, 0, 0}},
    {{0, 0.71, -0.71}, {0, 1, 0}, {1, 0, 0}},
    {{0, -0.71, -0.71}, {0.71, 0, -0.71}, {0, -1, 0}},
    {{0.71, 0, -0.71}, {1, 0, 0}, {0, -1, 0}},
    {{-0.71, 0, -0.71}, {0, -0.71, -0.71}, {-1, 0, 0}},
    {{0, -0.71, -0.71}, {0, -1, 0}, {-1, 0, 0}},
    {{0, 0.71, -0.71}, {-0.71, 0, -0.71}, {0, 1, 0}},
    {{-0.71, 0, -0.71}, {-1, 0, 0}, {0, 1, 0}},
};

// A square's corners (-1,-1) (1,-1) (1,1) (-1,1) sent in each primitive's order, and the triangles Mesa cuts it
// into, as GL's feedback mode reports them: corner numbers.
static void testQuadsCutAsMesaCutsThem()
{
    static const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    struct Case {
        GLenum mode;
        const char *name;
        int sent[4];      // corners in the order sent
        int triangles[6]; // corners of the two triangles, in Mesa's order
    };
    const Case cases[] = {{GL_QUADS, "GL_QUADS", {0, 1, 2, 3}, {0, 1, 3, 1, 2, 3}},
                          {GL_QUAD_STRIP, "GL_QUAD_STRIP", {0, 1, 3, 2}, {3, 0, 2, 0, 1, 2}},
                          {GL_POLYGON, "GL_POLYGON", {0, 1, 2, 3}, {1, 2, 0, 2, 3, 0}}};
    for (const Case &c : cases) {
        resetAll();
        glNewList(1, GL_COMPILE);
        glBegin(c.mode);
        for (int corner : c.sent)
            glVertex2f(corners[corner][0], corners[corner][1]);
        glEnd();
        glEndList();
        std::vector<Vertex> triangles = listGeometry(1);
        bool same = triangles.size() == 6;
        for (int i = 0; same && i < 6; i++)
            same = triangles[i].position[0] == corners[c.triangles[i]][0] &&
                   triangles[i].position[1] == corners[c.triangles[i]][1];
        expect(same, std::string(c.name) + ": Mesa's two triangles in Mesa's order");
    }
}

static void testSphereAsMesaDrawsIt()
{
    resetAll();
    GLUquadric *quadric = gluNewQuadric();
    gluQuadricNormals(quadric, GLU_SMOOTH);
    glNewList(1, GL_COMPILE);
    gluSphere(quadric, 1, 4, 4);
    glEndList();
    gluDeleteQuadric(quadric);
    std::vector<Vertex> triangles = listGeometry(1);
    bool same = triangles.size() == 72, normalsRadial = same;
    for (size_t i = 0; same && i < triangles.size(); i++)
        for (int c = 0; c < 3; c++) {
            same = same && fabsf(triangles[i].position[c] - mesaSphere[i / 3][i % 3][c]) < 0.006f;
            normalsRadial = normalsRadial && fabsf(triangles[i].normal[c] - triangles[i].position[c]) < 1e-6f;
        }
    expect(same, "gluSphere gives Mesa's triangles in Mesa's order (" + std::to_string(triangles.size()) + " corners)");
    expect(normalsRadial, "gluSphere's smooth normals point along the radius");
}

// A large list-drawn floor in perspective, without texture coordinates of its own, samples one texel of a 2 x 2
// GL_NEAREST texture everywhere, even where the current coordinate (through the texture matrix) lies on a texel
// boundary: no row may wander to the neighbouring texel.
static void testConstantTexCoordOnFloor()
{
    static const unsigned char texels[2][2][3] = {{{255, 0, 0}, {0, 255, 0}}, {{0, 0, 255}, {255, 255, 0}}};
    struct Case {
        float s, t, shiftS; // the current coordinate and the texture matrix's translation along s
        int row, column;    // the texel every pixel must show
    };
    const Case cases[] = {{0, 0, 0, 0, 0},       {4, 4, 0, 0, 0},          {7.5f, 2.5f, 0, 1, 1},
                          {10, 1, 0.5f, 0, 1}, {3.5f, 6, 0.5f, 0, 0}};
    for (const Case &c : cases) {
        resetAll();
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glMatrixMode(GL_TEXTURE);
        glTranslatef(c.shiftS, 0, 0);
        glMatrixMode(GL_PROJECTION);
        gluPerspective(60, 1, 1, 2000);
        glMatrixMode(GL_MODELVIEW);
        glNewList(1, GL_COMPILE);
        glBegin(GL_QUADS);
        glVertex3f(-800, -3, 0);
        glVertex3f(800, -3, 0);
        glVertex3f(800, -3, -1600);
        glVertex3f(-800, -3, -1600);
        glEnd();
        glEndList();
        glTexCoord2f(c.s, c.t);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glCallList(1);
        int w = surfaceWidth(), h = surfaceHeight(), wrong = 0, floor = 0;
        std::vector<unsigned char> rgb(3 * w * h);
        readColor(0, 0, w, h, rgb.data());
        const unsigned char *want = texels[c.row][c.column];
        for (int i = 0; i < w * h; i++) {
            const unsigned char *p = &rgb[3 * i];
            if (p[0] == 0 && p[1] == 0 && p[2] == 0)
                continue;
            floor++;
            wrong += !near(p, want[0], want[1], want[2]);
        }
        glDeleteTextures(1, &texture);
        expect(floor > w * h / 3 && wrong == 0,
               "a floor without texture coordinates at (" + std::to_string(c.s) + ", " + std::to_string(c.t) +
                   ") shifted by " + std::to_string(c.shiftS) + " shows one texel: " + std::to_string(wrong) +
                   " of " + std::to_string(floor) + " pixels show another");
    }
}

static void testListsSendNothingAgain()
{
    resetAll();
    glNewList(1, GL_COMPILE);
    const float colors[4][3] = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    square(GL_QUADS, colors);
    glEndList();
    glCallList(1);
    long long before = webglBytesSent;
    for (int i = 0; i < 10; i++)
        glCallList(1);
    expect(webglBytesSent == before, "a list drawn again sends WebGL no vertices");
}


// A quad over the middle of the window, texture coordinates 0 to 1 left to right and bottom to top.
static void texturedQuad(float z = 0)
{
    const float corners[4][2] = {{-0.8f, -0.8f}, {0.8f, -0.8f}, {0.8f, 0.8f}, {-0.8f, 0.8f}};
    glBegin(GL_QUADS);
    for (const float *corner : corners) {
        glTexCoord2f((corner[0] + 0.8f) / 1.6f, (corner[1] + 0.8f) / 1.6f);
        glVertex3f(corner[0], corner[1], z);
    }
    glEnd();
}

// A 2 x 1 texture, red on the left and green on the right, bound and enabled with GL_NEAREST.
static void redGreenTexture(GLuint name, GLint internalFormat = GL_RGB)
{
    static const unsigned char texels[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glEnable(GL_TEXTURE_2D);
}

static void clearBlack()
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

static std::string pixelText(const unsigned char *rgb)
{
    return std::to_string(rgb[0]) + " " + std::to_string(rgb[1]) + " " + std::to_string(rgb[2]);
}

// The pixel at a share of the window's width and height, checked against a colour.
static void expectPixel(float x, float y, int r, int g, int b, const std::string &what)
{
    unsigned char rgb[3];
    readPixel((int)(x * surfaceWidth()), (int)(y * surfaceHeight()), rgb);
    expect(near(rgb, r, g, b), what + ": " + pixelText(rgb));
}

// Texture coordinates of 3 and 4 components from an array: r is dropped, s and t are divided by q.
static void testWideTexCoordArrays()
{
    struct Case {
        int size;
        float texCoord[4]; // the same at every corner: the whole quad samples one texel
        int r, g;
    };
    const Case cases[] = {{3, {0.75f, 0.5f, 9, 0}, 0, 255}, {4, {0.5f, 1, 0, 2}, 255, 0}, {4, {1.5f, 1, 5, 2}, 0, 255}};
    for (const Case &c : cases) {
        resetAll();
        clearBlack();
        redGreenTexture(1);
        float texCoords[4][4];
        for (float *corner : texCoords)
            memcpy(corner, c.texCoord, sizeof c.texCoord);
        static const float corners[8] = {-0.8f, -0.8f, 0.8f, -0.8f, 0.8f, 0.8f, -0.8f, 0.8f};
        glVertexPointer(2, GL_FLOAT, 0, corners);
        glTexCoordPointer(c.size, GL_FLOAT, 4 * sizeof(float), texCoords);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glDrawArrays(GL_QUADS, 0, 4);
        expectPixel(0.5f, 0.5f, c.r, c.g, 0, "texture coordinates of " + std::to_string(c.size) + " components");
        expect(glGetError() == GL_NO_ERROR, "texture coordinates of " + std::to_string(c.size) + ": no error");
        resetTextures();
    }
}

// Fog on a white quad at eye distance 0.5 against black fog: linear with its end at its start, GL_EXP, GL_EXP2.
static void testFogModes()
{
    struct Case {
        const char *what;
        GLint mode;
        float start, end, density;
        int level;
    };
    const Case cases[] = {
        {"linear fog ending beyond the quad at its start", GL_LINEAR, 1, 1, 1, 255},
        {"linear fog ending before the quad at its start", GL_LINEAR, 0.25f, 0.25f, 1, 0},
        {"linear fog", GL_LINEAR, 0, 1, 1, 128},
        {"GL_EXP fog", GL_EXP, 0, 1, 1, 155},   // e^-0.5
        {"GL_EXP2 fog", GL_EXP2, 0, 1, 1, 199}, // e^-0.25
    };
    for (const Case &c : cases) {
        resetAll();
        clearBlack();
        glEnable(GL_FOG);
        glFogi(GL_FOG_MODE, c.mode);
        glFogf(GL_FOG_START, c.start);
        glFogf(GL_FOG_END, c.end);
        glFogf(GL_FOG_DENSITY, c.density);
        const float black[4] = {0, 0, 0, 1};
        glFogfv(GL_FOG_COLOR, black);
        texturedQuad(-0.5f);
        unsigned char rgb[3];
        readPixel(surfaceWidth() / 2, surfaceHeight() / 2, rgb);
        expect(abs(rgb[0] - c.level) <= 3 && glGetError() == GL_NO_ERROR, std::string(c.what) + ": " + pixelText(rgb));
    }
}

// Current colours in a list that only the run can know: after a pop of GL_CURRENT_BIT, after a called list, and a
// list called between glBegin and glEnd (directly and from a list) setting the colour of the vertices after it.
static void testListCurrentColours()
{
    struct Case {
        const char *what;
        std::function<void()> body; // compiled into list 2; list 1 sets blue
        int r, g, b;
    };
    auto quad = [] { texturedQuad(); };
    const Case cases[] = {
        {"a quad after glPushAttrib, glColor, glPopAttrib in a list takes the colour current at the call",
         [=] { glPushAttrib(GL_CURRENT_BIT); glColor3f(0, 1, 1); glPopAttrib(); quad(); }, 255, 0, 0},
        {"a quad after a called list that sets the colour takes that colour",
         [=] { glColor3f(0, 1, 0); glCallList(1); quad(); }, 0, 0, 255},
        {"a list called between glBegin and glEnd in a list sets the colour of the vertices after it",
         [] {
             glBegin(GL_TRIANGLES);
             glCallList(1);
             glVertex2f(-1, -1); glVertex2f(3, -1); glVertex2f(-1, 3);
             glEnd();
         },
         0, 0, 255},
    };
    for (const Case &c : cases) {
        resetAll();
        clearBlack();
        glNewList(1, GL_COMPILE);
        glColor3f(0, 0, 1);
        glEndList();
        glNewList(2, GL_COMPILE);
        c.body();
        glEndList();
        glColor3f(1, 0, 0);
        glCallList(2);
        expectPixel(0.5f, 0.5f, c.r, c.g, c.b, c.what);
        expect(glGetError() == GL_NO_ERROR, std::string(c.what) + ": no error");
    }
    resetAll();
    clearBlack();
    glNewList(1, GL_COMPILE);
    glColor3f(0, 0, 1);
    glEndList();
    glBegin(GL_TRIANGLES);
    glCallList(1);
    glVertex2f(-1, -1); glVertex2f(3, -1); glVertex2f(-1, 3);
    glEnd();
    expectPixel(0.5f, 0.5f, 0, 0, 255, "a list called between glBegin and glEnd sets the current colour");
    expect(glGetError() == GL_NO_ERROR, "a list called between glBegin and glEnd: no error");
    glNewList(3, GL_COMPILE);
    texturedQuad();
    glEndList();
    glBegin(GL_TRIANGLES);
    glCallList(3);
    glEnd();
    expect(glGetError() == GL_INVALID_OPERATION, "a list with geometry called between glBegin and glEnd is an error");
}

// Lighting by a directional light along the view on a quad facing it: what the material and colour material give.
static void testMaterialFaces()
{
    struct Case {
        const char *what;
        std::function<void()> setup;
        int r, g, b;
    };
    const float red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1}, none[4] = {0, 0, 0, 1};
    const Case cases[] = {
        {"glMaterialfv(GL_BACK) leaves the front material",
         [=] { glMaterialfv(GL_FRONT, GL_DIFFUSE, green); glMaterialfv(GL_BACK, GL_DIFFUSE, red); }, 0, 255, 0},
        {"colour material on GL_EMISSION lights with the colour as emission",
         [=] {
             glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, none);
             glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, none);
             glColorMaterial(GL_FRONT_AND_BACK, GL_EMISSION);
             glEnable(GL_COLOR_MATERIAL);
             glColor3f(0, 0, 1);
         },
         0, 0, 255},
        {"colour material on GL_BACK leaves the front material",
         [=] {
             glMaterialfv(GL_FRONT, GL_DIFFUSE, green);
             glColorMaterial(GL_BACK, GL_DIFFUSE);
             glEnable(GL_COLOR_MATERIAL);
             glColor3f(1, 0, 0);
         },
         0, 255, 0},
    };
    for (const Case &c : cases) {
        resetAll();
        clearBlack();
        const float noAmbient[4] = {0, 0, 0, 1};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, noAmbient);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        c.setup();
        glNormal3f(0, 0, 1);
        texturedQuad();
        expectPixel(0.5f, 0.5f, c.r, c.g, c.b, c.what);
    }
}

// Texture objects: deleting the bound one, GL_TEXTURE_BIT's share of a texture's parameters, copying the canvas
// into part of an RGBA texture.
static void testTextureObjects()
{
    resetAll();
    clearBlack();
    redGreenTexture(7);
    GLuint name = 7;
    glDeleteTextures(1, &name);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    texturedQuad();
    unsigned char rgb[3];
    readPixel(surfaceWidth() / 4, surfaceHeight() / 2, rgb);
    expect(bound == 0 && near(rgb, 255, 255, 255),
           "deleting the bound texture binds texture 0, which has no image: drawn untextured, " + pixelText(rgb));

    resetAll();
    redGreenTexture(1);
    glPushAttrib(GL_TEXTURE_BIT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPopAttrib();
    clearBlack();
    texturedQuad();
    // At 45% of the quad, between the texel centres at 25% and 75%: linear filtering would mix in green.
    expectPixel(0.1f + 0.8f * 0.45f, 0.5f, 255, 0, 0, "glPopAttrib of GL_TEXTURE_BIT gives back the filter");
    resetTextures();

    // The lower left pixel blue, copied into the texture's left texel; the right keeps its green and both stay
    // opaque under GL_REPLACE, as an RGBA texture copied from a colour buffer without alpha reads.
    resetAll();
    clearBlack();
    glBegin(GL_TRIANGLES);
    glColor3f(0, 0, 1);
    glVertex2f(-1, -1); glVertex2f(-0.9f, -1); glVertex2f(-1, -0.9f);
    glEnd();
    redGreenTexture(1, GL_RGBA);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 1, 1);
    clearBlack();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 0);
    texturedQuad();
    expectPixel(0.3f, 0.5f, 0, 0, 255, "a copy into an RGBA texture fills the texel copied to");
    expectPixel(0.7f, 0.5f, 0, 255, 0, "a copy into an RGBA texture keeps the texels outside it, opaque");
    expect(glGetError() == GL_NO_ERROR, "a copy into an RGBA texture: no error");
    resetTextures();
}

// Display list names at the end of their range: glGenLists has none left to give, glDeleteLists stops there.
static void testListNamesAtTheTop()
{
    resetAll();
    const GLuint top = 0xfffffff0u;
    glNewList(top + 5, GL_COMPILE);
    glEndList();
    GLuint first = glGenLists(100);
    expect(first == 0 && glGetError() == GL_NO_ERROR, "glGenLists past the last name gives 0");
    GLuint low = glGenLists(1);
    expect(low == 0 || glIsList(low), "glGenLists of a range that fits");
    glNewList(1, GL_COMPILE);
    glEndList();
    glDeleteLists(top, 100);
    expect(!glIsList(top + 5) && glIsList(1), "glDeleteLists of a range past the last name deletes to the end only");
    glNewList(2, GL_COMPILE);
    glEndList();
    glDeleteLists(2, 0x7fffffff);
    expect(glIsList(1) && !glIsList(2), "glDeleteLists of the widest range");
}

// A square of side 0.4 centred at (x, y), in its own colour.
static void colouredSquare(float x, float y, float r, float g, float b)
{
    glBegin(GL_QUADS);
    glColor3f(r, g, b);
    glVertex2f(x - 0.2f, y - 0.2f);
    glVertex2f(x + 0.2f, y - 0.2f);
    glVertex2f(x + 0.2f, y + 0.2f);
    glVertex2f(x - 0.2f, y + 0.2f);
    glEnd();
}

// Lists calling lists under matrices are drawn in one draw with the matrices in their vertices; the picture, the
// matrix after the list, a called list defined again, and the current normal under a turning matrix stay GL's.
static void testListsDrawnFlat()
{
    resetAll();
    clearBlack();
    glNewList(1, GL_COMPILE);
    colouredSquare(0, 0, 1, 0, 0);
    glEndList();
    glNewList(2, GL_COMPILE);
    glPushMatrix();
    glTranslatef(-0.5f, 0, 0);
    glCallList(1);
    glTranslatef(1, 0, 0);
    glCallList(1);
    glPopMatrix();
    glTranslatef(0, 0.5f, 0);
    glEndList();
    long draws = webglDrawCalls;
    glCallList(2);
    expect(webglDrawCalls - draws == 1, "a list calling a list twice under matrices is one draw: " +
                                            std::to_string(webglDrawCalls - draws));
    expectPixel(0.25f, 0.5f, 255, 0, 0, "the first square of a flat list where its matrix puts it");
    expectPixel(0.75f, 0.5f, 255, 0, 0, "the second square of a flat list where its matrices put it");
    expectPixel(0.5f, 0.5f, 0, 0, 0, "nothing between the squares of a flat list");
    expect(modelviewAt(13) == 0.5f && modelviewAt(12) == 0, "the matrix a flat list leaves is the one its calls leave");

    glLoadIdentity();
    glNewList(1, GL_COMPILE);
    colouredSquare(0, 0, 0, 0, 1);
    glEndList();
    clearBlack();
    glCallList(2);
    expectPixel(0.25f, 0.5f, 0, 0, 255, "a list called by a flat list and defined again is drawn as defined now");

    // A square in the y-z plane, turned to face the viewer: the current normal (1, 0, 0) turns with it, to the light.
    resetAll();
    clearBlack();
    glNewList(3, GL_COMPILE);
    glBegin(GL_QUADS);
    glVertex3f(0, -0.5f, 0.5f);
    glVertex3f(0, -0.5f, -0.5f);
    glVertex3f(0, 0.5f, -0.5f);
    glVertex3f(0, 0.5f, 0.5f);
    glEnd();
    glEndList();
    glNewList(4, GL_COMPILE);
    glPushMatrix();
    glRotatef(-90, 0, 1, 0);
    glCallList(3);
    glPopMatrix();
    glEndList();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glNormal3f(1, 0, 0);
    glCallList(4);
    expectPixel(0.5f, 0.5f, 214, 214, 214, "the current normal turns with the matrix a flat list took in");
    float normal[3];
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    expect(normal[0] == 1 && normal[2] == 0, "a flat list leaves the current normal as it was");
}

// GL_NORMALIZE switched inside a list between its batches, under a matrix that lengthens normals: the batches still
// share one draw, each lit as GL_NORMALIZE stood when it was drawn, the first one as the caller left it.
static void testNormalizeInsideFlatList()
{
    resetAll();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glNewList(1, GL_COMPILE);
    glPushMatrix();
    glScalef(1, 1, 0.25f); // normals come out four times as long
    glNormal3f(0, 0, 1);
    colouredSquare(-0.6f, 0, 1, 1, 1);
    glEnable(GL_NORMALIZE);
    colouredSquare(0, 0, 1, 1, 1);
    glDisable(GL_NORMALIZE);
    colouredSquare(0.6f, 0, 1, 1, 1);
    glPopMatrix();
    glEndList();
    struct Case {
        bool enabledBefore;
        int first; // the first square's grey: 214 lit with a unit normal, 255 with one four times as long
    };
    for (const Case &c : {Case{false, 255}, Case{true, 214}}) {
        clearBlack();
        if (c.enabledBefore)
            glEnable(GL_NORMALIZE);
        long draws = webglDrawCalls;
        glCallList(1);
        std::string when = c.enabledBefore ? " (GL_NORMALIZE on before)" : " (GL_NORMALIZE off before)";
        expect(webglDrawCalls - draws == 1, "batches either side of GL_NORMALIZE in a list share one draw" + when);
        expectPixel(0.2f, 0.5f, c.first, c.first, c.first, "a batch before GL_NORMALIZE in a list" + when);
        expectPixel(0.5f, 0.5f, 214, 214, 214, "a batch after glEnable(GL_NORMALIZE) in a list" + when);
        expectPixel(0.8f, 0.5f, 255, 255, 255, "a batch after glDisable(GL_NORMALIZE) in a list" + when);
        expect(!glIsEnabled(GL_NORMALIZE), "a list leaves GL_NORMALIZE as its calls leave it" + when);
    }
}

// A square of side 0.4 centred at (x, y), clockwise.
static void clockwiseSquare(float x, float y, float r, float g, float b)
{
    glBegin(GL_QUADS);
    glColor3f(r, g, b);
    glVertex2f(x - 0.2f, y + 0.2f);
    glVertex2f(x + 0.2f, y + 0.2f);
    glVertex2f(x + 0.2f, y - 0.2f);
    glVertex2f(x - 0.2f, y - 0.2f);
    glEnd();
}

// GL_CULL_FACE, glFrontFace and glCullFace switched inside a list between its batches: one draw, each batch culled as GL culls
// it where it stands in the list (the first as the caller left culling), and a face drawn two-sided over its
// coplanar twin still loses the depth test to it, as drawn in order.
static void testCullingInsideFlatList()
{
    resetAll();
    glNewList(1, GL_COMPILE);
    clockwiseSquare(-0.6f, 0.5f, 1, 1, 0); // A: as the caller culls
    glDisable(GL_CULL_FACE);
    clockwiseSquare(0, 0.5f, 0, 1, 1); // B: never culled
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    clockwiseSquare(0.6f, 0.5f, 1, 0, 1); // C: a front face
    glFrontFace(GL_CCW);
    clockwiseSquare(-0.6f, -0.5f, 1, 1, 1); // D: a back face
    colouredSquare(0.6f, -0.5f, 1, 0, 0);   // E: a front face, then its twin drawn two-sided
    glDisable(GL_CULL_FACE);
    clockwiseSquare(0.6f, -0.5f, 0, 1, 0);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    colouredSquare(0, -0.5f, 1, 1, 1); // F: a front face culled
    glCullFace(GL_BACK);
    glEndList();
    struct Case {
        bool cullBefore;
        GLenum cullMode;
        bool aSeen, cSeen, dSeen;
        int e[3]; // the two-sided pair: the first face wins the depth tie unless it is culled
    };
    const Case cases[] = {{false, GL_BACK, true, true, false, {255, 0, 0}},
                          {true, GL_BACK, false, true, false, {255, 0, 0}},
                          {true, GL_FRONT, true, false, true, {0, 255, 0}}};
    for (const Case &c : cases) {
        glDisable(GL_CULL_FACE);
        if (c.cullBefore)
            glEnable(GL_CULL_FACE);
        glCullFace(c.cullMode);
        glEnable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        long draws = webglDrawCalls;
        glCallList(1);
        std::string when = std::string(c.cullBefore ? " (culling on" : " (culling off") +
                           (c.cullMode == GL_BACK ? ", GL_BACK)" : ", GL_FRONT)");
        expect(webglDrawCalls - draws == 1, "batches either side of culling calls in a list share one draw" + when);
        expectPixel(0.2f, 0.75f, c.aSeen ? 255 : 0, c.aSeen ? 255 : 0, 0, "a batch culled as the caller left it" + when);
        expectPixel(0.5f, 0.75f, 0, 255, 255, "a batch after glDisable(GL_CULL_FACE) in a list" + when);
        expectPixel(0.8f, 0.75f, c.cSeen ? 255 : 0, 0, c.cSeen ? 255 : 0, "a batch after glFrontFace(GL_CW)" + when);
        int d = c.dSeen ? 255 : 0;
        expectPixel(0.2f, 0.25f, d, d, d, "a batch after glFrontFace(GL_CCW)" + when);
        expectPixel(0.8f, 0.25f, c.e[0], c.e[1], c.e[2], "coplanar faces, one drawn two-sided after" + when);
        expectPixel(0.5f, 0.25f, 0, 0, 0, "a batch after glCullFace(GL_FRONT)" + when);
        GLint frontFace = 0, cullMode = 0;
        glGetIntegerv(GL_FRONT_FACE, &frontFace);
        glGetIntegerv(GL_CULL_FACE_MODE, &cullMode);
        expect(glIsEnabled(GL_CULL_FACE) && frontFace == GL_CCW && cullMode == GL_BACK,
               "a list leaves culling as its calls leave it" + when);
        glDisable(GL_DEPTH_TEST);
    }
}

// The unit square at z = -0.5, counter-clockwise, with the current normal and texture coordinate, and the current
// colour unless its vertices are given one.
static void unitSquareHalfAway(const float *vertexColour = nullptr)
{
    glBegin(GL_QUADS);
    if (vertexColour)
        glColor4fv(vertexColour);
    glVertex3f(0, 0, -0.5f);
    glVertex3f(1, 0, -0.5f);
    glVertex3f(1, 1, -0.5f);
    glVertex3f(0, 1, -0.5f);
    glEnd();
}

// One square per state combination the scene draws with (lighting and colour material, light 0, the texture's
// formats and environments, a texture coordinate carried or current, fog), each drawn with its own shader program,
// in a grid, in turn: twice, the second time backwards and with every value changed, so a program picked wrongly or
// given another program's uniforms shows. Expected colours by GL's formulas; the light is GL_LIGHT0's default
// (directional along +z, white), the quad faces it 0.5 away, the fog is black: linear from 0 to fogEnd, or GL_EXP2.
static void testProgramsForEachState()
{
    // fromList: from a list without colour, normal or texture coordinate, so at the current ones; colourInList:
    // from a list whose vertices carry the colour while the current colour is another, for the programs that take
    // an unlit colour as a constant where no vertex carries one
    enum { lit = 1, light0 = 2, colourMaterial = 4, fog = 8, texture = 16, replace = 32, fromList = 64,
           squaredFog = 128, colourInList = 256 };
    struct Case {
        const char *what;
        int state;
        GLint format; // of the texture, when textured; it is sampled on its right texel (green, luminance 0)
    };
    const Case cases[] = {{"unlit", 0, 0},
                          {"unlit, from a list at the current colour", fromList, 0},
                          {"unlit, from a list carrying its colour", colourInList, 0},
                          {"lit, material from the colour", lit | light0 | colourMaterial, 0},
                          {"lit, its own material", lit | light0, 0},
                          {"lit without light 0", lit | colourMaterial, 0},
                          {"an RGB texture, modulated", texture, GL_RGB},
                          {"an RGBA texture, modulated", texture, GL_RGBA},
                          {"an alpha texture, modulated", texture, GL_ALPHA},
                          {"a luminance texture, modulated", texture, GL_LUMINANCE},
                          {"an RGB texture, replacing", texture | replace, GL_RGB},
                          {"an alpha texture, replacing", texture | replace, GL_ALPHA},
                          {"a texture at the current coordinate", texture | fromList, GL_RGB},
                          {"fog", fog, 0},
                          {"lit, textured and fogged", lit | light0 | colourMaterial | texture | squaredFog, GL_RGB}};
    const int count = sizeof cases / sizeof cases[0], columns = 4;
    // A list draws the square without texture coordinates of its own, so the current one is sampled.
    resetAll();
    glNewList(1, GL_COMPILE);
    unitSquareHalfAway();
    glEndList();
    for (int pass = 0; pass < 2; pass++) {
        clearBlack();
        const float colour[2][4] = {{1, 0.5f, 0.25f, 1}, {0.5f, 1, 0.75f, 1}};
        const float diffuse[2] = {1, 0.5f}, fogEnd[2] = {1, 2}, density[2] = {1, 2};
        for (int k = 0; k < count; k++) {
            int i = pass == 0 ? k : count - 1 - k;
            const Case &c = cases[i];
            setDefaultState();
            glViewport(0, 0, surfaceWidth(), surfaceHeight());
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glOrtho(0, columns, 0, columns, 0, 1);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glTranslatef((float)(i % columns), (float)(i / columns), 0);
            const float lightDiffuse[4] = {diffuse[pass], diffuse[pass], diffuse[pass], 1};
            glLightfv(GL_LIGHT0, GL_DIFFUSE, lightDiffuse);
            if (c.state & lit)
                glEnable(GL_LIGHTING);
            if (c.state & light0)
                glEnable(GL_LIGHT0);
            if (c.state & colourMaterial)
                glEnable(GL_COLOR_MATERIAL);
            if (c.state & (fog | squaredFog)) {
                glEnable(GL_FOG);
                glFogi(GL_FOG_MODE, c.state & fog ? GL_LINEAR : GL_EXP2);
                glFogf(GL_FOG_START, 0);
                glFogf(GL_FOG_END, fogEnd[pass]);
                glFogf(GL_FOG_DENSITY, density[pass]);
            }
            if (c.state & texture) {
                redGreenTexture(1, c.format);
                glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, c.state & replace ? GL_REPLACE : GL_MODULATE);
            }
            if (c.state & colourInList) {
                glNewList(2, GL_COMPILE);
                unitSquareHalfAway(colour[pass]);
                glEndList();
                glColor4fv(colour[1 - pass]);
                glCallList(2);
                continue;
            }
            glColor4fv(colour[pass]);
            glNormal3f(0, 0, 1);
            glTexCoord2f(0.75f, 0.5f);
            if (c.state & fromList)
                glCallList(1);
            else
                unitSquareHalfAway();
        }
        for (int i = 0; i < count; i++) {
            const Case &c = cases[i];
            float rgb[3];
            for (int channel = 0; channel < 3; channel++) {
                float v = colour[pass][channel];
                if (c.state & lit) {
                    // emission 0, the scene's ambient 0.2, light 0's ambient 0, its diffuse on a facing normal
                    float ambient = c.state & colourMaterial ? v : 0.2f;
                    float matDiffuse = c.state & colourMaterial ? v : 0.8f;
                    v = ambient * 0.2f + (c.state & light0 ? matDiffuse * diffuse[pass] : 0);
                    v = std::min(v, 1.0f);
                }
                if (c.state & texture) {
                    float texel = channel == 1 ? 1 : 0; // the right texel: green, luminance 0
                    bool colourTexel = c.format != GL_ALPHA;
                    if (c.format == GL_LUMINANCE)
                        texel = 0;
                    if (colourTexel)
                        v = c.state & replace ? texel : v * texel;
                }
                if (c.state & fog)
                    v *= (fogEnd[pass] - 0.5f) / fogEnd[pass];
                if (c.state & squaredFog)
                    v *= std::exp(-(density[pass] * 0.5f) * (density[pass] * 0.5f));
                rgb[channel] = v * 255;
            }
            unsigned char seen[3];
            int w = surfaceWidth(), h = surfaceHeight();
            readPixel((2 * (i % columns) + 1) * w / (2 * columns), (2 * (i / columns) + 1) * h / (2 * columns), seen);
            bool ok = true;
            for (int channel = 0; channel < 3; channel++)
                ok = ok && std::fabs(seen[channel] - rgb[channel]) <= 3;
            expect(ok, std::string(c.what) + (pass ? ", drawn again with other values" : "") + ": " +
                           pixelText(seen) + ", GL gives " + std::to_string((int)(rgb[0] + 0.5f)) + " " +
                           std::to_string((int)(rgb[1] + 0.5f)) + " " + std::to_string((int)(rgb[2] + 0.5f)));
        }
    }
    resetTextures();
}

// A strip of floor one unit under the eye, from x0 to x1 and from behind the eye (z = 1) to far ahead (z = -9).
static void floorStrip(float x0, float x1, bool counterClockwiseFromAbove)
{
    const float xs[4] = {x0, x0, x1, x1}, zs[4] = {1, -9, -9, 1};
    glBegin(GL_QUADS);
    for (int k = 0; k < 4; k++) {
        int corner = counterClockwiseFromAbove ? 3 - k : k;
        glVertex3f(xs[corner], -1, zs[corner]);
    }
    glEnd();
}

// A perspective with its near plane 0.1 ahead, looking along -z.
static void perspectiveOverFloor()
{
    glMatrixMode(GL_PROJECTION);
    glFrustum(-0.1, 0.1, -0.1, 0.1, 0.1, 20);
    glMatrixMode(GL_MODELVIEW);
}

// A list whose batches cull differently is culled by the vertex shader, from the side of each triangle's plane the
// eye lies on: mirrored, turned round, seen in perspective, and a floor that reaches behind the eye, each where GL
// puts and culls it. Culling is on for GL_BACK; the second batch is drawn with culling off, so both share a draw.
static void testShaderCullingUnderMatrices()
{
    struct Case {
        const char *what;
        std::function<void()> view;
        bool clockwiseSeen; // the first batch, clockwise as given
        float clockwiseAt;  // where it lands across the window, 0 to 1, and the two-sided batch opposite
    };
    const Case cases[] = {
        {"as given", [] {}, false, 0.25f},
        {"mirrored left to right", [] { glScalef(-1, 1, 1); }, true, 0.75f},
        {"turned round about the vertical", [] { glRotatef(180, 0, 1, 0); }, true, 0.75f},
        {"in perspective", [] { glFrustum(-1, 1, -1, 1, 1, 10); glTranslatef(0, 0, -2); glScalef(2, 2, 1); },
         false, 0.25f},
        {"in perspective, upside down", [] { glFrustum(-1, 1, -1, 1, 1, 10); glTranslatef(0, 0, -2);
             glScalef(2, -2, 1); }, true, 0.25f},
    };
    for (const Case &c : cases) {
        resetAll();
        glNewList(1, GL_COMPILE);
        clockwiseSquare(-0.5f, 0, 1, 1, 0);
        glDisable(GL_CULL_FACE);
        clockwiseSquare(0.5f, 0, 0, 1, 1);
        glEnable(GL_CULL_FACE);
        glEndList();
        clearBlack();
        glEnable(GL_CULL_FACE);
        c.view();
        long draws = webglDrawCalls;
        glCallList(1);
        std::string what = std::string("batches culled differently, ") + c.what;
        expect(webglDrawCalls - draws == 1, what + ": one draw");
        int seen = c.clockwiseSeen ? 255 : 0;
        expectPixel(c.clockwiseAt, 0.5f, seen, seen, 0, what + ": the culled batch");
        expectPixel(1 - c.clockwiseAt, 0.5f, 0, 255, 255, what + ": the two-sided batch");
    }
    // A floor from behind the eye to far ahead, seen from above in perspective: clipped at the near plane, culled as
    // wound seen from above; beside it a two-sided strip.
    for (bool counterClockwiseFromAbove : {true, false}) {
        resetAll();
        glNewList(1, GL_COMPILE);
        glColor3f(1, 0, 0);
        floorStrip(-3, -0.2f, counterClockwiseFromAbove);
        glDisable(GL_CULL_FACE);
        glColor3f(0, 1, 0);
        floorStrip(0.2f, 3, false);
        glEnable(GL_CULL_FACE);
        glEndList();
        clearBlack();
        glEnable(GL_CULL_FACE);
        perspectiveOverFloor();
        glCallList(1);
        std::string what = std::string("a floor reaching behind the eye, wound ") +
                           (counterClockwiseFromAbove ? "counter-clockwise" : "clockwise") + " seen from above";
        int red = counterClockwiseFromAbove ? 255 : 0;
        expectPixel(0.25f, 0.1f, red, 0, 0, what);
        expectPixel(0.75f, 0.1f, 0, 255, 0, what + ": the two-sided floor beside it");
    }
}

// A draw wholly outside the view, or outside the scissor box, is not sent to WebGL; one reaching into it by a little
// is drawn, whatever the matrices do to the corners of its box (some behind the eye).
static void testDrawsOutOfView()
{
    struct Case {
        const char *what;
        float low[2], high[2]; // the square, in the window's -1 to 1
        bool scissorLeftHalf;
        bool drawn;
        float seenAt[2]; // where it shows, when drawn
    };
    const Case cases[] = {{"wholly right of the view", {1.05f, -0.5f}, {2, 0.5f}, false, false, {0, 0}},
                          {"wholly below the view", {-0.5f, -3}, {0.5f, -1.05f}, false, false, {0, 0}},
                          {"reaching into the view", {0.9f, -0.5f}, {3, 0.5f}, false, true, {0.97f, 0.5f}},
                          {"in the view, right of the scissor box", {0.1f, -0.5f}, {0.9f, 0.5f}, true, false, {0, 0}},
                          {"reaching into the scissor box", {-0.1f, -0.5f}, {0.9f, 0.5f}, true, true, {0.47f, 0.5f}}};
    for (const Case &c : cases) {
        resetAll();
        glNewList(1, GL_COMPILE);
        glBegin(GL_QUADS);
        glColor3f(1, 1, 1);
        glVertex2f(c.low[0], c.low[1]);
        glVertex2f(c.high[0], c.low[1]);
        glVertex2f(c.high[0], c.high[1]);
        glVertex2f(c.low[0], c.high[1]);
        glEnd();
        glEndList();
        clearBlack();
        if (c.scissorLeftHalf) {
            glScissor(0, 0, surfaceWidth() / 2, surfaceHeight());
            glEnable(GL_SCISSOR_TEST);
        }
        long draws = webglDrawCalls;
        glCallList(1);
        glDisable(GL_SCISSOR_TEST);
        std::string what = std::string("a square ") + c.what;
        expect(webglDrawCalls - draws == (c.drawn ? 1 : 0), what + (c.drawn ? ": drawn" : ": not sent to WebGL"));
        if (c.drawn)
            expectPixel(c.seenAt[0], c.seenAt[1], 255, 255, 255, what + ": seen");
    }
    // A floor under the eye in perspective, its box's far corners in view and its near ones behind the eye.
    resetAll();
    glNewList(1, GL_COMPILE);
    glColor3f(1, 1, 1);
    floorStrip(-1, 1, true);
    glEndList();
    clearBlack();
    perspectiveOverFloor();
    glCallList(1);
    expectPixel(0.5f, 0.2f, 255, 255, 255, "a floor reaching behind the eye is drawn");
}

int main()
{
    setDisplayMode(modeDouble | modeRgb | modeDepth16 | modeStencil);
    setWindowRect(0, 0, 200, 200);
    openWindow("gl_state");
    testMatrixStacks();
    testErrors();
    testQueriesRefusedInsidePrimitive();
    testAttribStack();
    testLists();
    testPrimitivePictures();
    testPositionalLight();
    testListColours();
    testQuadsCutAsMesaCutsThem();
    testSphereAsMesaDrawsIt();
    testListsSendNothingAgain();
    testConstantTexCoordOnFloor();
    testWideTexCoordArrays();
    testFogModes();
    testListCurrentColours();
    testMaterialFaces();
    testTextureObjects();
    testListNamesAtTheTop();
    testListsDrawnFlat();
    testNormalizeInsideFlatList();
    testCullingInsideFlatList();
    testProgramsForEachState();
    testShaderCullingUnderMatrices();
    testDrawsOutOfView();
    printf("gl tests: %d passed, %d failed\n", passed, failed);
    return 0;
}
