// The fake viewer: a shell script that writes its report files and then names its process
// id on a FIFO that the test reads.
#include "fmextlib/fake_viewer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace {

constexpr int ReportTimeoutMs = 10000;

} // namespace

FakeViewer::FakeViewer() {
    const std::string fifo = reports_.Path() + "/starts";
    if (mkfifo(fifo.c_str(), 0600) != 0) {
        throw std::runtime_error("cannot make the FIFO of the fake viewer");
    }
    // Opened for reading and writing, so that it never reads as ended between viewers.
    fifo_ = open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fifo_ < 0) {
        throw std::runtime_error("cannot open the FIFO of the fake viewer");
    }
}

FakeViewer::~FakeViewer() {
    close(fifo_);
}

void FakeViewer::InstallAt(const std::string& path) const {
    // The report folder is a plain temporary name: no quote or blank to escape.
    const std::string folder = reports_.Path();
    const std::string script = "#!/bin/sh\n"
                               "printf '%s' \"$#\" > '" + folder + "/'$$.count\n"
                               "printf '%s' \"$1\" > '" + folder + "/'$$.argument\n"
                               "echo $$ > '" + folder + "/starts'\n";
    const std::string temporary = path + ".new";
    const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755);
    if (file < 0 || write(file, script.data(), script.size()) != static_cast<ssize_t>(script.size()) ||
        close(file) != 0 || rename(temporary.c_str(), path.c_str()) != 0) {
        throw std::runtime_error("cannot write the fake viewer");
    }
}

std::optional<ViewerStart> FakeViewer::NextStart() {
    size_t end;
    while ((end = pending_.find('\n')) == std::string::npos) {
        pollfd ready{fifo_, POLLIN, 0};
        if (poll(&ready, 1, ReportTimeoutMs) <= 0) {
            return std::nullopt;
        }
        char bytes[256];
        const ssize_t count = read(fifo_, bytes, sizeof bytes);
        if (count > 0) {
            pending_.append(bytes, static_cast<size_t>(count));
        }
    }
    const std::string pid = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    const std::string base = reports_.Path() + "/" + pid;
    return ViewerStart{ReadWholeFile(base + ".count"), ReadWholeFile(base + ".argument")};
}
