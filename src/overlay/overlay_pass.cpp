// The overlay's GL pass: its quads drawn over the finished frame in window points, every GL state given back.
#include "overlay/overlay_text.h"

#include "texture/texture.h"

#include <GL/gl.h>

// Draws the overlay's vertex list as solid and textured quads with fixed-function OpenGL, between
// a save and a restore of the caller's state. viewportPixels reads the drawing area in pixels,
// while submitOverlayQuads takes a size in points and lets its projection stretch them over the
// current viewport, so the two sizes may differ.
void viewportPixels(int &width, int &height)
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    width = viewport[2];
    height = viewport[3];
}

// Every state the overlay touches is saved and given back: the scene's next frame starts from what it left.
void submitOverlayQuads(const OverlayQuads &quads, float width, float height)
{
    // The attribute stacks leave out the matrices themselves, hence the three separate pushes
    // below.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Bottom is height and top is 0, so y runs down: in an 800 x 600 window (0, 0) is the top left
    // corner.
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    for (GLenum capability : {GL_LIGHTING, GL_FOG, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_CULL_FACE, GL_ALPHA_TEST,
                              GL_COLOR_MATERIAL, GL_SCISSOR_TEST, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T,
                              GL_COLOR_LOGIC_OP, GL_POLYGON_STIPPLE, GL_CLIP_PLANE0, GL_CLIP_PLANE1, GL_CLIP_PLANE2,
                              GL_CLIP_PLANE3, GL_CLIP_PLANE4, GL_CLIP_PLANE5})
        glDisable(capability);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Each quad has one colour: nothing to interpolate.
    glShadeModel(GL_FLAT);
    glBindTexture(GL_TEXTURE_2D, textureOverlayFont);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // glDrawArrays reads every enabled array: one left on by the scene would be read through its
    // old pointer.
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    const OverlayVertex *v = quads.vertices.data();
    glTexCoordPointer(2, GL_FLOAT, sizeof(OverlayVertex), &v->s);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(OverlayVertex), v->rgba);
    glVertexPointer(2, GL_FLOAT, sizeof(OverlayVertex), &v->x);
    for (const OverlayRun &run : quads.runs) {
        if (run.textured)
            glEnable(GL_TEXTURE_2D);
        else
            glDisable(GL_TEXTURE_2D);
        glDrawArrays(GL_QUADS, run.first, run.count);
    }

    // These pops come before glPopAttrib, which also brings back the caller's matrix mode.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}
