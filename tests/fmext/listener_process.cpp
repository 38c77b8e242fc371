// The stand-in File Manager's process: started with posix_spawn, its standard output on a
// pipe, ended with SIGTERM.
#include "fmext/listener_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int LineTimeoutMs = 10000;

} // namespace

ListenerProcess::ListenerProcess() {
    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of the started program; the copy that dup2 makes on
    // its standard output does not inherit the flag and stays open.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    char program[] = RELOAD_LISTENER;
    char* argv[] = {program, nullptr};
    if (posix_spawn(&pid_, program, &actions, nullptr, argv, environ) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or read would not report the end of the output when
    // the child exits.
    close(pipeEnds[1]);
    output_ = pipeEnds[0];
    ready_ = pid_ > 0 && NextLine() == std::optional<std::string>("ready");
}

ListenerProcess::~ListenerProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Collects the exit status, so no zombie process is left behind.
        waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) {
        close(output_);
    }
}

std::optional<std::string> ListenerProcess::NextLine() {
    size_t end;
    // One read may bring part of a line or several. From "ready\nrel" this returns "ready" and
    // keeps "rel" for the next call. The time limit applies to each wait for data.
    while ((end = pending_.find('\n')) == std::string::npos) {
        pollfd ready{output_, POLLIN, 0};
        if (poll(&ready, 1, LineTimeoutMs) <= 0) {
            return std::nullopt;
        }
        char bytes[512];
        const ssize_t count = read(output_, bytes, sizeof bytes);
        if (count <= 0) {
            return std::nullopt; // it ended
        }
        pending_.append(bytes, static_cast<size_t>(count));
    }
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    return line;
}
