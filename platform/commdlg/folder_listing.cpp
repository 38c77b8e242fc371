// Reading a folder for the Open dialog.
#include "commdlg/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "dos/dos_wildcards.h"
#include "user/controls/list_items.h"

// Turns a filter's text into patterns and reads a folder into sorted lists of subfolders and
// files. The vector SplitPatterns returns is the form ListFolder takes and tests through
// MatchesAnyPattern, for regular files only, so subfolders appear whatever the filter and an empty
// vector yields no files. No state is kept between calls.
std::vector<std::string> SplitPatterns(const std::string& list) {
    std::vector<std::string> patterns;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos) {
            end = list.size();
        }
        const size_t first = list.find_first_not_of(' ', start);
        // The first non-space may lie past this ';', in a later pattern: in "A;;B" the second
        // round finds B at 3 with end at 2, and adds nothing.
        if (first != std::string::npos && first < end) {
            const size_t last = list.find_last_not_of(' ', end - 1);
            patterns.push_back(list.substr(first, last - first + 1));
        }
        start = end + 1;
    }
    return patterns;
}

bool MatchesAnyPattern(const std::vector<std::string>& patterns, const std::string& name) {
    return std::any_of(patterns.begin(), patterns.end(), [&name](const std::string& pattern) {
        return MatchesDosPattern(pattern, name);
    });
}

bool HasWildcard(const std::string& text) {
    return text.find_first_of("*?") != std::string::npos;
}

bool ListFolder(const std::string& folder, const std::vector<std::string>& patterns,
                FolderListing* listing) {
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) {
        return false;
    }
    // Filled apart from *listing, which so stays untouched on failure.
    FolderListing found;
    const int fd = dirfd(directory);
    int readError = 0;
    for (;;) {
        // readdir returns null both at the end and on error; only errno tells them apart, and a
        // failed fstatat may have left it set.
        errno = 0;
        const dirent* entry = readdir(directory);
        if (entry == nullptr) {
            readError = errno;
            break;
        }
        const std::string name = entry->d_name;
        if (name[0] == '.') {
            continue; // ".", "..", and the dot-files, which count as hidden
        }
        struct stat info {};
        // Flags of 0 follow links, so a link to a folder lists as a folder.
        if (fstatat(fd, entry->d_name, &info, 0) != 0) {
            continue; // gone since the folder was read, or a dangling link
        }
        if (S_ISDIR(info.st_mode)) {
            found.folders.push_back(name);
        } else if (S_ISREG(info.st_mode) && MatchesAnyPattern(patterns, name)) {
            found.files.push_back(name);
        }
    }
    closedir(directory);
    // Restored after closedir, which may change errno.
    if (readError != 0) {
        errno = readError;
        return false;
    }
    const auto byName = [](const std::string& a, const std::string& b) {
        return CompareItems(a, b) < 0;
    };
    std::sort(found.folders.begin(), found.folders.end(), byName);
    std::sort(found.files.begin(), found.files.end(), byName);
    // Added after sorting, so that it stays first.
    if (folder != "/") {
        found.folders.insert(found.folders.begin(), "..");
    }
    *listing = std::move(found);
    return true;
}
