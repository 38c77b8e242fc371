// A stand-in for the viewer program that the library starts: a script that reports how it
// was started (its process id, its number of arguments and its first argument, byte for
// byte) and ends. Reports arrive in the order the scripts get to them.
#pragma once

#include <optional>
#include <string>

#include "support/temp_dir.h"

struct ViewerStart {
    std::string argumentCount;
    std::string argument;
};

class FakeViewer {
public:
    FakeViewer();
    ~FakeViewer();
    FakeViewer(const FakeViewer&) = delete;
    FakeViewer& operator=(const FakeViewer&) = delete;

    // Writes the script as an executable file of that path.
    void InstallAt(const std::string& path) const;
    // Waits up to ten seconds for the next start to be reported; none when no viewer
    // reports in that time.
    std::optional<ViewerStart> NextStart();

private:
    TempDir reports_;
    int fifo_ = -1;
    std::string pending_;
};
