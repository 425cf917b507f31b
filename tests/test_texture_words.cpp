// Texture problems in words: the line each bad file or folder gives on standard error, its code unchanged.
#include "harness.h"

#include "odd_files.h"
#include "tga_files.h"
#include "texture/texture.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Loads broken textures at two levels and compares the resulting words. Single files go through
// wordsFor, which loads one path and then turns the global tgaProblem into text; whole folders go
// through loadFolder, which points the global textureSearch at a folder, runs loadTextures and
// captures both output streams. Each test builds its own folder under /tmp. The last test copies
// good images from textures/ under the current folder, so the program must be started where that
// exists.
static const char *const catalogueFiles[] = {
#define TEXTURE_FILE(stem, number, level) #stem ".tga",
#include "texture/texture_files.h"
#undef TEXTURE_FILE
};

// A fresh folder that another user may enter too.
static std::string makeTempFolder()
{
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/vorlane_words_XXXXXX";
    std::string folder = mkdtemp(pattern);
    // mkdtemp creates the folder with mode 0700, which would stop the other user at the folder
    // before reaching the file under test.
    chmod(folder.c_str(), 0755);
    return folder;
}

// The load must come before the words, since tgaProblem is global and describes a load already
// made.
static std::string wordsFor(const std::string &folder, const std::string &name, int &code)
{
    code = loadTgaTexture((folder + "/" + name).c_str(), 3, 0);
    return tgaProblemWords(tgaProblem, folder, name);
}

// Every kind of bad file: the words after "vorlane: ", with DIR for the folder, and the report's code.
TEST(TextureWords, EachBadFileSaysWhy)
{
    openBareContext();
    // An 18-byte header and 2 x 2 pixels of 3 bytes, 30 bytes in all; dropping the last one leaves
    // the 11 of 12 pixel bytes expected below.
    const Bytes valid = tgaBytes(TgaFile{});
    // At 20 bytes this is longer than a TGA header, so it is refused for its content and not for
    // its length.
    const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 2};
    const std::string text = "These are not the textures you are looking for.\n";
    struct Case {
        const char *what;
        Bytes bytes;
        int code;
        const char *words;
    };
    // Some rows also fix which reason wins: type 9 with a colour map must be called compressed,
    // not colour-mapped.
    const Case cases[] = {
        {"empty file", {}, tgaBadType, "DIR/case.tga: the file is empty"},
        {"header cut short", firstBytes(valid, 12), tgaBadType, "DIR/case.tga: not a TGA image (shorter than a TGA header)"},
        {"a PNG", png, tgaBadType, "DIR/case.tga: not a TGA image"},
        {"a text", Bytes(text.begin(), text.end()), tgaBadType, "DIR/case.tga: not a TGA image"},
        {"unknown image type 7", withType(0, 7), tgaBadType, "DIR/case.tga: not a TGA image"},
        {"run-length true colour", withType(0, 10), tgaBadType, "DIR/case.tga: compressed TGA images are not supported"},
        {"run-length colour-mapped", withType(1, 9), tgaBadType, "DIR/case.tga: compressed TGA images are not supported"},
        {"run-length greyscale", withType(0, 11), tgaBadType, "DIR/case.tga: compressed TGA images are not supported"},
        {"colour-mapped", withType(1, 1), tgaBadType, "DIR/case.tga: colour-mapped TGA images are not supported"},
        {"colour map on true colour", withType(1, 2), tgaBadType,
         "DIR/case.tga: colour-mapped TGA images are not supported"},
        {"greyscale", withType(0, 3), tgaBadType, "DIR/case.tga: greyscale TGA images are not supported"},
        {"side 3", withSize(3, 2, 24), tgaBadSize,
         "DIR/case.tga: size 3x2, each side must be a power of two from 2 to 512"},
        {"side 1024", withSize(2, 1024, 24), tgaBadSize,
         "DIR/case.tga: size 2x1024, each side must be a power of two from 2 to 512"},
        {"16 bits", withSize(2, 2, 16), tgaBadDepth, "DIR/case.tga: 16 bits per pixel, 24 or 32 expected"},
        {"pixels one byte short", firstBytes(valid, valid.size() - 1), tgaShortPixels,
         "DIR/case.tga: the file is cut short: 11 bytes of pixel data, 12 expected"},
        {"no pixels", firstBytes(withSize(4, 4, 32), 18), tgaShortPixels,
         "DIR/case.tga: the file is cut short: 0 bytes of pixel data, 64 expected"},
    };
    std::string folder = makeTempFolder();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeBytes(folder + "/case.tga", c.bytes));
        int code = 0;
        std::string words = wordsFor(folder, "case.tga", code);
        EXPECT_EQ(code, c.code);
        // Puts the real folder in place of the three letters DIR, so the words in each row must
        // begin with them.
        EXPECT_EQ(words, std::string(c.words).replace(0, 3, folder));
    }
    int code = 0;
    // A missing file is worded the other way round: the bare name first, then the folder.
    EXPECT_EQ(wordsFor(folder, "absent.tga", code), "absent.tga: not found in " + folder);
    EXPECT_EQ(code, tgaCannotOpen);
}

TEST(TextureWords, AnythingButARegularFileIsNamedSo)
{
    std::string folder = makeTempFolder();
    for (const SpecialFile &special : specialFiles) {
        SCOPED_TRACE(special.what);
        // The reference's distance from the start of the array is its index, giving special_0.tga,
        // special_1.tga and so on.
        std::string name = "special_" + std::to_string(&special - specialFiles) + ".tga";
        ASSERT_TRUE(special.make(folder + "/" + name));
        int code = 0;
        EXPECT_EQ(wordsFor(folder, name, code), folder + "/" + name + ": not a regular file");
        EXPECT_EQ(code, tgaCannotOpen);
    }
}

// Root reads a mode-000 file: the load runs as another user (nobody) when the test runs as root. The child sends
// back the words it got.
static std::string wordsAsAnotherUser(const std::string &folder, const std::string &name, bool &dropped)
{
    int channel[2];
    if (pipe(channel) != 0)
        return "";
    pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // Groups go first and the user last: after setuid the process would no longer have the
        // right to change its groups.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        int code = 0;
        std::string words = wordsFor(folder, name, code);
        ssize_t written = write(channel[1], words.data(), words.size());
        // _exit skips the exit handlers and stdio buffers inherited from the parent. Status 0
        // means the right code and all words sent, 1 a wrong code or short write, 2 that the user
        // could not be changed.
        _exit(written == (ssize_t)words.size() && code == tgaCannotOpen ? 0 : 1);
    }
    // While the parent held its own write end open, the read loop would never see the end of the
    // data.
    close(channel[1]);
    std::string words;
    char buffer[512];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        words.append(buffer, n);
    close(channel[0]);
    int status = 0;
    // Waiting comes after reading, because a child blocked on a full pipe could not exit.
    waitpid(child, &status, 0);
    // Only status 2 counts as not dropped; a child killed by a signal fails the next check
    // instead.
    dropped = !(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 1) << "the code was not 13";
    return words;
}

TEST(TextureWords, UnreadableFileAndFolderSayPermissionDenied)
{
    std::string folder = makeTempFolder();
    ASSERT_TRUE(writeBytes(folder + "/locked.tga", tgaBytes(TgaFile{})));
    ASSERT_EQ(chmod((folder + "/locked.tga").c_str(), 0), 0);
    bool dropped = true;
    std::string words = wordsAsAnotherUser(folder, "locked.tga", dropped);
    if (!dropped)
        GTEST_SKIP() << "running as root without the right to become another user: a mode-000 file stays readable";
    EXPECT_EQ(words, folder + "/locked.tga: permission denied");

    // Mode 0 forbids looking inside, so the file need not exist: the refusal comes before its
    // absence could be noticed.
    ASSERT_EQ(mkdir((folder + "/locked").c_str(), 0), 0);
    EXPECT_EQ(wordsAsAnotherUser(folder + "/locked", "herbe0.tga", dropped), folder + "/locked/herbe0.tga: permission denied");
}

// Whole folders through the loading report: the files that did not load are named after the report, in
// catalogue order, and the report keeps its codes.
static std::string loadFolder(const std::string &folder, std::string &out)
{
    openBareContext();
    // Only the option is filled in, so this folder is the one place searched.
    textureSearch = TextureSearch{folder, "", "", ""};
    testing::internal::CaptureStderr();
    out = captureStdout(loadTextures);
    return testing::internal::GetCapturedStderr();
}

// One line stands for the whole catalogue when every file is missing, instead of one line per
// file.
static std::string notFoundLines(const std::string &folder)
{
    return "vorlane: none of the " + std::to_string(textureFileCount) + " texture files was found in " + folder + "\n";
}

TEST(TextureWords, EmptyOrUnrelatedFolderIsNoLongerSilent)
{
    std::string empty = makeTempFolder();
    std::string out;
    EXPECT_EQ(loadFolder(empty, out), notFoundLines(empty));
    EXPECT_EQ(textureLoadSummary.failed, 13);

    std::string unrelated = makeTempFolder();
    ASSERT_TRUE(writeBytes(unrelated + "/notes.txt", Bytes(10, 'x')));
    // A valid image whose name differs only in case must still count as not found.
    ASSERT_TRUE(writeBytes(unrelated + "/Herbe0.TGA", tgaBytes(TgaFile{})));
    ASSERT_EQ(mkdir((unrelated + "/textures").c_str(), 0755), 0);
    EXPECT_EQ(loadFolder(unrelated, out), notFoundLines(unrelated));
}

TEST(TextureWords, OnlyTheFilesThatFailedAreNamed)
{
    std::string folder = makeTempFolder();
    for (const char *name : catalogueFiles) {
        std::string command = "cp textures/" + std::string(name) + " " + folder + "/";
        ASSERT_EQ(system(command.c_str()), 0) << command;
    }
    ASSERT_TRUE(writeBytes(folder + "/ciel.tga", withType(0, 10)));
    // 8 x 8 pixels of 4 bytes make 256; cutting the file to 18 + 100 keeps the header and 100 of
    // them.
    ASSERT_TRUE(writeBytes(folder + "/water.tga", withSize(8, 8, 32)));
    ASSERT_EQ(truncate((folder + "/water.tga").c_str(), 18 + 100), 0);
    std::string out;
    std::string err = loadFolder(folder, out);
    EXPECT_EQ(err, "vorlane: " + folder + "/ciel.tga: compressed TGA images are not supported\n"
                   "vorlane: " + folder + "/water.tga: the file is cut short: 100 bytes of pixel data, 256 expected\n");
    // The report still gives the bare codes, 14 for the bad type and 17 for the short pixels,
    // while the reasons go to standard error.
    EXPECT_NE(out.find("\ttexture ciel.tga : 14\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\ttexture water.tga : 17\n"), std::string::npos) << out;
    EXPECT_EQ(textureLoadSummary.failed, 2);
}
