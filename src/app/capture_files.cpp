// Screenshot files: the folder made when missing, the PNG written under a temporary name and flushed, then given a
// free final name without ever overwriting a file. The system calls themselves are the platform layer's.
#include "app/screenshot.h"
#include "platform/toolkit.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

static const int maxTemporaryTries = 100; // names .stem-PID-N.part tried before giving up
static const char nativeSeparator = (char)std::filesystem::path::preferred_separator; // '/', or '\\' on Windows

static int isSeparator(char c) { return c == '/' || c == nativeSeparator; }

int makeFolders(const std::string &folder, std::string &failed)
{
    // Only the missing folders are made, parents first; the existing ones are used as they are. The root (a drive
    // on Windows) is never made.
    size_t root = std::filesystem::u8path(folder).root_path().u8string().size();
    for (size_t end = std::max<size_t>(root, 1); end <= folder.size(); end++) {
        if (end < folder.size() && !isSeparator(folder[end]))
            continue;
        failed = folder.substr(0, end);
        int state = folderState(failed);
        if (state == ENOENT) {
            int error = makeFolder(failed);
            if (error != 0 && error != EEXIST)
                return error;
        } else if (state != 0) {
            return state;
        }
    }
    failed.clear();
    return 0;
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
    int error = makeFolders(folder, failed);
    if (error != 0)
        return {captureFolderFailed, error, failed};
    std::string base = folder.empty() || isSeparator(folder.back()) ? folder : folder + nativeSeparator;
    std::string temporary;
    error = writeTemporary(base, stem, bytes, temporary);
    if (error != 0)
        return {captureWriteFailed, error, folder};
    CaptureOutcome outcome = placeUnderFreeName(temporary, base + stem);
    if (outcome.step != captureStored)
        removeFile(temporary);
    return outcome;
}
