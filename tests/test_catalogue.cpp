// Texture catalogue: the 14-line report in table order, the texture objects it fills, and the generated set.
#include "harness.h"

#include "platform/toolkit.h"
#include "odd_files.h"
#include "tga_files.h"
#include "texture/texture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

// The load order of the report.
static const char *const reportOrder[] = {"herbe0", "herbe1", "herbe2", "herbe3", "ciel", "caillou", "pierres",
                                          "lattes", "marbre0", "marbre1", "marbre2", "marbre3", "water"};

// Builds the whole report from the failures alone: a name not in the map gets 0, so an empty map
// means that every file loaded. With {"ciel", 17} the fifth texture line ends in 17 and the others
// in 0. A key that is not in reportOrder has no effect.
static std::string expectedReport(const std::map<std::string, int> &codes)
{
    std::string report = "Chargement des textures :\n";
    for (const char *name : reportOrder) {
        auto found = codes.find(name);
        report += "\ttexture " + std::string(name) + ".tga : " + std::to_string(found == codes.end() ? 0 : found->second) + "\n";
    }
    return report;
}

// Cuts the report out of everything start-up prints, so that tests which run startHeadless can
// compare it exactly. Returns an empty string when the heading was not printed.
static std::string reportIn(const std::string &output)
{
    size_t start = output.find("Chargement des textures :\n");
    if (start == std::string::npos)
        return "";
    size_t end = start;
    // Each pass moves end just past the next newline; fourteen passes cover the heading and the
    // thirteen texture lines.
    for (int line = 0; line < 14 && end != std::string::npos; ++line)
        end = output.find('\n', end) + 1;
    return output.substr(start, end - start);
}

// Needs a current GL context and leaves the texture bound. A level that was never given an image
// has width 0, which is how the tests tell that a file did not load.
static int levelWidth(unsigned textureNumber, int level)
{
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, textureNumber);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    return width;
}

static std::string makeTempFolder()
{
    // mkdtemp writes the unique name over the X characters, so this must be a writable array and
    // not a pointer to a literal. The folder is not removed afterwards.
    char pattern[] = "/tmp/vorlane_catalogue_XXXXXX";
    return mkdtemp(pattern);
}

// This is simply the current directory, expected to hold textures/ and make_textures. A test that
// changes directory must call it before chdir, or it gets the temporary folder instead.
static std::string buildFolder()
{
    char path[4096];
    return getcwd(path, sizeof path) ? path : "";
}

TEST(Catalogue, GeneratedSetLoadsEveryFile)
{
    openBareContext();
    std::string output = captureStdout(loadTextures);
    EXPECT_EQ(output, expectedReport({}));
    // Grass and marble fill four mipmap levels from four files each, and every level must be half
    // as wide as the one before: a base of 256 needs 128, 64 and 32.
    for (unsigned number : {textureGrass, textureMarble}) {
        SCOPED_TRACE(number);
        int width = levelWidth(number, 0);
        EXPECT_GT(width, 0);
        for (int level = 1; level < 4; ++level)
            EXPECT_EQ(levelWidth(number, level), width >> level);
    }
    for (unsigned number : {textureSky, textureWater, textureStones, texturePebbles, texturePlanks})
        EXPECT_GT(levelWidth(number, 0), 0) << number;
    EXPECT_EQ(levelWidth(6, 0), 0); // the one number the catalogue leaves unused
}

// Without a textures folder every line reads 13, and start-up still ends with a frame drawn.
TEST(Catalogue, NoTexturesFolderReportsThirteenEverywhereAndStarts)
{
    // The new folder is empty, so no textures folder is found from it.
    ASSERT_EQ(chdir(makeTempFolder().c_str()), 0);
    std::string output = captureStdout(startHeadless);
    std::map<std::string, int> codes;
    for (const char *name : reportOrder)
        codes[name] = 13;
    EXPECT_EQ(reportIn(output), expectedReport(codes));
    EXPECT_EQ(frameCount(), 1);
    EXPECT_EQ(levelWidth(textureGrass, 0), 0);
}

// Copies a file and can damage the copy: keepBytes cuts it short, and patchOffset, when not
// negative, replaces one byte with patchValue. A copy holds at most 1 MiB, the size of the buffer.
static void copyFile(const std::string &from, const std::string &to, size_t keepBytes, int patchOffset = -1,
                     unsigned char patchValue = 0)
{
    FILE *in = fopen(from.c_str(), "rb");
    std::vector<unsigned char> bytes(1 << 20);
    bytes.resize(fread(bytes.data(), 1, bytes.size(), in));
    fclose(in);
    if (keepBytes < bytes.size())
        bytes.resize(keepBytes);
    // The patch comes after the cut, so the offset must lie within the bytes that were kept.
    if (patchOffset >= 0)
        bytes[patchOffset] = patchValue;
    FILE *out = fopen(to.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), out);
    fclose(out);
}

// A folder with one file missing and four broken in different ways: each line carries its own file's code, in
// table order, and the grass keeps the levels that did load.
TEST(Catalogue, EachLineReportsItsOwnFile)
{
    std::string generated = buildFolder() + "/textures/";
    std::string folder = makeTempFolder();
    ASSERT_EQ(mkdir((folder + "/textures").c_str(), 0755), 0);
    // The largest size_t, which no file size exceeds, so copyFile cuts nothing.
    const size_t whole = (size_t)-1;
    for (const char *name : reportOrder) {
        std::string from = generated + name + ".tga";
        std::string to = folder + "/textures/" + name + ".tga";
        std::string n = name;
        if (n == "herbe0")
            continue;
        // A cut at 1000 bytes leaves the 18-byte header and too few pixels, code 17. The patches
        // change one header byte each: offset 2 is the image type, where 10 means run-length
        // encoding, code 14; offset 13 is the high byte of the width, where 4 adds 1024, code 15;
        // offset 16 is the bits per pixel, where 16 gives code 16.
        if (n == "ciel")
            copyFile(from, to, 1000);
        else if (n == "pierres")
            copyFile(from, to, whole, 2, 10);
        else if (n == "lattes")
            copyFile(from, to, whole, 13, 4);
        else if (n == "marbre2")
            copyFile(from, to, whole, 16, 16);
        else
            copyFile(from, to, whole);
    }
    ASSERT_EQ(chdir(folder.c_str()), 0);
    openBareContext();
    std::string output = captureStdout(loadTextures);
    EXPECT_EQ(output, expectedReport({{"herbe0", 13}, {"ciel", 17}, {"pierres", 14}, {"lattes", 15}, {"marbre2", 16}}));
    // Level 0 comes from the missing herbe0 and stays empty, while levels 1 and 3 come from their
    // own files. Marble below shows the same with its broken level 2.
    EXPECT_EQ(levelWidth(textureGrass, 0), 0);
    EXPECT_GT(levelWidth(textureGrass, 1), 0);
    EXPECT_GT(levelWidth(textureGrass, 3), 0);
    EXPECT_EQ(levelWidth(textureSky, 0), 0);
    EXPECT_EQ(levelWidth(textureMarble, 2), 0);
    EXPECT_GT(levelWidth(textureMarble, 3), 0);
}

// Four catalogue entries that are not regular files: start-up reports 13 for each without waiting on any of them,
// loads the rest and draws its first frame. It runs in a child given a generous deadline, so a blocked open fails.
TEST(Catalogue, FilesThatAreNotRegularReportThirteenAndStartUpGoesOn)
{
    std::string generated = buildFolder() + "/textures/";
    std::string folder = makeTempFolder();
    ASSERT_EQ(mkdir((folder + "/textures").c_str(), 0755), 0);
    // Paired by index with the four entries of specialFiles, so a change in the number of either
    // needs a change in the loop below.
    const char *const specialNames[4] = {"herbe0", "ciel", "lattes", "water"};
    std::map<std::string, int> codes;
    // All thirteen are copied first; the four special ones are then swapped, so the rest must
    // still report 0.
    for (const char *name : reportOrder)
        copyFile(generated + name + ".tga", folder + "/textures/" + name + ".tga", (size_t)-1);
    for (int i = 0; i < 4; i++) {
        std::string path = folder + "/textures/" + specialNames[i] + ".tga";
        // The regular copy has to go first, so that the special file can be made under a free
        // name.
        ASSERT_EQ(unlink(path.c_str()), 0);
        ASSERT_TRUE(specialFiles[i].make(path)) << specialFiles[i].what;
        codes[specialNames[i]] = 13;
    }
    // The path is absolute, so the child can open it after changing directory and the parent can
    // read it from where it stayed.
    std::string outputPath = folder + "/stdout";
    // The child sends its stdout to a file because the parent reads the report only after it has
    // ended. Exit code 98 means that the directory or the redirection failed, 97 that the frame
    // count was not 1, and 0 that start-up finished.
    int status = exitCodeWithin(60, [&] {
        if (chdir(folder.c_str()) != 0 || freopen(outputPath.c_str(), "w", stdout) == nullptr)
            return 98;
        startHeadless();
        // Puts the buffered report into the file now, whatever way the child process ends.
        fflush(stdout);
        return frameCount() == 1 ? 0 : 97;
    });
    EXPECT_EQ(status, 0) << "start-up blocked or failed";
    std::string output;
    FILE *file = fopen(outputPath.c_str(), "r");
    ASSERT_NE(file, nullptr);
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
        output.append(buffer, n);
    fclose(file);
    EXPECT_EQ(reportIn(output), expectedReport(codes));
}

// ---- What standard error says about a folder ---------------------------------------------------------------

// A folder's files: the generated set, less those named missing, with some replaced by bad bytes.
struct FolderCase {
    const char *what;
    std::vector<std::string> missing;            // file stems
    std::map<std::string, Bytes> replaced;       // file stem -> the file's bytes
    // Also gives the expected failure count, so a file that loads must not be listed here with a
    // 0.
    std::map<std::string, int> codes;            // the report's codes that are not 0
    // Written without the "vorlane: " prefix and the newline, which the test adds to each line.
    std::vector<std::string> lines;              // standard error, DIR standing for the folder
};

// Keeps the order of reportOrder, which the messages that list several names depend on. With an
// empty list it returns all thirteen stems.
static std::vector<std::string> allBut(const std::vector<std::string> &kept)
{
    std::vector<std::string> names;
    for (const char *name : reportOrder)
        if (std::find(kept.begin(), kept.end(), name) == kept.end())
            names.push_back(name);
    return names;
}

static std::map<std::string, Bytes> sameBytes(const std::vector<std::string> &names, const Bytes &bytes)
{
    std::map<std::string, Bytes> files;
    for (const std::string &name : names)
        files[name] = bytes;
    return files;
}

static std::map<std::string, int> sameCode(const std::vector<std::string> &names, int code)
{
    std::map<std::string, int> codes;
    for (const std::string &name : names)
        codes[name] = code;
    return codes;
}

// The search goes on after the inserted text, so a replacement that contains the searched text is
// not replaced again and the loop ends. The searched text must not be empty, since an empty string
// is found at every position.
static std::string replaceAll(std::string text, const std::string &from, const std::string &to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Each way files fail is said once, in the order first met: one file by its path, several by their names, the
// whole catalogue in one line. The console report keeps one line and one code a file whatever standard error says.
TEST(Catalogue, EachWayFilesFailIsSaidOnce)
{
    const std::vector<std::string> all = allBut({});
    const std::vector<std::string> allButGrass = allBut({"herbe0"});
    const Bytes compressed = withType(0, 10);
    // Twelve files fail with one code and herbe0 with another. All thirteen fail, yet the messages
    // must stay split by reason and not become the single line for the whole catalogue.
    std::map<std::string, int> grassMissing = sameCode(allButGrass, tgaBadType);
    grassMissing["herbe0"] = tgaCannotOpen;
    const FolderCase cases[] = {
        {"all fine", {}, {}, {}, {}},
        {"empty folder", all, {}, sameCode(all, tgaCannotOpen),
         {"none of the 13 texture files was found in DIR"}},
        {"one missing", {"water"}, {}, {{"water", tgaCannotOpen}}, {"water.tga: not found in DIR"}},
        {"two missing", {"herbe0", "ciel"}, {}, {{"herbe0", tgaCannotOpen}, {"ciel", tgaCannotOpen}},
         {"herbe0.tga, ciel.tga: not found in DIR"}},
        {"damaged in two ways and one missing",
         {"pierres"},
         {{"ciel", compressed}, {"lattes", withSize(3, 2)}, {"water", compressed}},
         {{"ciel", tgaBadType}, {"pierres", tgaCannotOpen}, {"lattes", tgaBadSize}, {"water", tgaBadType}},
         {"ciel.tga, water.tga in DIR: compressed TGA images are not supported", "pierres.tga: not found in DIR",
          "DIR/lattes.tga: size 3x2, each side must be a power of two from 2 to 512"}},
        {"the same bad size in two files, another in a third",
         {},
         {{"ciel", withSize(3, 2)}, {"caillou", withSize(2, 1024)}, {"water", withSize(3, 2)}},
         {{"ciel", tgaBadSize}, {"caillou", tgaBadSize}, {"water", tgaBadSize}},
         {"ciel.tga, water.tga in DIR: size 3x2, each side must be a power of two from 2 to 512",
          "DIR/caillou.tga: size 2x1024, each side must be a power of two from 2 to 512"}},
        {"every file empty", {}, sameBytes(all, {}), sameCode(all, tgaBadType),
         {"none of the 13 texture files in DIR could be used: the file is empty"}},
        {"every file failed, one of them another way", {"herbe0"}, sameBytes(allButGrass, {}), grassMissing,
         {"herbe0.tga: not found in DIR",
          "herbe1.tga, herbe2.tga, herbe3.tga, ciel.tga, caillou.tga, pierres.tga, lattes.tga, marbre0.tga, "
          "marbre1.tga, marbre2.tga, marbre3.tga, water.tga in DIR: the file is empty"}},
    };
    std::string generated = buildFolder() + "/textures/";
    openBareContext();
    for (const FolderCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::string folder = makeTempFolder();
        // A replacement takes precedence over the missing list; a name in neither gets the whole
        // generated file, so it must load and report 0.
        for (const char *name : reportOrder) {
            std::string path = folder + "/" + name + ".tga";
            auto replaced = c.replaced.find(name);
            if (replaced != c.replaced.end())
                ASSERT_TRUE(writeBytes(path, replaced->second));
            else if (std::find(c.missing.begin(), c.missing.end(), name) == c.missing.end())
                copyFile(generated + name + ".tga", path, (size_t)-1);
        }
        const std::map<std::string, int> &codes = c.codes;
        // The search is pointed straight at the folder, which is why the files lie directly in it
        // and not in a textures folder below. This also keeps the current directory unchanged for
        // all the cases.
        textureSearch = TextureSearch{folder, "", "", ""};
        // Both streams are captured over the same load but kept apart, so a message sent to the
        // wrong one fails both comparisons.
        testing::internal::CaptureStderr();
        std::string output = captureStdout(loadTextures);
        std::string errors = testing::internal::GetCapturedStderr();
        std::string expected;
        // Turns a line such as "water.tga: not found in DIR" into the exact text with this case's
        // temporary folder. A case without lines expects standard error to be empty.
        for (const std::string &line : c.lines)
            expected += "vorlane: " + replaceAll(line, "DIR", folder) + "\n";
        EXPECT_EQ(errors, expected);
        EXPECT_EQ(output, expectedReport(codes));
        EXPECT_EQ(textureLoadSummary.failed, (int)codes.size());
    }
}

// ---- The generated set -------------------------------------------------------------------------------------

struct TgaImage {
    int width = 0, height = 0, bitsPerPixel = 0, imageType = 0;
    std::vector<unsigned char> pixels;
    // Pixels lie row by row without padding, in the order of the file: in a 24-bit image 4 wide,
    // pixel (1, 2) starts at (2 * 4 + 1) * 3 = 27. The coordinates are not checked, so they must
    // lie inside an image whose pixels were read in full.
    const unsigned char *at(int x, int y) const { return &pixels[(size_t)(y * width + x) * (bitsPerPixel / 8)]; }
};

// A separate small reader, so that the generated files are not judged by the program's own loader.
// A file that cannot be opened, or whose header is short or announces an ID field, gives an image
// with all sizes 0.
static TgaImage readTga(const std::string &path)
{
    TgaImage image;
    FILE *file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return image;
    unsigned char header[18] = {};
    // Byte 0 is the length of the ID field; only when it is 0 can the pixels be read straight
    // after the 18 header bytes.
    if (fread(header, 1, 18, file) == 18 && header[0] == 0) {
        image.imageType = header[2];
        // Sizes are stored low byte first: the bytes 0 and 1 make 0 | 1 << 8 = 256.
        image.width = header[12] | header[13] << 8;
        image.height = header[14] | header[15] << 8;
        image.bitsPerPixel = header[16];
        image.pixels.resize((size_t)image.width * image.height * (image.bitsPerPixel / 8));
        // Shrinks the buffer to the bytes really read, so a file cut short shows up as a pixel
        // count that does not match its size.
        image.pixels.resize(fread(image.pixels.data(), 1, image.pixels.size(), file));
    }
    fclose(file);
    return image;
}

// Returns the generator's exit status, or -1 if it did not exit normally. It runs make_textures
// from the current directory and drops its error output. The folder stands in single quotes for
// the shell, so its name must not contain one.
static int runGenerator(const std::string &folder)
{
    std::string command = buildFolder() + "/make_textures '" + folder + "' 2>/dev/null";
    int status = system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Generator, FailsWithStatusOneWhenItCannotWrite)
{
    std::string folder = makeTempFolder();
    // A regular file stands where the path needs a folder, so nothing can be made below it. Unlike
    // a folder without write permission, this also stops a run as root.
    FILE *blocker = fopen((folder + "/file").c_str(), "wb");
    fclose(blocker);
    EXPECT_EQ(runGenerator(folder + "/file/textures"), 1);
}

struct MeanColour {
    double r, g, b;
    // The distance between the strongest and the weakest channel: 0 for a pure grey, 10 for (100,
    // 110, 105). The grey textures are recognised by a small value.
    double spread() const { return std::max({r, g, b}) - std::min({r, g, b}); }
};

// The image must have pixels, as the sums are divided by their number.
static MeanColour meanColour(const TgaImage &image)
{
    MeanColour mean{0, 0, 0};
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++) {
            // TGA stores blue first, then green, then red. The fourth byte of a 32-bit pixel is
            // not used, so both depths give comparable means.
            const unsigned char *bgr = image.at(x, y);
            mean.b += bgr[0];
            mean.g += bgr[1];
            mean.r += bgr[2];
        }
    double pixels = (double)image.width * image.height;
    return MeanColour{mean.r / pixels, mean.g / pixels, mean.b / pixels};
}

// Standard deviation of the green channel alone, 0 for a flat colour. If half the pixels have
// green 100 and half 120, the mean is 110 and the result 10.
static double channelDeviation(const TgaImage &image, const MeanColour &mean)
{
    double sum = 0;
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++)
            sum += std::pow(image.at(x, y)[1] - mean.g, 2);
    return std::sqrt(sum / ((double)image.width * image.height));
}

struct TextureLook {
    const char *stem; // the file, or the family of mipmap levels stem0 .. stem3
    // Also decides the file name: above 1 the level number is added to the stem, as in herbe0, and
    // with 1 the stem stands alone, as in ciel.
    int levels;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    bool (*looksRight)(const MeanColour &mean);
    const char *what;
};

// What each picture must look like on average, whatever its pattern.
static const TextureLook textureLooks[] = {
    {"herbe", 4, [](const MeanColour &m) { return m.g > m.r + 20 && m.g > m.b + 20; }, "green grass"},
    {"ciel", 1, [](const MeanColour &m) { return m.b > m.g && m.g > m.r && m.b > 180; }, "a bright blue sky"},
    {"water", 1, [](const MeanColour &m) { return m.b > m.g && m.g > m.r && m.b < 150; }, "deep blue water"},
    {"lattes", 1, [](const MeanColour &m) { return m.r > m.g && m.g > m.b && m.r - m.b > 50; }, "brown planks"},
    {"marbre", 4, [](const MeanColour &m) { return m.r > 180 && m.g > 180 && m.b > 180 && m.spread() < 20; },
     "light grey marble"},
    {"pierres", 1, [](const MeanColour &m) { return m.spread() < 30 && m.g > 80 && m.g < 180; }, "grey stones"},
    {"caillou", 1, [](const MeanColour &m) { return m.spread() < 40 && m.g > 80 && m.g < 180; }, "grey pebbles"},
};

// The generator run into a new nested folder writes the thirteen files: uncompressed true colour (both depths in
// use), power-of-two sides, a pattern rather than a flat colour, the look of their names, and mipmap levels that are
// the same picture at half the size each time (the same mean colour).
TEST(Generator, WritesThirteenTexturesThatLookLikeTheirNames)
{
    // Neither of the two last folders exists yet, so the generator has to make both.
    std::string folder = makeTempFolder() + "/nested/textures";
    ASSERT_EQ(runGenerator(folder), 0);
    std::map<int, int> depths;
    int files = 0;
    for (const TextureLook &look : textureLooks) {
        MeanColour top{0, 0, 0};
        int topWidth = 0, topHeight = 0;
        // The file count sits in the loop header, so it also advances after the continue that ends
        // level 0.
        for (int level = 0; level < look.levels; level++, files++) {
            std::string name = std::string(look.stem) + (look.levels > 1 ? std::to_string(level) : "");
            SCOPED_TRACE(name);
            TgaImage image = readTga(folder + "/" + name + ".tga");
            EXPECT_EQ(image.imageType, 2);
            // These are ASSERTs because the averages below read every pixel: a wrong size or a
            // short buffer would make at() read outside it.
            ASSERT_TRUE(isPowerOfTwoSize(image.width) && isPowerOfTwoSize(image.height));
            ASSERT_TRUE(image.bitsPerPixel == 24 || image.bitsPerPixel == 32);
            ASSERT_EQ(image.pixels.size(), (size_t)image.width * image.height * (image.bitsPerPixel / 8));
            ++depths[image.bitsPerPixel];
            MeanColour mean = meanColour(image);
            EXPECT_TRUE(look.looksRight(mean)) << "not " << look.what << ": mean " << mean.r << ", " << mean.g << ", "
                                               << mean.b;
            // Level 0 comes first and becomes the reference for the smaller levels, which are
            // checked against its size and mean colour. The pattern check is made on this level
            // only.
            if (level == 0) {
                top = mean;
                topWidth = image.width;
                topHeight = image.height;
                EXPECT_GT(channelDeviation(image, mean), 4) << "a flat colour";
                continue;
            }
            EXPECT_EQ(image.width, topWidth >> level);
            EXPECT_EQ(image.height, topHeight >> level);
            // Allows 3 of 255 steps per channel, which leaves room for rounding when a level is
            // scaled down.
            EXPECT_NEAR(mean.r, top.r, 3);
            EXPECT_NEAR(mean.g, top.g, 3);
            EXPECT_NEAR(mean.b, top.b, 3);
        }
    }
    // Four grass levels, four marble levels and five single files.
    EXPECT_EQ(files, 13);
    EXPECT_GT(depths[24], 0);
    EXPECT_GT(depths[32], 0);
}

// Mean channel difference between two columns (or two rows) of the image.
static double lineStep(const TgaImage &image, bool columns, int a, int b)
{
    int length = columns ? image.height : image.width;
    double sum = 0;
    for (int i = 0; i < length; ++i) {
        // For columns the index i runs down the rows, and for rows it runs across, so p and q are
        // always the two pixels facing each other. Only the three colour bytes count: lines that
        // differ by 6 in every channel give 6.
        const unsigned char *p = columns ? image.at(a, i) : image.at(i, a);
        const unsigned char *q = columns ? image.at(b, i) : image.at(i, b);
        for (int c = 0; c < 3; ++c)
            sum += abs(p[c] - q[c]);
    }
    return sum / (3.0 * length);
}

// Textures that repeat across a surface or meet themselves at a seam: the step from the last column to the first
// (and last row to first) is no larger than a typical step between neighbouring columns (rows) inside.
TEST(Generator, RepeatingTexturesTileWithoutSeams)
{
    for (const char *name : {"herbe0", "ciel", "caillou", "pierres", "lattes", "marbre0"}) {
        SCOPED_TRACE(name);
        TgaImage image = readTga(buildFolder() + "/textures/" + name + ".tga");
        // Stops here when the file could not be read, since its width is then 0 and there are no
        // lines to compare.
        ASSERT_GT(image.width, 2);
        for (bool columns : {true, false}) {
            int count = columns ? image.width : image.height;
            double inside = 0;
            // A side of n lines has n - 1 neighbouring pairs, hence the division by count - 1. The
            // pair of last and first is left out, as it is the one being judged.
            for (int i = 0; i + 1 < count; ++i)
                inside += lineStep(image, columns, i, i + 1);
            inside /= count - 1;
            // The limit follows the picture's own roughness: with an average inner step of 4 the
            // seam may reach 9. The added 1 leaves some room when neighbouring lines are almost
            // equal.
            EXPECT_LE(lineStep(image, columns, count - 1, 0), 2 * inside + 1) << (columns ? "columns" : "rows");
        }
    }
}
