// How a host file's status becomes DOS attributes and a host error a DOS error code;
// shared by the attribute query and the directory search.
#pragma once

#include <string_view>
#include <sys/stat.h>

#include "win/dos.h"

// _A_SUBDIR for a directory, _A_SYSTEM for anything that is neither a directory nor a
// regular file (devices, FIFOs, sockets, dangling links), _A_HIDDEN for a name beginning
// with a dot other than "." and "..", _A_RDONLY for a file without any write permission
// (like DOS's, a property of the file, whoever asks).
unsigned DosAttributes(const struct stat& info, std::string_view name);

// The DOS error code for a failed host call on a path.
unsigned DosErrorFor(int error);

// The stamp of a host status: its modification time.
FILESTAMP StampOf(const struct stat& info);
