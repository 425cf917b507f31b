// Screenshots: every request saves the frame as drawn into the screenshot folder, names never overwrite a file,
// a failed store says why and leaves nothing behind, and the folder follows the user's pictures folder.
#include "harness.h"

#include "app/app.h"
#include "app/screenshot.h"
#include "platform/toolkit.h"
#include "render/render.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

static std::string makeTempFolder()
{
    char pattern[] = "/tmp/vorlane_screenshot_XXXXXX";
    return mkdtemp(pattern);
}

static std::string fileText(const std::string &path)
{
    std::string text;
    FILE *file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return "(absent)";
    int c;
    while ((c = fgetc(file)) != EOF)
        text += (char)c;
    fclose(file);
    return text;
}

static void writeText(const std::string &path, const std::string &text)
{
    FILE *file = fopen(path.c_str(), "wb");
    fputs(text.c_str(), file);
    fclose(file);
}

// Every name in folder, hidden ones too, sorted.
static std::vector<std::string> folderEntries(const std::string &folder)
{
    std::vector<std::string> names;
    DIR *dir = opendir(folder.c_str());
    if (dir == nullptr)
        return names;
    while (dirent *entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// Whether text follows a template in which every '#' stands for one decimal digit and every other character
// for itself. (std::regex set off GCC's uninitialised-use warnings in the sanitizer build.)
static bool matchesDigitTemplate(const std::string &text, const std::string &pattern)
{
    if (text.size() != pattern.size())
        return false;
    for (size_t i = 0; i < text.size(); i++) {
        bool digitWanted = pattern[i] == '#';
        if (digitWanted ? !isdigit((unsigned char)text[i]) : text[i] != pattern[i])
            return false;
    }
    return true;
}

// What action wrote to standard error, through a pipe: a captured stream in a file would itself be cut by a
// file-size limit. The texts here are far below a pipe's buffer.
static std::string stderrThroughPipe(const std::function<void()> &action)
{
    int ends[2];
    if (pipe(ends) != 0)
        return "(no pipe)";
    fflush(stderr);
    int saved = dup(2);
    dup2(ends[1], 2);
    close(ends[1]);
    action();
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    char chunk[4096];
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    ssize_t got;
    while ((got = read(ends[0], chunk, sizeof chunk)) > 0)
        text.append(chunk, (size_t)got);
    close(ends[0]);
    return text;
}

static const std::string savedPrefix = "vorlane: screenshot saved: ";

// The names announced by the saved lines in out, each checked against the folder and the clock's template.
static std::vector<std::string> savedNames(const std::string &out, const std::string &folder)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        std::string line = out.substr(start, end - start);
        start = end == std::string::npos ? out.size() : end + 1;
        std::string path = line.substr(savedPrefix.size());
        EXPECT_EQ(line.substr(0, savedPrefix.size() + folder.size() + 1), savedPrefix + folder + "/") << line;
        std::string name = path.substr(path.rfind('/') + 1);
        EXPECT_TRUE(matchesDigitTemplate(name.substr(0, 23), "vorlane-########-######")) << name;
        names.push_back(name);
    }
    return names;
}

// The file holds exactly the pixels of the frame drawn after the request, at the drawing area's size, in a folder
// made for it; later frames write nothing more. A scaled scene is saved as the window shows it, stretched.
TEST(Screenshot, SavesTheNextFrameAsAPngInAFolderMadeForIt)
{
    startHeadless();
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(testing::Message() << "render scale " << scale);
        renderScale = scale;
        std::string folder = makeTempFolder() + "/shots/of/vorlane";
        screenshotFolderOption = folder;
        requestScreenshot();
        long before = frameCount();
        std::string out = captureStdout([] { pumpEvents(); });
        EXPECT_EQ(frameCount(), before + 1) << "the request asks for one repaint";
        ASSERT_TRUE(matchesDigitTemplate(out, savedPrefix + folder + "/vorlane-########-######.png\n")) << out;
        std::string name = savedNames(out, folder)[0];
        EXPECT_EQ(folderEntries(folder), std::vector<std::string>{name}) << "a temporary file is left";
        int width = 0;
        int height = 0;
        std::vector<unsigned char> rgb;
        ASSERT_TRUE(readPng(folder + "/" + name, width, height, rgb));
        Frame frame = grabFrame();
        EXPECT_EQ(width, 500);
        EXPECT_EQ(height, 500);
        EXPECT_TRUE(rgb == frame.rgb) << "the PNG differs from the frame (rows flipped?)";

        requestRepaint();
        EXPECT_EQ(captureStdout([] { pumpEvents(); }), "");
        EXPECT_EQ(folderEntries(folder).size(), 1u);
    }
}

// Presses faster than frames: each one gets its file, the same frame under distinct names.
TEST(Screenshot, EveryPressBeforeAFrameGetsAFileOfItsOwn)
{
    startHeadless();
    std::string folder = makeTempFolder();
    screenshotFolderOption = folder;
    for (int press = 0; press < 10; press++)
        requestScreenshot();
    EXPECT_EQ(pendingScreenshots(), 10);
    std::string out = captureStdout([] { pumpEvents(); });
    EXPECT_EQ(pendingScreenshots(), 0);
    std::vector<std::string> names = savedNames(out, folder);
    ASSERT_EQ(names.size(), 10u) << out;
    std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), 10u);
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>(unique.begin(), unique.end()));
    for (const std::string &name : names)
        EXPECT_EQ(fileText(folder + "/" + name), fileText(folder + "/" + names[0]));
}

TEST(Screenshot, StemIsTheLocalDateAndTime)
{
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(captureStem(0), "vorlane-19700101-000000");
    EXPECT_EQ(captureStem(1797488645), "vorlane-20261217-062405");
}

// Each way of giving the finished file its name on Linux takes a free name and refuses a taken one, which keeps its
// content.
TEST(Screenshot, EveryWayOfNamingRefusesATakenName)
{
    const struct {
        const char *what;
        int (*place)(const std::string &, const std::string &);
    } ways[] = {{"rename", placeByRename}, {"link", placeByLink}, {"reservation", placeByReservation}};
    for (const auto &way : ways) {
        SCOPED_TRACE(way.what);
        std::string folder = makeTempFolder();
        std::string temporary = folder + "/.part";
        writeText(temporary, "new");
        writeText(folder + "/taken.png", "old");
        EXPECT_EQ(way.place(temporary, folder + "/taken.png"), EEXIST);
        EXPECT_EQ(fileText(folder + "/taken.png"), "old");
        EXPECT_EQ(fileText(temporary), "new");
        EXPECT_EQ(way.place(temporary, folder + "/free.png"), 0);
        EXPECT_EQ(fileText(folder + "/free.png"), "new");
        EXPECT_EQ(folderEntries(folder), (std::vector<std::string>{"free.png", "taken.png"}));
    }
}

// The folders made are 0755 under the usual umask; one that exists keeps its mode.
TEST(Screenshot, MadeFoldersGetTheUsualModes)
{
    umask(022);
    std::string top = makeTempFolder();
    ASSERT_EQ(chmod(top.c_str(), 0700), 0);
    std::string failed;
    EXPECT_EQ(makeFolders(top + "/Pictures/Vorlane/", failed), 0);
    struct stat info;
    ASSERT_EQ(stat(top.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    for (const char *made : {"/Pictures", "/Pictures/Vorlane"}) {
        ASSERT_EQ(stat((top + made).c_str(), &info), 0) << made;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << made;
        EXPECT_EQ(info.st_mode & 07777, 0755u) << made;
    }
}

static void setFileSizeLimit(rlim_t bytes)
{
    struct rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

struct FailureCase {
    const char *what;
    std::function<std::string(const std::string &top)> arrange; // makes the fault under top; returns the reason
    std::function<void()> lift;                                  // takes the fault away again
};

// A store that fails says why on standard error, leaves no file and no temporary file, and the program goes on:
// once the fault is gone the next request is saved.
TEST(Screenshot, AFailedStoreSaysWhyLeavesNothingAndTheProgramGoesOn)
{
    const FailureCase cases[] = {
        {"file-size limit 0",
         [](const std::string &top) {
             screenshotFolderOption = top;
             setFileSizeLimit(0);
             return "cannot write in " + top + ": the file size limit was reached";
         },
         [] { setFileSizeLimit(RLIM_INFINITY); }},
        {"file-size limit 10 blocks",
         [](const std::string &top) {
             screenshotFolderOption = top;
             setFileSizeLimit(10 * 1024);
             return "cannot write in " + top + ": the file size limit was reached";
         },
         [] { setFileSizeLimit(RLIM_INFINITY); }},
        {"a file where a folder should be",
         [](const std::string &top) {
             writeText(top + "/Pictures", "not a folder");
             screenshotFolderOption = top + "/Pictures/Vorlane";
             return "cannot create the folder " + top + "/Pictures: a part of the path is not a folder";
         },
         [] {}},
        {"no home and the working folder removed",
         [](const std::string &top) {
             screenshotFolderOption = "";
             unsetenv("HOME");
             std::string gone = top + "/gone";
             EXPECT_EQ(mkdir(gone.c_str(), 0755), 0);
             EXPECT_EQ(chdir(gone.c_str()), 0);
             EXPECT_EQ(rmdir(gone.c_str()), 0);
             return std::string("cannot write in .: the folder does not exist");
         },
         [] { EXPECT_EQ(chdir("/"), 0); }},
    };
    startHeadless();
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::string top = makeTempFolder();
        std::string reason = c.arrange(top);
        requestScreenshot();
        std::string out;
        std::string err = stderrThroughPipe([&] { out = captureStdout([] { pumpEvents(); }); });
        c.lift();
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, "vorlane: screenshot not saved: " + reason + "\n");
        std::vector<std::string> left = folderEntries(top);
        left.erase(std::remove(left.begin(), left.end(), "Pictures"), left.end());
        EXPECT_EQ(left, std::vector<std::string>{}) << "a file or a temporary file is left";

        screenshotFolderOption = top + "/after";
        requestScreenshot();
        out = captureStdout([] { pumpEvents(); });
        EXPECT_EQ(savedNames(out, top + "/after").size(), 1u) << out;
    }
}

// The pictures folder as xdg-user-dirs writes it: "$HOME/..." or an absolute path, quoted, backslash-escaped; any
// other form is not one, and the last valid line wins.
TEST(Screenshot, PicturesFolderIsReadFromUserDirs)
{
    const struct {
        const char *text;
        const char *folder;
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ana/Bilder"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"/data/photos\"\n", "/data/photos"},
        {"  \tXDG_PICTURES_DIR =  \"$HOME/Images\"", "/home/ana/Images"},
        {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\" \\$x\"\n", "/home/ana/My \"Pics\" $x"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/ana"},
        {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/ana/B"},
        {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"B\"\n", "/home/ana/A"},
        {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOMEPAGE/x\"\n", ""},
        {"XDG_PICTURES_DIR=$HOME/Pictures\n", ""},
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\n", ""},
        {"XDG_PICTURES_DIRS=\"/elsewhere\"\n", ""},
        {"#XDG_PICTURES_DIR=\"/elsewhere\"\n", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(picturesFolderFromUserDirs(c.text, "/home/ana"), c.folder) << c.text;
}

// The default folder: the pictures folder of user-dirs.dirs under XDG_CONFIG_HOME (an absolute one) or
// ~/.config, else ~/Pictures, with Vorlane in it; the working folder without a home; --screenshot-dir wins.
TEST(Screenshot, TheFolderFollowsTheUsersSettings)
{
    std::string home = makeTempFolder();
    std::string config = makeTempFolder();
    mkdir((home + "/.config").c_str(), 0755);
    writeText(home + "/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    writeText(config + "/user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/pictures\"\n");
    const struct {
        const char *home;         // "-": unset
        const char *configHome;   // "-": unset
        const char *option;
        std::string folder;
    } cases[] = {
        {"-", "-", "", "(working folder)"},
        {"", "-", "", "(working folder)"},
        {"/nowhere", "-", "", "/nowhere/Pictures/Vorlane"},
        {"/nowhere/", "-", "", "/nowhere/Pictures/Vorlane"},
        {home.c_str(), "-", "", home + "/Bilder/Vorlane"},
        {home.c_str(), config.c_str(), "", "/srv/pictures/Vorlane"},
        {home.c_str(), "relative/config", "", home + "/Bilder/Vorlane"},
        {home.c_str(), "/nowhere", "", home + "/Pictures/Vorlane"},
        {home.c_str(), config.c_str(), "/chosen/", "/chosen"},
        {"-", "-", "/chosen", "/chosen"},
    };
    ASSERT_EQ(chdir(home.c_str()), 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "HOME=" << c.home << " XDG_CONFIG_HOME=" << c.configHome
                                        << " option=" << c.option);
        c.home == std::string("-") ? unsetenv("HOME") : setenv("HOME", c.home, 1);
        c.configHome == std::string("-") ? unsetenv("XDG_CONFIG_HOME") : setenv("XDG_CONFIG_HOME", c.configHome, 1);
        screenshotFolderOption = c.option;
        EXPECT_EQ(screenshotFolder(), c.folder == "(working folder)" ? home : c.folder);
    }
    screenshotFolderOption = "relative/shots";
    EXPECT_EQ(screenshotFolder(), home + "/relative/shots");
}
