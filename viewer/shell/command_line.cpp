// The command-line options. They are answered on standard output before any window
// exists, so `lisket --help` in a terminal behaves as Linux programs do.
#include "shell/command_line.h"

#include "resources/viewer_resources.h"

CommandLineOption CommandLineOptionOf(LPCSTR commandLine) {
    if (lstrcmp(commandLine, "--help") == 0 || lstrcmp(commandLine, "-h") == 0) {
        return CommandLineOption::Help;
    }
    if (lstrcmp(commandLine, "--version") == 0) {
        return CommandLineOption::Version;
    }
    return CommandLineOption::None;
}

void PrintUsage(std::FILE* out) {
    std::fputs("Usage: lisket [FILE]\n"
               "Shows the text file FILE in a window, read-only; without FILE the window opens empty.\n"
               "The whole command line is taken as the path, spaces included.\n"
               "\n"
               "  -h, --help     show this help and exit\n"
               "      --version  show the version and exit\n"
               "\n"
               "To open a file whose name is an option, name it with its folder: lisket ./--help\n",
               out);
}

void PrintVersion(std::FILE* out) {
    std::fputs("lisket " LISKET_VERSION "\n", out);
}
