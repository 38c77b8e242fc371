// Profile functions: private profile strings, WIN.INI and the Windows directory.
//
// The files are kept in memory and the writes gathered (profile_store.cpp); a flush
// replaces the whole file through a temporary file and a rename. Names, values and files
// that would break the file's structure are refused.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "kernel/profile_file.h"
#include "kernel/profile_store.h"
#include "kernel/profile_text.h"
#include "win/kernel.h"

namespace {

constexpr const char* WinIni = "WIN.INI";

// Enough for any number a profile holds; longer values are cut before they are read.
constexpr int ProfileNumberBuffer = 64;

// Copies the text cut to size - 1 characters and terminated; returns the length copied.
int CopyCut(LPSTR buffer, int size, const std::string& text) {
    const size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

// Copies the names as a list, each ended by a zero and the list by one more. When they
// do not fit, the last name that starts is cut, the list still ends with two zeros, and
// the result is size - 2, as on Windows.
int CopyList(LPSTR buffer, int size, const std::vector<std::string>& names) {
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    const size_t room = static_cast<size_t>(size - 2); // characters before the two zeros
    size_t used = 0;
    for (const std::string& name : names) {
        if (used + name.size() + 1 > room + 1) {
            const size_t fits = used < room ? room - used : 0;
            std::memcpy(buffer + used, name.data(), fits);
            buffer[size - 2] = '\0';
            buffer[size - 1] = '\0';
            return size - 2;
        }
        std::memcpy(buffer + used, name.data(), name.size());
        used += name.size();
        buffer[used++] = '\0';
    }
    buffer[used] = '\0';
    return static_cast<int>(used);
}

} // namespace

// GetPrivateProfileString (KERNEL)
// Copies the key's value (blanks around it and one pair of quotes around the whole value
// removed), or the default without its trailing blanks when the file, section or key is
// missing or the file cannot be read, cut to size - 1 and terminated; returns the
// characters copied. A NULL key lists the section's keys, a NULL section the file's
// sections, each ended by a zero and the list by one more (cut short: size - 2). The
// file is read once and kept while it is unchanged on disk; this program's writes that
// are not flushed yet read back.
int WINAPI GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                   int size, LPCSTR file) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    const std::string target = file != nullptr ? ProfileTargetOf(file) : std::string();
    const ProfileText* text = target.empty() ? nullptr : KeptProfileText(target);
    if (section == nullptr) {
        return CopyList(buffer, size,
                        text != nullptr ? text->Sections() : std::vector<std::string>{});
    }
    if (key == nullptr) {
        const auto keys = text != nullptr ? text->Keys(section) : std::nullopt;
        return CopyList(buffer, size, keys.value_or(std::vector<std::string>{}));
    }
    if (const auto value = text != nullptr ? text->Value(section, key) : std::nullopt) {
        return CopyCut(buffer, size, *value);
    }
    std::string fallback = defaultValue != nullptr ? defaultValue : "";
    while (!fallback.empty() && (fallback.back() == ' ' || fallback.back() == '\t')) {
        fallback.pop_back();
    }
    return CopyCut(buffer, size, fallback);
}

// GetPrivateProfileInt (KERNEL)
// The key's value as a number: leading blanks, an optional sign and the decimal digits up
// to the first other character, in 16-bit arithmetic as on Windows 3.1 (70000 gives 4464,
// -1 gives 65535). The default when the key is missing or its value has no digits.
UINT WINAPI GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
    char value[ProfileNumberBuffer];
    if (section == nullptr || key == nullptr ||
        GetPrivateProfileString(section, key, "", value, sizeof value, file) == 0) {
        return static_cast<UINT>(defaultValue);
    }
    const char* p = value;
    while (*p == ' ' || *p == '\t') {
        ++p;
    }
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') {
        ++p;
    }
    if (*p < '0' || *p > '9') {
        return static_cast<UINT>(defaultValue);
    }
    uint16_t number = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        number = static_cast<uint16_t>(number * 10u + static_cast<unsigned>(*p - '0'));
    }
    return negative ? static_cast<UINT>(static_cast<uint16_t>(0u - number)) : number;
}

// WritePrivateProfileString (KERNEL)
// Sets the value, creating file, section or key; a NULL value deletes the key, a NULL key
// the section; all NULL flushes. As on Windows the change is kept in memory and written
// out later (at the flush, when the program goes idle, at its end) in one locked replace
// that keeps other programs' changes. FALSE, with nothing changed, for a file this user
// may not write (read-only by its permission bits, or in a read-only or missing folder;
// the Windows directory is created when missing), and, unlike Windows, for a name or
// value that would break its line and a file it cannot read whole. The flush is FALSE
// when the write out fails; the changes then stay in memory.
BOOL WINAPI WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (file == nullptr) {
        return FALSE;
    }
    const std::string target = ProfileTargetOf(file);
    if (section == nullptr) {
        return key == nullptr && value == nullptr && (target.empty() || FlushProfile(target));
    }
    if (target.empty() || !ProfileText::IsSectionAcceptable(section) ||
        (key != nullptr && !ProfileText::IsKeyAcceptable(key)) ||
        (value != nullptr && !ProfileText::IsValueAcceptable(value))) {
        return FALSE;
    }
    ProfileEdit edit;
    edit.section = section;
    if (key == nullptr) {
        edit.kind = ProfileEdit::Kind::DeleteSection;
    } else if (value == nullptr) {
        edit.kind = ProfileEdit::Kind::DeleteKey;
        edit.key = key;
    } else {
        edit.kind = ProfileEdit::Kind::SetValue;
        edit.key = key;
        edit.value = value;
    }
    return GatherProfileEdit(target, edit) ? TRUE : FALSE;
}

// GetProfileInt (KERNEL)
// GetPrivateProfileInt on WIN.INI in the Windows directory.
UINT WINAPI GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue) {
    return GetPrivateProfileInt(section, key, defaultValue, WinIni);
}

// GetProfileString (KERNEL)
// GetPrivateProfileString on WIN.INI in the Windows directory.
int WINAPI GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                            int size) {
    return GetPrivateProfileString(section, key, defaultValue, buffer, size, WinIni);
}

// WriteProfileString (KERNEL)
// WritePrivateProfileString on WIN.INI in the Windows directory.
BOOL WINAPI WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
    return WritePrivateProfileString(section, key, value, WinIni);
}

// GetWindowsDirectory (KERNEL)
// Copies the Windows directory (see kernel.h) without a closing '/' and returns its
// length; when it does not fit, copies nothing and returns the size it needs, zero
// included. The directory need not exist yet: the first profile write into it creates it.
UINT WINAPI GetWindowsDirectory(LPSTR buffer, UINT size) {
    const std::string directory = WindowsDirectoryPath();
    if (buffer == nullptr || directory.size() + 1 > size) {
        return static_cast<UINT>(directory.size() + 1);
    }
    std::memcpy(buffer, directory.c_str(), directory.size() + 1);
    return static_cast<UINT>(directory.size());
}
