// The texture maker's internals: colours, images, deterministic randomness and tileable noise, painting helpers.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// ---- Colours and images -------------------------------------------------------------------------------------

struct Colour {
    float r, g, b; // 0..1
};

inline Colour mix(Colour a, Colour b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
inline Colour scale(Colour c, float k) { return {c.r * k, c.g * k, c.b * k}; }
inline float clamp01(float x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }
inline float smoothStep(float edge0, float edge1, float x)
{
    float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// Pixels bottom row first, as TGA stores them by default and as GL takes texture row t = 0.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;
};

inline Image makeImage(int width, int height)
{
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign((size_t)width * height, Colour{0, 0, 0});
    return image;
}

inline Colour &pixelAt(Image &image, int x, int y) { return image.pixels[(size_t)y * image.width + x]; }

// The page's WebAssembly engine moves a function to its optimising compiler only between two of its calls, never
// within a running loop: long loops are cut into out-of-line calls (a row, a sample each) so that most run optimised.
#define OUT_OF_LINE __attribute__((noinline))

// ---- Deterministic randomness and tileable noise --------------------------------------------------------------

inline uint32_t hashInts(int x, int y, uint32_t seed)
{
    uint32_t h = seed * 0x9E3779B9u ^ (uint32_t)x * 0x85EBCA6Bu ^ (uint32_t)y * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

inline float hashUnit(int x, int y, uint32_t seed) { return (hashInts(x, y, seed) >> 8) * (1.0f / 16777216.0f); }

// A sequence of random numbers for placing strokes and blocks.
struct Random {
    uint32_t state;
};

inline float nextUnit(Random &random)
{
    random.state = random.state * 1664525u + 1013904223u;
    return hashInts((int)random.state, 0, 7) * (1.0f / 4294967296.0f);
}

inline float nextBetween(Random &random, float low, float high) { return low + (high - low) * nextUnit(random); }

inline int wrapIndex(int i, int period)
{
    int m = i % period;
    return m < 0 ? m + period : m;
}

inline float wrapCoordinate(float x, float period) { return x - period * floorf(x / period); }

inline float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// The noise's 16 gradient directions; a lattice point takes the one its hash picks.
extern const float noiseDirections[16][2]; // unit vectors

inline const float *latticeDirection(int i, int j, uint32_t seed) { return noiseDirections[hashInts(i, j, seed) & 15]; }

// The gradients of a cell's four corners (bottom left, bottom right, top left, top right) blended at the point
// (fx, fy) within it, sx and sy being fade(fx) and fade(fy).
inline float blendGradients(const float *const corners[4], float fx, float fy, float sx, float sy)
{
    float dots[2][2];
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const float *d = corners[2 * j + i];
            dots[j][i] = d[0] * (fx - i) + d[1] * (fy - j);
        }
    float bottom = dots[0][0] + (dots[0][1] - dots[0][0]) * sx;
    float top = dots[1][0] + (dots[1][1] - dots[1][0]) * sx;
    return bottom + (top - bottom) * sy;
}

// Gradient noise in about -0.7..0.7; repeats every periodX lattice cells along x and periodY along y.
inline float gradientNoise(float x, float y, int periodX, int periodY, uint32_t seed)
{
    int x0 = (int)floorf(x);
    int y0 = (int)floorf(y);
    float fx = x - x0;
    float fy = y - y0;
    int i0 = wrapIndex(x0, periodX);
    int i1 = wrapIndex(x0 + 1, periodX);
    int j0 = wrapIndex(y0, periodY);
    int j1 = wrapIndex(y0 + 1, periodY);
    const float *const corners[4] = {latticeDirection(i0, j0, seed), latticeDirection(i1, j0, seed),
                                     latticeDirection(i0, j1, seed), latticeDirection(i1, j1, seed)};
    return blendGradients(corners, fx, fy, fade(fx), fade(fy));
}

// Fractal sum over the unit square (u, v in 0..1), tileable; roughly -1..1.
inline OUT_OF_LINE float fractalNoise(float u, float v, int periodX, int periodY, int octaves, uint32_t seed)
{
    float sum = 0;
    float amplitude = 1;
    float total = 0;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += amplitude * gradientNoise(u * periodX, v * periodY, periodX, periodY, seed + 101 * octave);
        total += amplitude;
        amplitude *= 0.5f;
        periodX *= 2;
        periodY *= 2;
    }
    return 1.4f * sum / total;
}

// fractalNoise at the centre of every texel of a side x side tile, rows bottom first: the same values, with each
// octave's per-column, per-row and per-lattice-point work done once instead of at every texel.
std::vector<float> fractalNoiseField(int side, int periodX, int periodY, int octaves, uint32_t seed);

// ---- Painting ------------------------------------------------------------------------------------------------

// Row y of a square image, every texel painted from its indices and its centre (u, v) in the unit square.
template <class Texel, class Painter> OUT_OF_LINE void paintRow(Texel *row, int y, int side, Painter &paint)
{
    for (int x = 0; x < side; ++x)
        row[x] = paint(x, y, (x + 0.5f) / side, (y + 0.5f) / side);
}

// A square image with every texel painted from its indices and its centre (u, v) in the unit square.
template <class Painter> Image paintImage(int side, Painter paint)
{
    Image image = makeImage(side, side);
    for (int y = 0; y < side; ++y)
        paintRow(&pixelAt(image, 0, y), y, side, paint);
    return image;
}

struct ReliefTexel {
    float height; // pixels
    Colour colour;
};

// Lambert light from the upper left onto the tileable relief that paint gives; flat ground keeps its colour.
template <class Painter> Image paintRelief(int side, Painter paint)
{
    const float light[3] = {-0.48f, 0.48f, 0.73f};
    std::vector<ReliefTexel> texels((size_t)side * side);
    for (int y = 0; y < side; ++y)
        paintRow(&texels[(size_t)y * side], y, side, paint);
    auto h = [&](int i, int j) { return texels[(size_t)wrapIndex(j, side) * side + wrapIndex(i, side)].height; };
    Image image = makeImage(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            float dx = (h(x + 1, y) - h(x - 1, y)) / 2;
            float dy = (h(x, y + 1) - h(x, y - 1)) / 2;
            float lambert = (-dx * light[0] - dy * light[1] + light[2]) / sqrtf(dx * dx + dy * dy + 1);
            pixelAt(image, x, y) = scale(texels[(size_t)y * side + x].colour, fmaxf(0.25f, lambert / light[2]));
        }
    return image;
}

Image paintTexture(int textureNumber); // the painting behind a texture number (texture.h), at its level-0 size
