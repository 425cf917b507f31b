// GL_LIGHT0, the material, colour material, the light model and fog: the values the shaders read.
#include "dispatch.h"

#include <cstring>

// The front material is the one drawn (there is no two-sided lighting); colour material on GL_BACK leaves it be.
void applyCurrentColor(const float color[4])
{
    memcpy(state.color, color, 4 * sizeof(float));
    if (!state.colorMaterial || state.colorMaterialFace == GL_BACK)
        return;
    GLenum mode = state.colorMaterialMode;
    if (mode == GL_AMBIENT || mode == GL_AMBIENT_AND_DIFFUSE)
        memcpy(state.material.ambient, color, 4 * sizeof(float));
    if (mode == GL_DIFFUSE || mode == GL_AMBIENT_AND_DIFFUSE)
        memcpy(state.material.diffuse, color, 4 * sizeof(float));
    if (mode == GL_SPECULAR)
        memcpy(state.material.specular, color, 4 * sizeof(float));
    if (mode == GL_EMISSION)
        memcpy(state.material.emission, color, 4 * sizeof(float));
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

static void setLightParameter(GLenum light, GLenum name, const float *v)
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
    ListNote note;
    note.asPlain = name != GL_POSITION;
    dispatch(callLightfv, [=] { setLightParameter(light, name, v); }, note);
}

void glLightf(GLenum light, GLenum name, GLfloat value)
{
    const float v[4] = {value, 0, 0, 0};
    glLightfv(light, name, v);
}

// Only the ambient colour takes 4 values; the local viewer and two-sided switches take one.
void glLightModelfv(GLenum name, const GLfloat *values)
{
    if (name != GL_LIGHT_MODEL_AMBIENT && name != GL_LIGHT_MODEL_LOCAL_VIEWER && name != GL_LIGHT_MODEL_TWO_SIDE)
        return recordError(GL_INVALID_ENUM);
    float v[4] = {values[0], 0, 0, 0};
    if (name == GL_LIGHT_MODEL_AMBIENT)
        memcpy(v, values, sizeof v);
    dispatch(callLightModelfv, [=] {
        if (name == GL_LIGHT_MODEL_AMBIENT)
            memcpy(state.sceneAmbient, v, sizeof v);
        else if (v[0] != 0)
            unsupportedCall("a local viewer or two-sided lighting");
    });
}

// The front material: without two-sided lighting the back material is never drawn, so it is not kept.
static void setMaterialParameter(GLenum face, GLenum name, const float *v)
{
    if (face == GL_BACK)
        return;
    switch (name) {
    case GL_AMBIENT: memcpy(state.material.ambient, v, 16); break;
    case GL_DIFFUSE: memcpy(state.material.diffuse, v, 16); break;
    case GL_AMBIENT_AND_DIFFUSE:
        memcpy(state.material.ambient, v, 16);
        memcpy(state.material.diffuse, v, 16);
        break;
    case GL_SPECULAR: memcpy(state.material.specular, v, 16); break;
    case GL_EMISSION: memcpy(state.material.emission, v, 16); break;
    case GL_SHININESS: state.material.shininess = v[0]; break;
    default: break;
    }
}

void glMaterialfv(GLenum face, GLenum name, const GLfloat *values)
{
    if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK)
        return recordError(GL_INVALID_ENUM);
    int size = parameterSize(name);
    if (size == 0 || name == GL_POSITION)
        return recordError(GL_INVALID_ENUM);
    if (name == GL_SHININESS && (values[0] < 0 || values[0] > 128))
        return recordError(GL_INVALID_VALUE);
    float v[4] = {0, 0, 0, 0};
    memcpy(v, values, size * sizeof(float));
    // GL allows material changes between glBegin and glEnd; the subset takes them for the next primitive.
    dispatch(callMaterialfv, [=] { setMaterialParameter(face, name, v); });
}

void glMaterialf(GLenum face, GLenum name, GLfloat value)
{
    const float v[4] = {value, 0, 0, 0};
    glMaterialfv(face, name, v);
}

void glMateriali(GLenum face, GLenum name, GLint value) { glMaterialf(face, name, (float)value); }

void glColorMaterial(GLenum face, GLenum mode)
{
    dispatch(callColorMaterial, [=] {
        if ((mode != GL_AMBIENT && mode != GL_DIFFUSE && mode != GL_AMBIENT_AND_DIFFUSE && mode != GL_SPECULAR &&
             mode != GL_EMISSION) ||
            (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK))
            return recordError(GL_INVALID_ENUM);
        state.colorMaterialMode = mode;
        state.colorMaterialFace = face;
    });
}

static void setFog(GLenum name, const float *v)
{
    GLenum mode = (GLenum)v[0];
    if (name == GL_FOG_MODE && mode != GL_LINEAR && mode != GL_EXP && mode != GL_EXP2)
        return recordError(GL_INVALID_ENUM);
    if (name == GL_FOG_DENSITY && v[0] < 0)
        return recordError(GL_INVALID_VALUE);
    switch (name) {
    case GL_FOG_MODE: state.fogMode = mode; break;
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
    dispatch(callFogfv, [=] { setFog(name, v); });
}

void glFogf(GLenum name, GLfloat value) { glFogfv(name, &value); }
void glFogi(GLenum name, GLint value) { glFogf(name, (float)value); }
