// The operating system's side of the platform layer: folders and regular files by UTF-8 names, and the program's
// own folder; no GL context needed.
#include "platform/toolkit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// A fresh folder per test process, its name in UTF-8 with accents and a character outside every Windows code page.
static const std::string folder =
    (fs::temp_directory_path() / ("vorlane_system_" + std::to_string(std::random_device{}()))).u8string() +
    u8"_\u00e9t\u00e9_\u6f22";

class SystemFiles : public testing::Test {
protected:
    void SetUp() override { fs::create_directories(fs::u8path(folder)); }
    void TearDown() override { fs::remove_all(fs::u8path(folder)); }

    static std::string writeFile(const std::string &name, const std::string &bytes)
    {
        std::string path = folder + "/" + name;
        std::ofstream(fs::u8path(path), std::ios::binary) << bytes;
        return path;
    }
};

TEST_F(SystemFiles, FolderExistsOnlyForFolders)
{
    std::string file = writeFile("file", "x");
    struct Case {
        const char *what;
        std::string path;
        int expected;
    };
    const Case cases[] = {
        {"folder with a UTF-8 name", folder, 1},
        {"the same with a trailing separator", folder + "/", 1},
        {"its parent", fs::temp_directory_path().u8string(), 1},
        {"regular file", file, 0},
        {"missing name", folder + "/absent", 0},
        {"empty name", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(folderExists(c.path), c.expected);
    }
}

// Every byte comes back as written: a text-mode stream would drop the CR before LF and stop at Ctrl-Z on Windows.
TEST_F(SystemFiles, RegularFilesOpenByTheirUtf8NamesAndReadInBinary)
{
    const std::string bytes("a\r\nb\x1a" "c\0d", 8);
    std::string path = writeFile(u8"t\u00e9xture_\u6f22.tga", bytes);
    FileRefusal refusal;
    FILE *file = openRegularFile(path.c_str(), &refusal);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(refusal.kind, 0);
    EXPECT_EQ(openFileBytes(file), (long long)bytes.size());
    char read[16] = {};
    EXPECT_EQ(fread(read, 1, sizeof read, file), bytes.size());
    EXPECT_EQ(std::string(read, bytes.size()), bytes);
    fclose(file);
    // Closed means closed: the file can go at once.
    EXPECT_TRUE(fs::remove(fs::u8path(path)));
}

// Devices and folders would give no image or wait for one: refused before any read, and named for what they are.
TEST_F(SystemFiles, AnythingButARegularFileGivesNullAndWhy)
{
    struct Case {
        std::string path;
        int kind;  // 0: any
        int error; // 0: any
    };
    std::vector<Case> cases = {
        {folder, fileNotRegular, 0},
        {folder + "/absent.tga", fileNotFound, ENOENT},
        {folder + "/absent/grass.tga", fileNotFound, ENOENT},
#ifdef _WIN32
        {"NUL", fileNotRegular, 0},
        {"CON", 0, 0}, // fails to open without a console
#else
        {"/dev/null", fileNotRegular, 0},
        {"/dev/zero", fileNotRegular, 0},
#endif
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        FileRefusal refusal;
        EXPECT_EQ(openRegularFile(c.path.c_str(), &refusal), nullptr);
        if (c.kind != 0) {
            EXPECT_EQ(refusal.kind, c.kind);
        }
        if (c.error != 0) {
            EXPECT_EQ(refusal.error, c.error);
        }
    }
    EXPECT_EQ(openRegularFile(folder.c_str(), nullptr), nullptr);
}

TEST(ExecutableFolder, NamesTheFolderHoldingThisTest)
{
    std::string found = executableFolder();
    ASSERT_FALSE(found.empty());
    fs::path path = fs::u8path(found);
    EXPECT_TRUE(path.is_absolute());
    EXPECT_TRUE(folderExists(found));
    EXPECT_TRUE(fs::exists(path / "test_system") || fs::exists(path / "test_system.exe")) << found;
}
