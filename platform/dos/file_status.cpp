// File status by handle: _fstat and the host's kinds of file.
#include <cerrno>
#include <sys/stat.h>

#include "base/file_call_faults.h"
#include "win/dos.h"

namespace {

unsigned short DosKind(mode_t mode) {
    if (S_ISREG(mode)) {
        return _S_IFREG;
    }
    if (S_ISDIR(mode)) {
        return _S_IFDIR;
    }
    if (S_ISFIFO(mode) || S_ISSOCK(mode)) {
        return _S_IFIFO;
    }
    return _S_IFCHR; // character and block devices
}

} // namespace

// _fstat (DOS)
// The kind, permission, identity and length of an open handle's file. DOS told a device
// from a disk file (IOCTL 4400h); the host's FIFOs and sockets read as pipes.
int _fstat(HFILE handle, struct _stat* status) {
    struct stat info {};
    if (FileCallFails("_fstat") || status == nullptr || handle < 0 || fstat(handle, &info) != 0) {
        if (status != nullptr) {
            *status = {};
        }
        errno = EBADF;
        return -1;
    }
    const bool writable = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    status->st_dev = static_cast<uint64_t>(info.st_dev);
    status->st_ino = static_cast<uint64_t>(info.st_ino);
    status->st_mode = static_cast<unsigned short>(DosKind(info.st_mode) | _S_IREAD | (writable ? _S_IWRITE : 0));
    status->st_size = static_cast<int64_t>(info.st_size);
    return 0;
}
