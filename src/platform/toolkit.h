// Window toolkit: one OpenGL window, its event loop, key table and repaint requests; and the few operating-system
// calls the rest of the program needs. It draws nothing: the frames are its handlers' to draw.
// The backends: a GLFW window for the program on Linux, a Win32 window with WGL for it on Windows and the page's
// canvas in a browser (the three share their loop's turn, window_loop.cpp); a headless EGL context for tests and
// tools, and a headless WebGL canvas for the browser's tests (the two share headless_loop.cpp). The system calls
// have a POSIX form (the browser's too) and a Win32 form.
// Four audiences, in four sections: the program's API; what the backends share (toolkit.cpp), which tests may
// also probe; what only the headless backend offers; the operating system.
// Owns: the key table, every handler, the pending-repaint flag, the scheduled repaint, the idle query and the mouse
// state (toolkit.cpp).
#pragma once

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------------------------------------------
// Program API
// ---------------------------------------------------------------------------------------------------------------

typedef void (*Handler)();
typedef void (*ReshapeHandler)(int width, int height);

// Key codes delivered to the key table besides the characters 0-9, a-z, A-Z.
enum {
    keyTab = 9,
    keyReturn = 13,
    keyEscape = 27,
    keySpace = 32,
    keyLeft = 37,
    keyUp = 38,
    keyRight = 39,
    keyDown = 40,
};

// Display-mode bits for setDisplayMode.
enum {
    modeRgb = 0,
    modeDouble = 1,
    modeDepth16 = 2,
    modeStencil = 4,
};

// The window the program asks for unless told otherwise; a backend opened without setWindowRect uses it too.
const int defaultWindowX = 100;      // screen pixels, left edge
const int defaultWindowY = 100;      // screen pixels, top edge
const int defaultWindowWidth = 500;  // drawing-area pixels
const int defaultWindowHeight = 500; // drawing-area pixels

// An icon image for the window: straight (not premultiplied) RGBA, 8 bits a channel, top row first.
struct IconImage {
    int width;                  // pixels
    int height;                 // pixels
    const unsigned char *rgba;  // width * height * 4 bytes
};

void setDisplayMode(unsigned mode);                    // before openWindow; records the buffers asked for
void setWindowIdentity(const char *instanceName, const char *className, const IconImage *icons, int iconCount); // before openWindow: the X class and the icons; kept by pointer, the headless surface ignores them
void setWindowRect(int x, int y, int width, int height); // before openWindow; top-left corner and drawing-area size
void openWindow(const char *title);                    // makes the context current and binds Escape; prints a French error and exits 1 on failure
void setReshapeHandler(ReshapeHandler handler);        // called at loop start and on every size change, then a repaint
void addKeyBinding(int key, Handler handler);          // appended to the key table; exact, case-sensitive match
void setIdleHandler(Handler handler);                  // called again and again while no event waits
void startFullscreen();                                // before openWindow: open fullscreen (the headless surface ignores it)
void setScreenshotHandler(Handler handler);            // F12 in the window, outside the key table; no repaint of its own
void setHelpHandler(Handler handler);                  // F1 in the window, outside the key table; no repaint of its own
void setKeyPressHandler(Handler handler);              // any key pressed, bound or not (modifiers alone aside), before what it does
typedef void (*SwitchHandler)(int on);
void setFullscreenHandler(SwitchHandler handler);      // after F11 switched: 1 fullscreen, 0 back to the window
void setFrameReadyHandler(Handler handler);            // called with each finished frame in the back buffer, before it is shown
typedef int (*Query)();
typedef int (*ClickHandler)(double x, double y);
void setClickHandler(ClickHandler handler);            // a click or tap that did not move, window pixels with y down; 1 from it: used (a repaint follows)
void setEscapeHandler(Query handler);                  // Escape first runs it: 1 (it closed something) and Escape does nothing more, no end
void runEventLoop(Handler displayHandler);             // window: returns after the window is closed; headless: see below
void swapBuffers();                                    // presents the back buffer; counts frames

// Idle pacing, the loop clock and the mouse.
// While the idle handler is wanted the window draws idle turns at the display's rate (at most 60 a second without
// vertical sync) and sleeps between them; otherwise it waits for events without a timeout.
typedef void (*DragHandler)(double pixels);
typedef void (*WheelHandler)(int notches);
void setIdleQuery(Query query);               // 1 from query: the idle handler has work; no query: always
double loopSeconds();                         // loop clock; stands still while the window is minimised or hidden
void setDragHandler(DragHandler handler);     // left-button drags: horizontal travel in pixels, rightwards positive
void setWheelHandler(WheelHandler handler);   // wheel: whole notches, forwards (away from the user) positive
void requestRepaint();                        // marks a repaint pending (never doubled)
double windowContentScale();                  // drawing-area pixels per point of text: the screen's pixel ratio or the monitor's content scale, at least 1

// A repaint at a given loop time: the window sleeps until then (or an event), wakes once and draws once.
const double noScheduledRepaint = -1;         // what scheduledRepaint reports when none is asked for
void scheduleRepaint(double seconds);         // one repaint once loopSeconds() reaches seconds; replaces any earlier schedule
void cancelScheduledRepaint();                // no scheduled repaint
double scheduledRepaint();                    // the loop time asked for, or noScheduledRepaint

// ---------------------------------------------------------------------------------------------------------------
// Shared by the backends (toolkit.cpp): what they report and what they call; tests probe the loop state here too
// ---------------------------------------------------------------------------------------------------------------

const int minStencilBits = 4; // the frame uses stencil values up to 9

void beginEventLoop(Handler display, int width, int height); // runEventLoop's start: display handler set, loop-start reshape, repaint asked
int dispatchKey(int key);            // runs the matching bindings; requests one repaint if any ran; returns how many ran
int repaintPending();                // 1 while a repaint is requested and not yet drawn
int serviceRepaint();                // draws the pending repaint through the display handler; returns 1 if it drew
void notifyResize(int width, int height); // calls the reshape handler and requests a repaint
int idleTurn();                      // one idle call; returns 1 if it drew a frame
int idleWanted();                    // 1 while an idle handler is set and its query (if any) says so
void takeScreenshot();               // F12: runs the screenshot handler, if one is set
void pressHelpKey();                 // F1: runs the help handler, if one is set
void notifyKeyPress();               // a key went down: runs the key-press handler, if one is set
void notifyFullscreen(int on);       // F11 switched: runs the fullscreen handler, if one is set
int serviceScheduledRepaint();       // once loopSeconds() reaches the scheduled time: clears it, requests a repaint, returns 1
void frameReady();                   // called by the backends' swapBuffers before presenting; runs the frame-ready handler
void countSwap();                    // called by the backends' swapBuffers
long frameCount();                   // frames swapped since the window opened
void notifyLeftButton(int down);     // left button pressed (1) or released (0) where the pointer was last reported
void notifyCursor(double x);         // pointer at window x; while dragging, calls the handler and asks a repaint
int notifyClick(double x, double y); // a click or short tap at window pixels (y down): the click handler; 1 when it used it, then a repaint
void notifyContentScale(double scale); // the screen's pixel ratio or content scale changed (below 1 counts as 1); a repaint if it did
void notifyDrag(double pixels);      // a touch drag's travel, rightwards positive: the drag handler as a mouse drag that long, a repaint
void notifyScroll(double offset);    // wheel travel; every whole notch calls the handler and asks a repaint
int stencilTooShallow(unsigned mode); // 1 when mode asks for a stencil and the current context has fewer than minStencilBits
[[noreturn]] void failWindow(const char *what, const char *detail, Handler teardown); // "vorlane: what (detail)" on stderr (what already translated; no brackets for an empty detail), teardown if not null, exit 1

// The real windows' loop turn (window_loop.cpp), and what each real window gives it.
void setDisplayRate(double hertz);   // idle turns at the display's rate when swaps wait for it; 60 a second otherwise
void loopTurn();                     // one turn of runEventLoop: repaint, idle turn when due, then a sleep until the next
double steadySeconds();               // window backend: seconds on a steady clock
int windowShown();                   // window backend: 1 while the window is mapped and not minimised
void waitForEvents(double seconds);  // window backend: sleeps until an event or at most seconds (negative: no limit), then handles every event

// The browser's two backends make their canvas's context alike (webgl_context.cpp).
int makeWebglContext(const char *canvas, unsigned mode); // WebGL 2, else 1 (1 alone when the page asks), mode's depth and stencil, made current and told to the subset; 0 when neither

// ---------------------------------------------------------------------------------------------------------------
// Headless backend only: tests and tools drive the loop by hand
// ---------------------------------------------------------------------------------------------------------------

// runEventLoop there performs the loop-start reshape and the first repaint, then returns.
void injectKey(int key);                          // delivers a key as the window would (Escape exits 0)
void injectHelpKey();                             // F1, as the window would deliver it
void injectResize(int width, int height);         // a framebuffer size change, as the window would report it
int pumpEvents();                                 // services the scheduled repaint if due, then the pending one; returns frames drawn
void readColor(int x, int y, int width, int height, unsigned char *rgb);      // back buffer of the last frame, RGB, bottom row first
void readDepth(int x, int y, int width, int height, float *depth);            // depth values 0..1, bottom row first
void readStencil(int x, int y, int width, int height, unsigned char *stencil); // stencil values, bottom row first
int surfaceWidth();                               // pixels
int surfaceHeight();                              // pixels
void setLoopSeconds(double seconds);              // the loop clock the tour and the overlay read; 0 at start, never advances by itself
void injectDrag(double fromX, double toX);        // pointer to fromX, left button down, one move to toX, up there
void injectWheel(double offset);                  // wheel travel, as the window would report it

// ---------------------------------------------------------------------------------------------------------------
// The operating system (system_posix.cpp or system_win32.cpp); paths are UTF-8 on both systems
// ---------------------------------------------------------------------------------------------------------------

// Why openRegularFile gave no file.
enum {
    fileNotFound = 1, // no such file or folder on the way
    fileNoPermission, // the open was refused
    fileNotRegular,   // a folder, a device, a pipe, a socket
    fileOpenFailed,   // anything else: see error
};
struct FileRefusal {
    int kind = 0;  // one of the above
    int error = 0; // errno value of a failed open (Windows errors mapped to the nearest), 0 when there is none
};

void prepareConsole();                   // first thing in main: standard output and error usable and byte for byte, UTF-8 in a console
char **utf8Arguments(int *argc, char **argv); // main's arguments in UTF-8: argv itself on POSIX, the wide command line on Windows (kept until exit)
std::string executableFolder();          // folder of the running program; empty if it cannot be told
int folderExists(const std::string &path); // 1 when path names a folder (or a link to one)
std::string systemFontFolder();          // where the system keeps DejaVu Sans (Debian's fonts-dejavu-core); empty where it has none (Windows)
FILE *openRegularFile(const char *path, FileRefusal *refusal); // binary, read-only; null at once, without waiting, for anything but a regular file, and why in refusal (may be null)
long long openFileBytes(FILE *file);     // size of an open regular file; 0 if it cannot be told
void keepFreedMemory();                  // before the context opens: freed heap memory is kept for reuse
void keepLibrariesLoaded();              // before a backend ends its context: every library loaded so far stays mapped until exit

// Files the screenshots write: 0 or an errno value on both systems (Windows errors mapped to the nearest).
std::string absolutePath(const std::string &path); // a relative path under the working folder; as given if that is unknown
std::string resolvedPath(const std::string &path); // an absolute path as the folders it names: its longest existing part with links, "." and ".." resolved (POSIX), the rest as given
int folderState(const std::string &path);          // 0 for a folder, ENOENT when nothing is there, ENOTDIR for anything else, or why it cannot be told
int makeFolder(const std::string &path);           // one folder, its parent existing; EEXIST when the name is taken
int writeNewFile(const std::string &path, const std::vector<unsigned char> &bytes); // EEXIST when the name is taken; else written, on the disk and closed, or removed again on failure
int renameWithoutReplacing(const std::string &from, const std::string &to); // EEXIST when to is taken; from is kept on any failure
void removeFile(const std::string &path);
const int maxWaitingDownloads = 64;  // files the page holds for the browser at once; the browser takes one a downloadGapMs
const int downloadGapMs = 250;       // milliseconds between two downloads: the browser drops those that come closer
int offerFile(const std::string &path); // a file just stored: the browser downloads it in turn and the page's copy goes (0, and the file gone, when maxWaitingDownloads already wait); the desktop keeps it in place (1)
void removeFolder(const std::string &path);         // an empty folder; nothing when it is not one
size_t longestPath();                               // bytes a whole path may hold on this system
size_t longestName();                               // bytes one component of a path may hold
int processNumber();                               // the running program's process id
void ignoreFileSizeSignal();                       // once at start-up: past the file-size limit a write then fails with EFBIG instead of killing us (POSIX)
struct tm localTime(time_t when);                  // the local calendar time
std::string picturesFolder();                      // Windows: the user's Pictures folder; POSIX: "" (the desktop's own files say: pictures_folder.cpp)
std::string userLanguage();                        // Windows: the language of the system's own texts, as a locale name ("fr_FR"), "" if unknown; POSIX: "" (the locale variables say it)

// POSIX only (system_posix.cpp): the ways renameWithoutReplacing tries in turn, as the file system allows; each
// refuses (EEXIST) a name that is taken and leaves the temporary file in place on failure.
int placeByRename(const std::string &temporary, const std::string &name);      // renameat2 RENAME_NOREPLACE; 0 or errno
int placeByLink(const std::string &temporary, const std::string &name);        // link, then unlink; 0 or errno
int placeByReservation(const std::string &temporary, const std::string &name); // O_EXCL empty file, then rename over it

// Windows only (system_win32.cpp): UTF-8 text at the boundary of the wide-character API.
std::wstring widen(const std::string &utf8);   // UTF-16 for a Win32 call; bytes that are not UTF-8 become U+FFFD
std::string narrow(const std::wstring &utf16); // UTF-8 for the rest of the program
