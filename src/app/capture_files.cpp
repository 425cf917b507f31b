// Screenshot files: the folder made when missing (the whole path checked first, what was made taken away again on
// failure), the PNG written under a temporary name and flushed, then given a free final name without ever
// overwriting a file. The system calls themselves are the platform layer's.
#include "app/screenshot.h"
#include "platform/toolkit.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

static const int maxTemporaryTries = 100; // names .stem-PID-N.part tried before giving up
static const char nativeSeparator = (char)std::filesystem::path::preferred_separator; // '/', or '\\' on Windows

static int isFolderSeparator(char c) { return c == '/' || c == nativeSeparator; }

// The ends of the path's folders, parents first; the root (a drive on Windows) is never one of them.
static std::vector<size_t> folderEnds(const std::string &folder)
{
    std::vector<size_t> ends;
    size_t root = std::filesystem::u8path(folder).root_path().u8string().size();
    for (size_t end = std::max<size_t>(root, 1); end <= folder.size(); end++) {
        if ((end == folder.size() || isFolderSeparator(folder[end])) && !isFolderSeparator(folder[end - 1]))
            ends.push_back(end);
    }
    return ends;
}

// ENAMETOOLONG and the part at fault when the folder, with the longest name a picture gets in it, or one of its
// components is longer than the system takes; else 0.
static int pathTooLong(const std::string &folder, const std::vector<size_t> &ends, std::string &failed)
{
    size_t start = 0;
    for (size_t end : ends) {
        failed = folder.substr(0, end);
        while (start < end && isFolderSeparator(folder[start]))
            start++;
        if (end - start > longestName())
            return ENAMETOOLONG;
        start = end;
    }
    failed = folder;
    return folder.size() + maxCaptureNameBytes > longestPath() ? ENAMETOOLONG : 0;
}

// The (empty) folders made, last first.
static void removeFolders(std::vector<std::string> &created)
{
    for (auto folder = created.rbegin(); folder != created.rend(); ++folder)
        removeFolder(*folder);
    created.clear();
}

// Only the missing folders are made, parents first, and each one made is listed in created; the existing ones are
// used as they are. A folder that cannot be made leaves none of the new ones behind.
static int makeMissingFolders(const std::string &folder, std::string &failed, std::vector<std::string> &created)
{
    std::vector<size_t> ends = folderEnds(folder);
    int error = pathTooLong(folder, ends, failed);
    for (size_t i = 0; i < ends.size() && error == 0; i++) {
        failed = folder.substr(0, ends[i]);
        error = folderState(failed);
        if (error == ENOENT) {
            error = makeFolder(failed);
            if (error == 0)
                created.push_back(failed);
            else if (error == EEXIST) // made meanwhile by another program: used when it is a folder
                error = folderState(failed);
            // Its parent is a folder that was just looked at: a file system that takes nothing new there (/proc)
            // answers as if it were missing.
            else if (error == ENOENT)
                error = captureNothingNew;
        }
    }
    if (error != 0)
        removeFolders(created);
    else
        failed.clear();
    return error;
}

int makeFolders(const std::string &folder, std::string &failed)
{
    std::vector<std::string> created;
    return makeMissingFolders(folder, failed, created);
}

// 0 and the temporary file's name once it holds the bytes, else the errno of the step that failed.
static int writeTemporary(const std::string &base, const std::string &stem, const std::vector<unsigned char> &bytes,
                          std::string &temporary)
{
    int error = EEXIST;
    for (int n = 0; n < maxTemporaryTries && error == EEXIST; n++) {
        temporary = base + "." + stem + "-" + std::to_string(processNumber()) + "-" + std::to_string(n) + ".part";
        error = writeNewFile(temporary, bytes);
    }
    return error;
}

static CaptureOutcome placeUnderFreeName(const std::string &temporary, const std::string &stemPath)
{
    CaptureOutcome outcome;
    for (int suffix = 0; suffix <= maxCaptureSuffix; suffix++) {
        outcome.path = stemPath + (suffix == 0 ? "" : "-" + std::to_string(suffix)) + ".png";
        outcome.error = renameWithoutReplacing(temporary, outcome.path);
        if (outcome.error != EEXIST)
            break;
    }
    outcome.step = outcome.error == 0 ? captureStored : captureNameFailed;
    return outcome;
}

CaptureOutcome storeCapture(const std::string &folder, const std::string &stem, const std::vector<unsigned char> &bytes)
{
    std::string failed;
    std::vector<std::string> created;
    int error = makeMissingFolders(folder, failed, created);
    if (error != 0)
        return {captureFolderFailed, error, failed};
    std::string base = folder.empty() || isFolderSeparator(folder.back()) ? folder : folder + nativeSeparator;
    std::string temporary;
    error = writeTemporary(base, stem, bytes, temporary);
    // The folder is there, its file system takes no file in it. A relative path is not told: the working folder
    // may have been removed under the program, and then it does not exist.
    if (error == ENOENT && std::filesystem::u8path(folder).is_absolute() && folderState(folder) == 0)
        error = captureNothingNew;
    if (error != 0) {
        removeFolders(created);
        return {captureWriteFailed, error, folder};
    }
    CaptureOutcome outcome = placeUnderFreeName(temporary, base + stem);
    if (outcome.step != captureStored) {
        removeFile(temporary);
        removeFolders(created);
    }
    return outcome;
}
