// Running copies of a program: the registry behind hPrevInstance.
//
// Each running copy holds an exclusive flock on a file "<program>.<pid>.lock" in the
// runtime folder for as long as it lives. The kernel drops the lock when the process ends
// in any way, so a copy that crashed never counts: another copy whose probe lock on the
// file succeeds knows the owner is gone and removes the file. A lock file is locked before
// it gets its final name (made under a temporary name, then renamed), so no copy ever sees
// a live copy's file unlocked.
#include "kernel/instance_registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "kernel/module.h"
#include "win/startup.h"

namespace {

constexpr const char* LockSuffix = ".lock";

struct RunningCopyState {
    bool registered = false;
    int lockFile = -1; // held open (and locked) while the process lives
    std::string lockPath;
    HINSTANCE previous = 0; // the answer for hPrevInstance
};

RunningCopyState& State() {
    static RunningCopyState state;
    return state;
}

// The program's name as a module name: the file name of the running executable.
std::string ProgramName() {
    char path[PATH_MAX];
    const int length = GetModuleFileName(ProgramInstance, path, sizeof path);
    const std::string file(path, static_cast<size_t>(length));
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

// A runtime folder may be used when it is a real directory (not a symbolic link) of this
// user that no one else may write into, as the XDG rules ask of XDG_RUNTIME_DIR. Its mode
// is never changed: a folder someone else made (a shared 1777 folder named by mistake)
// stays as it is, and is refused.
bool IsPrivateFolderOfOurs(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Makes the folder when it is missing and gives it mode 0700 (which a umask could have
// narrowed further), the only time the layer sets a folder's mode; then checks it.
bool UsableRuntimeFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) == 0) {
        chmod(path.c_str(), 0700);
    }
    return IsPrivateFolderOfOurs(path);
}

std::string TemporaryFolderBase() {
    const char* base = std::getenv("TMPDIR");
    return base != nullptr && base[0] == '/' ? std::string(base) : std::string("/tmp");
}

// True for "<program>.<digits>.lock".
bool IsLockFileOf(const std::string& entry, const std::string& program) {
    const std::string prefix = program + ".";
    const std::string suffix = LockSuffix;
    if (entry.size() <= prefix.size() + suffix.size() ||
        entry.compare(0, prefix.size(), prefix) != 0 ||
        entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    for (size_t i = prefix.size(); i < entry.size() - suffix.size(); ++i) {
        if (entry[i] < '0' || entry[i] > '9') {
            return false;
        }
    }
    return true;
}

// True when the copy behind the lock file still runs. A file whose lock can be taken
// belongs to a copy that has ended; it is removed (if it is still the same file).
bool LockFileIsLive(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (file < 0) {
        return false;
    }
    bool live = flock(file, LOCK_EX | LOCK_NB) != 0;
    if (!live) {
        struct stat opened {};
        struct stat named {};
        if (fstat(file, &opened) == 0 && stat(path.c_str(), &named) == 0 &&
            opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
            unlink(path.c_str());
        }
    }
    close(file);
    return live;
}

bool AnotherCopyRuns(const std::string& directory, const std::string& program,
                     const std::string& ownName) {
    DIR* folder = opendir(directory.c_str());
    if (folder == nullptr) {
        return false;
    }
    bool found = false;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != ownName && IsLockFileOf(name, program) &&
            LockFileIsLive(directory + "/" + name)) {
            found = true;
        }
    }
    closedir(folder);
    return found;
}

// Makes and locks this copy's lock file; -1 when that cannot be done.
int CreateLockFile(const std::string& directory, const std::string& finalName) {
    const std::string temporary = directory + "/." + finalName + ".new";
    unlink(temporary.c_str());
    const int file =
        open(temporary.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0) {
        return -1;
    }
    if (flock(file, LOCK_EX | LOCK_NB) != 0 ||
        rename(temporary.c_str(), (directory + "/" + finalName).c_str()) != 0) {
        close(file);
        unlink(temporary.c_str());
        return -1;
    }
    return file;
}

} // namespace

std::string PlatformRuntimeDirectory() {
    const std::string fallback = TemporaryFolderBase() + "/lisket-" + std::to_string(geteuid());
    std::string path = fallback;
    if (const char* forTests = std::getenv("LISKET_RUNTIME_DIR");
        forTests != nullptr && *forTests != '\0') {
        path = forTests;
    } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
               runtime != nullptr && *runtime != '\0') {
        path = std::string(runtime) + "/lisket";
    }
    if (UsableRuntimeFolder(path)) {
        return path;
    }
    if (path != fallback && UsableRuntimeFolder(fallback)) {
        return fallback;
    }
    // Someone else holds the usual name: a folder of our own under a fresh name, private
    // to this copy (other copies then go unseen, as when no registry can be had).
    std::string fresh = fallback + "-XXXXXX";
    return mkdtemp(fresh.data()) != nullptr && IsPrivateFolderOfOurs(fresh) ? fresh : std::string();
}

// PlatformRegisterRunningCopy (layer; Win16 keeps its module table in memory instead)
// Looks for live copies of this program, then adds this copy. Two copies starting at the
// very same moment may each see none, and both run as the first copy.
BOOL PlatformRegisterRunningCopy(void) {
    RunningCopyState& state = State();
    if (state.registered) {
        return state.lockFile >= 0 ? TRUE : FALSE;
    }
    state.registered = true;
    const std::string directory = PlatformRuntimeDirectory();
    const std::string program = ProgramName();
    if (directory.empty() || program.empty()) {
        return FALSE;
    }
    const std::string ownName = program + "." + std::to_string(getpid()) + LockSuffix;
    state.previous = AnotherCopyRuns(directory, program, ownName) ? ProgramInstance : 0;
    state.lockFile = CreateLockFile(directory, ownName);
    if (state.lockFile < 0) {
        return FALSE;
    }
    state.lockPath = directory + "/" + ownName;
    return TRUE;
}

// PlatformPreviousInstance (layer; Win16 passes hPrevInstance to WinMain)
// 0 when no other copy of this program ran when this copy registered; else 1, the
// instance handle every copy of a program has here.
HINSTANCE PlatformPreviousInstance(void) {
    PlatformRegisterRunningCopy();
    return State().previous;
}

void TestForgetRunningCopy() {
    RunningCopyState& state = State();
    if (state.lockFile >= 0) {
        unlink(state.lockPath.c_str());
        close(state.lockFile);
    }
    state = RunningCopyState{};
}
