// TGA reader: error codes and their order, texels as uploaded, levels, GL state left behind, files closed.
#include "harness.h"

#include "platform/toolkit.h"
#include "proc_status.h"
#include "odd_files.h"
#include "tga_files.h"
#include "texture/texture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// A fresh folder per test process for the files it writes.
static std::string tempFolder()
{
    static std::string folder;
    if (folder.empty()) {
        char pattern[] = "/tmp/vorlane_tga_XXXXXX";
        folder = mkdtemp(pattern);
    }
    return folder;
}

static std::string writeFile(const std::string &name, const Bytes &bytes)
{
    std::string path = tempFolder() + "/" + name;
    writeBytes(path, bytes);
    return path;
}

// The texels of one level as GL holds them, rows from t = 0 up.
static Bytes readTexels(unsigned textureNumber, int level, GLenum format)
{
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, textureNumber);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
    Bytes texels((size_t)width * height * (format == GL_RGBA ? 4 : 3));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!texels.empty())
        glGetTexImage(GL_TEXTURE_2D, level, format, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, bound);
    return texels;
}

// Stored B, G, R (, A) pixels as the texels they should become: R, G, B (, A).
static Bytes swapToRgb(const Bytes &stored, int bytesPerPixel)
{
    Bytes texels = stored;
    for (size_t i = 0; i < texels.size(); i += bytesPerPixel)
        std::swap(texels[i], texels[i + 2]);
    return texels;
}

class TgaReader : public testing::Test {
protected:
    void SetUp() override { openBareContext(); }
};

struct RejectCase {
    const char *what;
    Bytes bytes; // empty with missing set: no file at all
    int code;
    bool missing = false;
};

// Every rejected file: its code, no file descriptor left open, and no GL call made (binding and texels kept).
TEST_F(TgaReader, RejectsBadFilesWithTheirCodeAndTouchesNothing)
{
    const Bytes valid = tgaBytes(TgaFile{});
    const RejectCase cases[] = {
        {"missing file", {}, tgaCannotOpen, true},
        {"run-length true-colour (type 10)", withType(0, 10), tgaBadType},
        {"colour-mapped (type 1)", withType(1, 1), tgaBadType},
        {"greyscale (type 3)", withType(0, 3), tgaBadType},
        {"colour map present on a type 2", withType(1, 2), tgaBadType},
        {"empty file", {}, tgaBadType},
        {"header cut after 3 bytes", firstBytes(valid, 3), tgaBadType},
        {"header cut before the dimensions", firstBytes(valid, 12), tgaBadType},
        {"header cut before the descriptor", firstBytes(valid, 17), tgaBadType},
        {"header cut short and bad type", firstBytes(withType(0, 10), 12), tgaBadType},
        {"width 1", withSize(1, 2), tgaBadSize},
        {"height 1", withSize(2, 1), tgaBadSize},
        {"width 0", withSize(0, 2), tgaBadSize},
        {"width 1024", withSize(1024, 2), tgaBadSize},
        {"height 3", withSize(2, 3), tgaBadSize},
        {"width 384", withSize(384, 2), tgaBadSize},
        {"16-bit true-colour", withSize(2, 2, 16), tgaBadDepth},
        {"8-bit true-colour", withSize(2, 2, 8), tgaBadDepth},
        {"bad side and bad depth", withSize(3, 2, 15), tgaBadSize},
        {"pixel data one byte short", firstBytes(valid, valid.size() - 1), tgaShortPixels},
        {"no pixel data", firstBytes(valid, 18), tgaShortPixels},
        {"32-bit header over 24-bit data", firstBytes(withSize(4, 4, 32), 18 + 4 * 4 * 3), tgaShortPixels},
    };
    const Bytes kept = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    TgaFile keptFile;
    keptFile.pixels = kept;
    ASSERT_EQ(loadTgaTexture(writeFile("kept.tga", tgaBytes(keptFile)).c_str(), 5, 0), tgaOk);
    glBindTexture(GL_TEXTURE_2D, 9);
    for (const RejectCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = c.missing ? tempFolder() + "/absent.tga" : writeFile("case.tga", c.bytes);
        int descriptors = openDescriptors();
        EXPECT_EQ(loadTgaTexture(path.c_str(), 5, 0), c.code);
        EXPECT_EQ(openDescriptors(), descriptors);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(bound, 9);
        EXPECT_EQ(readTexels(5, 0, GL_RGB), swapToRgb(kept, 3));
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    }
}

TEST_F(TgaReader, AcceptsEveryPowerOfTwoSideUpTo512)
{
    const int sizes[][2] = {{512, 2}, {2, 512}, {2, 2}, {512, 512}, {64, 8}};
    for (const auto &size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
        std::string path = writeFile("size.tga", withSize(size[0], size[1], 32));
        int descriptors = openDescriptors();
        ASSERT_EQ(loadTgaTexture(path.c_str(), 4, 0), tgaOk);
        EXPECT_EQ(openDescriptors(), descriptors);
        GLint width = 0, height = 0;
        glBindTexture(GL_TEXTURE_2D, 4);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        EXPECT_EQ(width, size[0]);
        EXPECT_EQ(height, size[1]);
    }
}

TEST_F(TgaReader, SwapsBlueAndRedAndKeepsAlpha)
{
    TgaFile rgba;
    rgba.bitsPerPixel = 32;
    rgba.pixels = {10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40};
    ASSERT_EQ(loadTgaTexture(writeFile("rgba.tga", tgaBytes(rgba)).c_str(), 1, 0), tgaOk);
    EXPECT_EQ(tgaFormat, (GLenum)GL_RGBA);
    EXPECT_EQ(readTexels(1, 0, GL_RGBA), (Bytes{30, 20, 10, 40, 30, 20, 10, 40, 30, 20, 10, 40, 30, 20, 10, 40}));

    TgaFile rgb;
    rgb.pixels = {10, 20, 30, 10, 20, 30, 10, 20, 30, 10, 20, 30};
    ASSERT_EQ(loadTgaTexture(writeFile("rgb.tga", tgaBytes(rgb)).c_str(), 2, 0), tgaOk);
    EXPECT_EQ(tgaFormat, (GLenum)GL_RGB);
    EXPECT_EQ(readTexels(2, 0, GL_RGB), (Bytes{30, 20, 10, 30, 20, 10, 30, 20, 10, 30, 20, 10}));
}

// The internal format follows the file: a 32-bit file keeps its alpha, a 24-bit one has none.
TEST_F(TgaReader, InternalFormatFollowsTheDepth)
{
    TgaFile rgba;
    rgba.bitsPerPixel = 32;
    ASSERT_EQ(loadTgaTexture(writeFile("a.tga", tgaBytes(rgba)).c_str(), 1, 0), tgaOk);
    ASSERT_EQ(loadTgaTexture(writeFile("b.tga", tgaBytes(TgaFile{})).c_str(), 2, 0), tgaOk);
    GLint internal1 = 0, internal2 = 0, alphaBits = -1;
    glBindTexture(GL_TEXTURE_2D, 1);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal1);
    glBindTexture(GL_TEXTURE_2D, 2);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal2);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
    EXPECT_EQ(internal1, GL_RGBA);
    EXPECT_EQ(internal2, GL_RGB);
    EXPECT_EQ(alphaBits, 0);
}

// Rows in stored order: the first stored row becomes t = 0; pixels along a row keep their order.
TEST_F(TgaReader, KeepsStoredRowOrderForBottomUpFiles)
{
    TgaFile f;
    f.width = 4;
    f.height = 2;
    f.bitsPerPixel = 32;
    ASSERT_EQ(loadTgaTexture(writeFile("rows.tga", tgaBytes(f)).c_str(), 3, 0), tgaOk);
    EXPECT_EQ(readTexels(3, 0, GL_RGBA), swapToRgb(patternPixels(8, 4), 4));
}

// Top-down files (descriptor bit 5) land the right way up: the last stored row becomes t = 0.
TEST_F(TgaReader, FlipsTopDownFiles)
{
    for (int bitsPerPixel : {24, 32}) {
        SCOPED_TRACE(bitsPerPixel);
        int bytesPerPixel = bitsPerPixel / 8;
        TgaFile f;
        f.width = 2;
        f.height = 4;
        f.bitsPerPixel = bitsPerPixel;
        f.descriptor = 0x20 | (bitsPerPixel == 32 ? 8 : 0);
        Bytes stored = patternPixels(8, bytesPerPixel);
        f.pixels = stored;
        ASSERT_EQ(loadTgaTexture(writeFile("topdown.tga", tgaBytes(f)).c_str(), 3, 0), tgaOk);
        size_t rowBytes = 2 * bytesPerPixel;
        Bytes expected;
        for (int row = 3; row >= 0; --row)
            expected.insert(expected.end(), stored.begin() + row * rowBytes, stored.begin() + (row + 1) * rowBytes);
        EXPECT_EQ(readTexels(3, 0, bitsPerPixel == 32 ? GL_RGBA : GL_RGB), swapToRgb(expected, bytesPerPixel));
    }
}

// The ID field is skipped: the pixels start at 18 + its length.
TEST_F(TgaReader, SkipsTheImageIdField)
{
    for (int idLength : {1, 5, 255}) {
        SCOPED_TRACE(idLength);
        TgaFile f;
        f.id = Bytes(idLength, 0xEE);
        ASSERT_EQ(loadTgaTexture(writeFile("id.tga", tgaBytes(f)).c_str(), 3, 0), tgaOk);
        EXPECT_EQ(readTexels(3, 0, GL_RGB), swapToRgb(patternPixels(4, 3), 3));
    }
    TgaFile cut;
    cut.id = Bytes(40, 0xEE);
    EXPECT_EQ(loadTgaTexture(writeFile("idcut.tga", firstBytes(tgaBytes(cut), 18 + 40 + 11)).c_str(), 3, 0), tgaShortPixels);
}

// A 24-bit row 2 pixels wide is 6 bytes: read tightly packed, whatever unpack alignment the caller had.
TEST_F(TgaReader, Uploads24BitImagesTwoWideTightlyPacked)
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    TgaFile f;
    f.width = 2;
    f.height = 8;
    ASSERT_EQ(loadTgaTexture(writeFile("narrow.tga", tgaBytes(f)).c_str(), 3, 0), tgaOk);
    EXPECT_EQ(readTexels(3, 0, GL_RGB), swapToRgb(patternPixels(16, 3), 3));
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);
}

// Read-only files load: the reader opens for reading only.
TEST_F(TgaReader, LoadsReadOnlyFiles)
{
    std::string path = writeFile("readonly.tga", tgaBytes(TgaFile{}));
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(loadTgaTexture(path.c_str(), 3, 0), tgaOk);
    EXPECT_EQ(readTexels(3, 0, GL_RGB), swapToRgb(patternPixels(4, 3), 3));
}

// Root opens anything, so a user without write permission tries the file: the header is read (tgaBadType for this
// run-length file) rather than the open refused (tgaCannotOpen). The bad header keeps the child away from GL.
TEST(TgaOpen, AUserWithoutWritePermissionGetsPastTheOpen)
{
    std::string path = writeFile("readonly_rle.tga", withType(0, 10));
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(chmod(tempFolder().c_str(), 0755), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(99);
        _exit(loadTgaTexture(path.c_str(), 3, 0));
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), tgaBadType);
}

// Anything but a regular file is refused at the open, without waiting for a writer or a device, and nothing stays
// open. Each load runs in a child that is given a few seconds: a blocked open fails the test instead of hanging it.
TEST(TgaOpen, FilesThatAreNotRegularGiveThirteenAtOnce)
{
    for (const SpecialFile &special : specialFiles) {
        SCOPED_TRACE(special.what);
        std::string path = tempFolder() + "/special_" + std::to_string(&special - specialFiles) + ".tga";
        ASSERT_TRUE(special.make(path));
        int code = exitCodeWithin(10, [&] {
            int descriptors = openDescriptors();
            int result = loadTgaTexture(path.c_str(), 3, 0);
            return openDescriptors() == descriptors ? result : 99;
        });
        EXPECT_EQ(code, tgaCannotOpen);
    }
}

TEST_F(TgaReader, ShortPixelDataKeepsTheEarlierImageAndFormat)
{
    TgaFile before;
    before.pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ASSERT_EQ(loadTgaTexture(writeFile("before.tga", tgaBytes(before)).c_str(), 6, 0), tgaOk);
    TgaFile rgba;
    rgba.bitsPerPixel = 32;
    Bytes cut = tgaBytes(rgba);
    cut.resize(cut.size() - 4);
    int descriptors = openDescriptors();
    EXPECT_EQ(loadTgaTexture(writeFile("cut.tga", cut).c_str(), 6, 0), tgaShortPixels);
    EXPECT_EQ(openDescriptors(), descriptors);
    EXPECT_EQ(tgaFormat, (GLenum)GL_RGB);
    EXPECT_EQ(readTexels(6, 0, GL_RGB), (Bytes{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}));
}

// Levels 0 to 3 into one number: one object with four levels, each its own size and texels.
TEST_F(TgaReader, FillsFourLevelsOfOneTexture)
{
    for (int level = 0; level < 4; ++level) {
        TgaFile f;
        f.width = f.height = 16 >> level;
        f.bitsPerPixel = level % 2 ? 32 : 24;
        ASSERT_EQ(loadTgaTexture(writeFile("level.tga", tgaBytes(f)).c_str(), 7, level), tgaOk);
    }
    glBindTexture(GL_TEXTURE_2D, 7);
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
        EXPECT_EQ(width, 16 >> level);
        EXPECT_EQ(height, 16 >> level);
        int side = 16 >> level;
        int bytesPerPixel = level % 2 ? 4 : 3;
        EXPECT_EQ(readTexels(7, level, level % 2 ? GL_RGBA : GL_RGB),
                  swapToRgb(patternPixels(side * side, bytesPerPixel), bytesPerPixel));
    }
}

// After a load: texturing off, the number bound, MODULATE, repeat wrap and nearest filters on the object.
TEST_F(TgaReader, LeavesTheUploadStateBehind)
{
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    ASSERT_EQ(loadTgaTexture(writeFile("state.tga", tgaBytes(TgaFile{})).c_str(), 0, 2), tgaOk);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLint bound = -1, mode = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(mode, GL_MODULATE);
    const GLenum names[] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_MIN_FILTER};
    const GLint values[] = {GL_REPEAT, GL_REPEAT, GL_NEAREST, GL_NEAREST};
    for (int i = 0; i < 4; ++i) {
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, names[i], &value);
        EXPECT_EQ(value, values[i]) << i;
    }
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}
