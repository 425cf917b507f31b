// Where screenshots go: --screenshot-dir, else the user's pictures folder (Windows's own, or XDG's user-dirs.dirs)
// with a Vorlane subfolder, else the working folder when there is no home.
#include "app/app.h"
#include "app/screenshot.h"
#include "platform/toolkit.h"

#include <cstdio>
#include <cstdlib>

std::string screenshotFolderOption;

static const size_t maxUserDirsBytes = 1 << 16; // more than any real user-dirs.dirs

static size_t skipBlanks(const std::string &line, size_t at)
{
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        at++;
    return at;
}

// The quoted value of an XDG_PICTURES_DIR line: "$HOME/..." or "/...", backslash escapes undone; "" if the line is
// not one. xdg-user-dirs writes no other form, and xdg-user-dir reads no other.
static std::string picturesLineValue(const std::string &line, const std::string &home)
{
    static const std::string key = "XDG_PICTURES_DIR";
    size_t at = skipBlanks(line, 0);
    if (line.compare(at, key.size(), key) != 0)
        return "";
    at = skipBlanks(line, at + key.size());
    if (at >= line.size() || line[at] != '=')
        return "";
    at = skipBlanks(line, at + 1);
    if (at >= line.size() || line[at] != '"')
        return "";
    at++;
    std::string value;
    if (line.compare(at, 5, "$HOME") == 0 && (at + 5 == line.size() || line[at + 5] == '/' || line[at + 5] == '"')) {
        value = home;
        at += 5;
    } else if (at >= line.size() || line[at] != '/') {
        return "";
    }
    for (; at < line.size() && line[at] != '"'; at++) {
        if (line[at] == '\\' && at + 1 < line.size())
            at++;
        value += line[at];
    }
    return at < line.size() ? value : "";
}

static std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string picturesFolderFromUserDirs(const std::string &text, const std::string &home)
{
    // Read by a shell, the file's last assignment wins.
    std::string found;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string value = picturesLineValue(text.substr(start, end - start), home);
        if (!value.empty())
            found = value;
        start = end + 1;
    }
    return withoutTrailingSlashes(found);
}

// The file's text; empty for a FIFO, a device or a file larger than any user-dirs.dirs: another program may have
// put anything there, and F12 must not wait for a writer nor read without end.
static std::string fileText(const std::string &path)
{
    std::string text;
    FILE *file = openRegularFile(path.c_str(), nullptr);
    if (file == nullptr)
        return text;
    if (openFileBytes(file) > (long long)maxUserDirsBytes) {
        fclose(file);
        return text;
    }
    char chunk[4096];
    size_t got;
    while (text.size() < maxUserDirsBytes && (got = fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    fclose(file);
    return text;
}

static std::string environmentVariable(const char *name)
{
    const char *value = getenv(name);
    return value != nullptr ? value : "";
}

std::string defaultScreenshotFolder()
{
    std::string known = picturesFolder();
    if (!known.empty())
        return known + "/" + captureSubfolder;
    std::string home = withoutTrailingSlashes(environmentVariable("HOME"));
    if (home.empty())
        return "";
    // XDG ignores a relative XDG_CONFIG_HOME, and so do the desktops that follow it.
    std::string config = environmentVariable("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/')
        config = home + "/.config";
    std::string pictures = picturesFolderFromUserDirs(fileText(config + "/user-dirs.dirs"), home);
    if (pictures.empty())
        pictures = home + "/Pictures";
    return (pictures == "/" ? "" : pictures) + "/" + captureSubfolder;
}

std::string screenshotFolder()
{
    std::string folder = screenshotFolderOption.empty() ? defaultScreenshotFolder() : screenshotFolderOption;
    return absolutePath(withoutTrailingSlashes(folder.empty() ? "." : folder));
}
