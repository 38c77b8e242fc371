// File functions by handle: _lopen, _lread, _llseek, _lclose.
//
// The layer only ever reads files through these calls. A handle is the host's file
// descriptor. Every call counts in the file-call fault injection of the tests. Opening never blocks: a FIFO without a writer or a device opens at once and
// reads return what is there; a directory cannot be opened, as on DOS.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/file_call_faults.h"
#include "win/kernel.h"
#include "win/testing.h"

namespace {

unsigned long opens = 0; // handles _lopen has given out
int lastOpenError = 0;    // errno of the last failed _lopen; 0 before any

HFILE FailOpen(int error) {
    lastOpenError = error;
    return HFILE_ERROR;
}

} // namespace

unsigned long TestFileOpenCount() {
    return opens;
}

void TestFailFileCall(unsigned nth) {
    ArmFileCallFailure(nth);
}

unsigned long TestFileCallCount() {
    return FileCallsMade();
}

std::string TestFailedFileCall() {
    return FailedFileCall();
}

// _lopen (KERNEL)
// Opens a file for reading and returns its handle, or HFILE_ERROR. Only OF_READ is
// offered: write access is refused, since nothing in this layer writes through a handle.
// The sharing flags are accepted and ignored (the host has no share modes).
HFILE WINAPI _lopen(LPCSTR path, int mode) {
    if (FileCallFails("_lopen")) {
        return FailOpen(EIO);
    }
    if (path == nullptr) {
        return FailOpen(EINVAL);
    }
    if ((mode & (OF_WRITE | OF_READWRITE)) != 0) {
        return FailOpen(EACCES);
    }
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return FailOpen(errno);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        return FailOpen(error);
    }
    // A regular file never blocks; keeping O_NONBLOCK makes reads of a FIFO or a device
    // return what is available instead of waiting for a writer.
    ++opens;
    return fd;
}

LPCSTR LastOpenErrorText() {
    return lastOpenError != 0 ? std::strerror(lastOpenError) : "";
}

// _lclose (KERNEL)
// Closes the handle; 0 on success, HFILE_ERROR for a handle that is not open.
HFILE WINAPI _lclose(HFILE file) {
    const bool injected = FileCallFails("_lclose");
    if (file < 0) {
        return HFILE_ERROR;
    }
    // A failed host close has released the descriptor all the same.
    return ::close(file) == 0 && !injected ? 0 : HFILE_ERROR;
}

// _llseek (KERNEL)
// Moves the read position and returns the new position from the start of the file, or
// HFILE_ERROR (also for a FIFO, which has no position). Positions are 32-bit as on DOS.
LONG WINAPI _llseek(HFILE file, LONG offset, int origin) {
    if (FileCallFails("_llseek")) {
        return HFILE_ERROR;
    }
    int whence = SEEK_SET;
    switch (origin) {
    case FILE_BEGIN: whence = SEEK_SET; break;
    case FILE_CURRENT: whence = SEEK_CUR; break;
    case FILE_END: whence = SEEK_END; break;
    default: return HFILE_ERROR;
    }
    const off_t position = ::lseek(file, static_cast<off_t>(offset), whence);
    if (position < 0 || position > INT32_MAX) {
        return HFILE_ERROR;
    }
    return static_cast<LONG>(position);
}

// _lread (KERNEL)
// Reads up to count bytes and returns how many were read: fewer at the end of the file,
// 0 at its end, (UINT)HFILE_ERROR on failure. An interrupted read is retried; a FIFO or
// device with nothing to give at the moment reads as its end, so a read never blocks.
UINT WINAPI _lread(HFILE file, void* buffer, UINT count) {
    if (FileCallFails("_lread")) {
        return static_cast<UINT>(HFILE_ERROR);
    }
    UINT total = 0;
    auto* bytes = static_cast<char*>(buffer);
    while (total < count) {
        const ssize_t n = ::read(file, bytes + total, count - total);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                break;
            }
            return static_cast<UINT>(HFILE_ERROR);
        }
        if (n == 0) {
            break;
        }
        total = static_cast<UINT>(total + n);
    }
    return total;
}
