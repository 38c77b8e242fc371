// The Open dialog's request and its hook, which completes a partly typed file name.
//
// Completion splits the text into directory, name and extension, adds wildcards to the
// name or the extension, searches the directory, and puts back the directory typed with
// the prefix all entries found share. Where DOS cut each part to 8.3 and tested "fewer
// than 8 (4) characters" before adding a "*", the parts here are never cut and both tests
// are made against the host's name limit NAME_MAX, so "*" is added to any name or
// extension that could still grow.
#include "shell/open_dialog.h"

#include <cstring>
#include <string>

#include "linestore/document.h"
#include "settings/settings.h"
#include "shell/application.h"

OpenDialogRecord OpenDialog;

namespace {

// Display text and pattern list of each filter, in order (index 1 to 4), ended by an
// empty pair.
constexpr char Filters[] = "All files (*.*)\0*.*\0"
                           "Text (*.TXT;*.DOC;READ*.*)\0*.TXT;*.DOC;READ*.*\0"
                           "Ini (*.INI)\0*.INI\0"
                           "Programs (*.C;*.CPP;*.H;*.PAS;*.BAS)\0*.C;*.CPP;*.H;*.PAS;*.BAS\0";

constexpr DWORD OpenFlags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST | OFN_ENABLEHOOK;

// The key data of the End key posted to the field: repeat count 1, scan code 0x4F, an
// extended key; the key-up message has bit 31 set as well.
constexpr LPARAM EndKeyDownData = 0x014F0001;
constexpr LPARAM EndKeyUpData = 0x814F0001;

// MessageBeep's standard beep.
constexpr UINT StandardBeep = static_cast<UINT>(-1);

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Removes every white-space character; the others keep their order.
void RemoveWhiteSpace(char* text) {
    char* out = text;
    for (const char* in = text; *in != '\0'; ++in) {
        if (!IsWhiteSpace(*in)) {
            *out++ = *in;
        }
    }
    *out = '\0';
}

char FoldCase(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

// Cuts the prefix where it and the name differ (ignoring case) or where either ends. A
// letter the two spell in different cases becomes upper case.
void CutCommonPrefix(char* prefix, const char* name) {
    size_t i = 0;
    while (prefix[i] != '\0' && name[i] != '\0' && FoldCase(prefix[i]) == FoldCase(name[i])) {
        if (prefix[i] != name[i]) {
            prefix[i] = FoldCase(prefix[i]);
        }
        ++i;
    }
    prefix[i] = '\0';
}

void AppendWildcard(char* part) {
    std::strcat(part, "*");
}

// Completes a text already without white space. False when nothing matched or the result
// is no host path; the text is then unchanged.
bool CompleteWithoutWhiteSpace(char (&text)[CompletionTextSize]) {
    char directory[_MAX_DIR];
    char name[_MAX_FNAME];
    char extension[_MAX_EXT];
    if (_splitpath(text, directory, name, extension) != 0) {
        return false; // a final part longer than a host name matches nothing
    }

    // The name or the extension gets a "*" while it is shorter than a host name and has
    // no wildcard of its own; the buffers hold NAME_MAX characters, so there is room.
    if (extension[0] == '\0') {
        std::strcpy(extension, ".*");
        if (std::strlen(name) < NAME_MAX && !HasWildcard(name)) {
            AppendWildcard(name);
        }
    } else if (std::strlen(extension) < NAME_MAX && !HasWildcard(extension)) {
        AppendWildcard(extension);
    }
    char pattern[_MAX_PATH];
    if (_makepath(pattern, directory, name, extension) != 0) {
        return false;
    }

    // A relative pattern is searched in the current directory: the one the dialog shows.
    char prefix[NAME_MAX + 1] = {};
    unsigned found = 0;
    BYTE firstAttributes = 0;
    find_t entry;
    for (unsigned result = _dos_findfirst(pattern, FA_DIREC, &entry); result == 0;
         result = _dos_findnext(&entry)) {
        if (found == 0) {
            std::strcpy(prefix, entry.name);
            firstAttributes = entry.attrib;
        } else {
            CutCommonPrefix(prefix, entry.name);
        }
        ++found;
    }
    if (found == 0) {
        return false;
    }

    // Split into name and extension and joined again, the prefix comes back whole, so it
    // goes in as the name.
    char completed[_MAX_PATH];
    if (_makepath(completed, directory, prefix, nullptr) != 0) {
        return false;
    }
    if (found == 1 && (firstAttributes & _A_SUBDIR) != 0) {
        if (std::strlen(completed) + 1 >= sizeof completed) {
            return false;
        }
        std::strcat(completed, "/");
    }
    std::strcpy(text, completed);
    return true;
}

// Completes the field's text when it holds a space, puts it back and sends the caret to
// its end. The whole text is read, so a text too long for a host path is refused with a
// beep rather than cut.
void CompleteField(HWND field) {
    const int length = GetWindowTextLength(field);
    std::string whole(static_cast<size_t>(length) + 1, '\0');
    GetWindowText(field, whole.data(), length + 1);
    if (whole.find(' ') == std::string::npos) {
        return;
    }
    if (static_cast<size_t>(length) >= CompletionTextSize) {
        MessageBeep(StandardBeep);
        return;
    }
    char text[CompletionTextSize];
    std::memcpy(text, whole.c_str(), static_cast<size_t>(length) + 1);
    CompleteFileName(text);
    SetWindowText(field, text);
    PostMessage(field, WM_KEYDOWN, VK_END, EndKeyDownData);
    PostMessage(field, WM_KEYUP, VK_END, EndKeyUpData);
}

} // namespace

bool ChooseFileName() {
    char chosen[sizeof Document.CurrentPath];
    OPENFILENAME request;
    FillOpenRequest(request, chosen, sizeof chosen);
    if (!GetOpenFileName(&request)) {
        return false;
    }
    lstrcpyn(Document.CurrentPath, chosen, sizeof Document.CurrentPath);
    Settings.FileNameFilterIndex = LOWORD(request.nFilterIndex);
    return true;
}

void FillOpenRequest(OPENFILENAME& request, LPSTR file, DWORD fileSize) {
    file[0] = '\0';
    request = OPENFILENAME{};
    request.lStructSize = OPENFILENAME_WIN16_SIZE;
    request.hwndOwner = App.MainWindow;
    request.hInstance = 0;
    request.lpstrFilter = Filters;
    request.lpstrCustomFilter = nullptr;
    request.nMaxCustFilter = 0;
    request.nFilterIndex =
        static_cast<DWORD>(static_cast<int32_t>(static_cast<int16_t>(Settings.FileNameFilterIndex)));
    request.lpstrFile = file;
    request.nMaxFile = fileSize;
    request.lpstrFileTitle = nullptr;
    request.nMaxFileTitle = 0;
    request.lpstrInitialDir = Settings.LastDir;
    request.lpstrTitle = nullptr;
    request.Flags = OpenFlags;
    request.lpstrDefExt = nullptr;
    request.lCustData = 0;
    request.lpfnHook = OpenDialogHook;
    request.lpTemplateName = nullptr;
}

UINT CALLBACK OpenDialogHook(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
        if (wParam == OPEN_FILE_NAME_ID && HIWORD(lParam) == EN_UPDATE &&
            OpenDialog.CompletionBusy == 0) {
            OpenDialog.CompletionBusy = 1;
            CompleteField(static_cast<HWND>(LOWORD(lParam)));
            OpenDialog.CompletionBusy = 0;
        }
        return 0;
    default: return 0;
    }
}

void CompleteFileName(char (&text)[CompletionTextSize]) {
    RemoveWhiteSpace(text);
    if (!CompleteWithoutWhiteSpace(text)) {
        MessageBeep(StandardBeep);
    }
}

bool HasWildcard(LPCSTR part) {
    return std::strpbrk(part, "*?") != nullptr;
}
