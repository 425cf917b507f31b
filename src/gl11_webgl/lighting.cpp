// GL_LIGHT0, the material, colour material, the light model and fog: the values the shaders read.
#include "gl11.h"

#include <cstring>

static bool deferred(const std::function<void()> &call) { return refusedInsideBeginEnd() || recordCall(call); }

void applyCurrentColor(const float color[4])
{
    memcpy(state.color, color, 4 * sizeof(float));
    if (!state.colorMaterial)
        return;
    if (state.colorMaterialMode == GL_AMBIENT || state.colorMaterialMode == GL_AMBIENT_AND_DIFFUSE)
        memcpy(state.material.ambient, color, 4 * sizeof(float));
    if (state.colorMaterialMode == GL_DIFFUSE || state.colorMaterialMode == GL_AMBIENT_AND_DIFFUSE)
        memcpy(state.material.diffuse, color, 4 * sizeof(float));
    if (state.colorMaterialMode == GL_SPECULAR)
        memcpy(state.material.specular, color, 4 * sizeof(float));
}

// How many values a light or material parameter takes; 0 for one the subset does not know.
static int parameterSize(GLenum name)
{
    switch (name) {
    case GL_AMBIENT: case GL_DIFFUSE: case GL_SPECULAR: case GL_POSITION: case GL_EMISSION:
    case GL_AMBIENT_AND_DIFFUSE:
        return 4;
    case GL_SHININESS:
        return 1;
    default:
        return 0;
    }
}

static void setLight(GLenum light, GLenum name, const float *v)
{
    if (light != GL_LIGHT0) {
        unsupportedCall("lights other than GL_LIGHT0");
        return;
    }
    switch (name) {
    case GL_AMBIENT: memcpy(state.light.ambient, v, 16); break;
    case GL_DIFFUSE: memcpy(state.light.diffuse, v, 16); break;
    case GL_SPECULAR: memcpy(state.light.specular, v, 16); break;
    // GL keeps the position in eye space: the modelview of the moment carries it there.
    case GL_POSITION: transformPoint(modelviewMatrix(), v, state.light.position); break;
    default: unsupportedCall("glLightfv of other than ambient, diffuse, specular and position"); break;
    }
}

void glLightfv(GLenum light, GLenum name, const GLfloat *values)
{
    float v[4] = {0, 0, 0, 0};
    int size = parameterSize(name);
    memcpy(v, values, (size ? size : 1) * sizeof(float));
    if (deferred([=] { setLight(light, name, v); }))
        return;
    setLight(light, name, v);
}

void glLightf(GLenum light, GLenum name, GLfloat value)
{
    const float v[4] = {value, 0, 0, 0};
    glLightfv(light, name, v);
}

void glLightModelfv(GLenum name, const GLfloat *values)
{
    float v[4];
    memcpy(v, values, sizeof v);
    if (deferred([=] { glLightModelfv(name, v); }))
        return;
    if (name == GL_LIGHT_MODEL_AMBIENT)
        memcpy(state.sceneAmbient, v, sizeof v);
    else
        unsupportedCall("glLightModelfv of other than GL_LIGHT_MODEL_AMBIENT");
}

// One material for both faces: GL_FRONT_AND_BACK is what the code sets, and without two-sided lighting the back
// material is never used.
static void setMaterial(GLenum name, const float *v)
{
    switch (name) {
    case GL_AMBIENT: memcpy(state.material.ambient, v, 16); break;
    case GL_DIFFUSE: memcpy(state.material.diffuse, v, 16); break;
    case GL_AMBIENT_AND_DIFFUSE:
        memcpy(state.material.ambient, v, 16);
        memcpy(state.material.diffuse, v, 16);
        break;
    case GL_SPECULAR: memcpy(state.material.specular, v, 16); break;
    case GL_EMISSION: memcpy(state.material.emission, v, 16); break;
    case GL_SHININESS:
        if (v[0] < 0 || v[0] > 128)
            return recordError(GL_INVALID_VALUE);
        state.material.shininess = v[0];
        break;
    default: recordError(GL_INVALID_ENUM); break;
    }
}

void glMaterialfv(GLenum face, GLenum name, const GLfloat *values)
{
    if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK)
        return recordError(GL_INVALID_ENUM);
    float v[4] = {0, 0, 0, 0};
    int size = parameterSize(name);
    memcpy(v, values, (size ? size : 1) * sizeof(float));
    // GL allows material changes between glBegin and glEnd; the subset takes them for the next primitive.
    if (recordCall([=] { setMaterial(name, v); }))
        return;
    setMaterial(name, v);
}

void glMaterialf(GLenum face, GLenum name, GLfloat value)
{
    const float v[4] = {value, 0, 0, 0};
    glMaterialfv(face, name, v);
}

void glMateriali(GLenum face, GLenum name, GLint value) { glMaterialf(face, name, (float)value); }

void glColorMaterial(GLenum face, GLenum mode)
{
    if (deferred([=] { glColorMaterial(face, mode); }))
        return;
    if (mode != GL_AMBIENT && mode != GL_DIFFUSE && mode != GL_AMBIENT_AND_DIFFUSE && mode != GL_SPECULAR &&
        mode != GL_EMISSION)
        return recordError(GL_INVALID_ENUM);
    if (mode != GL_AMBIENT_AND_DIFFUSE)
        unsupportedCall("glColorMaterial of other than GL_AMBIENT_AND_DIFFUSE in the shaders");
    state.colorMaterialMode = mode;
}

static void setFog(GLenum name, const float *v)
{
    switch (name) {
    case GL_FOG_MODE: state.fogMode = (GLenum)v[0]; break;
    case GL_FOG_START: state.fogStart = v[0]; break;
    case GL_FOG_END: state.fogEnd = v[0]; break;
    case GL_FOG_DENSITY: state.fogDensity = v[0]; break;
    case GL_FOG_COLOR: memcpy(state.fogColor, v, 16); break;
    default: recordError(GL_INVALID_ENUM); break;
    }
}

void glFogfv(GLenum name, const GLfloat *values)
{
    float v[4] = {values[0], 0, 0, 0};
    if (name == GL_FOG_COLOR)
        memcpy(v, values, sizeof v);
    if (deferred([=] { setFog(name, v); }))
        return;
    setFog(name, v);
}

void glFogf(GLenum name, GLfloat value) { glFogfv(name, &value); }
void glFogi(GLenum name, GLint value) { glFogf(name, (float)value); }
