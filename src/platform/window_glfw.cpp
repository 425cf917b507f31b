// Window toolkit backend on GLFW 3: the X window with a legacy OpenGL context, key delivery and the event loop.
#include "platform/toolkit.h"

#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>

static const double idleWait = 0.010; // seconds: longest sleep of an idle turn that drew nothing
static const int minStencilBits = 4;  // the frame uses stencil values up to 9

static unsigned displayMode = 0;
static int windowX = 100;      // screen pixels
static int windowY = 100;      // screen pixels
static int windowWidth = 500;  // drawing-area pixels
static int windowHeight = 500; // drawing-area pixels
static GLFWwindow *window = nullptr;
static int escapeOn = 0;               // 1 once Escape ran: the loop ends the process after this event batch
static char glfwReason[256] = "";      // GLFW's last error text, for our own messages

struct KeyRoute {
    int glfwKey;
    int code;
};

// Non-character keys that reach the key table; every other key goes by its character or not at all.
static const KeyRoute keyRoutes[] = {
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

static void failWindow(const char *what)
{
    if (glfwReason[0] != '\0')
        fprintf(stderr, "Vorlane : %s (GLFW : %s).\n", what, glfwReason);
    else
        fprintf(stderr, "Vorlane : %s.\n", what);
    keepLibrariesLoaded(); // glfwTerminate unloads the driver
    if (window != nullptr)
        glfwDestroyWindow(window);
    glfwTerminate();
    exit(1);
}

static void failNoDisplay()
{
    const char *display = getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0')
        fprintf(stderr, "Vorlane : aucun affichage graphique n'est accessible : la variable DISPLAY n'est pas definie.\n");
    else
        fprintf(stderr, "Vorlane : aucun affichage graphique n'est accessible : l'affichage X \"%s\" ne repond pas.\n",
                display);
    fprintf(stderr, "La variable DISPLAY doit nommer un affichage X joignable, par exemple DISPLAY=:0.\n");
    exit(1);
}

static void deliverKey(int code)
{
    // After Escape the process is ending: nothing queued behind it may run.
    if (escapeOn)
        return;
    dispatchKey(code);
    fflush(stdout);
}

static void onKey(GLFWwindow *, int key, int, int action, int)
{
    if (action == GLFW_RELEASE)
        return;
    for (const KeyRoute &route : keyRoutes) {
        if (route.glfwKey == key)
            deliverKey(route.code);
    }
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

static void escapeKey()
{
    // GLFW forbids destroying a window inside its own callback: the loop does it once the batch returns.
    escapeOn = 1;
}

static void endOnEscape()
{
    keepLibrariesLoaded(); // glfwTerminate unloads the driver
    glfwDestroyWindow(window);
    glfwTerminate();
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

static void checkStencil()
{
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    if ((displayMode & modeStencil) && stencilBits < minStencilBits)
        failWindow("la fenetre OpenGL a moins de 4 bits de stencil");
}

static void connectCallbacks()
{
    glfwSetKeyCallback(window, onKey);
    glfwSetCharCallback(window, onCharacter);
    glfwSetFramebufferSizeCallback(window, onFramebufferSize);
    glfwSetWindowRefreshCallback(window, onRefresh);
}

void setDisplayMode(unsigned mode) { displayMode = mode; }

void setWindowRect(int x, int y, int width, int height)
{
    windowX = x;
    windowY = y;
    windowWidth = width;
    windowHeight = height;
}

void openWindow(const char *title)
{
    glfwSetErrorCallback(rememberError);
    if (!glfwInit())
        failNoDisplay();
    askForBuffers();
    window = glfwCreateWindow(windowWidth, windowHeight, title, nullptr, nullptr);
    if (window == nullptr)
        failWindow("impossible de creer la fenetre OpenGL");
    glfwMakeContextCurrent(window);
    checkStencil();
    glfwSwapInterval(1);
    glfwSetWindowPos(window, windowX, windowY);
    connectCallbacks();
    glfwShowWindow(window);
    addKeyBinding(keyEscape, escapeKey);
}

static int loopTurn()
{
    if (serviceRepaint())
        return 1;
    return idleTurn();
}

void runEventLoop(Handler display)
{
    displayHandler = display;
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    notifyResize(width, height);
    while (!glfwWindowShouldClose(window)) {
        int drew = loopTurn();
        fflush(stdout);
        // Nothing to draw: sleep until an event comes, briefly, so the idle handler still runs often.
        if (drew)
            glfwPollEvents();
        else
            glfwWaitEventsTimeout(idleWait);
        if (escapeOn)
            endOnEscape();
    }
    keepLibrariesLoaded(); // glfwTerminate unloads the driver
    glfwDestroyWindow(window);
    window = nullptr;
    glfwTerminate();
}

void swapBuffers()
{
    glfwSwapBuffers(window);
    countSwap();
}
