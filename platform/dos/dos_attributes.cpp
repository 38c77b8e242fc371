// File attributes and stamps: _dos_getfileattr, _dos_getfstamp and their host mapping.
#include "dos/dos_attributes.h"

#include <cerrno>
#include <string>

#include "base/file_call_faults.h"

unsigned DosAttributes(const struct stat& info, std::string_view name) {
    unsigned attributes = _A_NORMAL;
    if (S_ISDIR(info.st_mode)) {
        attributes |= _A_SUBDIR;
    } else if (!S_ISREG(info.st_mode)) {
        attributes |= _A_SYSTEM;
    }
    if (!name.empty() && name.front() == '.' && name != "." && name != "..") {
        attributes |= _A_HIDDEN;
    }
    // A directory is never read-only on DOS: the bit says whether a file can be written.
    if (!S_ISDIR(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        attributes |= _A_RDONLY;
    }
    return attributes;
}

unsigned DosErrorFor(int error) {
    switch (error) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return ERROR_PATH_NOT_FOUND;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    default:
        return ERROR_ACCESS_DENIED;
    }
}

FILESTAMP StampOf(const struct stat& info) {
    return FILESTAMP{static_cast<int64_t>(info.st_mtim.tv_sec),
                     static_cast<int64_t>(info.st_mtim.tv_nsec)};
}

// _dos_getfstamp (DOS)
// Stands for Get File Date and Time (interrupt 21h, 5700h): the handle's last-write time
// to the nanosecond instead of the DOS time and date words, for equality tests only.
unsigned _dos_getfstamp(HFILE handle, FILESTAMP* stamp) {
    struct stat info {};
    const bool injected = FileCallFails("_dos_getfstamp");
    if (stamp == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    if (injected || handle < 0 || fstat(handle, &info) != 0) {
        *stamp = FILESTAMP{0, 0};
        return ERROR_INVALID_HANDLE;
    }
    *stamp = StampOf(info);
    return 0;
}

// _dos_getfileattr (DOS)
// Get File Attributes (interrupt 21h, 4300h) on a host path, following symbolic links: a
// dangling link does not exist. A missing directory on the way gives ERROR_PATH_NOT_FOUND.
unsigned _dos_getfileattr(const char* path, unsigned* attributes) {
    if (FileCallFails("_dos_getfileattr")) {
        return ERROR_ACCESS_DENIED;
    }
    if (path == nullptr || path[0] == '\0') {
        return ERROR_FILE_NOT_FOUND;
    }
    struct stat info {};
    if (stat(path, &info) != 0) {
        const int error = errno;
        if (error == ENOENT) {
            // DOS tells a missing file from a missing directory on the way to it.
            std::string parent(path);
            const size_t slash = parent.find_last_of('/');
            parent = slash == std::string::npos ? "." : parent.substr(0, slash + 1);
            struct stat directory {};
            if (stat(parent.c_str(), &directory) != 0 || !S_ISDIR(directory.st_mode)) {
                return ERROR_PATH_NOT_FOUND;
            }
        }
        return DosErrorFor(error);
    }
    if (attributes != nullptr) {
        std::string_view name(path);
        while (name.size() > 1 && name.back() == '/') {
            name.remove_suffix(1);
        }
        const size_t slash = name.find_last_of('/');
        if (slash != std::string_view::npos && name.size() > 1) {
            name.remove_prefix(slash + 1);
        }
        *attributes = DosAttributes(info, name);
    }
    return 0;
}
