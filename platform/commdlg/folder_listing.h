// What the Open dialog shows of a folder: its subfolders and the files that match the
// chosen patterns, names as stored, each list in the order the dialog shows it.
#pragma once

#include <string>
#include <vector>

struct FolderListing {
    std::vector<std::string> folders; // ".." first, except at the root; no "."
    std::vector<std::string> files;
};

// The patterns of a filter's list, separated by ';' ("*.TXT;*.DOC;READ*.*"); spaces
// around each are dropped, empty ones are skipped.
std::vector<std::string> SplitPatterns(const std::string& list);

// True when the name matches one of the patterns, as DOS matches (part by part, case
// ignored).
bool MatchesAnyPattern(const std::vector<std::string>& patterns, const std::string& name);

// True when the text holds '*' or '?'.
bool HasWildcard(const std::string& text);

// Reads the folder (an absolute path): every subfolder, and every file (a regular file,
// or a link to one) that matches a pattern. Names beginning with a dot are hidden, as
// hidden files are; entries that vanish while being read are left out. False, with errno
// set, when the folder cannot be read.
bool ListFolder(const std::string& folder, const std::vector<std::string>& patterns,
                FolderListing* listing);
