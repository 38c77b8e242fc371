// Runs the stand-in File Manager (reload_listener) as a process of its own and reads what
// it says, line by line. Environment variables set before the start (the Windows and the
// runtime folder) are its too.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

class ListenerProcess {
public:
    // Starts it and waits until its window can be found; Ready() tells whether it came.
    ListenerProcess();
    // Ends it (by its process id) and waits for it.
    ~ListenerProcess();
    ListenerProcess(const ListenerProcess&) = delete;
    ListenerProcess& operator=(const ListenerProcess&) = delete;

    bool Ready() const { return ready_; }
    // The next line it prints, waiting up to ten seconds; none when nothing came.
    std::optional<std::string> NextLine();

private:
    pid_t pid_ = -1;
    int output_ = -1;
    bool ready_ = false;
    std::string pending_;
};
