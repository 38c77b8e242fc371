// The File Manager host's start-up: the folder named on the command line (the current
// directory when none is) in a frame window of class "WFS_Frame", then the message loop.
#include <string>

#include "file_manager.h"

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    (void)previous; // every copy lists its own folder
    if (!RegisterFileManagerClass(instance)) {
        return 1;
    }
    const std::string folder = commandLine != nullptr ? commandLine : "";
    if (CreateFileManagerWindow(instance, folder, showCommand) == 0) {
        return 1;
    }
    MSG msg{};
    while (GetMessage(&msg, 0, 0, 0)) {
        if (!TranslateFileManagerKeys(&msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return static_cast<int>(msg.wParam);
}
