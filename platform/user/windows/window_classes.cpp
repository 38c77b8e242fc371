// Window classes: registration, lookup and class words.
#include <algorithm>
#include <cstring>
#include <strings.h>
#include <vector>

#include "user/windows/window_store.h"

namespace {

std::vector<std::shared_ptr<ClassRecord>>& Classes() {
    static std::vector<std::shared_ptr<ClassRecord>> classes;
    return classes;
}

bool SameName(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

bool IsAtom(LPCSTR name) {
    return reinterpret_cast<uintptr_t>(name) <= 0xFFFF;
}

} // namespace

std::shared_ptr<ClassRecord> FindClassRecord(const char* name, HINSTANCE instance) {
    if (name == nullptr || IsAtom(name)) {
        return nullptr;
    }
    std::shared_ptr<ClassRecord> global;
    for (const auto& record : Classes()) {
        if (!SameName(record->name, name)) {
            continue;
        }
        if (record->attributes.hInstance == instance) {
            return record;
        }
        if ((record->attributes.style & CS_GLOBALCLASS) && !global) {
            global = record;
        }
    }
    return global;
}

void UnregisterAllClasses() {
    Classes().clear();
}

// RegisterClass (USER)
// Registers the class for its instance; fails when the instance already has a class of
// that name (names compare without case) or the description is incomplete. The result is
// a non-zero number, not a usable atom.
ATOM WINAPI RegisterClass(const WNDCLASS* windowClass) {
    if (windowClass == nullptr || windowClass->lpfnWndProc == nullptr || windowClass->lpszClassName == nullptr ||
        IsAtom(windowClass->lpszClassName) || windowClass->lpszClassName[0] == '\0' ||
        windowClass->cbClsExtra < 0 || windowClass->cbWndExtra < 0) {
        return 0;
    }
    for (const auto& record : Classes()) {
        if (SameName(record->name, windowClass->lpszClassName) &&
            record->attributes.hInstance == windowClass->hInstance) {
            return 0;
        }
    }
    auto record = std::make_shared<ClassRecord>();
    record->name = windowClass->lpszClassName;
    record->attributes = *windowClass;
    record->attributes.lpszClassName = record->name.c_str();
    if (windowClass->lpszMenuName != nullptr && !IsAtom(windowClass->lpszMenuName)) {
        record->menuName = windowClass->lpszMenuName;
        record->attributes.lpszMenuName = record->menuName.c_str();
    }
    record->extraBytes.assign(static_cast<size_t>(windowClass->cbClsExtra), 0);
    Classes().push_back(record);
    return static_cast<ATOM>(0xC000 + (Classes().size() & 0x3FFF));
}

// UnregisterClass (USER)
// Fails while windows of the class exist. The class brush is not deleted (the program
// owns it).
BOOL WINAPI UnregisterClass(LPCSTR className, HINSTANCE instance) {
    auto& classes = Classes();
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        if (!IsAtom(className) && SameName((*it)->name, className) && (*it)->attributes.hInstance == instance) {
            if ((*it)->liveWindows > 0) {
                return FALSE;
            }
            classes.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

// GetClassInfo (USER)
// The class's description as registered (with its current class words).
BOOL WINAPI GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* windowClass) {
    const auto record = FindClassRecord(className, instance);
    if (record == nullptr || windowClass == nullptr) {
        return FALSE;
    }
    *windowClass = record->attributes;
    return TRUE;
}

// GetClassWord (USER)
// A class word by GCW_* index, or a word of the class's extra bytes; 0 otherwise.
WORD WINAPI GetClassWord(HWND window, int index) {
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return 0;
    }
    const ClassRecord& cls = *record->windowClass;
    switch (index) {
    case GCW_HBRBACKGROUND: return cls.attributes.hbrBackground;
    case GCW_HCURSOR: return cls.attributes.hCursor;
    case GCW_HICON: return cls.attributes.hIcon;
    case GCW_HMODULE: return cls.attributes.hInstance;
    case GCW_CBWNDEXTRA: return static_cast<WORD>(cls.attributes.cbWndExtra);
    case GCW_CBCLSEXTRA: return static_cast<WORD>(cls.attributes.cbClsExtra);
    case GCW_STYLE: return cls.attributes.style;
    default: break;
    }
    if (index >= 0 && static_cast<size_t>(index) + 2 <= cls.extraBytes.size()) {
        WORD value = 0;
        std::memcpy(&value, cls.extraBytes.data() + index, 2);
        return value;
    }
    return 0;
}

// SetClassWord (USER)
// Replaces a class word (for every window of the class) and returns the previous value;
// the background brush takes effect at the next erase. 0 for an unknown index.
WORD WINAPI SetClassWord(HWND window, int index, WORD value) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return 0;
    }
    ClassRecord& cls = *record->windowClass;
    WORD previous = 0;
    switch (index) {
    case GCW_HBRBACKGROUND: previous = cls.attributes.hbrBackground; cls.attributes.hbrBackground = value; return previous;
    case GCW_HCURSOR: previous = cls.attributes.hCursor; cls.attributes.hCursor = value; return previous;
    case GCW_HICON: previous = cls.attributes.hIcon; cls.attributes.hIcon = value; return previous;
    case GCW_STYLE: previous = cls.attributes.style; cls.attributes.style = value; return previous;
    default: break;
    }
    if (index >= 0 && static_cast<size_t>(index) + 2 <= cls.extraBytes.size()) {
        std::memcpy(&previous, cls.extraBytes.data() + index, 2);
        std::memcpy(cls.extraBytes.data() + index, &value, 2);
    }
    return previous;
}

// GetClassName (USER)
// Copies the class name (cut to size - 1 characters); returns the characters copied.
int WINAPI GetClassName(HWND window, LPSTR buffer, int size) {
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || buffer == nullptr || size <= 0) {
        return 0;
    }
    const std::string& name = record->windowClass->name;
    const size_t copied = std::min(name.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, name.data(), copied);
    buffer[copied] = '\0';
    return static_cast<int>(copied);
}
