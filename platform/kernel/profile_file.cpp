// Profile files on disk: the Windows directory, reading a profile, replacing it safely.
#include "kernel/profile_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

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

// Creates the directory and any missing parents, each with mode 0700 (the XDG rule for
// configuration directories). True when the directory exists afterwards.
bool MakeDirectories(const std::string& directory) {
    for (size_t slash = directory.find('/', 1); slash != std::string::npos;
         slash = directory.find('/', slash + 1)) {
        const std::string parent = directory.substr(0, slash);
        if (mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    if (mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info {};
    return stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool WriteAll(int fd, const std::string& content) {
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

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
    if (name.empty() || lstat(exact.c_str(), &info) == 0) {
        return exact;
    }
    std::unique_ptr<DIR, DirectoryCloser> listing(opendir(directory.c_str()));
    if (listing) {
        while (const dirent* entry = readdir(listing.get())) {
            if (SameNameIgnoringCase(entry->d_name, name.c_str())) {
                return directory + "/" + entry->d_name;
            }
        }
    }
    return exact;
}

ProfileReadResult ReadProfileFile(const std::string& path, std::string& content) {
    content.clear();
    // Non-blocking, so that a FIFO put in the profile's place cannot hang the program.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? ProfileReadResult::Missing : ProfileReadResult::Failed;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<size_t>(info.st_size) > ProfileSizeLimit) {
        close(fd);
        return ProfileReadResult::Failed;
    }
    // The size may change while the file is read: read to its end, but never more than
    // one byte past the limit.
    std::string bytes;
    bytes.reserve(static_cast<size_t>(info.st_size));
    char chunk[16384];
    while (bytes.size() <= ProfileSizeLimit) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            close(fd);
            return ProfileReadResult::Failed;
        }
        if (n == 0) {
            break;
        }
        bytes.append(chunk, static_cast<size_t>(n));
    }
    close(fd);
    if (bytes.size() > ProfileSizeLimit) {
        return ProfileReadResult::Failed;
    }
    content = std::move(bytes);
    return ProfileReadResult::Read;
}

bool ReplaceProfileFile(const std::string& path, const std::string& content) {
    if (content.size() > ProfileSizeLimit || path.empty()) {
        return false;
    }
    // A profile reached through a symbolic link is replaced where the link points, so
    // the link itself stays.
    std::string target = path;
    struct stat link {};
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(path.c_str(), resolved) == nullptr) {
            return false;
        }
        target = resolved;
    }
    const size_t slash = target.rfind('/');
    const std::string directory =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    if (!MakeDirectories(directory)) {
        return false;
    }
    struct stat old {};
    const bool existed = stat(target.c_str(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode)) {
        return false;
    }

    std::string temporary = (directory == "/" ? "" : directory) + "/.lisket-profile-XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = WriteAll(fd, content);
    if (ok && existed) {
        ok = fchmod(fd, old.st_mode & 07777) == 0;
    }
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable; the new file is whole either way.
    const int directoryFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryFd >= 0) {
        fsync(directoryFd);
        close(directoryFd);
    }
    return true;
}
