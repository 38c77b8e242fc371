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
    // The program is the only module of its task: its instance handle is 1.
    const HINSTANCE instance = 1;
    // Known limitation: a second running copy is not detected yet; previous is always 0.
    const HINSTANCE previous = 0;
    const int showNormal = 1; // SW_SHOWNORMAL
    return WinMain(instance, previous, commandLine.data(), showNormal);
}
