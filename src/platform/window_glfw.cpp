// Window backend on GLFW 3. (stub, to be written)
#include "platform/toolkit.h"
#include <cstdlib>
void setDisplayMode(unsigned) {}
void setWindowRect(int, int, int, int) {}
void openWindow(const char *) {}
void runEventLoop(Handler) {}
void swapBuffers() {}
