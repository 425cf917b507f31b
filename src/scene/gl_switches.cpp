// The GL switches the display lists record while they compile: a texture on and off, blending on and off.
#include "scene/scene.h"

#include <GL/gl.h>

void useTexture(int texture)
{
    glEnable(GL_TEXTURE_2D);
    // White keeps the texture's own colours under GL_MODULATE.
    glColor3ub(255, 255, 255);
    glBindTexture(GL_TEXTURE_2D, texture);
}

void endTexture()
{
    glDisable(GL_TEXTURE_2D);
}

void enableBlend()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void disableBlend()
{
    glDisable(GL_BLEND);
}
