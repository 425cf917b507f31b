// Tileable noise: the gradient directions, and fractal noise over a whole tile's texel centres at once.
#include "texture_maker/maker.h"

const float noiseDirections[16][2] = {
    {1, 0}, {0.92388f, 0.38268f}, {0.70711f, 0.70711f}, {0.38268f, 0.92388f},
    {0, 1}, {-0.38268f, 0.92388f}, {-0.70711f, 0.70711f}, {-0.92388f, 0.38268f},
    {-1, 0}, {-0.92388f, -0.38268f}, {-0.70711f, -0.70711f}, {-0.38268f, -0.92388f},
    {0, -1}, {0.38268f, -0.92388f}, {0.70711f, -0.70711f}, {0.92388f, -0.38268f}};

// Where each texel centre along one side falls on a lattice of the given period: as gradientNoise finds it.
struct LatticeSpan {
    std::vector<int> cell0, cell1; // the wrapped lattice index before and after the centre
    std::vector<float> offset;     // 0..1 within the cell
    std::vector<float> faded;      // fade(offset)
};

static LatticeSpan latticeSpan(int side, int period)
{
    LatticeSpan span;
    for (int texel = 0; texel < side; ++texel) {
        float coordinate = (texel + 0.5f) / side * period;
        int lower = (int)floorf(coordinate);
        float offset = coordinate - lower;
        span.cell0.push_back(wrapIndex(lower, period));
        span.cell1.push_back(wrapIndex(lower + 1, period));
        span.offset.push_back(offset);
        span.faded.push_back(fade(offset));
    }
    return span;
}

// One row of an octave: below and above are the directions of the lattice rows under and over it.
static OUT_OF_LINE void addOctaveRow(float *out, int side, const LatticeSpan &columns, const float *const *below,
                                      const float *const *above, float fy, float sy, float amplitude)
{
    for (int x = 0; x < side; ++x) {
        int i0 = columns.cell0[x];
        int i1 = columns.cell1[x];
        const float *const corners[4] = {below[i0], below[i1], above[i0], above[i1]};
        out[x] += amplitude * blendGradients(corners, columns.offset[x], fy, columns.faded[x], sy);
    }
}

// One octave's gradient noise added, times amplitude, to every texel of the field.
static void addOctave(std::vector<float> &field, int side, int periodX, int periodY, uint32_t seed, float amplitude)
{
    LatticeSpan columns = latticeSpan(side, periodX);
    LatticeSpan rows = latticeSpan(side, periodY);
    std::vector<const float *> directions((size_t)periodX * periodY);
    for (int j = 0; j < periodY; ++j)
        for (int i = 0; i < periodX; ++i)
            directions[(size_t)j * periodX + i] = latticeDirection(i, j, seed);
    for (int y = 0; y < side; ++y)
        addOctaveRow(&field[(size_t)y * side], side, columns, &directions[(size_t)rows.cell0[y] * periodX],
                     &directions[(size_t)rows.cell1[y] * periodX], rows.offset[y], rows.faded[y], amplitude);
}

std::vector<float> fractalNoiseField(int side, int periodX, int periodY, int octaves, uint32_t seed)
{
    std::vector<float> field((size_t)side * side, 0.0f);
    float amplitude = 1;
    float total = 0;
    for (int octave = 0; octave < octaves; ++octave) {
        addOctave(field, side, periodX, periodY, seed + 101 * octave, amplitude);
        total += amplitude;
        amplitude *= 0.5f;
        periodX *= 2;
        periodY *= 2;
    }
    for (float &value : field)
        value = 1.4f * value / total;
    return field;
}
