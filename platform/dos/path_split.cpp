// Path splitting and merging: _splitpath and _makepath without a drive part.
//
// DOS cut each part to its 8.3 size; here a part that does not fit its buffer fails the
// whole call instead, so a part is never silently shortened and no buffer overruns.
#include <cstring>
#include <string_view>

#include "win/dos.h"

namespace {

void CopyPart(char* buffer, std::string_view part) {
    if (buffer != nullptr) {
        part.copy(buffer, part.size());
        buffer[part.size()] = '\0';
    }
}

} // namespace

// _splitpath (DOS)
// Splits into directory, name and extension as dos.h describes. Unlike the DOS library
// it skips no leading spaces (a host name may begin with one) and has no drive part.
int _splitpath(const char* path, char* dir, char* fname, char* ext) {
    const std::string_view whole = path != nullptr ? path : "";
    std::string_view directory;
    std::string_view name;
    std::string_view extension;
    const size_t slash = whole.rfind('/');
    std::string_view last = slash == std::string_view::npos ? whole : whole.substr(slash + 1);
    if (last == "." || last == "..") {
        directory = whole;
    } else {
        directory = whole.substr(0, whole.size() - last.size());
        const size_t dot = last.rfind('.');
        name = dot == std::string_view::npos ? last : last.substr(0, dot);
        extension = dot == std::string_view::npos ? std::string_view() : last.substr(dot);
    }
    if (whole.size() >= _MAX_PATH || name.size() + extension.size() > NAME_MAX) {
        CopyPart(dir, {});
        CopyPart(fname, {});
        CopyPart(ext, {});
        return ERANGE;
    }
    CopyPart(dir, directory);
    CopyPart(fname, name);
    CopyPart(ext, extension);
    return 0;
}

// _makepath (DOS)
// Joins directory, name and extension as dos.h describes, without a drive part.
int _makepath(char* path, const char* dir, const char* fname, const char* ext) {
    if (path == nullptr) {
        return ERANGE;
    }
    const std::string_view directory = dir != nullptr ? dir : "";
    const std::string_view name = fname != nullptr ? fname : "";
    const std::string_view extension = ext != nullptr ? ext : "";
    const bool addSlash = !directory.empty() && directory.back() != '/';
    const bool addDot = !extension.empty() && extension.front() != '.';
    const size_t length =
        directory.size() + (addSlash ? 1 : 0) + name.size() + (addDot ? 1 : 0) + extension.size();
    if (length >= _MAX_PATH) {
        path[0] = '\0';
        return ERANGE;
    }
    char* out = path;
    std::memcpy(out, directory.data(), directory.size());
    out += directory.size();
    if (addSlash) {
        *out++ = '/';
    }
    std::memcpy(out, name.data(), name.size());
    out += name.size();
    if (addDot) {
        *out++ = '.';
    }
    std::memcpy(out, extension.data(), extension.size());
    out += extension.size();
    *out = '\0';
    return 0;
}
