// The subset's state rules as tables of cases, run in the browser on a real WebGL canvas: matrix stacks and their
// errors, display lists (nested, defined again, kept in buffer objects), the attribute stacks, glGetError, and a
// few pictures read back where the rule shows only in pixels (provoking vertex, positional light, culling).
#include "gl11_webgl/gl11.h"
#include "platform/toolkit.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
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
    };
    for (const Case &c : cases) {
        resetAll();
        c.calls();
        GLenum error = glGetError();
        expect(error == c.error, std::string(c.what) + ": error " + std::to_string(error));
        expect(glGetError() == GL_NO_ERROR, std::string(c.what) + ": glGetError clears the error");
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

int main()
{
    setDisplayMode(modeDouble | modeRgb | modeDepth16 | modeStencil);
    setWindowRect(0, 0, 200, 200);
    openWindow("gl_state");
    testMatrixStacks();
    testErrors();
    testAttribStack();
    testLists();
    testPrimitivePictures();
    testPositionalLight();
    testListColours();
    testQuadsCutAsMesaCutsThem();
    testSphereAsMesaDrawsIt();
    testListsSendNothingAgain();
    testConstantTexCoordOnFloor();
    printf("gl tests: %d passed, %d failed\n", passed, failed);
    return 0;
}
