// Starting programs: WinExec without a shell.
//
// This file owns the splitting of a command line into the program and its one argument,
// and the start itself. Nothing of the command line is ever read by a shell: the program
// is executed directly with the rest of the line as its single argument, so quotes, ';',
// '$()', a leading '-' or a newline in a file name mean nothing but themselves.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "win/modules.h"

extern char** environ;

namespace {

constexpr UINT StartedProgram = 33;

struct SplitCommandLine {
    bool valid = false;
    std::string program;
    std::string argument;
};

// The first token is the program: up to the first blank, or a double-quoted path (which
// may hold blanks). The rest, after exactly one blank, is the argument as it stands; a
// second blank is already part of it, as in a file name that begins with one.
SplitCommandLine Split(const std::string& line) {
    SplitCommandLine split;
    size_t end = 0;
    if (!line.empty() && line[0] == '"') {
        const size_t close = line.find('"', 1);
        if (close == std::string::npos || (close + 1 < line.size() && line[close + 1] != ' ')) {
            return split;
        }
        split.program = line.substr(1, close - 1);
        end = close + 1;
    } else {
        end = line.find(' ');
        if (end == std::string::npos) {
            end = line.size();
        }
        split.program = line.substr(0, end);
    }
    if (end < line.size()) {
        split.argument = line.substr(end + 1);
    }
    split.valid = !split.program.empty();
    return split;
}

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// A name with a '/' is the path itself; a bare name is looked for along PATH, as a shell
// would find it, but without one. Empty when no executable file is found.
std::string ResolveProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        return program;
    }
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t colon = folders.find(':', start);
        if (colon == std::string::npos) {
            colon = folders.size();
        }
        const std::string folder = folders.substr(start, colon - start);
        // An empty entry means the current directory to a shell; it is not searched here.
        if (!folder.empty() && IsExecutableFile(folder + "/" + program)) {
            return folder + "/" + program;
        }
        start = colon + 1;
    }
    return std::string();
}

UINT ErrorOfStart(int error) {
    switch (error) {
    case ENOENT:
        return WINEXEC_FILE_NOT_FOUND;
    case ENOTDIR:
        return WINEXEC_PATH_NOT_FOUND;
    case ENOMEM:
    case EAGAIN:
        return 0;
    default:
        return WINEXEC_INVALID;
    }
}

// Runs the program in a grandchild: the child only forks it and ends at once, so the
// caller reaps the child here and the program, an orphan, is reaped by the system; it is
// never waited for and never left a zombie. The program's exec error (if any) comes back
// through a close-on-exec pipe: end of file without a word means it runs.
UINT Start(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return 0;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return 0;
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on: the parent may have other threads.
        close(report[0]);
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            setsid();
            execve(program.c_str(), argv.data(), environ);
        }
        if (grandchild <= 0) { // the exec or the fork failed: say why
            const int error = errno;
            (void)!write(report[1], &error, sizeof error);
        }
        _exit(0);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got = 0;
    do {
        got = read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    return got == static_cast<ssize_t>(sizeof error) ? ErrorOfStart(error) : StartedProgram;
}

} // namespace

// WinExec (KERNEL)
// Starts the program named by the command line's first token with the rest as its one
// argument, directly and never through a shell. Win16 gives the new instance handle; here
// the program is another process and the result only says that it runs (33). The show
// command is not passed on. Win16 searches the current and Windows directories before
// PATH; here a bare name is searched along PATH only.
UINT WINAPI WinExec(LPCSTR commandLine, UINT show) {
    (void)show;
    if (commandLine == nullptr) {
        return WINEXEC_INVALID;
    }
    const SplitCommandLine split = Split(commandLine);
    if (!split.valid) {
        return WINEXEC_INVALID;
    }
    const std::string program = ResolveProgram(split.program);
    if (program.empty()) {
        return WINEXEC_FILE_NOT_FOUND;
    }
    std::vector<std::string> arguments{split.program};
    if (!split.argument.empty()) {
        arguments.push_back(split.argument);
    }
    return Start(program, arguments);
}
