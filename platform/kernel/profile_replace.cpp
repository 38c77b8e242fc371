// Replacing a profile file: the folder lock, the temporary file and the rename.
#include "kernel/profile_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <vector>

#include "kernel/profile_file.h"
#include "win/testing.h"

namespace {

constexpr const char* TemporaryPrefix = ".lisket-profile-";
constexpr size_t TemporaryRandomPart = 6; // the XXXXXX of mkostemp

// Waiting for another program's write: it holds the lock for the few milliseconds of one
// replace, so five seconds mean that it hangs; the write then goes on without the lock.
constexpr int LockAttempts = 500;
constexpr long LockRetryNanoseconds = 10 * 1000 * 1000;

// Large profiles are written in parts, so a write that the disk cuts short stops early.
constexpr size_t WritePart = 64 * 1024;

std::function<void(TestProfileFlushStep)>& FlushHook() {
    static std::function<void(TestProfileFlushStep)> hook;
    return hook;
}

bool IsLayerTemporaryName(const std::string& name) {
    const std::string prefix = TemporaryPrefix;
    return name.size() == prefix.size() + TemporaryRandomPart &&
           name.compare(0, prefix.size(), prefix) == 0;
}

std::string InFolder(const std::string& folder, const std::string& name) {
    return (folder == "/" ? "" : folder) + "/" + name;
}

bool WriteAll(int fd, const std::string& content) {
    size_t written = 0;
    while (written < content.size()) {
        const size_t part = std::min(WritePart, content.size() - written);
        const ssize_t n = write(fd, content.data() + written, part);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<size_t>(n);
        ReachProfileFlushStep(TestProfileFlushStep::PartWritten);
    }
    return true;
}

} // namespace

ProfileFolderLock::ProfileFolderLock(const std::string& folder) {
    folder_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
        return;
    }
    for (int attempt = 0; attempt < LockAttempts; ++attempt) {
        if (flock(folder_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return;
        }
        const timespec pause{0, LockRetryNanoseconds};
        nanosleep(&pause, nullptr);
    }
}

ProfileFolderLock::~ProfileFolderLock() {
    if (folder_ >= 0) {
        close(folder_); // drops the lock
    }
}

void RemoveOrphanedProfileTemporaries(const std::string& folder) {
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) {
        return;
    }
    std::vector<std::string> candidates;
    while (const dirent* entry = readdir(listing)) {
        if (IsLayerTemporaryName(entry->d_name)) {
            candidates.emplace_back(entry->d_name);
        }
    }
    closedir(listing);
    for (const std::string& name : candidates) {
        const std::string path = InFolder(folder, name);
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        // A writer holds its temporary file's lock until the rename: a lock that can be
        // taken belongs to a program that is gone.
        struct stat opened {};
        struct stat named {};
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &opened) == 0 &&
            lstat(path.c_str(), &named) == 0 && S_ISREG(named.st_mode) &&
            opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
            unlink(path.c_str());
        }
        close(fd);
    }
}

bool ReplaceProfileFile(const std::string& target, const std::string& content) {
    const std::string folder = ProfileFolder(target);
    struct stat old {};
    const bool existed = stat(target.c_str(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode)) {
        return false;
    }
    std::string temporary = InFolder(folder, std::string(TemporaryPrefix) + "XXXXXX");
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = flock(fd, LOCK_EX | LOCK_NB) == 0;
    ReachProfileFlushStep(TestProfileFlushStep::TemporaryCreated);
    ok = ok && WriteAll(fd, content);
    if (ok && existed) {
        ok = fchmod(fd, old.st_mode & 07777) == 0;
        // Root writing a user's profile leaves it the user's; anyone else keeps the
        // owner and group where the host lets them.
        if (ok && fchown(fd, old.st_uid, old.st_gid) != 0 && geteuid() != 0) {
            (void)fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        }
        if (ok && (old.st_mode & (S_ISUID | S_ISGID)) != 0) {
            ok = fchmod(fd, old.st_mode & 07777) == 0; // a chown drops these bits
        }
    }
    ok = ok && fsync(fd) == 0;
    if (ok) {
        ReachProfileFlushStep(TestProfileFlushStep::Synced);
    }
    ok = ok && rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        close(fd);
        return false;
    }
    ReachProfileFlushStep(TestProfileFlushStep::Renamed);
    close(fd);
    // Make the rename itself durable; the new file is whole either way.
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return true;
}

void ReachProfileFlushStep(TestProfileFlushStep step) {
    if (FlushHook()) {
        FlushHook()(step);
    }
}

void TestSetProfileFlushHook(std::function<void(TestProfileFlushStep step)> hook) {
    FlushHook() = std::move(hook);
}
