// Texture objects on WebGL textures: images in the base formats GL 1.1 names (RGB, RGBA, alpha, luminance),
// converted and repacked where WebGL 1 takes less than GL (its internal format must equal the data's format; it
// has no row length or skips), and the texture environment.
#include "dispatch.h"
#include "webgl_calls.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

static const GLenum baseFormats[] = {GL_RGB, GL_RGBA, GL_ALPHA, GL_LUMINANCE, GL_LUMINANCE_ALPHA};
static const int baseChannels[] = {3, 4, 1, 1, 2};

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
    TextureObject &object = context.gl.textures[name];
    if (object.webgl == 0)
        emscripten_glGenTextures(1, &object.webgl);
    return object;
}

int textureBaseFormat(GLuint texture)
{
    auto found = context.gl.textures.find(texture);
    return found == context.gl.textures.end() ? 0 : found->second.baseFormat;
}

// GL textures only with a complete texture: an image at level 0 and, under a mipmap filter, every level below it.
bool textureComplete(GLuint texture)
{
    auto found = context.gl.textures.find(texture);
    if (found == context.gl.textures.end() || found->second.width == 0 || found->second.height == 0)
        return false;
    const TextureObject &object = found->second;
    if (object.filter[0] == GL_NEAREST || object.filter[0] == GL_LINEAR)
        return true;
    int levels = 1;
    for (int side = std::max(object.width, object.height); side > 1; side /= 2)
        levels++;
    return (int)object.levels.size() >= levels;
}

void glGenTextures(GLsizei n, GLuint *names)
{
    if (refusedHere(callGenTextures))
        return;
    if (n < 0)
        return recordError(GL_INVALID_VALUE);
    for (int i = 0; i < n; i++) {
        while (context.gl.textures.count(context.gl.nextTextureName))
            context.gl.nextTextureName++;
        names[i] = context.gl.nextTextureName++;
        objectFor(names[i]);
    }
}

// GL: deleting the bound texture binds the default texture (0) in its place.
void glDeleteTextures(GLsizei n, const GLuint *names)
{
    if (refusedHere(callDeleteTextures))
        return;
    if (n < 0)
        return recordError(GL_INVALID_VALUE);
    for (int i = 0; i < n; i++) {
        auto found = context.gl.textures.find(names[i]);
        if (found == context.gl.textures.end() || names[i] == 0)
            continue;
        emscripten_glDeleteTextures(1, &found->second.webgl);
        context.gl.textures.erase(found);
        if (state.boundTexture == names[i]) {
            state.boundTexture = 0;
            bindWebglTexture();
        }
    }
}

void bindWebglTexture()
{
    emscripten_glActiveTexture(webglTexture0);
    emscripten_glBindTexture(GL_TEXTURE_2D, objectFor(state.boundTexture).webgl);
}

void glBindTexture(GLenum target, GLuint texture)
{
    dispatch(callBindTexture, [=] {
        if (target != GL_TEXTURE_2D)
            return recordError(GL_INVALID_ENUM);
        state.boundTexture = texture;
        bindWebglTexture();
    });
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

// The caller's pixels, laid out as glPixelStorei says, as tight rows in the texture's base format; false, with
// GL_OUT_OF_MEMORY recorded, when the image is beyond what a call may allocate.
static bool tightPixels(const void *pixels, int width, int height, int from, int to, std::vector<unsigned char> &out)
{
    int alignment, rowLength, skipPixels, skipRows;
    unpackLayout(&alignment, &rowLength, &skipPixels, &skipRows);
    int inChannels = baseChannels[from], outChannels = baseChannels[to];
    uint64_t rowPixels = rowLength > 0 ? rowLength : width;
    uint64_t rowBytes = (rowPixels * inChannels + alignment - 1) / alignment * alignment;
    if ((uint64_t)(uintptr_t)pixels + (height + (uint64_t)skipRows) * rowBytes > UINTPTR_MAX) {
        recordError(GL_OUT_OF_MEMORY);
        return false;
    }
    if (!withinBudget((uint64_t)width * height * outChannels))
        return false;
    out.assign((size_t)width * height * outChannels, 0);
    for (int y = 0; y < height; y++) {
        const unsigned char *row =
            (const unsigned char *)pixels + (size_t)((y + skipRows) * rowBytes + (uint64_t)skipPixels * inChannels);
        for (int x = 0; x < width; x++) {
            unsigned char rgba[4];
            toRgba(row + x * inChannels, from, rgba);
            fromRgba(rgba, to, &out[((size_t)y * width + x) * outChannels]);
        }
    }
    return true;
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

static void applyParameters(const TextureObject &object);

// The format WebGL holds a texture's data in.
static GLenum storedFormat(const TextureObject &object)
{
    return object.storedRgb ? GL_RGB : baseFormats[object.baseFormat];
}

// One level's pixels from its kept copy in the format WebGL holds them in (RGBA stored as RGB drops alpha).
static std::vector<unsigned char> storedPixels(const TextureObject &object, int level)
{
    const std::vector<unsigned char> &kept = object.levels[level];
    if (!object.storedRgb)
        return kept;
    std::vector<unsigned char> rgb(kept.size() / 4 * 3);
    for (size_t i = 0; i < kept.size() / 4; i++)
        memcpy(&rgb[i * 3], &kept[i * 4], 3);
    return rgb;
}

static int levelSide(int side, int level) { return side >> level > 0 ? side >> level : 1; }

static void uploadLevel(const TextureObject &object, int level)
{
    GLenum format = storedFormat(object);
    int w = levelSide(object.width, level), h = levelSide(object.height, level);
    bool kept = level < (int)object.levels.size() && !object.levels[level].empty();
    std::vector<unsigned char> pixels = kept ? storedPixels(object, level) : std::vector<unsigned char>();
    emscripten_glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    emscripten_glTexImage2D(GL_TEXTURE_2D, level, format, w, h, 0, format, GL_UNSIGNED_BYTE,
                            kept ? pixels.data() : nullptr);
    webglBytesSent += (long long)pixels.size();
}

// GL's checks on an image's size: negative or beyond the largest texture WebGL has is GL_INVALID_VALUE.
static bool sizeRefused(GLint level, GLsizei width, GLsizei height, GLint border)
{
    int largest = webglInteger(GL_MAX_TEXTURE_SIZE);
    if (width < 0 || height < 0 || border != 0 || level < 0 || level > 31 || (largest > 0 && width > largest) ||
        (largest > 0 && height > largest)) {
        recordError(GL_INVALID_VALUE);
        return true;
    }
    return false;
}

// Texture images are not kept in lists: the code loads them outside any. Each level is kept as given, so the
// texture can be made again for a new WebGL context.
void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const GLvoid *pixels)
{
    if (refusedHere(callTexImage2D))
        return;
    int to = baseFormatOf(internalFormat), from = 0;
    if (target != GL_TEXTURE_2D || to < 0)
        return recordError(GL_INVALID_ENUM);
    if (sizeRefused(level, width, height, border) || !byteFormat(format, type, &from))
        return;
    std::vector<unsigned char> tight;
    if (pixels != nullptr && !tightPixels(pixels, width, height, from, to, tight))
        return;
    TextureObject &object = objectFor(state.boundTexture);
    if (level == 0) {
        object.baseFormat = to;
        object.storedRgb = false;
        object.width = width;
        object.height = height;
        object.levels.clear();
    }
    if ((int)object.levels.size() <= level)
        object.levels.resize(level + 1);
    object.levels[level].swap(tight);
    bindWebglTexture();
    applyParameters(object);
    uploadLevel(object, level);
}

void glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                     GLenum type, const GLvoid *pixels)
{
    if (refusedHere(callTexSubImage2D))
        return;
    int from = 0;
    if (target != GL_TEXTURE_2D)
        return recordError(GL_INVALID_ENUM);
    if (!byteFormat(format, type, &from))
        return;
    TextureObject &object = objectFor(state.boundTexture);
    int w = levelSide(object.width, level), h = levelSide(object.height, level);
    if (level < 0 || level >= (int)object.levels.size() || x < 0 || y < 0 || width < 0 || height < 0 ||
        (int64_t)x + width > w || (int64_t)y + height > h)
        return recordError(GL_INVALID_VALUE);
    std::vector<unsigned char> tight;
    if (!tightPixels(pixels, width, height, from, object.baseFormat, tight))
        return;
    // The kept copy takes the new rows, where it holds the level.
    std::vector<unsigned char> &kept = object.levels[level];
    int channels = baseChannels[object.baseFormat];
    if (!kept.empty())
        for (int row = 0; row < height; row++)
            memcpy(&kept[((size_t)(y + row) * w + x) * channels], &tight[(size_t)row * width * channels],
                   (size_t)width * channels);
    TextureObject stored = object;
    stored.levels = {tight};
    std::vector<unsigned char> sent = storedPixels(stored, 0);
    bindWebglTexture();
    emscripten_glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum webglFormat = storedFormat(object);
    emscripten_glTexSubImage2D(GL_TEXTURE_2D, level, x, y, width, height, webglFormat, GL_UNSIGNED_BYTE, sent.data());
    webglBytesSent += (long long)sent.size();
}

// WebGL 1 repeats only textures whose sides are powers of two, and has no GL_CLAMP: edges are clamped instead.
static bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

static void applyParameters(const TextureObject &object)
{
    const GLenum names[2] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T};
    for (int i = 0; i < 2; i++) {
        GLint value = object.wrap[i];
        if (value == GL_CLAMP || !powerOfTwo(object.width) || !powerOfTwo(object.height))
            value = (GLint)webglClampToEdge;
        emscripten_glTexParameteri(GL_TEXTURE_2D, names[i], value);
    }
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, object.filter[0]);
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, object.filter[1]);
}

static bool filterKnown(GLenum name, GLint value)
{
    if (value == GL_NEAREST || value == GL_LINEAR)
        return true;
    return name == GL_TEXTURE_MIN_FILTER && (value == GL_NEAREST_MIPMAP_NEAREST || value == GL_LINEAR_MIPMAP_NEAREST ||
                                             value == GL_NEAREST_MIPMAP_LINEAR || value == GL_LINEAR_MIPMAP_LINEAR);
}

static void setTextureParameter(GLenum name, GLint value)
{
    bool wrap = name == GL_TEXTURE_WRAP_S || name == GL_TEXTURE_WRAP_T;
    bool filter = name == GL_TEXTURE_MIN_FILTER || name == GL_TEXTURE_MAG_FILTER;
    if (!wrap && !filter) {
        unsupportedCall("glTexParameteri of other than wrap and filter");
        return recordError(GL_INVALID_ENUM);
    }
    if ((wrap && value != GL_REPEAT && value != GL_CLAMP && value != (GLint)webglClampToEdge) ||
        (filter && !filterKnown(name, value)))
        return recordError(GL_INVALID_ENUM);
    TextureObject &object = objectFor(state.boundTexture);
    if (wrap)
        object.wrap[name == GL_TEXTURE_WRAP_T] = value;
    else
        object.filter[name == GL_TEXTURE_MAG_FILTER] = value;
    bindWebglTexture();
    applyParameters(object);
}

void glTexParameteri(GLenum target, GLenum name, GLint value)
{
    dispatch(callTexParameteri, [=] {
        if (target != GL_TEXTURE_2D)
            return recordError(GL_INVALID_ENUM);
        setTextureParameter(name, value);
    });
}

TextureParameters boundTextureParameters()
{
    TextureParameters parameters = {state.boundTexture, {GL_REPEAT, GL_REPEAT}, {GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR}};
    auto found = context.gl.textures.find(state.boundTexture);
    if (found != context.gl.textures.end()) {
        memcpy(parameters.wrap, found->second.wrap, sizeof parameters.wrap);
        memcpy(parameters.filter, found->second.filter, sizeof parameters.filter);
    }
    return parameters;
}

void restoreTextureParameters(const TextureParameters &parameters)
{
    auto found = context.gl.textures.find(parameters.texture);
    if (found == context.gl.textures.end())
        return;
    memcpy(found->second.wrap, parameters.wrap, sizeof parameters.wrap);
    memcpy(found->second.filter, parameters.filter, sizeof parameters.filter);
    emscripten_glActiveTexture(webglTexture0);
    emscripten_glBindTexture(GL_TEXTURE_2D, found->second.webgl);
    applyParameters(found->second);
}

void glTexEnvi(GLenum target, GLenum name, GLint value)
{
    dispatch(callTexEnvi, [=] {
        if (target != GL_TEXTURE_ENV || name != GL_TEXTURE_ENV_MODE)
            return recordError(GL_INVALID_ENUM);
        if (value != GL_MODULATE && value != GL_REPLACE) {
            unsupportedCall("texture environments other than GL_MODULATE and GL_REPLACE");
            return;
        }
        state.texEnvMode = (GLenum)value;
    });
}

void glTexEnvf(GLenum target, GLenum name, GLfloat value) { glTexEnvi(target, name, (GLint)value); }

// The canvas has no alpha channel, and WebGL 1 copies only into textures whose channels it has: an RGBA texture
// is held as RGB from its first copy on, its texels sent again from the kept copy. It stays RGBA to the program:
// WebGL samples alpha 1 from it, which is what GL copies from a colour buffer without alpha.
void glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width,
                         GLsizei height)
{
    if (refusedHere(callCopyTexSubImage2D))
        return;
    if (target != GL_TEXTURE_2D)
        return recordError(GL_INVALID_ENUM);
    TextureObject &object = objectFor(state.boundTexture);
    int w = levelSide(object.width, level), h = levelSide(object.height, level);
    if (level < 0 || level >= (int)object.levels.size() || xoffset < 0 || yoffset < 0 || width < 0 || height < 0 ||
        (int64_t)xoffset + width > w || (int64_t)yoffset + height > h)
        return recordError(GL_INVALID_VALUE);
    bindWebglTexture();
    if (object.baseFormat == 1 && !object.storedRgb && webglInteger(GL_ALPHA_BITS) == 0) {
        object.storedRgb = true;
        for (int i = 0; i < (int)object.levels.size(); i++)
            uploadLevel(object, i);
    }
    // The kept copy no longer holds what is shown: a new context gets the texture blank, as a copy fills it again.
    object.levels[level].clear();
    syncRaster();
    emscripten_glCopyTexSubImage2D(GL_TEXTURE_2D, level, xoffset, yoffset, x, y, width, height);
}

// Each texture object gets a new WebGL texture with its parameters and kept levels; the bound one is bound again.
void remakeTextures()
{
    for (auto &entry : context.gl.textures) {
        TextureObject &object = entry.second;
        object.webgl = 0;
        emscripten_glGenTextures(1, &object.webgl);
        emscripten_glActiveTexture(webglTexture0);
        emscripten_glBindTexture(GL_TEXTURE_2D, object.webgl);
        applyParameters(object);
        for (int level = 0; level < (int)object.levels.size(); level++)
            uploadLevel(object, level);
    }
    bindWebglTexture();
}

void resetTextures()
{
    for (auto &entry : context.gl.textures)
        emscripten_glDeleteTextures(1, &entry.second.webgl);
    context.gl.textures.clear();
    context.gl.nextTextureName = 1;
}
