// Screenshot files on either system: names never overwrite a file, only the missing folders are made, and the
// system calls under them refuse a taken name. No GL.
#include "app/app.h"
#include "app/screenshot.h"
#include "platform/toolkit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

static const char separator = (char)fs::path::preferred_separator;

class CaptureFiles : public testing::Test {
protected:
    // A fresh folder per test, its name in UTF-8 with a character outside every Windows code page.
    std::string folder = fs::absolute(fs::temp_directory_path()).u8string() + separator + "vorlane_capture_" +
                         std::to_string(std::random_device{}()) + u8"_\u6f22";

    void SetUp() override { fs::create_directories(fs::u8path(folder)); }
    void TearDown() override { fs::remove_all(fs::u8path(folder)); }

    std::string path(const std::string &name) const { return folder + separator + name; }

    static void writeText(const std::string &path, const std::string &text)
    {
        std::ofstream(fs::u8path(path), std::ios::binary) << text;
    }

    static std::string fileText(const std::string &path)
    {
        std::ifstream file(fs::u8path(path), std::ios::binary);
        if (!file)
            return "(absent)";
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    size_t entryCount() const
    {
        auto entries = fs::directory_iterator(fs::u8path(folder));
        return (size_t)std::distance(fs::begin(entries), fs::end(entries));
    }
};

// Taken names get -1, -2, ...; the files already there keep their content; the last free name is -999, and past it
// the store fails without leaving its temporary file.
TEST_F(CaptureFiles, NeverOverwritesAFile)
{
    const std::string stem = "vorlane-20261217-120000";
    writeText(path(stem + ".png"), "first");
    writeText(path(stem + "-1.png"), "second");
    CaptureOutcome outcome = storeCapture(folder, stem, {'p', 'n', 'g'});
    EXPECT_EQ(outcome.step, captureStored);
    EXPECT_EQ(outcome.path, path(stem + "-2.png"));
    EXPECT_EQ(fileText(path(stem + ".png")), "first");
    EXPECT_EQ(fileText(path(stem + "-1.png")), "second");
    EXPECT_EQ(fileText(outcome.path), "png");
    EXPECT_EQ(storeCapture(folder, stem, {'x'}).path, path(stem + "-3.png"));

    for (int suffix = 4; suffix <= maxCaptureSuffix; suffix++)
        writeText(path(stem + "-" + std::to_string(suffix) + ".png"), "taken");
    outcome = storeCapture(folder, stem, {'x'});
    EXPECT_EQ(outcome.step, captureNameFailed);
    EXPECT_EQ(outcome.error, EEXIST);
    EXPECT_EQ(captureFailure(outcome), "cannot name the file " + path(stem) +
                                           "-999.png: too many screenshots already have this name");
    EXPECT_EQ(entryCount(), (size_t)maxCaptureSuffix + 1) << "a temporary file is left";
}

// A new file is made only under a free name, and a name is given only when it is free: what was there stays.
TEST_F(CaptureFiles, WritingAndNamingRefuseATakenName)
{
    writeText(path("taken.png"), "old");
    EXPECT_EQ(writeNewFile(path("taken.png"), {'n', 'e', 'w'}), EEXIST);
    EXPECT_EQ(fileText(path("taken.png")), "old");
    EXPECT_EQ(writeNewFile(path(".part"), {'n', 'e', 'w'}), 0);
    EXPECT_EQ(fileText(path(".part")), "new");

    EXPECT_EQ(renameWithoutReplacing(path(".part"), path("taken.png")), EEXIST);
    EXPECT_EQ(fileText(path("taken.png")), "old");
    EXPECT_EQ(fileText(path(".part")), "new");
    EXPECT_EQ(renameWithoutReplacing(path(".part"), path("free.png")), 0);
    EXPECT_EQ(fileText(path("free.png")), "new");
    EXPECT_EQ(fileText(path(".part")), "(absent)");
    EXPECT_EQ(writeNewFile(path("absent") + separator + "x.png", {'x'}), ENOENT);
}

// The missing folders are made parents first, the existing ones used as they are; a file on the way stops it and
// is named.
TEST_F(CaptureFiles, MakesOnlyTheMissingFolders)
{
    std::string failed;
    std::string pictures = path("Pictures");
    EXPECT_EQ(makeFolders(pictures + separator + "Vorlane" + separator, failed), 0);
    EXPECT_EQ(failed, "");
    EXPECT_EQ(folderState(pictures + separator + "Vorlane"), 0);
    EXPECT_EQ(makeFolders(pictures + "/Vorlane", failed), 0) << "again, and with the other separator";
    writeText(path("file"), "");
    EXPECT_EQ(makeFolders(path("file") + separator + "Vorlane", failed), ENOTDIR);
    EXPECT_EQ(failed, path("file"));
    EXPECT_EQ(folderState(path("file")), ENOTDIR);
    EXPECT_EQ(folderState(path("absent")), ENOENT);
}

TEST(CaptureFolder, RelativePathsAreMadeAbsolute)
{
    std::string here = fs::current_path().u8string();
    EXPECT_EQ(absolutePath("."), here);
    EXPECT_EQ(absolutePath(""), here);
    EXPECT_EQ(fs::u8path(absolutePath("shots")), fs::current_path() / "shots");
    EXPECT_TRUE(fs::u8path(absolutePath(here)).is_absolute());
}

#ifdef _WIN32
// Windows names the pictures folder itself, whatever HOME says; the screenshots go to a Vorlane folder in it.
TEST(CaptureFolder, WindowsPicturesFolderIsTheKnownFolder)
{
    std::string pictures = picturesFolder();
    ASSERT_FALSE(pictures.empty());
    EXPECT_TRUE(fs::u8path(pictures).is_absolute()) << pictures;
    EXPECT_EQ(defaultScreenshotFolder(), pictures + "/Vorlane");
    screenshotFolderOption = "";
    EXPECT_EQ(fs::u8path(screenshotFolder()), fs::u8path(pictures) / "Vorlane");
}
#endif
