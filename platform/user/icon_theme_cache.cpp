// The GTK icon cache, read without Qt. Its numbers are big-endian:
//   header       u16 major version (1), u16 minor, u32 offset of the hash, u32 offset of
//                the folder list
//   hash         u32 bucket count, then per bucket the offset of its first icon
//                (0xFFFFFFFF: none)
//   icon         u32 offset of the next icon in its bucket (0xFFFFFFFF: none), u32 offset
//                of its name, u32 offset of its image list
//   folder list  u32 count, then per folder the offset of its name (relative to the theme)
// Names are NUL-terminated. Any offset outside the file makes the cache unreadable, as
// does a bucket chain longer than the file could hold.
#include "user/icon_theme_cache.h"

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint32_t NoEntry = 0xFFFFFFFF;
constexpr uint16_t MajorVersion = 1;
constexpr size_t IconEntrySize = 12;

bool NotOlder(const timespec& a, const timespec& b) {
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec >= b.tv_nsec);
}

class CacheBytes {
public:
    explicit CacheBytes(std::string bytes) : bytes_(std::move(bytes)) {}

    std::optional<uint32_t> U32(uint32_t offset) const {
        if (offset > bytes_.size() || bytes_.size() - offset < 4) {
            return std::nullopt;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data()) + offset;
        return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
    }

    std::optional<uint16_t> U16(uint32_t offset) const {
        if (offset > bytes_.size() || bytes_.size() - offset < 2) {
            return std::nullopt;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data()) + offset;
        return static_cast<uint16_t>((p[0] << 8) | p[1]);
    }

    std::optional<std::string> Name(uint32_t offset) const {
        if (offset >= bytes_.size()) {
            return std::nullopt;
        }
        const void* end = std::memchr(bytes_.data() + offset, '\0', bytes_.size() - offset);
        if (end == nullptr) {
            return std::nullopt;
        }
        return std::string(bytes_.data() + offset, static_cast<const char*>(end));
    }

    size_t Size() const { return bytes_.size(); }

private:
    std::string bytes_;
};

std::optional<std::string> ReadWhole(const std::string& path, timespec& modified) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat status {};
    std::string bytes;
    bool whole = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (whole) {
        modified = status.st_mtim;
        bytes.resize(static_cast<size_t>(status.st_size));
        size_t done = 0;
        while (whole && done < bytes.size()) {
            const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
            whole = got > 0;
            done += whole ? static_cast<size_t>(got) : 0;
        }
    }
    close(fd);
    return whole ? std::optional<std::string>(std::move(bytes)) : std::nullopt;
}

std::optional<timespec> ModifiedAt(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return status.st_mtim;
}

// Whether every folder the cache lists is there and no newer than the cache.
bool FoldersNoNewer(const CacheBytes& cache, const std::string& themeFolder, const timespec& cacheTime) {
    const auto listAt = cache.U32(8);
    const auto count = listAt ? cache.U32(*listAt) : std::nullopt;
    if (!count || *count > cache.Size() / 4) {
        return false;
    }
    for (uint32_t i = 0; i < *count; ++i) {
        const auto nameAt = cache.U32(*listAt + 4 + 4 * i);
        const auto name = nameAt ? cache.Name(*nameAt) : std::nullopt;
        const auto folderTime = name ? ModifiedAt(themeFolder + "/" + *name) : std::nullopt;
        if (!folderTime || !NotOlder(cacheTime, *folderTime)) {
            return false;
        }
    }
    return true;
}

std::optional<std::vector<std::string>> AllNames(const CacheBytes& cache) {
    const auto hashAt = cache.U32(4);
    const auto buckets = hashAt ? cache.U32(*hashAt) : std::nullopt;
    if (!buckets || *buckets > cache.Size() / 4) {
        return std::nullopt;
    }
    const size_t longestChain = cache.Size() / IconEntrySize;
    std::vector<std::string> names;
    for (uint32_t b = 0; b < *buckets; ++b) {
        auto icon = cache.U32(*hashAt + 4 + 4 * b);
        for (size_t walked = 0; icon && *icon != NoEntry; ++walked) {
            const auto nameAt = cache.U32(*icon + 4);
            const auto name = nameAt ? cache.Name(*nameAt) : std::nullopt;
            if (!name || walked > longestChain) {
                return std::nullopt;
            }
            names.push_back(*name);
            icon = cache.U32(*icon);
        }
        if (!icon) {
            return std::nullopt;
        }
    }
    return names;
}

} // namespace

std::optional<std::vector<std::string>> IconCacheNames(const std::string& themeFolder) {
    timespec cacheTime{};
    auto bytes = ReadWhole(themeFolder + "/icon-theme.cache", cacheTime);
    const auto folderTime = ModifiedAt(themeFolder);
    if (!bytes || !folderTime || !NotOlder(cacheTime, *folderTime)) {
        return std::nullopt;
    }
    const CacheBytes cache(std::move(*bytes));
    if (cache.U16(0) != MajorVersion || !FoldersNoNewer(cache, themeFolder, cacheTime)) {
        return std::nullopt;
    }
    return AllNames(cache);
}
