// Screenshot files: where pictures go, how a finished PNG is stored without ever leaving a partial file or
// overwriting one, and the reasons a store fails. F12's request and frame-ready handlers are in app.h.
#pragma once

#include <ctime>
#include <string>
#include <vector>

const int maxCaptureSuffix = 999;  // names stem.png, then stem-1.png .. stem-999.png
const char captureSubfolder[] = "Vorlane"; // made inside the pictures folder
const size_t maxCaptureNameBytes = 64;    // a picture's longest name in its folder, separator and temporary name included
const int captureNothingNew = -1;          // the error of a folder whose file system takes no new entry (/proc)

// The file-system step a store stopped at.
enum CaptureStep {
    captureStored = 0,   // done: path is the new file
    captureFolderFailed, // the folder (or one of its parents) could not be made: path is the one that failed
    captureWriteFailed,  // the temporary file could not be created, written, flushed or closed: path is the folder
    captureNameFailed,   // the finished file could not be given its name: path is the last name tried
    captureEncodeFailed, // the PNG could not be encoded (nothing touched the disk)
};

struct CaptureOutcome {
    CaptureStep step = captureStored;
    int error = 0;    // errno of the failing call; 0 when stored
    std::string path; // see CaptureStep
};

// The files (capture_files.cpp, over the platform layer's system calls).
int makeFolders(const std::string &folder, std::string &failed); // mkdir -p, 0755 for what is missing, once the whole path fits the system's limits; 0, or errno or captureNothingNew (failed: that path) with nothing new left behind
// Folder made, bytes written to a temporary file and flushed, which then takes the first free name stem[-N].png.
CaptureOutcome storeCapture(const std::string &folder, const std::string &stem, const std::vector<unsigned char> &bytes); // never overwrites; on failure nothing is left

// Where pictures go (pictures_folder.cpp).
std::string picturesFolderFromUserDirs(const std::string &text, const std::string &home); // XDG_PICTURES_DIR of a user-dirs.dirs text; "" when none is valid
std::string defaultScreenshotFolder(); // pictures folder + /Vorlane: Windows's own, or from HOME, XDG_CONFIG_HOME; "" (the working folder) without either
std::string screenshotFolder();        // --screenshot-dir when given, else the default; absolute when it can be told

// Names and words (screenshot.cpp).
std::string captureStem(time_t when); // "vorlane-YYYYMMDD-HHMMSS" in local time
std::string errorReason(int error);   // an errno value in words, in the user's language
std::string captureFailure(const CaptureOutcome &outcome); // why a store failed, in the user's language
int pendingScreenshots();             // F12 presses not yet served
