// Module file names: GetModuleFileName for the program and the libraries it loaded.
#include "kernel/module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "win/startup.h"

namespace {

std::map<HINSTANCE, std::string>& LibraryFiles() {
    static std::map<HINSTANCE, std::string> files;
    return files;
}

std::string ProgramFile() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return std::string();
    }
    return std::string(path, static_cast<size_t>(length));
}

} // namespace

BOOL RegisterLibraryModule(HINSTANCE instance, const void* addressInLibrary) {
    Dl_info info{};
    if (dladdr(addressInLibrary, &info) == 0) {
        return FALSE;
    }
    return RegisterLibraryFile(instance, info.dli_fname);
}

BOOL RegisterLibraryFile(HINSTANCE instance, const char* file) {
    if (instance == 0 || instance == ProgramInstance || file == nullptr || file[0] == '\0') {
        return FALSE;
    }
    char resolved[PATH_MAX];
    LibraryFiles()[instance] = realpath(file, resolved) != nullptr ? resolved : file;
    return TRUE;
}

void UnregisterLibraryModule(HINSTANCE instance) {
    LibraryFiles().erase(instance);
}

bool IsTaskInstance(HINSTANCE instance) {
    return instance == ProgramInstance || LibraryFiles().count(instance) != 0;
}

// GetModuleFileName (KERNEL)
// The real path of the running program (/proc/self/exe) for instance 1, or of a library's
// shared object for an instance its loader registered. Win16 gives an 8.3 DOS path; here
// it is the host's full path, cut to size - 1 characters when the buffer is smaller.
int WINAPI GetModuleFileName(HINSTANCE instance, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    std::string file;
    if (instance == ProgramInstance) {
        file = ProgramFile();
    } else if (const auto found = LibraryFiles().find(instance); found != LibraryFiles().end()) {
        file = found->second;
    }
    const size_t length = std::min(file.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, file.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}
