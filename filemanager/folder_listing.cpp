// Folder listing: the entries of a folder as the File Manager shows them.
//
// The folder is read with the DOS directory search of the layer (every name, folders
// included, hidden ones not), so each entry keeps the attributes, time stamp and size that
// FM_GETFILESEL hands to extensions.
#include "folder_listing.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>

std::string AbsoluteFolder(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::canonical(folder.empty() ? "." : folder, error);
    if (error || !std::filesystem::is_directory(absolute, error) || error) {
        return std::string();
    }
    return absolute.string();
}

std::string ParentFolder(const std::string& folder) {
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos || slash == 0) {
        return "/";
    }
    return folder.substr(0, slash);
}

std::string PathInFolder(const std::string& folder, const std::string& name) {
    if (name == "..") {
        return ParentFolder(folder);
    }
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string ListLine(const FolderEntry& entry) {
    return entry.isFolder && entry.name != ".." ? entry.name + "/" : entry.name;
}

BOOL ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
    entries.clear();
    std::vector<FolderEntry> found;
    find_t entry{};
    const std::string pattern = PathInFolder(folder, "*.*");
    unsigned result = _dos_findfirst(pattern.c_str(), _A_SUBDIR, &entry);
    std::error_code unreadable;
    std::filesystem::directory_iterator probe(folder, unreadable);
    if (result == ERROR_PATH_NOT_FOUND || unreadable) {
        return FALSE;
    }
    for (; result == 0; result = _dos_findnext(&entry)) {
        const std::string name = entry.name;
        if (name != "." && name != "..") {
            found.push_back(FolderEntry{name, (entry.attrib & _A_SUBDIR) != 0, entry});
        }
    }
    std::sort(found.begin(), found.end(), [](const FolderEntry& a, const FolderEntry& b) {
        if (a.isFolder != b.isFolder) {
            return a.isFolder;
        }
        const int folded = strcasecmp(a.name.c_str(), b.name.c_str());
        return folded != 0 ? folded < 0 : a.name < b.name;
    });
    if (folder != "/") {
        FolderEntry up;
        up.name = "..";
        up.isFolder = true;
        up.found.attrib = _A_SUBDIR;
        entries.push_back(up);
    }
    entries.insert(entries.end(), found.begin(), found.end());
    return TRUE;
}
