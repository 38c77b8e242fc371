// Program entry: what the Windows start-up code does before WinMain.
//
// This copy of the program registers itself as running, so that WinMain learns through
// hPrevInstance whether another copy runs already. The program's arguments are joined
// by single spaces and handed over whole as the command line (a path with spaces
// therefore survives); Qt never sees them. The desktop's font configuration is read on a
// thread of its own while the program starts.
#include <string>

#include <windows.h>

#include "base/font_loading.h"

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

int main(int argc, char** argv) {
    PlatformStartLoadingFonts();
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            commandLine += ' ';
        }
        commandLine += argv[i];
    }
    // The program is the only module of its task: its instance handle is 1.
    const HINSTANCE instance = 1;
    // Registers this copy as running and learns whether another copy runs already.
    const HINSTANCE previous = PlatformPreviousInstance();
    const int showNormal = 1; // SW_SHOWNORMAL
    return WinMain(instance, previous, commandLine.data(), showNormal);
}
