// Immediate mode and client arrays: the current vertex attributes, glBegin to glEnd, glDrawArrays.
#include "dispatch.h"

#include <cstdint>
#include <cstring>

void currentValuesUnknown() { context.gl.carriedInList = 0; }

// One current value set; in an open list or between glBegin and glEnd the attribute is also one the vertices built
// there carry. A recorded value is set through here again when the list runs, so a list called between glBegin
// and glEnd adds it to the primitive being built (while compiling too).
static void takeCurrent(int attribute, const float *values)
{
    if (compiling() || insideBeginEnd()) {
        context.gl.carriedInList |= compiling() ? attribute : 0;
        context.gl.carriedSinceBegin |= attribute;
    }
    float *target = attribute == carriesColor ? state.color : attribute == carriesNormal ? state.normal : state.texCoord;
    int count = attribute == carriesColor ? 4 : attribute == carriesNormal ? 3 : 2;
    // While compiling, the list's own idea of the current values lives in state only until glEndList restores it.
    if (attribute == carriesColor && !compiling())
        applyCurrentColor(values);
    else
        memcpy(target, values, count * sizeof(float));
}

// The current values: applied now, and recorded into an open list, where they also serve the list's vertices.
void setCurrent(int attribute, const float *values)
{
    float copy[4];
    memcpy(copy, values, (attribute == carriesColor ? 4 : attribute == carriesNormal ? 3 : 2) * sizeof(float));
    ListNote note;
    note.attributes = attribute;
    GlCall call = attribute == carriesColor ? callColor4f : attribute == carriesNormal ? callNormal3f : callTexCoord2f;
    dispatch(call, [=] { takeCurrent(attribute, copy); }, note);
}

void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    const float color[4] = {r, g, b, a};
    setCurrent(carriesColor, color);
}
void glColor3f(GLfloat r, GLfloat g, GLfloat b) { glColor4f(r, g, b, 1); }
void glColor3fv(const GLfloat *v) { glColor4f(v[0], v[1], v[2], 1); }
void glColor4fv(const GLfloat *v) { glColor4f(v[0], v[1], v[2], v[3]); }
void glColor3ub(GLubyte r, GLubyte g, GLubyte b) { glColor4f(r / 255.0f, g / 255.0f, b / 255.0f, 1); }
void glColor4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a)
{
    glColor4f(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

void glNormal3f(GLfloat x, GLfloat y, GLfloat z)
{
    const float normal[3] = {x, y, z};
    setCurrent(carriesNormal, normal);
}
void glNormal3fv(const GLfloat *v) { glNormal3f(v[0], v[1], v[2]); }

void glTexCoord2f(GLfloat s, GLfloat t)
{
    const float texCoord[2] = {s, t};
    setCurrent(carriesTexCoord, texCoord);
}
void glTexCoord2fv(const GLfloat *v) { glTexCoord2f(v[0], v[1]); }

static Vertex currentVertex(float x, float y, float z)
{
    Vertex v = {};
    v.position[0] = x;
    v.position[1] = y;
    v.position[2] = z;
    memcpy(v.normal, state.normal, sizeof v.normal);
    memcpy(v.color, state.color, sizeof v.color);
    memcpy(v.texCoord, state.texCoord, sizeof v.texCoord);
    v.normalizeMode = stateAsDrawn;
    v.cullFaceMode = stateAsDrawn;
    return v;
}

void glVertex3f(GLfloat x, GLfloat y, GLfloat z)
{
    // Outside glBegin a vertex does nothing (GL leaves it undefined).
    dispatch(callVertex3f, [=] {
        if (insideBeginEnd())
            context.gl.begun.push_back(currentVertex(x, y, z));
    });
}
void glVertex3fv(const GLfloat *v) { glVertex3f(v[0], v[1], v[2]); }
void glVertex2f(GLfloat x, GLfloat y) { glVertex3f(x, y, 0); }
void glVertex2i(GLint x, GLint y) { glVertex3f((float)x, (float)y, 0); }

void glBegin(GLenum mode)
{
    if (refusedHere(callBegin))
        return;
    if (!primitiveKnown(mode)) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    context.gl.beginMode = mode;
    context.gl.begun.clear();
    const int everyAttribute = carriesColor | carriesNormal | carriesTexCoord;
    context.gl.carriedSinceBegin = compiling() ? context.gl.carriedInList : everyAttribute;
    markBeginEnd(true);
}

// Geometry in a list is kept there; immediate geometry goes to WebGL now.
static void finishPrimitive(GLenum mode, const std::vector<Vertex> &vertices, int carried)
{
    if (compiling()) {
        recordBatch(mode, vertices, carried);
        return;
    }
    std::vector<Vertex> triangles;
    toTriangles(mode, vertices, state.shadeModel == GL_FLAT, triangles);
    drawTriangles(triangles, carried);
}

void glEnd(void)
{
    if (refusedHere(callEnd))
        return;
    markBeginEnd(false);
    finishPrimitive(context.gl.beginMode, context.gl.begun, context.gl.carriedSinceBegin);
    // The current values a list set inside glBegin stay current after it when the list runs.
    if (compiling() && !context.gl.begun.empty()) {
        int carried = context.gl.carriedSinceBegin;
        Vertex last = context.gl.begun.back();
        context.gl.carriedInList |= carried;
        ListNote note;
        note.attributes = carried;
        recordListCall(currentValueRecording, note, [=] {
            if (carried & carriesColor)
                setCurrent(carriesColor, last.color);
            if (carried & carriesNormal)
                setCurrent(carriesNormal, last.normal);
            if (carried & carriesTexCoord)
                setCurrent(carriesTexCoord, last.texCoord);
        });
    }
}

// Client arrays: what glDrawArrays reads, and the client attribute stack's share of state.

static ArrayPointer *arrayFor(GLenum array)
{
    switch (array) {
    case GL_VERTEX_ARRAY: return &context.gl.client.vertex;
    case GL_COLOR_ARRAY: return &context.gl.client.color;
    case GL_TEXTURE_COORD_ARRAY: return &context.gl.client.texCoord;
    case GL_NORMAL_ARRAY: return &context.gl.client.normal;
    default: return nullptr;
    }
}

static void setClientArray(GLenum array, bool on)
{
    ArrayPointer *pointer = arrayFor(array);
    if (pointer != nullptr)
        pointer->on = on;
    else if (array != GL_INDEX_ARRAY && array != GL_EDGE_FLAG_ARRAY)
        recordError(GL_INVALID_ENUM);
    else if (on)
        unsupportedCall("index and edge-flag arrays");
}

void glEnableClientState(GLenum array) { dispatch(callEnableClientState, [=] { setClientArray(array, true); }); }
void glDisableClientState(GLenum array) { dispatch(callDisableClientState, [=] { setClientArray(array, false); }); }

static void setPointer(ArrayPointer &array, GLint size, GLenum type, GLsizei stride, const GLvoid *pointer)
{
    if (size < 2 || size > 4 || stride < 0) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    if (type != GL_FLOAT && type != GL_UNSIGNED_BYTE) {
        unsupportedCall("client arrays of other than GL_FLOAT and GL_UNSIGNED_BYTE");
        recordError(GL_INVALID_ENUM);
        return;
    }
    array.size = size;
    array.type = type;
    array.stride = stride;
    array.pointer = pointer;
}

void glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer)
{
    dispatch(callVertexPointer, [=] { setPointer(context.gl.client.vertex, size, type, stride, pointer); });
}
void glColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer)
{
    dispatch(callColorPointer, [=] { setPointer(context.gl.client.color, size, type, stride, pointer); });
}
void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer)
{
    dispatch(callTexCoordPointer, [=] { setPointer(context.gl.client.texCoord, size, type, stride, pointer); });
}
void glNormalPointer(GLenum type, GLsizei stride, const GLvoid *pointer)
{
    dispatch(callNormalPointer, [=] { setPointer(context.gl.client.normal, 3, type, stride, pointer); });
}

static size_t elementStride(const ArrayPointer &array)
{
    return array.stride ? (size_t)array.stride : (size_t)array.size * (array.type == GL_FLOAT ? 4 : 1);
}

// Element i of an array as floats (unsigned bytes as GL normalises colours), into out[0..size-1]: out holds 4.
static void readElement(const ArrayPointer &array, size_t i, float *out)
{
    const unsigned char *at = (const unsigned char *)array.pointer + i * elementStride(array);
    for (int c = 0; c < array.size; c++) {
        if (array.type == GL_FLOAT)
            memcpy(&out[c], at + 4 * c, 4);
        else
            out[c] = at[c] / 255.0f;
    }
}

// Whether elements first to first + count - 1 of every enabled array lie within the address space.
static bool arraysFit(GLint first, GLsizei count)
{
    const ClientState &client = context.gl.client;
    for (const ArrayPointer *array : {&client.vertex, &client.color, &client.texCoord, &client.normal}) {
        uint64_t end = (uint64_t)(uintptr_t)array->pointer + ((uint64_t)first + count) * elementStride(*array);
        if (array->on && end > UINTPTR_MAX)
            return false;
    }
    return true;
}

// Vertex i from the enabled arrays, the current values for the rest. Homogeneous positions and texture
// coordinates are divided through, as GL's division by w and q gives them; r has no 2D texture to index.
static Vertex arrayVertex(size_t i)
{
    float position[4] = {0, 0, 0, 1};
    readElement(context.gl.client.vertex, i, position);
    float w = position[3] != 0 ? position[3] : 1;
    Vertex v = currentVertex(position[0] / w, position[1] / w, position[2] / w);
    if (context.gl.client.color.on) {
        v.color[3] = 1;
        readElement(context.gl.client.color, i, v.color);
    }
    if (context.gl.client.texCoord.on) {
        float texCoord[4] = {0, 0, 0, 1};
        readElement(context.gl.client.texCoord, i, texCoord);
        float q = texCoord[3] != 0 ? texCoord[3] : 1;
        v.texCoord[0] = texCoord[0] / q;
        v.texCoord[1] = texCoord[1] / q;
    }
    if (context.gl.client.normal.on)
        readElement(context.gl.client.normal, i, v.normal);
    return v;
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    if (refusedHere(callDrawArrays))
        return;
    if (!primitiveKnown(mode)) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    // A negative first is refused as later GL versions refuse it; a range no array in memory can hold is too.
    if (count < 0 || first < 0 || !arraysFit(first, count)) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    if (!withinBudget((uint64_t)count * sizeof(Vertex) * 4)) // the vertices and their triangles
        return;
    if (!context.gl.client.vertex.on)
        return;
    std::vector<Vertex> vertices;
    vertices.reserve(count);
    for (size_t i = first; i < (size_t)first + count; i++)
        vertices.push_back(arrayVertex(i));
    // GL: the current values after drawing from an enabled array are undefined; the subset leaves them.
    finishPrimitive(mode, vertices, carriesColor | carriesNormal | carriesTexCoord);
}

void glPixelStorei(GLenum name, GLint value)
{
    if (refusedHere(callPixelStorei))
        return;
    bool alignment = name == GL_UNPACK_ALIGNMENT || name == GL_PACK_ALIGNMENT;
    if ((alignment && value != 1 && value != 2 && value != 4 && value != 8) || value < 0) {
        bool known = alignment || name == GL_UNPACK_ROW_LENGTH || name == GL_UNPACK_SKIP_PIXELS ||
                     name == GL_UNPACK_SKIP_ROWS;
        recordError(known ? GL_INVALID_VALUE : GL_INVALID_ENUM);
        return;
    }
    switch (name) {
    case GL_UNPACK_ALIGNMENT: context.gl.client.unpackAlignment = value; break;
    case GL_PACK_ALIGNMENT: context.gl.client.packAlignment = value; break;
    case GL_UNPACK_ROW_LENGTH: context.gl.client.unpackRowLength = value; break;
    case GL_UNPACK_SKIP_PIXELS: context.gl.client.unpackSkipPixels = value; break;
    case GL_UNPACK_SKIP_ROWS: context.gl.client.unpackSkipRows = value; break;
    default: recordError(GL_INVALID_ENUM); break;
    }
}

void unpackLayout(int *alignment, int *rowLength, int *skipPixels, int *skipRows)
{
    *alignment = context.gl.client.unpackAlignment;
    *rowLength = context.gl.client.unpackRowLength;
    *skipPixels = context.gl.client.unpackSkipPixels;
    *skipRows = context.gl.client.unpackSkipRows;
}

int packAlignment() { return context.gl.client.packAlignment; }

void glPushClientAttrib(GLbitfield)
{
    if (refusedHere(callPushClientAttrib))
        return;
    if ((int)context.gl.clientStack.size() >= attribStackDepth) {
        recordError(GL_STACK_OVERFLOW);
        return;
    }
    context.gl.clientStack.push_back(context.gl.client);
}

void glPopClientAttrib(void)
{
    if (refusedHere(callPopClientAttrib))
        return;
    if (context.gl.clientStack.empty()) {
        recordError(GL_STACK_UNDERFLOW);
        return;
    }
    context.gl.client = context.gl.clientStack.back();
    context.gl.clientStack.pop_back();
}

void resetClientState()
{
    context.gl.client = ClientState();
    context.gl.clientStack.clear();
}
