// Window toolkit backend on Win32 and WGL: the window with a legacy OpenGL context, fullscreen, key delivery and the
// event loop's Win32 side (messages, clock, sleep).
#include "messages/messages.h"
#include "platform/toolkit.h"

#include <windows.h>
#include <windowsx.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

static const DWORD windowedStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
static const DWORD fullscreenStyle = WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;

static unsigned displayMode = 0;
static int windowX = defaultWindowX;           // screen pixels, drawing area's left edge
static int windowY = defaultWindowY;           // screen pixels, drawing area's top edge
static int windowWidth = defaultWindowWidth;   // drawing-area pixels
static int windowHeight = defaultWindowHeight; // drawing-area pixels
static HWND window = nullptr;
static HDC deviceContext = nullptr;   // the window's own (CS_OWNDC), kept for its whole life
static HGLRC glContext = nullptr;
static int classRegisteredOn = 0;     // 1 once the window class is registered
static int escapeOn = 0;              // 1 once Escape ran: the loop ends the process after this message batch
static int closeOn = 0;               // 1 once the window was asked to close: the loop ends
static int fullscreenStartOn = 0;     // 1: the window opens fullscreen
static int fullscreenNowOn = 0;       // 1 while the window fills a monitor
static std::wstring className = L"Vorlane"; // the window class; setWindowIdentity names it
static const IconImage *icons = nullptr;    // the window's icon at several sizes
static int iconCount = 0;                   // entries in icons
static HICON bigIcon = nullptr;             // made from icons for the title bar and the task switcher
static HICON smallIcon = nullptr;

struct KeyRoute {
    WPARAM virtualKey;
    int code;
};

// Non-character keys that reach the key table (the keypad's Enter is VK_RETURN too); every other key goes by the
// character it types or not at all.
static const KeyRoute keyRoutes[] = {
    {VK_TAB, keyTab},       {VK_RETURN, keyReturn}, {VK_ESCAPE, keyEscape}, {VK_SPACE, keySpace},
    {VK_LEFT, keyLeft},     {VK_UP, keyUp},         {VK_RIGHT, keyRight},   {VK_DOWN, keyDown},
};

double steadySeconds()
{
    static LARGE_INTEGER frequency = {};
    static LARGE_INTEGER start = {};
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    if (frequency.QuadPart == 0) {
        QueryPerformanceFrequency(&frequency);
        start = now;
    }
    return (double)(now.QuadPart - start.QuadPart) / (double)frequency.QuadPart;
}

static void closeWindow()
{
    keepLibrariesLoaded();
    if (glContext != nullptr) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(glContext);
    }
    if (deviceContext != nullptr)
        ReleaseDC(window, deviceContext);
    if (window != nullptr)
        DestroyWindow(window);
    if (classRegisteredOn)
        UnregisterClassW(className.c_str(), GetModuleHandleW(nullptr));
    for (HICON *icon : {&bigIcon, &smallIcon}) {
        if (*icon != nullptr)
            DestroyIcon(*icon);
        *icon = nullptr;
    }
    glContext = nullptr;
    deviceContext = nullptr;
    window = nullptr;
    classRegisteredOn = 0;
}

// The system's reason for the failed call, after the name of the step that failed. Some calls fail without giving
// one: each step clears the last error first, so an old one is never shown.
[[noreturn]] static void failOpening(const char *what, const char *step)
{
    DWORD error = GetLastError();
    wchar_t *text = nullptr;
    DWORD length = error == 0 ? 0
                              : FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                                   FORMAT_MESSAGE_IGNORE_INSERTS,
                                               nullptr, error, 0, (wchar_t *)&text, 0, nullptr);
    std::string reason = length > 0 ? narrow(std::wstring(text, length)) : "";
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.' ||
                               reason.back() == ' '))
        reason.pop_back();
    std::string detail = std::string("Win32: ") + step + (reason.empty() ? "" : ": " + reason);
    failWindow(what, detail.c_str(), closeWindow);
}

static void deliverKey(int code)
{
    // After Escape the process is ending: nothing queued behind it may run.
    if (escapeOn)
        return;
    dispatchKey(code);
    fflush(stdout);
}

static RECT monitorRectAt(int x, int y)
{
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcMonitor;
}

// The monitor that holds the centre of the drawing area asked for.
static RECT monitorUnderWindow() { return monitorRectAt(windowX + windowWidth / 2, windowY + windowHeight / 2); }

// Moves and sizes the window so that its drawing area is the rectangle given. The frame around it is measured on
// the window itself, so it is right at whatever scale the monitor has.
static void placeDrawingArea(int x, int y, int width, int height)
{
    RECT outer;
    RECT inner;
    POINT origin = {0, 0};
    GetWindowRect(window, &outer);
    GetClientRect(window, &inner);
    ClientToScreen(window, &origin);
    int frameWidth = (outer.right - outer.left) - inner.right;
    int frameHeight = (outer.bottom - outer.top) - inner.bottom;
    SetWindowPos(window, nullptr, x - (origin.x - outer.left), y - (origin.y - outer.top), width + frameWidth,
                 height + frameHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

static void fillMonitor(RECT monitor)
{
    SetWindowLongPtrW(window, GWL_STYLE, fullscreenStyle | (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE));
    SetWindowPos(window, HWND_TOP, monitor.left, monitor.top, monitor.right - monitor.left,
                 monitor.bottom - monitor.top, SWP_FRAMECHANGED | SWP_NOACTIVATE);
    fullscreenNowOn = 1;
}

static void enterFullscreen()
{
    RECT inner;
    POINT origin = {0, 0};
    GetClientRect(window, &inner);
    ClientToScreen(window, &origin);
    windowX = origin.x;
    windowY = origin.y;
    windowWidth = inner.right;
    windowHeight = inner.bottom;
    fillMonitor(monitorUnderWindow());
}

static void leaveFullscreen()
{
    SetWindowLongPtrW(window, GWL_STYLE, windowedStyle | (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE));
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    fullscreenNowOn = 0;
    placeDrawingArea(windowX, windowY, windowWidth, windowHeight);
}

static void toggleFullscreen()
{
    if (fullscreenNowOn)
        leaveFullscreen();
    else
        enterFullscreen();
    notifyFullscreen(fullscreenNowOn);
    requestRepaint();
}

static int isBindableCharacter(WPARAM c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

static int keyHeld(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

// Ctrl turns a letter into a control character and Alt into a menu key, yet the key table ignores those modifiers:
// the letter is the one the layout names for the key, in upper case when Shift or Caps Lock (not both) would make it
// so. Ctrl and Alt together are AltGr on many layouts, which types characters of its own: no letter then. 0 when
// neither Ctrl nor Alt is held or the key is no letter.
static int letterUnderModifier(WPARAM virtualKey)
{
    int control = keyHeld(VK_CONTROL);
    int alt = keyHeld(VK_MENU);
    if (control == alt)
        return 0;
    UINT named = MapVirtualKeyW((UINT)virtualKey, MAPVK_VK_TO_CHAR) & 0x7fffffff; // the top bit marks dead keys
    if (named < 'A' || named > 'Z')
        return 0;
    bool upper = keyHeld(VK_SHIFT) != ((GetKeyState(VK_CAPITAL) & 1) != 0);
    return upper ? (int)named : (int)named - 'A' + 'a';
}

// Shift, Ctrl, Alt, the Windows keys and the locks pressed alone are not "a key" to the person at the window.
static int isModifierKey(WPARAM virtualKey)
{
    switch (virtualKey) {
    case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT: case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL:
    case VK_MENU: case VK_LMENU: case VK_RMENU: case VK_LWIN: case VK_RWIN: case VK_CAPITAL: case VK_NUMLOCK:
    case VK_SCROLL:
        return 1;
    default:
        return 0;
    }
}

// F1, F11 and F12 act once per press, never on key repeat (bit 30: the key was already down), and stay outside the
// key table.
static void onKeyDown(WPARAM virtualKey, LPARAM flags)
{
    int pressed = (flags & (1 << 30)) == 0 && !escapeOn;
    if (pressed && !isModifierKey(virtualKey))
        notifyKeyPress();
    if (pressed && virtualKey == VK_F1)
        pressHelpKey();
    if (pressed && virtualKey == VK_F11)
        toggleFullscreen();
    if (pressed && virtualKey == VK_F12)
        takeScreenshot();
    for (const KeyRoute &route : keyRoutes) {
        if (route.virtualKey == virtualKey)
            deliverKey(route.code);
    }
    int letter = letterUnderModifier(virtualKey);
    if (letter != 0)
        deliverKey(letter);
}

// The press counts from where the pointer was last reported; the capture keeps a drag going outside the window.
static void onLeftButton(int down, LPARAM position)
{
    if (escapeOn)
        return;
    notifyCursor(GET_X_LPARAM(position));
    notifyLeftButton(down);
    if (down)
        SetCapture(window);
    else
        ReleaseCapture();
}

static void onWheel(WPARAM wheel)
{
    if (escapeOn)
        return;
    notifyScroll((double)GET_WHEEL_DELTA_WPARAM(wheel) / WHEEL_DELTA);
    fflush(stdout);
}

// With every monitor at its own scale the system suggests a new frame for the new one; the drawing area keeps its
// size in pixels and only moves.
static void onScaleChange(const RECT *suggested)
{
    if (fullscreenNowOn)
        return;
    RECT inner;
    GetClientRect(window, &inner);
    SetWindowPos(window, nullptr, suggested->left, suggested->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    placeDrawingArea(origin.x, origin.y, inner.right, inner.bottom);
}

static LRESULT CALLBACK onMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        closeOn = 1; // the loop ends and closes the window itself
        return 0;
    case WM_PAINT:
        ValidateRect(hwnd, nullptr);
        requestRepaint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the frame covers everything; erasing first would flash
    case WM_SIZE:
        notifyResize(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_KEYDOWN:
        onKeyDown(wParam, lParam);
        return 0;
    case WM_SYSKEYDOWN:
        onKeyDown(wParam, lParam);
        break; // Alt+F4 still closes
    case WM_CHAR:
        if (isBindableCharacter(wParam))
            deliverKey((int)wParam);
        return 0;
    case WM_SYSCHAR:
        return 0; // Alt and a letter went by the key press; the system would only beep
    case WM_SYSCOMMAND:
        // Alt or F10 alone would enter the absent menu and swallow the next key.
        if ((wParam & 0xfff0) == SC_KEYMENU)
            return 0;
        break;
    case WM_LBUTTONDOWN:
        onLeftButton(1, lParam);
        return 0;
    case WM_LBUTTONUP:
        onLeftButton(0, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        notifyLeftButton(0);
        return 0;
    case WM_MOUSEMOVE:
        if (!escapeOn)
            notifyCursor(GET_X_LPARAM(lParam));
        return 0;
    case WM_MOUSEWHEEL:
        onWheel(wParam);
        return 0;
    case WM_DPICHANGED:
        onScaleChange((const RECT *)lParam);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

static void escapeKey()
{
    // Destroying the window inside its own message handler would pull it from under the dispatch: the loop does it
    // once the batch returns.
    escapeOn = 1;
}

static void endOnEscape()
{
    closeWindow();
    exit(0);
}

// Sizes mean pixels on every monitor: without this the system would scale the window and blur the frame.
static void askForPixelSizes()
{
    typedef BOOL(WINAPI * SetContext)(DPI_AWARENESS_CONTEXT);
    HMODULE user = GetModuleHandleW(L"user32.dll");
    auto setContext = user != nullptr ? (SetContext)(void *)GetProcAddress(user, "SetProcessDpiAwarenessContext") : nullptr;
    if (setContext == nullptr || !setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
        SetProcessDPIAware(); // systems before Windows 10 (1703): one scale for every monitor
}

static void registerWindowClass()
{
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW; // GL keeps drawing through the same device context
    windowClass.lpfnWndProc = onMessage;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, (LPCWSTR)IDC_ARROW);
    windowClass.lpszClassName = className.c_str();
    SetLastError(0);
    if (RegisterClassExW(&windowClass) == 0)
        failOpening(tr("cannot create the OpenGL window"), "RegisterClassEx");
    classRegisteredOn = 1;
}

// Fullscreen takes the monitor as it is, so no mode switch happens; the window rect is kept for F11.
static void createWindow(const char *title)
{
    SetLastError(0);
    window = CreateWindowExW(0, className.c_str(), widen(title).c_str(), windowedStyle, windowX, windowY, windowWidth,
                             windowHeight, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr)
        failOpening(tr("cannot create the OpenGL window"), "CreateWindowEx");
    if (fullscreenStartOn)
        fillMonitor(monitorUnderWindow());
    else
        placeDrawingArea(windowX, windowY, windowWidth, windowHeight);
}

static void askForBuffers()
{
    deviceContext = GetDC(window);
    PIXELFORMATDESCRIPTOR wanted = {};
    wanted.nSize = sizeof wanted;
    wanted.nVersion = 1;
    wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | ((displayMode & modeDouble) ? PFD_DOUBLEBUFFER : 0);
    wanted.iPixelType = PFD_TYPE_RGBA;
    wanted.cColorBits = 24;
    wanted.cDepthBits = (displayMode & modeDepth16) ? 16 : 0;
    // Drivers offer 8 stencil bits, not 4; asking for 4 could tie with a format that has none.
    wanted.cStencilBits = (displayMode & modeStencil) ? 8 : 0;
    wanted.iLayerType = PFD_MAIN_PLANE;
    SetLastError(0);
    int format = deviceContext != nullptr ? ChoosePixelFormat(deviceContext, &wanted) : 0;
    if (format == 0)
        failOpening(tr("cannot create the OpenGL window"), "ChoosePixelFormat");
    PIXELFORMATDESCRIPTOR chosen = {};
    DescribePixelFormat(deviceContext, format, sizeof chosen, &chosen);
    SetLastError(0);
    if (!SetPixelFormat(deviceContext, format, &chosen))
        failOpening(tr("cannot create the OpenGL window"), "SetPixelFormat");
}

static void createContext()
{
    SetLastError(0);
    glContext = wglCreateContext(deviceContext);
    if (glContext == nullptr)
        failOpening(tr("cannot create the OpenGL window"), "wglCreateContext");
    SetLastError(0);
    if (!wglMakeCurrent(deviceContext, glContext))
        failOpening(tr("cannot create the OpenGL window"), "wglMakeCurrent");
}

// With vertical sync the idle turns keep the display's pace; without it they are capped, or they would spin.
static void chooseFrameInterval()
{
    typedef BOOL(WINAPI * SwapInterval)(int);
    auto swapInterval = (SwapInterval)(void *)wglGetProcAddress("wglSwapIntervalEXT");
    int refreshRate = GetDeviceCaps(deviceContext, VREFRESH); // 0 or 1: the hardware's default, unknown
    if (swapInterval != nullptr && swapInterval(1) && refreshRate > 1)
        setDisplayRate(refreshRate);
}

void setDisplayMode(unsigned mode) { displayMode = mode; }

void setWindowIdentity(const char *, const char *windowClass, const IconImage *images, int imageCount)
{
    className = widen(windowClass);
    icons = images;
    iconCount = imageCount;
}

// An icon from straight RGBA pixels: a 32-bit top-down colour bitmap whose alpha the system uses, with an empty mask.
static HICON iconFromImage(const IconImage &image)
{
    BITMAPV5HEADER header = {};
    header.bV5Size = sizeof header;
    header.bV5Width = image.width;
    header.bV5Height = -image.height; // top row first
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00ff0000;
    header.bV5GreenMask = 0x0000ff00;
    header.bV5BlueMask = 0x000000ff;
    header.bV5AlphaMask = 0xff000000;
    void *bits = nullptr;
    HBITMAP colour = CreateDIBSection(nullptr, (BITMAPINFO *)&header, DIB_RGB_COLORS, &bits, nullptr, 0);
    HBITMAP mask = CreateBitmap(image.width, image.height, 1, 1, nullptr);
    HICON icon = nullptr;
    if (colour != nullptr && mask != nullptr) {
        auto *bgra = (unsigned char *)bits;
        for (int i = 0; i < image.width * image.height; i++) {
            const unsigned char *rgba = image.rgba + 4 * i;
            bgra[4 * i] = rgba[2];
            bgra[4 * i + 1] = rgba[1];
            bgra[4 * i + 2] = rgba[0];
            bgra[4 * i + 3] = rgba[3];
        }
        ICONINFO info = {TRUE, 0, 0, mask, colour};
        icon = CreateIconIndirect(&info);
    }
    if (colour != nullptr)
        DeleteObject(colour);
    if (mask != nullptr)
        DeleteObject(mask);
    return icon;
}

// The smallest image at least side pixels wide, else the largest: the system scales it down, never up.
static const IconImage *iconForSide(int side)
{
    const IconImage *best = nullptr;
    for (int i = 0; i < iconCount; i++) {
        const IconImage *image = &icons[i];
        bool fits = image->width >= side;
        if (best == nullptr || (fits && (best->width < side || image->width < best->width)) ||
            (!fits && best->width < side && image->width > best->width))
            best = image;
    }
    return best;
}

static void showWindowIcons()
{
    const IconImage *bigImage = iconForSide(GetSystemMetrics(SM_CXICON));
    const IconImage *smallImage = iconForSide(GetSystemMetrics(SM_CXSMICON));
    if (bigImage == nullptr || smallImage == nullptr)
        return;
    bigIcon = iconFromImage(*bigImage);
    smallIcon = iconFromImage(*smallImage);
    SendMessageW(window, WM_SETICON, ICON_BIG, (LPARAM)bigIcon);
    SendMessageW(window, WM_SETICON, ICON_SMALL, (LPARAM)smallIcon);
}
void startFullscreen() { fullscreenStartOn = 1; }

void setWindowRect(int x, int y, int width, int height)
{
    windowX = x;
    windowY = y;
    windowWidth = width;
    windowHeight = height;
}

void openWindow(const char *title)
{
    askForPixelSizes();
    registerWindowClass();
    createWindow(title);
    showWindowIcons();
    askForBuffers();
    createContext();
    if (stencilTooShallow(displayMode))
        failWindow(formatMessage(tr("the OpenGL window has fewer than %d stencil bits"), minStencilBits).c_str(), "",
                   closeWindow);
    chooseFrameInterval();
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    addKeyBinding(keyEscape, escapeKey);
}

int windowShown() { return IsWindowVisible(window) && !IsIconic(window); }

static void handleMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void waitForEvents(double seconds)
{
    // Rounded up: a wait of 0 ms before a turn that is due in 0.4 ms would spin.
    DWORD milliseconds = seconds < 0 ? INFINITE : (DWORD)ceil(seconds * 1000);
    if (milliseconds > 0)
        MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    handleMessages();
}

void runEventLoop(Handler display)
{
    RECT inner;
    GetClientRect(window, &inner);
    beginEventLoop(display, inner.right, inner.bottom);
    while (!closeOn) {
        loopTurn();
        if (escapeOn)
            endOnEscape();
    }
    closeWindow();
}

void swapBuffers()
{
    frameReady();
    SwapBuffers(deviceContext);
    countSwap();
}
