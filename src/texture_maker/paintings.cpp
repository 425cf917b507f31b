// The seven paintings behind the catalogue's textures: grass, sky, water, stone wall, pebbles, planks and marble.
#include "texture_maker/maker.h"

#include "texture/texture.h"

// ---- Grass ---------------------------------------------------------------------------------------------------

// Patches well under the tile's size, so the 20-unit tiles do not show as a grid on the ground.
static const int grassPatchPeriod = 8, grassPatchOctaves = 4, grassDryPeriod = 6, grassDryOctaves = 3;

// The ground's colour from its two noises at a point: patches of lush grass, and dryness.
static Colour grassColour(float patches, float dryNoise)
{
    float dryness = smoothStep(0.3f, 0.8f, dryNoise);
    Colour lush = mix(Colour{0.20f, 0.37f, 0.10f}, Colour{0.30f, 0.49f, 0.13f}, smoothStep(-0.6f, 0.6f, patches));
    return mix(lush, Colour{0.48f, 0.50f, 0.22f}, 0.35f * dryness);
}

static Colour grassGround(float u, float v)
{
    return grassColour(fractalNoise(u, v, grassPatchPeriod, grassPatchPeriod, grassPatchOctaves, 11),
                       fractalNoise(u, v, grassDryPeriod, grassDryPeriod, grassDryOctaves, 12));
}

// One blade from the next numbers of random, painted over the ground and wrapping at the edges.
static OUT_OF_LINE void paintGrassBlade(Image &image, Random &random)
{
    float x = nextBetween(random, 0, (float)image.width);
    float y = nextBetween(random, 0, (float)image.height);
    float angle = nextBetween(random, 0, 6.2831853f);
    float length = nextBetween(random, 3, 9) * image.width / 256.0f;
    float brightness = nextBetween(random, 0.65f, 1.45f);
    Colour tint = mix(Colour{0.20f, 0.42f, 0.10f}, Colour{0.42f, 0.60f, 0.16f}, nextUnit(random));
    Colour base = grassGround(x / image.width, y / image.height);
    Colour colour = scale(mix(base, tint, 0.5f), brightness);
    float cosine = cosf(angle);
    float sine = sinf(angle);
    for (float step = 0; step < length; step += 0.5f) {
        int px = wrapIndex((int)(x + step * cosine), image.width);
        int py = wrapIndex((int)(y + step * sine), image.height);
        Colour &texel = pixelAt(image, px, py);
        texel = mix(texel, colour, 0.8f * (1 - 0.5f * step / length));
    }
}

// Short blades in every direction, so the tile repeats.
static void paintGrassBlades(Image &image, int count)
{
    Random random{2024};
    for (int blade = 0; blade < count; ++blade)
        paintGrassBlade(image, random);
}

static Image makeGrass(int side)
{
    std::vector<float> patches = fractalNoiseField(side, grassPatchPeriod, grassPatchPeriod, grassPatchOctaves, 11);
    std::vector<float> dryness = fractalNoiseField(side, grassDryPeriod, grassDryPeriod, grassDryOctaves, 12);
    Image image = paintImage(side, [&](int x, int y, float, float) {
        size_t texel = (size_t)y * side + x;
        return scale(grassColour(patches[texel], dryness[texel]), 0.8f + 0.4f * hashUnit(x, y, 13));
    });
    paintGrassBlades(image, side * side / 7);
    return image;
}

// ---- Sky -----------------------------------------------------------------------------------------------------

// Soft white clouds on blue. The texture spans 800 world units across and 1600 up, hence the 1:2 periods.
static Image makeSky(int side)
{
    std::vector<float> densities = fractalNoiseField(side, 3, 6, 7, 21);
    std::vector<float> hazes = fractalNoiseField(side, 2, 4, 3, 22);
    return paintImage(side, [&](int x, int y, float, float) {
        const Colour blue = {0.30f, 0.52f, 0.88f};
        const Colour paleBlue = {0.50f, 0.68f, 0.93f};
        size_t texel = (size_t)y * side + x;
        float density = densities[texel];
        float haze = smoothStep(-0.8f, 0.8f, hazes[texel]);
        float cloud = smoothStep(-0.05f, 0.45f, density);
        float thickness = smoothStep(0.35f, 0.9f, density);
        Colour cloudColour = mix(Colour{1, 1, 1}, Colour{0.78f, 0.80f, 0.86f}, thickness);
        return mix(mix(blue, paleBlue, haze), cloudColour, cloud);
    });
}

// ---- Water ---------------------------------------------------------------------------------------------------

// Deep blue-green water with bright caustic threads, darker toward the rim where the well's wall shades it.
static Image makeWater(int side)
{
    std::vector<float> warpsU = fractalNoiseField(side, 3, 3, 3, 31);
    std::vector<float> warpsV = fractalNoiseField(side, 3, 3, 3, 32);
    std::vector<float> depths = fractalNoiseField(side, 2, 2, 4, 34);
    std::vector<float> glints = fractalNoiseField(side, 2, 2, 5, 35);
    return paintImage(side, [&](int x, int y, float u, float v) {
        size_t texel = (size_t)y * side + x;
        float warpU = u + 0.08f * warpsU[texel];
        float warpV = v + 0.08f * warpsV[texel];
        float ridge = 1 - fabsf(fractalNoise(warpU, warpV, 5, 5, 3, 33));
        float caustic = powf(clamp01(ridge), 7);
        float depth = smoothStep(-0.7f, 0.7f, depths[texel]);
        Colour water = mix(Colour{0.04f, 0.20f, 0.33f}, Colour{0.09f, 0.38f, 0.48f}, depth);
        float glint = smoothStep(0.3f, 0.9f, glints[texel]);
        water = mix(water, Colour{0.45f, 0.66f, 0.80f}, 0.35f * glint);
        water = mix(water, Colour{0.55f, 0.82f, 0.88f}, 0.45f * caustic);
        float rim = hypotf(u - 0.5f, v - 0.5f) * 2;
        return scale(water, 1 - 0.45f * smoothStep(0.55f, 1.0f, rim));
    });
}

// ---- Stone wall ----------------------------------------------------------------------------------------------

// Stone centres laid in courses of random heights, stones of random widths along each course; every stone is
// the set of points nearer its centre than any other under a metric that stretches height, so joints within a
// course stand near-upright and joints between courses run near-level but uneven. Distances wrap around the tile.
static const float courseStretch = 2.0f; // how much a vertical offset counts over a horizontal one

struct StoneCentre {
    float x, y; // pixels
};

static std::vector<float> splitSpan(Random &random, float span, float low, float high)
{
    std::vector<float> sizes;
    float total = 0;
    while (total < span) {
        sizes.push_back(nextBetween(random, low, high));
        total += sizes.back();
    }
    std::vector<float> edges{0};
    for (float size : sizes)
        edges.push_back(edges.back() + size * span / total);
    return edges;
}

static std::vector<StoneCentre> layStones(int side)
{
    Random random{77};
    std::vector<StoneCentre> centres;
    std::vector<float> rows = splitSpan(random, (float)side, side * 0.2f, side * 0.3f);
    for (size_t j = 0; j + 1 < rows.size(); ++j) {
        float offset = nextBetween(random, 0, (float)side);
        float middle = (rows[j] + rows[j + 1]) / 2;
        float jitter = 0.2f * (rows[j + 1] - rows[j]);
        std::vector<float> stones = splitSpan(random, (float)side, side * 0.16f, side * 0.5f);
        for (size_t i = 0; i + 1 < stones.size(); ++i)
            centres.push_back({wrapCoordinate(offset + (stones[i] + stones[i + 1]) / 2, (float)side),
                               middle + nextBetween(random, -jitter, jitter)});
    }
    return centres;
}

static float wrapOffset(float d, int side) { return wrapCoordinate(d + side / 2.0f, (float)side) - side / 2.0f; }

struct StoneSample {
    float edge; // distance to the nearest joint, pixels
    int id;     // which stone
};

// offsets: room for one StoneCentre a centre, overwritten with each centre's offset from the point.
static OUT_OF_LINE StoneSample findStone(const std::vector<StoneCentre> &centres, float x, float y, int side,
                             std::vector<StoneCentre> &offsets)
{
    size_t nearest = 0;
    float best = 1e30f;
    for (size_t k = 0; k < centres.size(); ++k) {
        float dx = wrapOffset(centres[k].x - x, side);
        float dy = courseStretch * wrapOffset(centres[k].y - y, side);
        offsets[k] = {dx, dy};
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = k;
        }
    }
    // Each joint is the bisector with another centre in the stretched space; measure it back in pixels.
    float ax = offsets[nearest].x;
    float ay = offsets[nearest].y;
    float edge = 1e30f;
    for (size_t k = 0; k < centres.size(); ++k) {
        if (k == nearest)
            continue;
        float bx = offsets[k].x;
        float by = offsets[k].y;
        float nx = bx - ax;
        float ny = by - ay;
        float toBisector = ((ax + bx) * nx + (ay + by) * ny) / 2;
        edge = fminf(edge, toBisector / hypotf(nx, courseStretch * ny));
    }
    return {edge, (int)nearest};
}

static Colour stoneColour(int id, float u, float v, float speckle)
{
    static const Colour palette[] = {{0.55f, 0.53f, 0.50f}, {0.60f, 0.56f, 0.50f}, {0.47f, 0.46f, 0.45f},
                                     {0.64f, 0.60f, 0.53f}, {0.52f, 0.47f, 0.42f}, {0.58f, 0.57f, 0.55f},
                                     {0.43f, 0.42f, 0.41f}, {0.56f, 0.50f, 0.44f}};
    Colour base = scale(palette[hashInts(id, 0, 41) % 8], 0.88f + 0.24f * hashUnit(id, 1, 41));
    float mottling = fractalNoise(u, v, 8, 8, 5, 42 + id % 7);
    return scale(base, 1 + 0.15f * mottling + 0.06f * speckle);
}

static Image makeStoneWall(int side)
{
    std::vector<StoneCentre> centres = layStones(side);
    std::vector<StoneCentre> offsets(centres.size());
    std::vector<float> warpsX = fractalNoiseField(side, 8, 8, 3, 43);
    std::vector<float> warpsY = fractalNoiseField(side, 8, 8, 3, 44);
    std::vector<float> roughnesses = fractalNoiseField(side, 16, 16, 4, 45);
    std::vector<float> speckles = fractalNoiseField(side, 64, 64, 1, 47);
    return paintRelief(side, [&](int x, int y, float u, float v) {
        const float mortar = side * 0.012f; // half the joint width, pixels
        const Colour mortarColour = {0.60f, 0.57f, 0.51f};
        size_t texel = (size_t)y * side + x;
        float warpX = x + side * 0.022f * warpsX[texel];
        float warpY = y + side * 0.022f * warpsY[texel];
        StoneSample stone = findStone(centres, warpX, warpY, side, offsets);
        float roughness = roughnesses[texel];
        float inside = stone.edge - mortar;
        if (inside > 0)
            return ReliefTexel{5 * sqrtf(smoothStep(0, side * 0.04f, inside)) + 1.5f * roughness,
                               stoneColour(stone.id, u, v, speckles[texel])};
        return ReliefTexel{0.6f * roughness,
                           scale(mortarColour, 0.85f + 0.12f * roughness + 0.12f * hashUnit(x, y, 46))};
    });
}

// ---- Pebbles -------------------------------------------------------------------------------------------------

// One rounded pebble per cell of a jittered grid: an ellipse with a domed top, its size, tilt and tone random.
struct Pebble {
    float x, y;           // centre, pixels
    float radiusA, radiusB; // half axes, pixels
    float cosine, sine;   // tilt of the long axis
    Colour colour;
};

static Pebble placePebble(int i, int j, float cell)
{
    static const Colour palette[] = {{0.62f, 0.60f, 0.57f}, {0.72f, 0.68f, 0.60f}, {0.50f, 0.48f, 0.47f},
                                     {0.66f, 0.55f, 0.44f}, {0.80f, 0.77f, 0.72f}, {0.45f, 0.40f, 0.36f},
                                     {0.58f, 0.47f, 0.38f}, {0.70f, 0.70f, 0.68f}};
    auto r = [&](int k) { return hashUnit(i * 31 + k, j, 51); };
    float angle = 3.1415927f * r(3);
    float radiusA = cell * (0.42f + 0.2f * r(2));
    Colour colour = scale(palette[hashInts(i, j, 52) % 8], 0.9f + 0.2f * r(5));
    return {(i + 0.25f + 0.5f * r(0)) * cell, (j + 0.25f + 0.5f * r(1)) * cell, radiusA,
            radiusA * (0.65f + 0.3f * r(4)), cosf(angle), sinf(angle), colour};
}

// Height of the pebble over a point (-1 outside it), the point taken at its nearest repeat of the tile.
static float pebbleHeight(const Pebble &pebble, float x, float y, int side)
{
    float dx = wrapCoordinate(x - pebble.x + side / 2.0f, (float)side) - side / 2.0f;
    float dy = wrapCoordinate(y - pebble.y + side / 2.0f, (float)side) - side / 2.0f;
    float a = (dx * pebble.cosine + dy * pebble.sine) / pebble.radiusA;
    float b = (-dx * pebble.sine + dy * pebble.cosine) / pebble.radiusB;
    float d2 = a * a + b * b;
    return d2 < 1 ? pebble.radiusB * 0.8f * sqrtf(1 - d2) : -1;
}

static Image makePebbles(int side)
{
    const int cells = 14;
    const float cell = (float)side / cells;
    std::vector<Pebble> pebbles;
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i)
            pebbles.push_back(placePebble(i, j, cell));
    std::vector<float> grits = fractalNoiseField(side, 24, 24, 3, 53);
    return paintRelief(side, [&](int x, int y, float, float) {
        float grit = grits[(size_t)y * side + x];
        ReliefTexel texel = {0.6f * grit,
                             scale(Colour{0.42f, 0.36f, 0.28f}, 0.8f + 0.25f * grit + 0.2f * hashUnit(x, y, 54))};
        int ci = (int)(x / cell);
        int cj = (int)(y / cell);
        for (int dj = -1; dj <= 1; ++dj)
            for (int di = -1; di <= 1; ++di) {
                const Pebble &pebble = pebbles[(size_t)wrapIndex(cj + dj, cells) * cells + wrapIndex(ci + di, cells)];
                float h = pebbleHeight(pebble, x + 0.5f, y + 0.5f, side);
                if (h >= 0 && h > texel.height)
                    texel = {h, scale(pebble.colour, 1 + 0.08f * grit)};
            }
        return texel;
    });
}

// ---- Wooden planks -------------------------------------------------------------------------------------------

// Boards run along s, one per row band, each with one butt joint at a random place where its grain and tone
// break. The grain: growth rings cut lengthwise (warped bands with dark late-wood edges) over fine streaks.
static Colour woodColour(int board, float across, float along, float u, float v)
{
    const Colour early = {0.76f, 0.56f, 0.35f};
    const Colour late = {0.50f, 0.32f, 0.17f};
    float wobble = fractalNoise(u, v, 2, 2, 3, 62 + board);
    float ringCoordinate = across * 0.1f + 2.5f * wobble + 0.9f * along + 5.3f * board;
    float ring = ringCoordinate - floorf(ringCoordinate);
    float lateWood = smoothStep(0.55f, 0.9f, ring) * (1 - smoothStep(0.93f, 1.0f, ring));
    float streaks = fractalNoise(u, v, 1, 96, 3, 63);
    float tone = 0.86f + 0.24f * hashUnit(board, 1, 64) + 0.08f * (along - 0.5f);
    return scale(mix(early, late, 0.6f * lateWood + 0.25f * (streaks + 0.5f)), tone);
}

static Image makePlanks(int side)
{
    const int boards = 8;
    const float boardWidth = (float)side / boards;
    const float gap = side * 0.005f; // half a joint, pixels
    return paintRelief(side, [&](int x, int y, float u, float v) {
        int board = (int)(y / boardWidth);
        float across = y + 0.5f - board * boardWidth;
        float along = wrapCoordinate(x + 0.5f - side * hashUnit(board, 0, 61), (float)side);
        float edge = fminf(fminf(across, boardWidth - across), fminf(along, side - along));
        Colour colour = edge < gap ? Colour{0.15f, 0.09f, 0.05f} : woodColour(board, across, along / side, u, v);
        return ReliefTexel{2 * smoothStep(gap, gap + side * 0.01f, edge), colour};
    });
}

// ---- Marble --------------------------------------------------------------------------------------------------

// White marble with grey clouding and turbulent veins; the vein waves use whole periods so the tile repeats.
static Image makeMarble(int side)
{
    std::vector<float> turbulences = fractalNoiseField(side, 2, 2, 6, 71);
    std::vector<float> fineTurbulences = fractalNoiseField(side, 3, 3, 5, 72);
    std::vector<float> cloudings = fractalNoiseField(side, 4, 4, 5, 73);
    return paintImage(side, [&](int x, int y, float u, float v) {
        const Colour white = {0.93f, 0.92f, 0.90f};
        const Colour cloudy = {0.80f, 0.80f, 0.80f};
        const Colour vein = {0.42f, 0.43f, 0.47f};
        size_t texel = (size_t)y * side + x;
        float mainWave = sinf(6.2831853f * (u + v) + 5 * turbulences[texel]);
        float fineWave = sinf(6.2831853f * (-2 * u + 3 * v) + 4 * fineTurbulences[texel]);
        float mainVein = 0.3f * powf(1 - fabsf(mainWave), 3) + 0.7f * powf(1 - fabsf(mainWave), 20);
        float fineVein = powf(1 - fabsf(fineWave), 30);
        float clouding = smoothStep(-0.2f, 0.9f, cloudings[texel]);
        Colour stone = mix(mix(white, cloudy, 0.6f * clouding), vein, 0.8f * mainVein);
        return mix(stone, vein, 0.4f * fineVein);
    });
}

// The painting behind each texture number, at its level-0 size.
Image paintTexture(int textureNumber)
{
    switch (textureNumber) {
    case textureGrass: return makeGrass(256);
    case textureSky: return makeSky(512);
    case textureWater: return makeWater(256);
    case textureStones: return makeStoneWall(256);
    case texturePebbles: return makePebbles(256);
    case texturePlanks: return makePlanks(256);
    default: return makeMarble(256);
    }
}
