// Texture folder search: which place wins in each situation, and what a run with no folder says.
#include "harness.h"

#include "platform/toolkit.h"
#include "texture/texture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

static std::string makeTempFolder()
{
    char pattern[] = "/tmp/vorlane_search_XXXXXX";
    return mkdtemp(pattern);
}

static void makeFolders(const std::string &root, std::initializer_list<const char *> paths)
{
    for (const char *path : paths) {
        std::string made = root;
        std::string rest = path;
        size_t start = 0;
        while (start <= rest.size()) {
            size_t slash = rest.find('/', start);
            made = root + "/" + rest.substr(0, slash);
            mkdir(made.c_str(), 0755);
            if (slash == std::string::npos)
                break;
            start = slash + 1;
        }
    }
}

static std::string currentFolder()
{
    char path[4096];
    return getcwd(path, sizeof path) ? path : "";
}

// Taken before any test changes folder: the build folder, which holds the generated textures/.
static const std::string buildFolder = currentFolder();

// One tree holds every candidate; each row removes the ones that would win before the place it checks.
//   work/textures        a working folder with textures     empty/    one without
//   bin/textures         textures beside a build's program  inst/bin/ an installed program's folder
//   inst/share/vorlane/textures   installed, reached from inst/bin   baked/textures   the baked prefix's folder
TEST(TextureSearch, FirstExistingPlaceWinsInTheFixedOrder)
{
    std::string root = makeTempFolder();
    makeFolders(root, {"work/textures", "empty", "bin/textures", "inst/bin", "inst/share/vorlane/textures",
                       "baked/textures", "option"});
    const std::string fromBin = "../share/vorlane/textures";
    struct Case {
        const char *situation;
        const char *workingFolder;
        std::string option, executableFolder, installedFromExecutable, installedFolder;
        std::string expected;
    };
    const Case cases[] = {
        {"the option beats the working folder", "work", root + "/option", root + "/bin", fromBin,
         root + "/baked/textures", root + "/option"},
        {"a missing option folder is not replaced", "work", root + "/nothing", root + "/bin", fromBin,
         root + "/baked/textures", ""},
        {"the working folder beats the program's", "work", "", root + "/bin", fromBin, root + "/baked/textures",
         "./textures"},
        {"beside the program", "empty", "", root + "/bin", fromBin, root + "/baked/textures", root + "/bin/textures"},
        {"installed, reached from bin/", "empty", "", root + "/inst/bin", fromBin, root + "/baked/textures",
         root + "/inst/share/vorlane/textures"},
        {"installed under the baked prefix", "empty", "", root + "/empty", fromBin, root + "/baked/textures",
         root + "/baked/textures"},
        {"none found", "empty", "", root + "/empty", fromBin, root + "/missing/textures", ""},
        {"nothing but the working folder known", "empty", "", "", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.situation);
        ASSERT_EQ(chdir((root + "/" + c.workingFolder).c_str()), 0);
        TextureSearch search{c.option, c.executableFolder, c.installedFromExecutable, c.installedFolder};
        EXPECT_EQ(findTextureFolder(search), c.expected);
    }
}

TEST(TextureSearch, PlacesComeInOrderWithoutRepeats)
{
    TextureSearch search{"", "/opt/vorlane/bin", "../share/vorlane/textures", "/opt/vorlane/share/vorlane/textures/"};
    std::vector<std::string> expected = {"./textures", "/opt/vorlane/bin/textures",
                                         "/opt/vorlane/share/vorlane/textures"};
    EXPECT_EQ(textureSearchPlaces(search), expected);
    search.option = "mine";
    EXPECT_EQ(textureSearchPlaces(search), std::vector<std::string>{"mine"});
    EXPECT_EQ(textureSearchPlaces(TextureSearch{}), std::vector<std::string>{"./textures"});
}

// The font sits in fonts/ beside each usual texture folder; a --textures folder names the user's images, never the
// program's font, so it changes nothing here.
TEST(TextureSearch, FontPlacesAreBesideTheUsualTextureFolders)
{
    TextureSearch search{"", "/opt/vorlane/bin", "../share/vorlane/textures", "/opt/vorlane/share/vorlane/textures/"};
    std::vector<std::string> expected = {"./fonts", "/opt/vorlane/bin/fonts", "/opt/vorlane/share/vorlane/fonts"};
    EXPECT_EQ(fontSearchPlaces(search), expected);
    search.option = "/home/someone/my-textures";
    EXPECT_EQ(fontSearchPlaces(search), expected);
    EXPECT_EQ(fontSearchPlaces(TextureSearch{"mine", "", "", ""}), std::vector<std::string>{"./fonts"});
}

// The report on standard output; standard error in err.
static std::string loadWithContext(std::string &err)
{
    openBareContext();
    testing::internal::CaptureStderr();
    std::string out = captureStdout(loadTextures);
    err = testing::internal::GetCapturedStderr();
    return out;
}

static int levelWidth(unsigned textureNumber)
{
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, textureNumber);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    return width;
}

static int countLines(const std::string &text, const std::string &ending)
{
    int count = 0;
    for (size_t at = text.find(ending); at != std::string::npos; at = text.find(ending, at + 1))
        count++;
    return count;
}

// A folder found anywhere loads all 13 files under their bare names, and nothing goes to standard error.
TEST(TextureSearch, FolderBesideTheProgramLoadsEveryFileQuietly)
{
    std::string generated = buildFolder;
    ASSERT_EQ(chdir(makeTempFolder().c_str()), 0);
    textureSearch = TextureSearch{"", generated, "", ""};
    std::string err;
    std::string out = loadWithContext(err);
    EXPECT_EQ(countLines(out, " : 0\n"), 13) << out;
    EXPECT_EQ(out.find("/"), std::string::npos) << "the report names files, never folders";
    EXPECT_EQ(err, "");
    EXPECT_GT(levelWidth(textureMarble), 0);
}

// With no folder, the report keeps its 14 lines (all 13) and one more line on standard error names every place.
TEST(TextureSearch, NoFolderAddsOneStandardErrorLineNamingThePlaces)
{
    ASSERT_EQ(chdir(makeTempFolder().c_str()), 0);
    textureSearch = TextureSearch{"", "/nowhere/bin", "../share/vorlane/textures", "/usr/nowhere/share/vorlane/textures"};
    std::string err;
    std::string out = loadWithContext(err);
    EXPECT_EQ(countLines(out, "\n"), 14);
    EXPECT_EQ(countLines(out, " : 13\n"), 13);
    EXPECT_EQ(err, "vorlane: no texture folder found (searched: ./textures, /nowhere/bin/textures, "
                   "/nowhere/share/vorlane/textures, /usr/nowhere/share/vorlane/textures); the option --textures "
                   "DIR tells where to read them\n");
}

TEST(TextureSearch, MissingOptionFolderIsNamedAlone)
{
    ASSERT_EQ(chdir(makeTempFolder().c_str()), 0);
    textureSearch = TextureSearch{"/no/such/folder", "/nowhere/bin", "", ""};
    std::string err;
    std::string out = loadWithContext(err);
    EXPECT_EQ(countLines(out, " : 13\n"), 13);
    EXPECT_EQ(err, "vorlane: no texture folder found (searched: /no/such/folder)\n");
}
