// Libraries loaded at run time: LoadLibrary, FreeLibrary and GetProcAddress on shared
// objects.
//
// This file owns the table of loaded libraries: one entry per shared object, with its
// instance handle, its dlopen handle and its usage count. A library's instance handle is
// a number of its own from 32 up (below 32 are LoadLibrary's error results), so it never
// collides with the program's instance 1.
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <string>

#include "kernel/module.h"
#include "kernel/profile_file.h"
#include "win/modules.h"
#include "win/startup.h"

namespace {

constexpr HINSTANCE FirstLibraryInstance = 32;

struct LoadedLibrary {
    void* object = nullptr; // the dlopen handle
    int usage = 0;
};

std::map<HINSTANCE, LoadedLibrary>& Libraries() {
    static std::map<HINSTANCE, LoadedLibrary> libraries;
    return libraries;
}

typedef int (*LibMainEntry)(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPSTR commandLine);
typedef int (*WepEntry)(int parameter);

std::string ProgramDirectory() {
    char path[PATH_MAX];
    const int length = GetModuleFileName(ProgramInstance, path, sizeof path);
    const std::string file(path, static_cast<size_t>(length));
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string(".") : file.substr(0, slash == 0 ? 1 : slash);
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The file a name stands for: a path as given, or a bare name in the program's directory,
// then in the Windows directory. The current directory is never searched for a bare name,
// so a library planted there cannot stand in for the one meant.
std::string LibraryFile(const std::string& name) {
    std::string file = name;
    const size_t slash = file.rfind('/');
    if (file.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) {
        file += ".so";
    }
    if (slash != std::string::npos) {
        return file;
    }
    for (const std::string& folder : {ProgramDirectory(), WindowsDirectoryPath()}) {
        const std::string candidate = folder + "/" + file;
        if (IsRegularFile(candidate)) {
            return candidate;
        }
    }
    return ProgramDirectory() + "/" + file;
}

// The error for a file that cannot be loaded: a file that is there but is no shared object
// (or is a folder), a missing file, or a missing folder.
HINSTANCE MissingOrInvalid(const std::string& file) {
    struct stat info {};
    if (stat(file.c_str(), &info) == 0) {
        return LIBRARY_INVALID;
    }
    const std::string folder = file.substr(0, file.rfind('/') + 1);
    return folder.empty() || (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) ? LIBRARY_FILE_NOT_FOUND
                                                                                       : LIBRARY_PATH_NOT_FOUND;
}

// A symbol of the object itself: dlsym on a handle also searches the libraries the object
// depends on, whose exports are not the object's.
void* OwnSymbol(void* object, const char* name) {
    void* symbol = dlsym(object, name);
    link_map* own = nullptr;
    link_map* holder = nullptr;
    Dl_info info{};
    if (symbol == nullptr || dlinfo(object, RTLD_DI_LINKMAP, &own) != 0 ||
        dladdr1(symbol, &info, reinterpret_cast<void**>(&holder), RTLD_DL_LINKMAP) == 0 || holder != own) {
        return nullptr;
    }
    return symbol;
}

HINSTANCE InstanceOfObject(void* object) {
    for (const auto& [instance, library] : Libraries()) {
        if (library.object == object) {
            return instance;
        }
    }
    return 0;
}

HINSTANCE FreeInstanceNumber() {
    for (HINSTANCE instance = FirstLibraryInstance; instance != 0; ++instance) {
        if (Libraries().find(instance) == Libraries().end()) {
            return instance;
        }
    }
    return 0;
}

} // namespace

// LoadLibrary (KERNEL)
// Loads a shared object (dlopen, every symbol resolved at once and kept local to it) and
// runs its LibMain on the first load. Win16 searches the current directory first and
// appends ".DLL"; here a bare name is searched in the program's and the Windows directory
// only, and ".so" is appended.
HINSTANCE WINAPI LoadLibrary(LPCSTR name) {
    if (name == nullptr || name[0] == '\0') {
        return LIBRARY_FILE_NOT_FOUND;
    }
    const std::string file = LibraryFile(name);
    if (!IsRegularFile(file)) {
        return MissingOrInvalid(file);
    }
    void* object = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (object == nullptr) {
        return LIBRARY_INVALID;
    }
    if (const HINSTANCE known = InstanceOfObject(object); known != 0) {
        dlclose(object); // dlopen counted it up; the table counts for us
        ++Libraries()[known].usage;
        return known;
    }
    const HINSTANCE instance = FreeInstanceNumber();
    link_map* map = nullptr;
    if (instance == 0 || dlinfo(object, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr ||
        !RegisterLibraryFile(instance, map->l_name)) {
        dlclose(object);
        return 0;
    }
    Libraries()[instance] = LoadedLibrary{object, 1};
    if (const auto libMain = reinterpret_cast<LibMainEntry>(OwnSymbol(object, "LibMain"))) {
        char commandLine[1] = {'\0'};
        if (libMain(instance, 0, 0, commandLine) == 0) {
            Libraries().erase(instance);
            UnregisterLibraryModule(instance);
            dlclose(object);
            return LIBRARY_INIT_FAILED;
        }
    }
    return instance;
}

// FreeLibrary (KERNEL)
// Counts the library down; at 0 calls its WEP and unloads the shared object.
void WINAPI FreeLibrary(HINSTANCE library) {
    const auto found = Libraries().find(library);
    if (found == Libraries().end() || --found->second.usage > 0) {
        return;
    }
    void* object = found->second.object;
    if (const auto wep = reinterpret_cast<WepEntry>(OwnSymbol(object, "WEP"))) {
        wep(WEP_FREE_DLL);
    }
    Libraries().erase(found);
    UnregisterLibraryModule(library);
    dlclose(object);
}

// GetProcAddress (KERNEL)
// The address of a loaded library's export by name (dlsym in that object alone). Ordinals
// have no meaning for shared objects and find nothing; the program's own exports are not
// offered (instance 1 finds nothing).
FARPROC WINAPI GetProcAddress(HINSTANCE library, LPCSTR name) {
    const auto found = Libraries().find(library);
    if (found == Libraries().end() || name == nullptr || (reinterpret_cast<uintptr_t>(name) >> 16) == 0) {
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(OwnSymbol(found->second.object, name));
}
