// Profile files on disk: where they live, reading one whole, replacing one safely.
//
// Used by the profile calls (profile.cpp). The Windows directory is LISKET_WINDOWS_DIR
// when that is set, otherwise ${XDG_CONFIG_HOME:-~/.config}/lisket.
#pragma once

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

enum class ProfileReadResult {
    Read,    // the content was read whole
    Missing, // there is no such file: it reads as empty and may be created
    Failed,  // it exists but cannot be read (no permission, not a regular file, too large)
};

ProfileReadResult ReadProfileFile(const std::string& path, std::string& content);

// Replaces the file's content through a new file in the same directory that is renamed
// over it, so the profile is at every moment either the old or the new whole file.
// Creates the directory (mode 0700) when it is missing. False when the content is larger
// than ProfileSizeLimit or any step fails; the old file is then untouched and no
// temporary file is left behind.
bool ReplaceProfileFile(const std::string& path, const std::string& content);
