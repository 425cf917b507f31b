// Window toolkit backend on GLFW 3: the X window with a legacy OpenGL context, fullscreen, key delivery and the event loop.
#include "messages/messages.h"
#include "platform/toolkit.h"

#include <GLFW/glfw3.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

static unsigned displayMode = 0;
static int windowX = defaultWindowX;           // screen pixels
static int windowY = defaultWindowY;           // screen pixels
static int windowWidth = defaultWindowWidth;   // drawing-area pixels
static int windowHeight = defaultWindowHeight; // drawing-area pixels
static GLFWwindow *window = nullptr;
static int escapeOn = 0;               // 1 once Escape ran: the loop ends the process after this event batch
static double pressX = 0;              // screen units: where the left button last went down
static double pressY = 0;              // screen units
static const double clickSlop = 3;     // screen units a click may move and still be a click
static int fullscreenStartOn = 0;      // 1: the window opens fullscreen
static char glfwReason[256] = "";      // GLFW's last error text, for our own messages
static const char *instanceName = nullptr; // X WM_CLASS instance; null: GLFW names the window after its title
static const char *className = nullptr;    // X WM_CLASS class
static const IconImage *icons = nullptr;    // the window's icon at several sizes
static int iconCount = 0;                  // entries in icons

struct KeyRoute {
    int glfwKey;
    int code;
};

// Non-character keys that reach the key table; every other key goes by its character or not at all.
static const KeyRoute keyRoutes[] = {
    {GLFW_KEY_TAB, keyTab},
    {GLFW_KEY_ENTER, keyReturn},
    {GLFW_KEY_KP_ENTER, keyReturn},
    {GLFW_KEY_ESCAPE, keyEscape},
    {GLFW_KEY_SPACE, keySpace},
    {GLFW_KEY_LEFT, keyLeft},
    {GLFW_KEY_UP, keyUp},
    {GLFW_KEY_RIGHT, keyRight},
    {GLFW_KEY_DOWN, keyDown},
};

static void rememberError(int, const char *description)
{
    // GLFW's text lives only during the callback.
    snprintf(glfwReason, sizeof glfwReason, "%s", description);
}

static void closeWindow()
{
    keepLibrariesLoaded(); // glfwTerminate unloads the driver
    if (window != nullptr)
        glfwDestroyWindow(window);
    window = nullptr;
    glfwTerminate();
}

[[noreturn]] static void failOpening(const char *what)
{
    char detail[sizeof glfwReason + 16] = "";
    if (glfwReason[0] != '\0')
        snprintf(detail, sizeof detail, "GLFW: %s", glfwReason);
    failWindow(what, detail, closeWindow);
}

static void failNoDisplay()
{
    const char *display = getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0')
        printMessage(tr("no graphical display is reachable: DISPLAY is not set; it must name a reachable X display, "
                        "for example DISPLAY=:0"));
    else
        printMessage(formatMessage(tr("no graphical display is reachable: the X display \"%s\" does not answer; "
                                      "DISPLAY must name a reachable X display, for example DISPLAY=:0"),
                                   display));
    exit(exitFailure);
}

static void deliverKey(int code)
{
    // After Escape the process is ending: nothing queued behind it may run.
    if (escapeOn)
        return;
    dispatchKey(code);
    fflush(stdout);
}

// Fullscreen on the monitor that holds the window's centre, or back to the window's former size and place.
static GLFWmonitor *monitorUnderWindow()
{
    int count = 0;
    GLFWmonitor **monitors = glfwGetMonitors(&count);
    int centreX = windowX + windowWidth / 2;
    int centreY = windowY + windowHeight / 2;
    for (int i = 0; i < count; i++) {
        int left = 0;
        int top = 0;
        glfwGetMonitorPos(monitors[i], &left, &top);
        const GLFWvidmode *mode = glfwGetVideoMode(monitors[i]);
        if (mode != nullptr && centreX >= left && centreX < left + mode->width && centreY >= top &&
            centreY < top + mode->height)
            return monitors[i];
    }
    return glfwGetPrimaryMonitor();
}

static void enterFullscreen()
{
    glfwGetWindowPos(window, &windowX, &windowY);
    glfwGetWindowSize(window, &windowWidth, &windowHeight);
    GLFWmonitor *monitor = monitorUnderWindow();
    const GLFWvidmode *mode = glfwGetVideoMode(monitor);
    if (mode != nullptr)
        glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
}

static void toggleFullscreen()
{
    int entering = glfwGetWindowMonitor(window) == nullptr;
    if (entering)
        enterFullscreen();
    else
        glfwSetWindowMonitor(window, nullptr, windowX, windowY, windowWidth, windowHeight, GLFW_DONT_CARE);
    notifyFullscreen(entering);
    requestRepaint();
}

// F1, F11 and F12 act once per press, never on key repeat, and stay outside the key table.
static void routeFunctionKey(int key)
{
    if (escapeOn)
        return;
    if (key == GLFW_KEY_F1)
        pressHelpKey();
    if (key == GLFW_KEY_F11)
        toggleFullscreen();
    if (key == GLFW_KEY_F12)
        takeScreenshot();
}

// Shift, Ctrl, Alt, Super and the locks pressed alone are not "a key" to the person at the window.
static int isModifierKey(int key)
{
    return (key >= GLFW_KEY_LEFT_SHIFT && key <= GLFW_KEY_RIGHT_SUPER) || key == GLFW_KEY_CAPS_LOCK ||
           key == GLFW_KEY_NUM_LOCK || key == GLFW_KEY_SCROLL_LOCK;
}

// GLFW sends no character for a key typed with Ctrl or Alt, yet the key table ignores those modifiers: the letter is
// the one the layout names for the key, in upper case when Shift or Caps Lock (not both) would make it so. 0 when
// neither Ctrl nor Alt is held or the key is no letter.
static int letterUnderModifier(int key, int scancode, int mods)
{
    if (!(mods & (GLFW_MOD_CONTROL | GLFW_MOD_ALT)))
        return 0;
    const char *name = glfwGetKeyName(key, scancode);
    if (name == nullptr || name[0] == '\0' || name[1] != '\0' || !isalpha((unsigned char)name[0]))
        return 0;
    bool upper = ((mods & GLFW_MOD_SHIFT) != 0) != ((mods & GLFW_MOD_CAPS_LOCK) != 0);
    return upper ? toupper((unsigned char)name[0]) : tolower((unsigned char)name[0]);
}

static void onKey(GLFWwindow *, int key, int scancode, int action, int mods)
{
    if (action == GLFW_RELEASE)
        return;
    if (action == GLFW_PRESS && !escapeOn && !isModifierKey(key))
        notifyKeyPress();
    if (action == GLFW_PRESS)
        routeFunctionKey(key);
    for (const KeyRoute &route : keyRoutes) {
        if (route.glfwKey == key)
            deliverKey(route.code);
    }
    int letter = letterUnderModifier(key, scancode, mods);
    if (letter != 0)
        deliverKey(letter);
}

static int isBindableCharacter(unsigned int c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

static void onCharacter(GLFWwindow *, unsigned int codepoint)
{
    // Space also arrives here; it is delivered by the key route only.
    if (isBindableCharacter(codepoint))
        deliverKey((int)codepoint);
}

static void onFramebufferSize(GLFWwindow *, int width, int height) { notifyResize(width, height); }
static void onRefresh(GLFWwindow *) { requestRepaint(); }
// The monitor's content scale (the desktop's text scaling): the overlay's text follows it.
static void onContentScale(GLFWwindow *, float xScale, float) { notifyContentScale(xScale); }

// The press counts from the last reported pointer position: asking X for the pointer now would give where it is
// after the whole batch of events, and a quick drag would be lost.
static void onMouseButton(GLFWwindow *, int button, int action, int)
{
    if (button != GLFW_MOUSE_BUTTON_LEFT || escapeOn)
        return;
    notifyLeftButton(action == GLFW_PRESS);
    double x = 0, y = 0;
    glfwGetCursorPos(window, &x, &y);
    if (action == GLFW_PRESS) {
        pressX = x;
        pressY = y;
    } else if (std::fabs(x - pressX) <= clickSlop && std::fabs(y - pressY) <= clickSlop) {
        // A click on the overlay's help panel: its rows are a menu. The cursor is in screen units, the panel in
        // the framebuffer's pixels.
        int windowWide = 1, windowHigh = 1, pixelsWide = 1, pixelsHigh = 1;
        glfwGetWindowSize(window, &windowWide, &windowHigh);
        glfwGetFramebufferSize(window, &pixelsWide, &pixelsHigh);
        notifyClick(x * pixelsWide / windowWide, y * pixelsHigh / windowHigh);
        fflush(stdout);
    }
}

static void onCursor(GLFWwindow *, double x, double)
{
    if (!escapeOn)
        notifyCursor(x);
}

static void onScroll(GLFWwindow *, double, double offset)
{
    if (escapeOn)
        return;
    notifyScroll(offset);
    fflush(stdout);
}

static void escapeKey()
{
    // GLFW forbids destroying a window inside its own callback: the loop does it once the batch returns.
    escapeOn = 1;
}

static void endOnEscape()
{
    closeWindow();
    exit(0);
}

static void askForBuffers()
{
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
    glfwWindowHint(GLFW_DOUBLEBUFFER, (displayMode & modeDouble) ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_RED_BITS, 8);
    glfwWindowHint(GLFW_GREEN_BITS, 8);
    glfwWindowHint(GLFW_BLUE_BITS, 8);
    glfwWindowHint(GLFW_ALPHA_BITS, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, (displayMode & modeDepth16) ? 16 : 0);
    // X servers offer 8 stencil bits, not 4; asking for 4 could tie with a format that has none.
    glfwWindowHint(GLFW_STENCIL_BITS, (displayMode & modeStencil) ? 8 : 0);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
}

static void connectCallbacks()
{
    // Caps Lock must show in the key callback's modifiers for letters typed with Ctrl or Alt.
    glfwSetInputMode(window, GLFW_LOCK_KEY_MODS, GLFW_TRUE);
    glfwSetKeyCallback(window, onKey);
    glfwSetCharCallback(window, onCharacter);
    glfwSetFramebufferSizeCallback(window, onFramebufferSize);
    glfwSetWindowRefreshCallback(window, onRefresh);
    glfwSetMouseButtonCallback(window, onMouseButton);
    glfwSetCursorPosCallback(window, onCursor);
    glfwSetScrollCallback(window, onScroll);
    glfwSetWindowContentScaleCallback(window, onContentScale);
    float xScale = 1;
    glfwGetWindowContentScale(window, &xScale, nullptr);
    notifyContentScale(xScale);
}

static int swapWaitsForDisplay()
{
    return glfwExtensionSupported("GLX_EXT_swap_control") || glfwExtensionSupported("GLX_MESA_swap_control") ||
           glfwExtensionSupported("GLX_SGI_swap_control");
}

// With vertical sync the idle turns keep the display's pace; without it they are capped, or they would spin.
static void chooseFrameInterval()
{
    const GLFWvidmode *mode = glfwGetVideoMode(glfwGetPrimaryMonitor());
    if (swapWaitsForDisplay() && mode != nullptr && mode->refreshRate > 0)
        setDisplayRate(mode->refreshRate);
}

void setDisplayMode(unsigned mode) { displayMode = mode; }

void setWindowIdentity(const char *instance, const char *windowClass, const IconImage *images, int imageCount)
{
    instanceName = instance;
    className = windowClass;
    icons = images;
    iconCount = imageCount;
}

// Docks and task switchers tie the window to its desktop entry by this class (StartupWMClass) and show its icon.
static void hintWindowClass()
{
    if (className == nullptr)
        return;
    glfwWindowHintString(GLFW_X11_CLASS_NAME, className);
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, instanceName);
}

static void showWindowIcons()
{
    std::vector<GLFWimage> images;
    // GLFW copies the pixels and never writes to them.
    for (int i = 0; i < iconCount; i++)
        images.push_back({icons[i].width, icons[i].height, const_cast<unsigned char *>(icons[i].rgba)});
    if (!images.empty())
        glfwSetWindowIcon(window, (int)images.size(), images.data());
}

void startFullscreen() { fullscreenStartOn = 1; }

void setWindowRect(int x, int y, int width, int height)
{
    windowX = x;
    windowY = y;
    windowWidth = width;
    windowHeight = height;
}

// Fullscreen takes the monitor's own mode, so no mode switch happens; the window rect is kept for F11.
static GLFWwindow *createWindow(const char *title)
{
    GLFWmonitor *monitor = fullscreenStartOn ? monitorUnderWindow() : nullptr;
    const GLFWvidmode *mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
    // No monitor to fill: open the window as asked.
    if (mode == nullptr)
        return glfwCreateWindow(windowWidth, windowHeight, title, nullptr, nullptr);
    glfwWindowHint(GLFW_REFRESH_RATE, mode->refreshRate);
    return glfwCreateWindow(mode->width, mode->height, title, monitor, nullptr);
}

// Without a server there is nothing left to draw on or to close: say so in our words (Xlib would print its own
// text) and end at once, since any clean-up would talk to the lost server again.
static int onDisplayLost(Display *display)
{
    printMessage(formatMessage(tr("lost the connection to the X display \"%s\"; quitting."), DisplayString(display)));
    _exit(1);
}

void openWindow(const char *title)
{
    glfwSetErrorCallback(rememberError);
    if (!glfwInit())
        failNoDisplay();
    XSetIOErrorHandler(onDisplayLost);
    askForBuffers();
    hintWindowClass();
    window = createWindow(title);
    if (window == nullptr)
        failOpening(tr("cannot create the OpenGL window"));
    showWindowIcons();
    glfwMakeContextCurrent(window);
    if (stencilTooShallow(displayMode))
        failOpening(formatMessage(tr("the OpenGL window has fewer than %d stencil bits"), minStencilBits).c_str());
    glfwSwapInterval(1);
    chooseFrameInterval();
    if (glfwGetWindowMonitor(window) == nullptr)
        glfwSetWindowPos(window, windowX, windowY);
    connectCallbacks();
    glfwShowWindow(window);
    addKeyBinding(keyEscape, escapeKey);
}

int windowShown() { return glfwGetWindowAttrib(window, GLFW_VISIBLE) && !glfwGetWindowAttrib(window, GLFW_ICONIFIED); }

double steadySeconds() { return glfwGetTime(); }

void waitForEvents(double seconds)
{
    if (seconds < 0)
        glfwWaitEvents();
    else if (seconds > 0)
        glfwWaitEventsTimeout(seconds);
    else
        glfwPollEvents();
}

void runEventLoop(Handler display)
{
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    beginEventLoop(display, width, height);
    while (!glfwWindowShouldClose(window)) {
        loopTurn();
        if (escapeOn)
            endOnEscape();
    }
    closeWindow();
}

void swapBuffers()
{
    frameReady();
    glfwSwapBuffers(window);
    countSwap();
}
