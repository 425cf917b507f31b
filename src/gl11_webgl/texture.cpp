// Texture objects on WebGL textures: images in the base formats GL 1.1 names (RGB, RGBA, alpha, luminance),
// converted and repacked where WebGL 1 takes less than GL (its internal format must equal the data's format; it
// has no row length or skips), and the texture environment.
#include "gl11.h"
#include "webgl_calls.h"

#include <cstring>
#include <map>

struct TextureObject {
    GLuint webgl = 0;
    int baseFormat = 0; // 0 RGB, 1 RGBA, 2 alpha, 3 luminance, 4 luminance-alpha
    int width = 0, height = 0;
    GLint wrap[2] = {GL_REPEAT, GL_REPEAT}; // as asked for: s, t
};

static std::map<GLuint, TextureObject> textures;
static GLuint nextTextureName = 1;

static const GLenum baseFormats[] = {GL_RGB, GL_RGBA, GL_ALPHA, GL_LUMINANCE, GL_LUMINANCE_ALPHA};
static const int baseChannels[] = {3, 4, 1, 1, 2};

static bool deferred(const std::function<void()> &call) { return refusedInsideBeginEnd() || recordCall(call); }

// The base format of an internal format GL 1.1 accepts, or -1.
static int baseFormatOf(GLint internalFormat)
{
    switch (internalFormat) {
    case GL_RGB: case GL_RGB8: case 3: return 0;
    case GL_RGBA: case GL_RGBA8: case 4: return 1;
    case GL_ALPHA: case GL_ALPHA8: return 2;
    case GL_LUMINANCE: case GL_LUMINANCE8: case 1: return 3;
    case GL_LUMINANCE_ALPHA: case 2: return 4;
    default: return -1;
    }
}

static TextureObject &objectFor(GLuint name)
{
    TextureObject &object = textures[name];
    if (object.webgl == 0)
        emscripten_glGenTextures(1, &object.webgl);
    return object;
}

int textureBaseFormat(GLuint texture)
{
    auto found = textures.find(texture);
    return found == textures.end() ? 0 : found->second.baseFormat;
}

void glGenTextures(GLsizei n, GLuint *names)
{
    for (int i = 0; i < n; i++) {
        while (textures.count(nextTextureName))
            nextTextureName++;
        names[i] = nextTextureName++;
        objectFor(names[i]);
    }
}

void glDeleteTextures(GLsizei n, const GLuint *names)
{
    for (int i = 0; i < n; i++) {
        auto found = textures.find(names[i]);
        if (found == textures.end())
            continue;
        emscripten_glDeleteTextures(1, &found->second.webgl);
        textures.erase(found);
        if (state.boundTexture == names[i])
            state.boundTexture = 0;
    }
}

void bindWebglTexture()
{
    emscripten_glActiveTexture(webglTexture0);
    emscripten_glBindTexture(GL_TEXTURE_2D, objectFor(state.boundTexture).webgl);
}

void glBindTexture(GLenum target, GLuint texture)
{
    if (deferred([=] { glBindTexture(target, texture); }))
        return;
    if (target != GL_TEXTURE_2D)
        return recordError(GL_INVALID_ENUM);
    state.boundTexture = texture;
    bindWebglTexture();
}

// One pixel of the caller's data as RGBA, from its format's channels.
static void toRgba(const unsigned char *in, int format, unsigned char out[4])
{
    switch (format) {
    case 0: out[0] = in[0]; out[1] = in[1]; out[2] = in[2]; out[3] = 255; break;
    case 1: memcpy(out, in, 4); break;
    case 2: out[0] = out[1] = out[2] = 0; out[3] = in[0]; break;
    case 3: out[0] = out[1] = out[2] = in[0]; out[3] = 255; break;
    default: out[0] = out[1] = out[2] = in[0]; out[3] = in[1]; break;
    }
}

static void fromRgba(const unsigned char rgba[4], int format, unsigned char *out)
{
    switch (format) {
    case 0: memcpy(out, rgba, 3); break;
    case 1: memcpy(out, rgba, 4); break;
    case 2: out[0] = rgba[3]; break;
    case 3: out[0] = rgba[0]; break;
    default: out[0] = rgba[0]; out[1] = rgba[3]; break;
    }
}

// The caller's pixels, laid out as glPixelStorei says, as tight rows in the texture's base format.
static std::vector<unsigned char> tightPixels(const void *pixels, int width, int height, int from, int to)
{
    int alignment, rowLength, skipPixels, skipRows;
    unpackLayout(&alignment, &rowLength, &skipPixels, &skipRows);
    int inChannels = baseChannels[from], outChannels = baseChannels[to];
    size_t rowPixels = rowLength > 0 ? rowLength : width;
    size_t rowBytes = (rowPixels * inChannels + alignment - 1) / alignment * alignment;
    std::vector<unsigned char> out((size_t)width * height * outChannels);
    for (int y = 0; y < height; y++) {
        const unsigned char *row = (const unsigned char *)pixels + (y + skipRows) * rowBytes + skipPixels * inChannels;
        for (int x = 0; x < width; x++) {
            unsigned char rgba[4];
            toRgba(row + x * inChannels, from, rgba);
            fromRgba(rgba, to, &out[((size_t)y * width + x) * outChannels]);
        }
    }
    return out;
}

static bool byteFormat(GLenum format, GLenum type, int *from)
{
    *from = baseFormatOf((GLint)format);
    if (*from >= 0 && type == GL_UNSIGNED_BYTE && format != GL_ALPHA8)
        return true;
    unsupportedCall("texture data of other than unsigned bytes in RGB, RGBA, alpha or luminance");
    recordError(GL_INVALID_ENUM);
    return false;
}

static void applyWrap(const TextureObject &object);

// Texture images are not kept in lists: the code loads them outside any.
void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const GLvoid *pixels)
{
    if (refusedInsideBeginEnd())
        return;
    int to = baseFormatOf(internalFormat), from = 0;
    if (target != GL_TEXTURE_2D || to < 0)
        return recordError(GL_INVALID_ENUM);
    if (width < 0 || height < 0 || border != 0 || level < 0)
        return recordError(GL_INVALID_VALUE);
    if (!byteFormat(format, type, &from))
        return;
    TextureObject &object = objectFor(state.boundTexture);
    if (level == 0) {
        object.baseFormat = to;
        object.width = width;
        object.height = height;
    }
    bindWebglTexture();
    applyWrap(object);
    emscripten_glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum webglFormat = baseFormats[to];
    if (pixels == nullptr) {
        emscripten_glTexImage2D(GL_TEXTURE_2D, level, webglFormat, width, height, 0, webglFormat, GL_UNSIGNED_BYTE,
                                nullptr);
        return;
    }
    std::vector<unsigned char> tight = tightPixels(pixels, width, height, from, to);
    emscripten_glTexImage2D(GL_TEXTURE_2D, level, webglFormat, width, height, 0, webglFormat, GL_UNSIGNED_BYTE,
                            tight.data());
    webglBytesSent += (long long)tight.size();
}

void glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                     GLenum type, const GLvoid *pixels)
{
    if (refusedInsideBeginEnd())
        return;
    int from = 0;
    if (target != GL_TEXTURE_2D)
        return recordError(GL_INVALID_ENUM);
    if (!byteFormat(format, type, &from))
        return;
    TextureObject &object = objectFor(state.boundTexture);
    std::vector<unsigned char> tight = tightPixels(pixels, width, height, from, object.baseFormat);
    bindWebglTexture();
    emscripten_glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum webglFormat = baseFormats[object.baseFormat];
    emscripten_glTexSubImage2D(GL_TEXTURE_2D, level, x, y, width, height, webglFormat, GL_UNSIGNED_BYTE, tight.data());
    webglBytesSent += (long long)tight.size();
}

// WebGL 1 repeats only textures whose sides are powers of two, and has no GL_CLAMP: edges are clamped instead.
static bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

static void applyWrap(const TextureObject &object)
{
    const GLenum names[2] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T};
    for (int i = 0; i < 2; i++) {
        GLint value = object.wrap[i];
        if (value == GL_CLAMP || !powerOfTwo(object.width) || !powerOfTwo(object.height))
            value = (GLint)webglClampToEdge;
        emscripten_glTexParameteri(GL_TEXTURE_2D, names[i], value);
    }
}

static void setTextureParameter(GLenum name, GLint value)
{
    TextureObject &object = objectFor(state.boundTexture);
    bindWebglTexture();
    if (name == GL_TEXTURE_WRAP_S || name == GL_TEXTURE_WRAP_T) {
        object.wrap[name == GL_TEXTURE_WRAP_T] = value;
        applyWrap(object);
        return;
    }
    emscripten_glTexParameteri(GL_TEXTURE_2D, name, value);
}

void glTexParameteri(GLenum target, GLenum name, GLint value)
{
    if (deferred([=] { glTexParameteri(target, name, value); }))
        return;
    if (target != GL_TEXTURE_2D)
        return recordError(GL_INVALID_ENUM);
    setTextureParameter(name, value);
}

void glTexEnvi(GLenum target, GLenum name, GLint value)
{
    if (deferred([=] { glTexEnvi(target, name, value); }))
        return;
    if (target != GL_TEXTURE_ENV || name != GL_TEXTURE_ENV_MODE)
        return recordError(GL_INVALID_ENUM);
    if (value != GL_MODULATE && value != GL_REPLACE) {
        unsupportedCall("texture environments other than GL_MODULATE and GL_REPLACE");
        return;
    }
    state.texEnvMode = (GLenum)value;
}

void glTexEnvf(GLenum target, GLenum name, GLfloat value) { glTexEnvi(target, name, (GLint)value); }

// The canvas has no alpha channel, and WebGL copies only the channels it has: a texture that asked for RGBA is
// given RGB before its first copy (it reads as opaque, as the copied pixels are).
void glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width,
                         GLsizei height)
{
    if (refusedInsideBeginEnd())
        return;
    if (target != GL_TEXTURE_2D)
        return recordError(GL_INVALID_ENUM);
    TextureObject &object = objectFor(state.boundTexture);
    bindWebglTexture();
    if (object.baseFormat == 1 && webglInteger(GL_ALPHA_BITS) == 0) {
        object.baseFormat = 0;
        emscripten_glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, object.width, object.height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                                nullptr);
    }
    syncRaster();
    emscripten_glCopyTexSubImage2D(GL_TEXTURE_2D, level, xoffset, yoffset, x, y, width, height);
}

void resetTextures()
{
    for (auto &entry : textures)
        emscripten_glDeleteTextures(1, &entry.second.webgl);
    textures.clear();
    nextTextureName = 1;
}
