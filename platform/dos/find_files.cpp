// Directory search: _dos_findfirst and _dos_findnext with DOS wildcards on host names.
//
// A search reads its directory as it goes, so a large directory costs no memory. Its
// place is kept in the SearchTable under the number the find_t record carries; DOS had
// no call to end a search, so the table keeps the most recent searches and drops the
// oldest when a new one would exceed MaxOpenSearches.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <string_view>

#include "dos/dos_attributes.h"
#include "dos/dos_wildcards.h"

namespace {

constexpr size_t MaxOpenSearches = 16;

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};

struct Search {
    uint32_t id = 0;
    std::unique_ptr<DIR, DirectoryCloser> directory;
    std::string namePattern;
    std::string extensionPattern;
    unsigned attributes = 0;
    bool isRoot = false; // the root directory has no "." and ".." entries on DOS
};

struct SearchTable {
    std::list<Search> searches; // least recently used first
    uint32_t nextId = 1;
};

SearchTable Searches;

bool IsSameDirectory(int fd, const char* other) {
    struct stat a {};
    struct stat b {};
    return fstat(fd, &a) == 0 && stat(other, &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

Search* FindSearch(uint32_t id) {
    for (auto it = Searches.searches.begin(); it != Searches.searches.end(); ++it) {
        if (it->id == id) {
            // Most recently used goes last, furthest from being dropped.
            Searches.searches.splice(Searches.searches.end(), Searches.searches, it);
            return &Searches.searches.back();
        }
    }
    return nullptr;
}

void EndSearch(uint32_t id) {
    Searches.searches.remove_if([id](const Search& search) { return search.id == id; });
}

// Reads on to the next entry that matches and whose attributes the search admits.
unsigned NextMatch(Search& search, find_t* entry) {
    const int fd = dirfd(search.directory.get());
    while (const dirent* found = readdir(search.directory.get())) {
        const std::string_view name = found->d_name;
        if (search.isRoot && (name == "." || name == "..")) {
            continue;
        }
        std::string_view base;
        std::string_view extension;
        SplitAtLastDot(name, base, extension);
        if (!MatchPart(search.namePattern, base) ||
            !MatchPart(search.extensionPattern, extension)) {
            continue;
        }
        struct stat info {};
        if (fstatat(fd, found->d_name, &info, 0) != 0 &&
            fstatat(fd, found->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            continue; // gone since the directory was read
        }
        const unsigned attributes = DosAttributes(info, name);
        if ((attributes & (_A_HIDDEN | _A_SYSTEM | _A_SUBDIR) & ~search.attributes) != 0) {
            continue;
        }
        entry->attrib = static_cast<BYTE>(attributes);
        entry->wr_stamp = StampOf(info);
        entry->size = static_cast<int64_t>(info.st_size);
        std::memcpy(entry->name, name.data(), name.size());
        entry->name[name.size()] = '\0';
        return 0;
    }
    return ERROR_NO_MORE_FILES;
}

} // namespace

// _dos_findfirst (DOS)
// Find First File (interrupt 21h, 4Eh) on a host directory, with the matching rules of
// dos.h. The volume label bit finds nothing of its own: the host has no labels.
unsigned _dos_findfirst(const char* pattern, unsigned attributes, struct find_t* entry) {
    if (entry == nullptr) {
        return ERROR_FILE_NOT_FOUND;
    }
    entry->search = 0;
    if (pattern == nullptr) {
        return ERROR_FILE_NOT_FOUND;
    }
    const std::string_view whole = pattern;
    const size_t slash = whole.rfind('/');
    const std::string directory =
        slash == std::string_view::npos ? "." : std::string(whole.substr(0, slash + 1));
    const std::string_view last = slash == std::string_view::npos ? whole : whole.substr(slash + 1);

    Search search;
    search.directory.reset(opendir(directory.c_str()));
    if (!search.directory) {
        return ERROR_PATH_NOT_FOUND;
    }
    std::string_view base;
    std::string_view extension;
    // The pattern's last part splits as a name does: "*" has no extension, so it finds
    // only names without one, as on DOS.
    SplitAtLastDot(last, base, extension);
    search.namePattern = base;
    search.extensionPattern = extension;
    search.attributes = attributes;
    search.isRoot = IsSameDirectory(dirfd(search.directory.get()), "/");
    search.id = Searches.nextId++;
    if (Searches.nextId == 0) {
        Searches.nextId = 1;
    }

    const unsigned result = NextMatch(search, entry);
    if (result != 0) {
        return result;
    }
    entry->search = search.id;
    Searches.searches.push_back(std::move(search));
    if (Searches.searches.size() > MaxOpenSearches) {
        Searches.searches.pop_front();
    }
    return 0;
}

// _dos_findnext (DOS)
// Find Next File (interrupt 21h, 4Fh): the next entry of the record's search. A search
// that has ended, or was dropped for newer ones, gives ERROR_NO_MORE_FILES.
unsigned _dos_findnext(struct find_t* entry) {
    if (entry == nullptr) {
        return ERROR_NO_MORE_FILES;
    }
    Search* search = entry->search != 0 ? FindSearch(entry->search) : nullptr;
    if (search == nullptr) {
        return ERROR_NO_MORE_FILES;
    }
    const unsigned result = NextMatch(*search, entry);
    if (result != 0) {
        EndSearch(entry->search);
        entry->search = 0;
    }
    return result;
}
