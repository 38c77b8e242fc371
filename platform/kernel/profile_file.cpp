// Profile files on disk: the Windows directory, links, reading a profile, write rights.
#include "kernel/profile_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

// A path of slashes alone keeps one, so "/" stays the root instead of becoming empty; "/a//" gives
// "/a".
std::string WithoutClosingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return home;
    }
    // getpwuid_r puts the strings of the entry into this buffer, so pw_dir points into it.
    // Returning pw_dir copies it into a std::string before the buffer goes away.
    std::vector<char> scratch(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, scratch.data(), scratch.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    // Known limitation: a user with neither HOME nor a password entry keeps profiles in
    // the current directory.
    return ".";
}

// Folds A to Z only, whatever the locale; other bytes must match exactly. The loop stops at the
// end of the shorter name, and the last comparison is true only when both names end there, so
// "win.in" does not match "WIN.INI".
bool SameNameIgnoringCase(const char* a, const char* b) {
    auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (fold(static_cast<unsigned char>(*a)) != fold(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    return *a == *b;
}

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};

// Counts reads that got past the type and size checks, including those that fail later; a missing
// or refused file does not count.
std::atomic<unsigned long> wholeReads{0};

// How many links a path may pass through, as the host's own limit (MAXSYMLINKS).
constexpr int LinkLimit = 40;

// The effective group is tested by itself because getgroups need not list it. If the second
// getgroups call fails it returns -1, the loop does not run and the answer is no.
bool InGroupOf(gid_t group) {
    if (group == getegid()) {
        return true;
    }
    const int count = getgroups(0, nullptr);
    if (count <= 0) {
        return false;
    }
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) {
        if (groups[static_cast<size_t>(i)] == group) {
            return true;
        }
    }
    return false;
}

// The write bit of the user's class (owner, group or others); root goes by any write bit.
bool BitsLetUserWrite(const struct stat& info) {
    const uid_t user = geteuid();
    if (user == 0) {
        return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    }
    // The first class that fits decides alone, as in the host's own permission check: the owner of
    // a file with mode 0466 is refused although group and others may write.
    if (info.st_uid == user) {
        return (info.st_mode & S_IWUSR) != 0;
    }
    if (InGroupOf(info.st_gid)) {
        return (info.st_mode & S_IWGRP) != 0;
    }
    return (info.st_mode & S_IWOTH) != 0;
}

// The bits, and then the host's own check, which adds access lists and read-only mounts.
bool UserMayWrite(const std::string& path, const struct stat& info, int alsoNeeded) {
    // The bits must be tested as well, since the host lets root write whatever they say.
    // AT_EACCESS makes the host judge by the effective ids, the same ones the bits are tested for.
    return BitsLetUserWrite(info) &&
           faccessat(AT_FDCWD, path.c_str(), W_OK | alsoNeeded, AT_EACCESS) == 0;
}

// Creating or renaming an entry takes search permission on the folder besides write permission,
// hence X_OK.
bool FolderLetsUserReplace(const std::string& folder) {
    struct stat info {};
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           UserMayWrite(folder, info, X_OK);
}

// Climbs to the nearest existing ancestor: when only /home/u exists, /home/u/.config/lisket is
// judged by the rights on /home/u. Any error but ENOENT ends the climb with a refusal, and so does
// reaching "/" or ".", which have no parent to go on to.
bool CanCreateFolder(const std::string& folder) {
    std::string parent = folder;
    struct stat info {};
    while (stat(parent.c_str(), &info) != 0) {
        if (errno != ENOENT || parent == "/" || parent == ".") {
            return false;
        }
        parent = ProfileFolder(parent);
    }
    return S_ISDIR(info.st_mode) && UserMayWrite(parent, info, X_OK);
}

ProfileFileIdentity IdentityFrom(const struct stat& info) {
    ProfileFileIdentity identity;
    identity.exists = true;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.size = info.st_size;
    identity.modified = info.st_mtim;
    identity.changed = info.st_ctim;
    return identity;
}

// Strictly earlier: equal times give false, which ReadProfileFile relies on for stamps of the same
// tick.
bool Before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

} // namespace

// The environment is read anew on each call. An empty variable counts as unset, and
// LISKET_WINDOWS_DIR, unlike XDG_CONFIG_HOME, may be relative.
std::string WindowsDirectoryPath() {
    const char* chosen = std::getenv("LISKET_WINDOWS_DIR");
    if (chosen != nullptr && chosen[0] != '\0') {
        return WithoutClosingSlashes(chosen);
    }
    // The XDG rules ignore a relative XDG_CONFIG_HOME.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string base = (config != nullptr && config[0] == '/') ? std::string(config)
                                                                     : HomeDirectory() + "/.config";
    return WithoutClosingSlashes(base) + "/lisket";
}

std::string ProfilePath(const char* file) {
    const std::string name = file != nullptr ? file : "";
    if (name.find('/') != std::string::npos) {
        return name;
    }
    const std::string directory = WindowsDirectoryPath();
    const std::string exact = directory + "/" + name;
    struct stat info {};
    // An exact match wins over names that differ in case. lstat also finds a link whose target is
    // missing, so such a link still stands for the profile.
    if (name.empty() || lstat(exact.c_str(), &info) == 0) {
        return exact;
    }
    std::unique_ptr<DIR, DirectoryCloser> listing(opendir(directory.c_str()));
    if (listing) {
        while (const dirent* entry = readdir(listing.get())) {
            // When several names differ only in case, the first one readdir returns is taken, and
            // that order is not defined.
            if (SameNameIgnoringCase(entry->d_name, name.c_str())) {
                return directory + "/" + entry->d_name;
            }
        }
    }
    return exact;
}

std::string ProfileFolder(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string ProfileTarget(const std::string& path) {
    std::string current = path;
    // The loop looks at up to 41 paths, so a chain of 40 links still resolves and a 41st link
    // gives the empty result.
    for (int hops = 0; hops <= LinkLimit; ++hops) {
        struct stat info {};
        // A path that lstat cannot find is returned as it is, so a link to a file not yet there
        // names the file to create.
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return current;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t length = readlink(current.c_str(), link.data(), link.size());
        // readlink cuts silently, so a result that fills the buffer may be incomplete and is
        // refused.
        if (length <= 0 || static_cast<size_t>(length) >= link.size()) {
            return std::string();
        }
        link.resize(static_cast<size_t>(length));
        // A relative link counts from the folder holding the link: /a/win.ini pointing to
        // ../b/w.ini becomes /a/../b/w.ini.
        current = link.front() == '/' ? link : ProfileFolder(current) + "/" + link;
    }
    return std::string();
}

// Two missing files are equal whatever the other fields hold.
bool ProfileFileIdentity::operator==(const ProfileFileIdentity& other) const {
    if (!exists || !other.exists) {
        return exists == other.exists;
    }
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
}

ProfileFileIdentity ProfileIdentityOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? IdentityFrom(info) : ProfileFileIdentity{};
}

ProfileRead ReadProfileFile(const std::string& path) {
    ProfileRead read;
    // The file's time stamps come from the coarse clock; taking it before the file is
    // opened tells whether a write could have fallen into the same tick as this read.
    timespec begun{};
    clock_gettime(CLOCK_REALTIME_COARSE, &begun);
    // Non-blocking, so that a FIFO put in the profile's place cannot hang the program.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        read.result = errno == ENOENT ? ProfileReadResult::Missing : ProfileReadResult::Failed;
        // The identity is looked up after the failed open, so a file that exists but cannot be
        // opened is left unsettled.
        read.identity = ProfileIdentityOf(path);
        read.settled = !read.identity.exists;
        return read;
    }
    // Set ahead, so that each early return below reports a failure; only a complete read changes
    // it.
    read.result = ProfileReadResult::Failed;
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        close(fd);
        return read;
    }
    // Taken from the open descriptor before the first read, so it describes the file actually read
    // even if the name is replaced meanwhile, and a later write shows as a difference.
    read.identity = IdentityFrom(info);
    if (!S_ISREG(info.st_mode) || static_cast<size_t>(info.st_size) > ProfileSizeLimit) {
        close(fd);
        return read;
    }
    ++wholeReads;
    // The size may change while the file is read: read to its end, but never more than
    // one byte past the limit.
    std::string bytes;
    bytes.reserve(static_cast<size_t>(info.st_size));
    char chunk[16384];
    while (bytes.size() <= ProfileSizeLimit) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            close(fd);
            return read;
        }
        if (n == 0) {
            break;
        }
        bytes.append(chunk, static_cast<size_t>(n));
    }
    close(fd);
    if (bytes.size() > ProfileSizeLimit) {
        return read;
    }
    read.result = ProfileReadResult::Read;
    read.content = std::move(bytes);
    // With a stamp equal to the start time, another write in that tick could leave the stamp
    // unchanged, so the read is not settled.
    read.settled = Before(info.st_mtim, begun);
    return read;
}

unsigned long ProfileFileReads() {
    return wholeReads.load();
}

bool MayWriteProfile(const std::string& target, bool mayCreateFolder) {
    const std::string folder = ProfileFolder(target);
    struct stat folderInfo {};
    if (stat(folder.c_str(), &folderInfo) != 0) {
        return errno == ENOENT && mayCreateFolder && CanCreateFolder(folder);
    }
    if (!S_ISDIR(folderInfo.st_mode) || !UserMayWrite(folder, folderInfo, X_OK)) {
        return false;
    }
    struct stat info {};
    // For a file not yet there, the folder's rights checked above are enough.
    if (stat(target.c_str(), &info) != 0) {
        return errno == ENOENT;
    }
    // In a sticky folder (such as /tmp) only the owner of a file or of the folder may
    // rename over it.
    const uid_t user = geteuid();
    const bool stickyRefuses = (folderInfo.st_mode & S_ISVTX) != 0 && user != 0 &&
                               info.st_uid != user && folderInfo.st_uid != user;
    // The file's own bits must be checked here, because a rename over it needs rights on the
    // folder only and would replace a read-only file.
    return S_ISREG(info.st_mode) && !stickyRefuses && UserMayWrite(target, info, 0);
}

bool MayWriteProfileFolder(const std::string& folder) {
    return FolderLetsUserReplace(folder);
}

bool MakeProfileFolder(const std::string& folder) {
    // The search starts at 1 to skip a leading slash: /a/b/c makes /a, then /a/b, and the last
    // mkdir makes the folder itself.
    for (size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
        const std::string parent = folder.substr(0, slash);
        if (mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    // EEXIST is accepted because another program may have created the folder first. It is also the
    // error when a plain file has the name, so the check below decides, and it also requires that
    // the user can write there.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    return FolderLetsUserReplace(folder);
}
