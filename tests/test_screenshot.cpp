// Screenshots: the saved PNG is the frame as drawn, names never overwrite a file, and a failed write is survived.
#include "harness.h"

#include "app/app.h"
#include "platform/toolkit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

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

// The file holds exactly the pixels of the frame drawn after the request, at the drawing area's size.
TEST(Screenshot, SavesTheNextFrameAsAPngNamedByTheClock)
{
    startHeadless();
    std::string folder = makeTempFolder();
    ASSERT_EQ(chdir(folder.c_str()), 0);
    requestScreenshot();
    long before = frameCount();
    std::string out = captureStdout([] { pumpEvents(); });
    EXPECT_EQ(frameCount(), before + 1) << "the request asks for one repaint";
    const std::string prefix = "Capture enregistree : ";
    ASSERT_TRUE(matchesDigitTemplate(out, prefix + "vorlane-########-######.png\n")) << out;
    std::string fileName = out.substr(prefix.size(), out.size() - prefix.size() - 1);
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    ASSERT_TRUE(readPng(folder + "/" + fileName, width, height, rgb));
    Frame frame = grabFrame();
    EXPECT_EQ(width, 500);
    EXPECT_EQ(height, 500);
    EXPECT_TRUE(rgb == frame.rgb) << "the PNG differs from the frame (rows flipped?)";
    // Without a new request, later frames write nothing.
    requestRepaint();
    EXPECT_EQ(captureStdout([] { pumpEvents(); }), "");
}

TEST(Screenshot, StemIsTheLocalDateAndTime)
{
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(captureStem(0), "vorlane-19700101-000000");
    EXPECT_EQ(captureStem(1797488645), "vorlane-20261217-062405");
}

// Taken names get -1, -2, ...; the files already there keep their content.
TEST(Screenshot, NeverOverwritesAFile)
{
    ASSERT_EQ(chdir(makeTempFolder().c_str()), 0);
    const std::string stem = "vorlane-20261217-120000";
    writeText(stem + ".png", "first");
    writeText(stem + "-1.png", "second");
    std::string name;
    int fd = createCaptureFile(stem, name);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(name, stem + "-2.png");
    EXPECT_EQ(fileText(stem + ".png"), "first");
    EXPECT_EQ(fileText(stem + "-1.png"), "second");
    fd = createCaptureFile(stem, name);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(name, stem + "-3.png");
}

// The working folder vanished under the program: the failure says why in French and the next frames still come.
TEST(Screenshot, FailureIsReportedAndTheProgramGoesOn)
{
    startHeadless();
    std::string folder = makeTempFolder();
    ASSERT_EQ(chdir(folder.c_str()), 0);
    ASSERT_EQ(rmdir(folder.c_str()), 0);
    requestScreenshot();
    testing::internal::CaptureStderr();
    std::string out = captureStdout([] { pumpEvents(); });
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "");
    EXPECT_TRUE(matchesDigitTemplate(err, "Vorlane : capture impossible, impossible de creer "
                                          "vorlane-########-######.png dans le dossier courant : le "
                                          "dossier n'existe plus ; le programme continue.\n"))
        << err;
    long before = frameCount();
    injectKey('g');
    captureStdout([] { pumpEvents(); });
    EXPECT_EQ(frameCount(), before + 1);
}

TEST(Screenshot, ReasonsAreInFrench)
{
    EXPECT_EQ(frenchErrorReason(EACCES), "acces refuse");
    EXPECT_EQ(frenchErrorReason(ENOSPC), "plus de place sur le disque");
    EXPECT_EQ(frenchErrorReason(EROFS), "systeme de fichiers en lecture seule");
}
