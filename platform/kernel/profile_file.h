// Profile files on disk: where they live, which file a name stands for, reading one whole,
// and whether this user may write one.
//
// Used by the kept profiles (profile_store.cpp). The Windows directory is
// LISKET_WINDOWS_DIR when that is set, otherwise ${XDG_CONFIG_HOME:-~/.config}/lisket.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <string>

// A profile larger than this is not read (and never written): the file is outside input,
// and a profile the program does not fill holds a few hundred bytes.
constexpr size_t ProfileSizeLimit = 1024 * 1024;

// The Windows directory, without a closing '/' (unless it is the root).
std::string WindowsDirectoryPath();

// The file a profile name stands for: a name without a '/' lies in the Windows directory,
// where an existing file whose name differs only in the case of A to Z is taken (names
// ignore case as on DOS); a name with a '/' is used as it stands.
std::string ProfilePath(const char* file);

// The path with symbolic links at its end followed, so that a profile the user keeps in
// a folder of their own through a link is read and replaced there. Empty when the links
// loop or cannot be read.
std::string ProfileTarget(const std::string& path);

// The folder of a path: "." for a bare name, "/" for a file in the root.
std::string ProfileFolder(const std::string& path);

// What the file on disk is: when two looks give the same identity, the file has not been
// replaced, written or had its rights changed in between.
struct ProfileFileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const ProfileFileIdentity& other) const;
};

ProfileFileIdentity ProfileIdentityOf(const std::string& path);

enum class ProfileReadResult {
    Read,    // the content was read whole
    Missing, // there is no such file: it reads as empty and may be created
    Failed,  // it exists but cannot be read (no permission, not a regular file, too large)
};

struct ProfileRead {
    ProfileReadResult result = ProfileReadResult::Missing;
    std::string content;
    ProfileFileIdentity identity;
    // True when the file's content was last changed before the read began. Only then
    // does an unchanged identity prove an unchanged content: the file's time stamps have
    // a coarse grain, and a write in the same tick as the read leaves them as they were.
    bool settled = false;
};

ProfileRead ReadProfileFile(const std::string& path);

// Whole-file reads since the program started (a test hook counts them).
unsigned long ProfileFileReads();

// Whether this user may replace the file (or create it) by the rights the files show:
// the file, when it exists, must be a regular file whose permission bits let the user
// write it, and its folder must let the user create and rename files in it. For root the
// bits decide too: a file or folder without any write bit is read-only for every user,
// as a read-only file is on DOS. A missing folder counts as writable only when
// mayCreateFolder is set and its nearest existing parent is writable.
bool MayWriteProfile(const std::string& target, bool mayCreateFolder);

// Whether the folder exists and lets this user create, rename and remove files in it, by
// the same rule.
bool MayWriteProfileFolder(const std::string& folder);

// Creates the folder and any missing parents, each with mode 0700 (the XDG rule for
// configuration directories). True when the folder exists afterwards.
bool MakeProfileFolder(const std::string& folder);
