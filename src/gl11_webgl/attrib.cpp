// The server attribute stack: glPushAttrib saves the state, glPopAttrib restores the groups the push named.
#include "dispatch.h"

#include <cstring>

// Keeps a stack of saved GL states for glPushAttrib and glPopAttrib. A push stores its mask, a
// copy of the whole state and the bound texture's parameters; the mask is applied only at the pop,
// where restoreGroups copies back the fields of the named groups and leaves the rest as they now
// are. Both calls go through dispatch, and the stack lives in the shared context.
int attribStackDepthNow() { return (int)context.gl.attribStack.size(); }
// Drops the saved entries without restoring them, so the server state in force stays as it is.
void resetAttribStacks()
{
    context.gl.attribStack.clear();
    resetClientState();
}

// memcpy serves arrays, which cannot be assigned, as well as single values; the macro expects a
// ServerState named from in scope.
#define RESTORE(field) memcpy(&state.field, &from.field, sizeof state.field)

static void restoreEnables(const ServerState &from)
{
    RESTORE(lighting); RESTORE(light0); RESTORE(colorMaterial); RESTORE(normalize); RESTORE(texture2d);
    RESTORE(fog); RESTORE(cullFace); RESTORE(depthTest); RESTORE(stencilTest); RESTORE(blend);
    RESTORE(scissorTest); RESTORE(alphaTest);
}

// Each group as GL 1.1 defines its contents, for the parts of it the subset keeps.
static void restoreGroups(GLbitfield mask, const ServerState &from)
{
    // Separate tests, since a mask may name several groups; a field in two of them, such as
    // depthTest, is merely copied twice from the same entry.
    if (mask & GL_CURRENT_BIT) {
        RESTORE(color); RESTORE(normal); RESTORE(texCoord);
    }
    // Only the switches: after a push of GL_ENABLE_BIT alone, a changed blend comes back but a
    // changed blendSource stays.
    if (mask & GL_ENABLE_BIT)
        restoreEnables(from);
    if (mask & GL_LIGHTING_BIT) {
        RESTORE(lighting); RESTORE(light0); RESTORE(colorMaterial); RESTORE(light); RESTORE(material);
        RESTORE(sceneAmbient); RESTORE(colorMaterialMode); RESTORE(colorMaterialFace);
        RESTORE(shadeModel);
    }
    if (mask & GL_FOG_BIT) {
        RESTORE(fog); RESTORE(fogMode); RESTORE(fogStart); RESTORE(fogEnd); RESTORE(fogDensity); RESTORE(fogColor);
    }
    if (mask & GL_TEXTURE_BIT) {
        RESTORE(texture2d); RESTORE(boundTexture); RESTORE(texEnvMode);
    }
    if (mask & GL_DEPTH_BUFFER_BIT) {
        RESTORE(depthTest); RESTORE(depthFunc); RESTORE(depthMask); RESTORE(clearDepth);
    }
    if (mask & GL_STENCIL_BUFFER_BIT) {
        RESTORE(stencilTest); RESTORE(stencilFunc); RESTORE(stencilRef); RESTORE(stencilValueMask);
        RESTORE(stencilWriteMask); RESTORE(stencilFail); RESTORE(stencilDepthFail); RESTORE(stencilPass);
        RESTORE(clearStencil);
    }
    if (mask & GL_COLOR_BUFFER_BIT) {
        RESTORE(alphaTest); RESTORE(blend); RESTORE(blendSource); RESTORE(blendDestination); RESTORE(colorMask);
        RESTORE(clearColor);
    }
    if (mask & GL_POLYGON_BIT) {
        RESTORE(cullFace); RESTORE(cullMode); RESTORE(frontFace);
    }
    if (mask & GL_SCISSOR_BIT) {
        RESTORE(scissorTest); RESTORE(scissor);
    }
    if (mask & GL_VIEWPORT_BIT)
        RESTORE(viewport);
    if (mask & GL_TRANSFORM_BIT) {
        RESTORE(matrixMode); RESTORE(normalize);
    }
}

void glPushAttrib(GLbitfield mask)
{
    dispatch(callPushAttrib, [=] {
        // A refused push stores nothing, so the pop meant for it takes the entry of the push
        // before it.
        if ((int)context.gl.attribStack.size() >= attribStackDepth)
            return recordError(GL_STACK_OVERFLOW);
        context.gl.attribStack.push_back({mask, state, boundTextureParameters()});
    });
}

void glPopAttrib(void)
{
    // Recorded, a pop of GL_CURRENT_BIT gives back values only the run knows.
    dispatch(callPopAttrib, [] {
        if (context.gl.attribStack.empty())
            return recordError(GL_STACK_UNDERFLOW);
        if (context.gl.attribStack.back().mask & GL_TEXTURE_BIT)
            restoreTextureParameters(context.gl.attribStack.back().texture);
        restoreGroups(context.gl.attribStack.back().mask, context.gl.attribStack.back().saved);
        // Dropped last, because the calls above still read from this entry.
        context.gl.attribStack.pop_back();
        context.webgl.rasterDirty = true;
        bindWebglTexture();
    });
}
