// Test helper under Wine, where no window manager runs: minimises or restores the Vorlane window as the taskbar would.
// Usage: show_window minimise|restore; status 0 when the window was found and is now in that state.
#include <windows.h>

#include <cstring>

int main(int argc, char **argv)
{
    bool minimise = argc == 2 && strcmp(argv[1], "minimise") == 0;
    if (argc != 2 || (!minimise && strcmp(argv[1], "restore") != 0))
        return 2;
    HWND window = FindWindowW(L"Vorlane", L"Vorlane");
    if (window == nullptr)
        return 1;
    ShowWindow(window, minimise ? SW_MINIMIZE : SW_RESTORE);
    return (IsIconic(window) != 0) == minimise ? 0 : 1;
}
