// Screenshot files on either system: names never overwrite a file, only the missing folders are made, and the
// system calls under them refuse a taken name. No GL.
#include "app/app.h"
#include "app/screenshot.h"
#include "messages/messages.h"
#include "platform/toolkit.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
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

// A folder the system cannot take is refused before anything is made: the path with a picture's name in it, or one
// of its names, too long. Nothing is left in the folder tried.
TEST_F(CaptureFiles, FoldersTooLongAreRefusedBeforeAnyIsMade)
{
    // Long names, so that the path reaches its limit in a few levels.
    auto pathOf = [&](size_t bytes) {
        std::string deep = path("new");
        while (deep.size() + 1 < bytes)
            deep += separator + std::string(std::min<size_t>(100, bytes - deep.size() - 1), 'd');
        return deep;
    };
    const std::string fitting = pathOf(longestPath() - maxCaptureNameBytes);
    const std::string tooLong = pathOf(longestPath() - maxCaptureNameBytes + 1);
    const std::string longName = path("new") + separator + std::string(longestName() + 1, 'n');
    const std::vector<unsigned char> png = {1, 2, 3};
    struct Case {
        const char *what;
        std::string folder;
        int error;
        std::string failed;
    } cases[] = {
        {"a path that leaves no room for the picture's name", tooLong, ENAMETOOLONG, tooLong},
        {"a folder name longer than the system takes", longName + separator + "Vorlane", ENAMETOOLONG, longName},
        {"a path that just leaves room", fitting, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CaptureOutcome outcome = storeCapture(c.folder, "vorlane-20261217-120000", png);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(outcome.step, c.error == 0 ? captureStored : captureFolderFailed);
        if (c.error != 0) {
            EXPECT_EQ(outcome.path, c.failed);
            EXPECT_EQ(entryCount(), 0u) << "folders were left behind";
        }
    }
}

// The folders made for a picture that then cannot be written go again.
TEST_F(CaptureFiles, AFailedStoreTakesAwayTheFoldersItMade)
{
    std::string failed;
    CaptureOutcome outcome = storeCapture(path("made") + separator + "Vorlane", std::string("absent") + separator +
                                          "vorlane", {1, 2, 3});
    EXPECT_EQ(outcome.step, captureWriteFailed);
    EXPECT_EQ(entryCount(), 0u);
}

#ifndef _WIN32
// /proc is a folder where nothing new can be made: the reason says so, and names the folder.
TEST(CaptureFolder, AFolderThatTakesNothingNewIsNamedWithTheTrueReason)
{
    struct Case {
        std::string folder;
        CaptureStep step;
        std::string failure;
    } cases[] = {
        {"/proc/self", captureWriteFailed, "cannot write in /proc/self: nothing new can be made in this folder"},
        {"/proc/vorlane-shots/Vorlane", captureFolderFailed,
         "cannot create the folder /proc/vorlane-shots: nothing new can be made in /proc"},
    };
    for (const Case &c : cases) {
        CaptureOutcome outcome = storeCapture(c.folder, "vorlane-20261217-120000", {1, 2, 3});
        EXPECT_EQ(outcome.step, c.step) << c.folder;
        EXPECT_EQ(captureFailure(outcome), c.failure);
    }
}
#endif

#ifndef _WIN32
// A saved picture is named by the folder it is in: the steps and links of the path as given resolved as far as the
// folders exist, the rest kept.
TEST_F(CaptureFiles, PathsAreShownAsTheFoldersTheyName)
{
    std::string real = fs::canonical(fs::u8path(folder)).u8string();
    fs::create_directories(fs::u8path(path("a")));
    fs::create_directories(fs::u8path(path("b")));
    fs::create_directory_symlink(fs::u8path(path("b")), fs::u8path(path("link")));
    const std::pair<std::string, std::string> cases[] = {
        {"/../../etc", "/etc"},
        {folder + "/a/../b/./missing/shot.png", real + "/b/missing/shot.png"},
        {folder + "/link/shot.png", real + "/b/shot.png"},
        {"/vorlane-nothing-here/shot.png", "/vorlane-nothing-here/shot.png"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(resolvedPath(c.first), c.second) << c.first;
}

// A folder reached through a symbolic link to itself: the system's reason in words, in the user's language (each
// test runs in a process of its own, so each language is set once).
static void expectLoopReason(const std::string &language, const std::string &reason)
{
    char current[4096];
    ASSERT_NE(getcwd(current, sizeof current), nullptr);
    setenv("LC_ALL", language.empty() ? "C" : "fr_FR.UTF-8", 1);
    setenv("LANGUAGE", language.c_str(), 1);
    initMessages(std::string(current) + "/locale", "");
    std::string folder = fs::temp_directory_path().u8string() + "/vorlane_loop_" + std::to_string(std::random_device{}());
    fs::create_directories(folder);
    fs::create_symlink(folder + "/loop", folder + "/loop");
    CaptureOutcome outcome = storeCapture(folder + "/loop/shots", "vorlane-20261217-120000", {1, 2, 3});
    fs::remove_all(folder);
    EXPECT_EQ(outcome.error, ELOOP);
    EXPECT_NE(captureFailure(outcome).find(reason), std::string::npos) << captureFailure(outcome);
}

TEST(CaptureFolder, ASymbolicLinkLoopIsNamedInEnglish) { expectLoopReason("", ": too many levels of symbolic links"); }

TEST(CaptureFolder, ASymbolicLinkLoopIsNamedInFrench) { expectLoopReason("fr", " : trop de niveaux de liens symboliques"); }
#endif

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
