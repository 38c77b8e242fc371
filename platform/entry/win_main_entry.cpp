// Program entry: what the Windows start-up code does before WinMain.
//
// The program's arguments are joined by single spaces and handed over whole as the
// command line (a path with spaces therefore survives); Qt never sees them.
#include <string>

#include <windows.h>

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            commandLine += ' ';
        }
        commandLine += argv[i];
    }
    return WinMain(PlatformInstance(), PlatformPreviousInstance(), commandLine.data(), SW_SHOWNORMAL);
}
