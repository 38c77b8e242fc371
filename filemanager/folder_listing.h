// Reading a folder into the File Manager's entries, and the path arithmetic of going into
// and up from folders.
#pragma once

#include <string>
#include <vector>

#include "file_manager.h"

// The folder as an absolute path without "." or ".." parts or links; empty when it is no
// folder that exists.
std::string AbsoluteFolder(const std::string& folder);
// The entries of the folder: ".." first (except at "/"), then the folders, then the files,
// each group by name ignoring case. Dot-files are hidden, as hidden files are on DOS.
// FALSE when the folder cannot be read (entries are then left empty).
BOOL ListFolder(const std::string& folder, std::vector<FolderEntry>& entries);
// "/a/b" for "/a/b/c"; "/" stays "/".
std::string ParentFolder(const std::string& folder);
// The full path of a name in the folder.
std::string PathInFolder(const std::string& folder, const std::string& name);
// The line the list shows for an entry: folders end with '/'.
std::string ListLine(const FolderEntry& entry);
