// Test-only program: the real start-up headless, then Escape; given "leak", it first loses a block of its own.
#include "app/app.h"
#include "platform/toolkit.h"
#include "render/render.h"

#include <cstdlib>
#include <cstring>

static void *volatile lostBlock; // volatile: the compiler may not drop the allocation nor keep the pointer

// Not inlined, so the leak report names this function.
__attribute__((noinline)) static void loseBlock()
{
    lostBlock = malloc(4321);
    lostBlock = nullptr;
}

int main(int argc, char **argv)
{
    startProgram();
    runEventLoop(display);
    if (argc > 1 && strcmp(argv[1], "leak") == 0)
        loseBlock();
    injectKey(keyEscape);
    return 2; // not reached: Escape ends the program
}
