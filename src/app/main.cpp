// Program entry: read the command line, open the window, set everything up, hand control to the event loop.
#include "app/app.h"
#include "app/command_line.h"
#include "platform/toolkit.h"

int main(int argc, char **argv)
{
    prepareConsole();
    startMessages();
    argv = utf8Arguments(&argc, argv);
    applyCommandLine(readCommandLine(argc, argv));
    startProgram();
    runEventLoop(display);
    return 0;
}
