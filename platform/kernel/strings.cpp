// The lstr string functions of KERNEL.
#include <cstring>

#include "win/kernel.h"

// lstrlen (KERNEL)
// Length of a NUL-terminated string; 0 for a null pointer.
int WINAPI lstrlen(LPCSTR text) {
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

// lstrcpy (KERNEL)
// Copies source with its terminating zero; returns destination.
LPSTR WINAPI lstrcpy(LPSTR destination, LPCSTR source) {
    return std::strcpy(destination, source ? source : "");
}

// lstrcpyn (KERNEL)
// Copies at most count - 1 characters and always ends the copy with a zero byte (nothing
// at all for a count of 0 or less); returns destination.
LPSTR WINAPI lstrcpyn(LPSTR destination, LPCSTR source, int count) {
    if (count <= 0) {
        return destination;
    }
    int i = 0;
    if (source != nullptr) {
        for (; i < count - 1 && source[i] != '\0'; ++i) {
            destination[i] = source[i];
        }
    }
    destination[i] = '\0';
    return destination;
}

// lstrcat (KERNEL)
// Appends source to destination; returns destination.
LPSTR WINAPI lstrcat(LPSTR destination, LPCSTR source) {
    return std::strcat(destination, source ? source : "");
}

// lstrcmp (KERNEL)
// Compares two strings byte by byte: negative, 0 or positive. Windows compares by the
// language's collation; byte order is what the callers here need.
int WINAPI lstrcmp(LPCSTR a, LPCSTR b) {
    return std::strcmp(a ? a : "", b ? b : "");
}

// lstrcmpi (KERNEL)
// As lstrcmp, with the letters A to Z equal to a to z.
int WINAPI lstrcmpi(LPCSTR a, LPCSTR b) {
    const auto* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const auto* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
    while (*x != 0 && lower(*x) == lower(*y)) {
        ++x;
        ++y;
    }
    return lower(*x) - lower(*y);
}
