// The Open dialog: GetOpenFileName.
//
// A modal dialog made from the layer's template: the file-name field (edit 1152), the
// files of the folder shown that match the chosen filter's patterns, its subfolders
// (".." first, to go up), the "List files of type" combo box of the request's filters,
// the folder shown as text, OK and Cancel, and the read-only check box. Names are host
// names as stored, shown and returned byte for byte; paths are host paths up to PATH_MAX.
//
// OK (or Enter) carries out what the field holds: a pattern ("*.c", "src/*.h") filters
// the files by it, in its folder; a folder goes there; a file name ends the dialog with
// the file's full path. With the focus on the folders list, OK enters the selected
// folder, as a double-click does. While the dialog is open the process's current
// directory follows the folder shown.
//
// A hook (OFN_ENABLEHOOK) sees WM_INITDIALOG, once the dialog is filled, and after it
// every message before the dialog does; non-zero from it means it handled the message.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "commdlg/extended_error.h"
#include "commdlg/folder_listing.h"
#include "commdlg/modal_request.h"
#include "user/dialogs/dialogs.h"

namespace {

struct OpenDialogState {
    OPENFILENAME* request = nullptr;
    std::vector<std::string> filterPatterns; // the pattern list of each filter, in order
    std::vector<std::string> patterns;       // the patterns the files are listed by
    std::string folder;                      // the folder shown, absolute
    bool hookReady = false;                  // the hook has had WM_INITDIALOG
};

std::map<HWND, OpenDialogState>& OpenDialogs() {
    static std::map<HWND, OpenDialogState> dialogs;
    return dialogs;
}

OpenDialogState* StateOf(HWND dialog) {
    const auto found = OpenDialogs().find(dialog);
    return found != OpenDialogs().end() ? &found->second : nullptr;
}

// The dialog's layout, in dialog units.
constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
constexpr DWORD Label = Child | SS_LEFT;
constexpr DWORD ListStyle = Child | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | WS_TABSTOP | WS_GROUP;
constexpr DWORD PushStyle = Child | WS_TABSTOP | WS_GROUP;
constexpr DialogItemTemplate OpenItems[] = {
    {"static", "File &name:", -1, Label, 6, 6, 92, 9},
    {"edit", "", OPEN_FILE_NAME_ID, Child | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, 6,
     16, 92, 12},
    {"listbox", "", OPEN_FILES_ID, ListStyle | LBS_SORT | LBS_HASSTRINGS, 6, 32, 92, 76},
    {"static", "&Folders:", -1, Label, 106, 6, 92, 9},
    {"static", "", OPEN_FOLDER_ID, Child | SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_PATHELLIPSIS, 106, 18, 92, 9},
    {"listbox", "", OPEN_FOLDERS_ID, ListStyle | LBS_HASSTRINGS, 106, 32, 92, 76},
    {"static", "List files of &type:", -1, Label, 6, 112, 92, 9},
    {"combobox", "", OPEN_TYPES_ID, Child | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
     6, 122, 192, 72},
    {"button", "OK", IDOK, PushStyle | BS_DEFPUSHBUTTON, 208, 6, 50, 14},
    {"button", "Cancel", IDCANCEL, PushStyle | BS_PUSHBUTTON, 208, 24, 50, 14},
    {"button", "&Read only", OPEN_READONLY_ID, Child | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 208,
     92, 50, 12},
};
constexpr DialogResource OpenTemplate{
    nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 36, 24, 264, 140, "Open", nullptr,
    0,       OpenItems,
};

// --- The request ------------------------------------------------------------------------

// The pairs of display text and pattern list, up to the empty pair.
void ReadFilters(const OPENFILENAME& request, std::vector<std::string>* texts,
                 std::vector<std::string>* patterns) {
    const char* at = request.lpstrFilter;
    while (at != nullptr && *at != '\0') {
        const std::string text = at;
        at += text.size() + 1;
        const std::string list = at;
        at += list.size() + 1;
        texts->push_back(text);
        patterns->push_back(list);
    }
}

// The initial name in the file buffer, never read past nMaxFile bytes.
std::string InitialName(const OPENFILENAME& request) {
    std::string name;
    for (DWORD i = 0; request.lpstrFile != nullptr && i < request.nMaxFile; ++i) {
        if (request.lpstrFile[i] == '\0') {
            break;
        }
        name.push_back(request.lpstrFile[i]);
    }
    return name;
}

std::string CurrentDirectory() {
    char path[PATH_MAX];
    return getcwd(path, sizeof path) != nullptr ? std::string(path) : std::string();
}

// --- Paths ------------------------------------------------------------------------------

// The absolute form of what the user typed: relative to the folder shown, with "." and
// ".." taken out as far as they go.
std::string AbsolutePath(const std::string& folder, const std::string& typed) {
    std::filesystem::path path = typed.starts_with('/') ? std::filesystem::path(typed)
                                                        : std::filesystem::path(folder) / typed;
    std::string normal = path.lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') {
        normal.pop_back();
    }
    return normal;
}

std::string ParentOf(const std::string& folder) {
    const size_t slash = folder.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// --- What the dialog shows --------------------------------------------------------------

std::string CaptionOf(const OpenDialogState& state) {
    const char* title = state.request->lpstrTitle;
    return title != nullptr && *title != '\0' ? title : "Open";
}

void Warn(HWND dialog, const std::string& text) {
    const OpenDialogState* state = StateOf(dialog);
    MessageBox(dialog, text.c_str(), state != nullptr ? CaptionOf(*state).c_str() : "Open",
               MB_OK | MB_ICONEXCLAMATION);
}

void WarnFolder(HWND dialog, const std::string& folder, int error) {
    Warn(dialog, folder + "\nThis folder cannot be opened:\n" + std::strerror(error) + ".");
}

void ShowListing(HWND dialog, const OpenDialogState& state, const FolderListing& listing) {
    const HWND files = GetDlgItem(dialog, OPEN_FILES_ID);
    const HWND folders = GetDlgItem(dialog, OPEN_FOLDERS_ID);
    SendMessage(files, LB_RESETCONTENT, 0, 0);
    SendMessage(folders, LB_RESETCONTENT, 0, 0);
    for (const std::string& name : listing.files) {
        SendMessage(files, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    for (const std::string& name : listing.folders) {
        SendMessage(folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    SetDlgItemText(dialog, OPEN_FOLDER_ID, state.folder.c_str());
}

// Shows `target` (absolute) and makes it the current directory. False, with the reason
// shown when `quiet` is not set, when it cannot be read or entered; what was shown stays.
bool ChangeFolder(HWND dialog, const std::string& target, bool quiet = false) {
    OpenDialogState* state = StateOf(dialog);
    if (state == nullptr) {
        return false;
    }
    if (target.size() >= PATH_MAX) {
        if (!quiet) {
            Warn(dialog, "The path is longer than the system allows (" +
                             std::to_string(PATH_MAX - 1) + " characters).");
        }
        return false;
    }
    FolderListing listing;
    if (!ListFolder(target, state->patterns, &listing) || chdir(target.c_str()) != 0) {
        if (!quiet) {
            WarnFolder(dialog, target, errno);
        }
        return false;
    }
    const std::string entered = CurrentDirectory();
    state->folder = entered.empty() ? target : entered;
    if (state->folder != target && !ListFolder(state->folder, state->patterns, &listing)) {
        listing = FolderListing{};
    }
    ShowListing(dialog, *state, listing);
    return true;
}

// Lists the folder shown again (new patterns, or before acting on it). A folder that has
// gone, or can no longer be read, is said so; the dialog then shows the nearest folder
// above it that can be read.
bool RefreshFolder(HWND dialog) {
    OpenDialogState* state = StateOf(dialog);
    if (state == nullptr) {
        return false;
    }
    FolderListing listing;
    if (ListFolder(state->folder, state->patterns, &listing)) {
        ShowListing(dialog, *state, listing);
        return true;
    }
    WarnFolder(dialog, state->folder, errno);
    std::string above = state->folder;
    do {
        above = ParentOf(above);
    } while (!ChangeFolder(dialog, above, true) && above != "/");
    return false;
}

std::string JoinedPatterns(const std::vector<std::string>& patterns) {
    std::string joined;
    for (const std::string& pattern : patterns) {
        joined += (joined.empty() ? "" : ";") + pattern;
    }
    return joined;
}

// The field shows the patterns in use, selected, ready to be typed over.
void ShowPatternsInField(HWND dialog) {
    const OpenDialogState* state = StateOf(dialog);
    if (state == nullptr) {
        return;
    }
    SetDlgItemText(dialog, OPEN_FILE_NAME_ID, JoinedPatterns(state->patterns).c_str());
    SendDlgItemMessage(dialog, OPEN_FILE_NAME_ID, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

std::string SelectedItem(HWND dialog, int id) {
    const HWND list = GetDlgItem(dialog, id);
    const LRESULT index = SendMessage(list, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR) {
        return {};
    }
    std::string text(static_cast<size_t>(SendMessage(list, LB_GETTEXTLEN, index, 0)), '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(text.data()));
    return text;
}

std::string FieldText(HWND dialog) {
    const HWND field = GetDlgItem(dialog, OPEN_FILE_NAME_ID);
    std::string text(static_cast<size_t>(GetWindowTextLength(field)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowText(field, text.data(), static_cast<int>(text.size()))));
    return text;
}

void EnterSelectedFolder(HWND dialog) {
    const OpenDialogState* state = StateOf(dialog);
    const std::string name = SelectedItem(dialog, OPEN_FOLDERS_ID);
    if (state == nullptr || name.empty()) {
        return;
    }
    if (ChangeFolder(dialog, AbsolutePath(state->folder, name))) {
        SendDlgItemMessage(dialog, OPEN_FOLDERS_ID, LB_SETCURSEL, 0, 0);
    }
}

// --- The result -------------------------------------------------------------------------

// Puts the path into the file buffer and the rest of the answer into the request; false
// (with FNERR_BUFFERTOOSMALL, and the size needed in the buffer's first two bytes, as
// Windows does) when the path or the title does not fit.
bool WriteResult(HWND dialog, OPENFILENAME& request, const std::string& path) {
    const size_t needed = path.size() + 1;
    if (request.lpstrFile == nullptr || needed > request.nMaxFile) {
        if (request.lpstrFile != nullptr && request.nMaxFile >= 2) {
            const WORD size = static_cast<WORD>(std::min<size_t>(needed, 0xFFFF));
            std::memcpy(request.lpstrFile, &size, sizeof size);
        }
        SetCommDlgError(FNERR_BUFFERTOOSMALL);
        return false;
    }
    const std::string name = NameOf(path);
    if (request.lpstrFileTitle != nullptr && request.nMaxFileTitle > 0) {
        if (name.size() + 1 > request.nMaxFileTitle) {
            SetCommDlgError(FNERR_BUFFERTOOSMALL);
            return false;
        }
        std::memcpy(request.lpstrFileTitle, name.c_str(), name.size() + 1);
    }
    std::memcpy(request.lpstrFile, path.c_str(), needed);
    const size_t nameStart = path.size() - name.size();
    const size_t dot = name.rfind('.');
    request.nFileOffset = static_cast<UINT>(std::min<size_t>(nameStart, 0xFFFF));
    request.nFileExtension = static_cast<UINT>(std::min<size_t>(
        dot == std::string::npos || dot == 0 ? path.size() : nameStart + dot + 1, 0xFFFF));
    const LRESULT filter = SendDlgItemMessage(dialog, OPEN_TYPES_ID, CB_GETCURSEL, 0, 0);
    if (filter != CB_ERR) {
        request.nFilterIndex = static_cast<DWORD>(filter + 1);
    }
    if (IsDlgButtonChecked(dialog, OPEN_READONLY_ID)) {
        request.Flags |= OFN_READONLY;
    } else {
        request.Flags &= ~OFN_READONLY;
    }
    return true;
}

// The user chose the file (typed, or picked in the list): checked against the request's
// flags, then the dialog ends.
void ChooseFile(HWND dialog, const std::string& path) {
    OpenDialogState* state = StateOf(dialog);
    if (state == nullptr) {
        return;
    }
    OPENFILENAME& request = *state->request;
    struct stat info {};
    const bool exists = stat(path.c_str(), &info) == 0;
    if (!exists && (request.Flags & (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST))) {
        struct stat folderInfo {};
        const std::string folder = ParentOf(path);
        const bool folderExists = stat(folder.c_str(), &folderInfo) == 0 && S_ISDIR(folderInfo.st_mode);
        if (!folderExists) {
            Warn(dialog, folder + "\nPath not found.\nCheck the path and try again.");
            return;
        }
        if (request.Flags & OFN_FILEMUSTEXIST) {
            Warn(dialog, path + "\nFile not found.\nCheck the file name and try again.");
            SetFocus(GetDlgItem(dialog, OPEN_FILE_NAME_ID));
            SendDlgItemMessage(dialog, OPEN_FILE_NAME_ID, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
            return;
        }
    }
    EndDialog(dialog, WriteResult(dialog, request, path) ? 1 : 0);
}

// OK: carries out what the field holds (or enters the folder that has the focus).
void Accept(HWND dialog) {
    OpenDialogState* state = StateOf(dialog);
    if (state == nullptr) {
        return;
    }
    if (GetFocus() == GetDlgItem(dialog, OPEN_FOLDERS_ID) &&
        !SelectedItem(dialog, OPEN_FOLDERS_ID).empty()) {
        EnterSelectedFolder(dialog);
        return;
    }
    const std::string typed = FieldText(dialog);
    if (typed.empty()) {
        return;
    }
    const std::string path = AbsolutePath(state->folder, typed);
    if (path.size() >= PATH_MAX) {
        Warn(dialog, "The path is longer than the system allows (" + std::to_string(PATH_MAX - 1) +
                         " characters).");
        return;
    }
    const std::string name = NameOf(path);
    if (HasWildcard(name)) {
        const std::string folder = ParentOf(path);
        const std::vector<std::string> former = state->patterns;
        state->patterns = SplitPatterns(name);
        if (folder == state->folder ? !RefreshFolder(dialog) : !ChangeFolder(dialog, folder)) {
            state->patterns = former;
            return;
        }
        ShowPatternsInField(dialog);
        return;
    }
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        if (ChangeFolder(dialog, path)) {
            ShowPatternsInField(dialog);
        }
        return;
    }
    ChooseFile(dialog, path);
}

// --- The procedure ----------------------------------------------------------------------

void Initialize(HWND dialog, OpenDialogState& state) {
    const OPENFILENAME& request = *state.request;
    std::vector<std::string> texts;
    ReadFilters(request, &texts, &state.filterPatterns);
    for (const std::string& text : texts) {
        SendDlgItemMessage(dialog, OPEN_TYPES_ID, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(text.c_str()));
    }
    const DWORD index =
        request.nFilterIndex >= 1 && request.nFilterIndex <= texts.size() ? request.nFilterIndex : 1;
    if (!texts.empty()) {
        SendDlgItemMessage(dialog, OPEN_TYPES_ID, CB_SETCURSEL, static_cast<WPARAM>(index - 1), 0);
        state.patterns = SplitPatterns(state.filterPatterns[index - 1]);
    } else {
        state.patterns = {"*.*"};
    }
    if (request.lpstrTitle != nullptr && *request.lpstrTitle != '\0') {
        SetWindowText(dialog, request.lpstrTitle);
    }
    SendDlgItemMessage(dialog, OPEN_FILE_NAME_ID, EM_LIMITTEXT, PATH_MAX - 1, 0);
    if (request.Flags & OFN_HIDEREADONLY) {
        ShowWindow(GetDlgItem(dialog, OPEN_READONLY_ID), SW_HIDE);
    }
    CheckDlgButton(dialog, OPEN_READONLY_ID, (request.Flags & OFN_READONLY) ? 1 : 0);

    // The initial folder: the request's, else the current directory.
    const std::string current = CurrentDirectory();
    const bool hasInitial = request.lpstrInitialDir != nullptr && *request.lpstrInitialDir != '\0';
    if (!hasInitial ||
        !ChangeFolder(dialog, AbsolutePath(current.empty() ? "/" : current, request.lpstrInitialDir), true)) {
        if (current.empty() || !ChangeFolder(dialog, current, true)) {
            ChangeFolder(dialog, "/", true);
        }
    }
    const std::string initialName = InitialName(request);
    if (initialName.empty()) {
        ShowPatternsInField(dialog);
    } else if (HasWildcard(initialName) && initialName.find('/') == std::string::npos) {
        state.patterns = SplitPatterns(initialName);
        RefreshFolder(dialog);
        ShowPatternsInField(dialog);
    } else {
        SetDlgItemText(dialog, OPEN_FILE_NAME_ID, initialName.c_str());
    }
}

BOOL Command(HWND dialog, WPARAM id, LPARAM lParam) {
    OpenDialogState* state = StateOf(dialog);
    if (state == nullptr) {
        return FALSE;
    }
    const WORD code = HIWORD(lParam);
    switch (id) {
    case IDOK:
        Accept(dialog);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return TRUE;
    case OPEN_FILES_ID:
        if (code == LBN_SELCHANGE) {
            SetDlgItemText(dialog, OPEN_FILE_NAME_ID, SelectedItem(dialog, OPEN_FILES_ID).c_str());
        } else if (code == LBN_DBLCLK) {
            const std::string name = SelectedItem(dialog, OPEN_FILES_ID);
            if (!name.empty()) {
                SetDlgItemText(dialog, OPEN_FILE_NAME_ID, name.c_str());
                ChooseFile(dialog, AbsolutePath(state->folder, name));
            }
        }
        return TRUE;
    case OPEN_FOLDERS_ID:
        if (code == LBN_DBLCLK) {
            EnterSelectedFolder(dialog);
        }
        return TRUE;
    case OPEN_TYPES_ID:
        if (code == CBN_SELCHANGE) {
            const LRESULT filter = SendDlgItemMessage(dialog, OPEN_TYPES_ID, CB_GETCURSEL, 0, 0);
            if (filter >= 0 && static_cast<size_t>(filter) < state->filterPatterns.size()) {
                state->patterns = SplitPatterns(state->filterPatterns[static_cast<size_t>(filter)]);
                RefreshFolder(dialog);
                ShowPatternsInField(dialog);
            }
        }
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CALLBACK OpenDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* request = reinterpret_cast<OPENFILENAME*>(lParam);
        OpenDialogs()[dialog].request = request;
        Initialize(dialog, OpenDialogs()[dialog]);
        if (request->Flags & OFN_ENABLEHOOK) {
            OpenDialogs()[dialog].hookReady = true;
            return static_cast<BOOL>(request->lpfnHook(dialog, message, wParam, lParam));
        }
        return TRUE;
    }
    const OpenDialogState* state = StateOf(dialog);
    if (state == nullptr) {
        return FALSE;
    }
    if (state->hookReady && state->request->lpfnHook(dialog, message, wParam, lParam)) {
        return TRUE;
    }
    switch (message) {
    case WM_COMMAND:
        return Command(dialog, wParam, lParam);
    case WM_NCDESTROY:
        OpenDialogs().erase(dialog);
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

// GetOpenFileName (COMMDLG)
// Runs the modal Open dialog; TRUE when the user chose a file, its full path then in
// lpstrFile. FALSE on Cancel (CommDlgExtendedError 0) or failure (its code).
// lStructSize may be the Win16 size (72) or this host's sizeof(OPENFILENAME). Differs from
// Windows: no drives (one tree from "/"); custom templates, the custom filter,
// OFN_ALLOWMULTISELECT, OFN_SHOWHELP and the create and share prompts are not offered
// (the flags are ignored; a template is refused with CDERR_NOTEMPLATE).
BOOL WINAPI GetOpenFileName(OPENFILENAME* request) {
    SetCommDlgError(0);
    if (request == nullptr) {
        SetCommDlgError(CDERR_INITIALIZATION);
        return FALSE;
    }
    const DWORD requestError = ModalRequestError(
        {request->lStructSize, OPENFILENAME_WIN16_SIZE, sizeof(OPENFILENAME), request->hwndOwner,
         (request->Flags & OFN_ENABLEHOOK) != 0, request->lpfnHook != nullptr,
         (request->Flags & (OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE)) != 0});
    if (requestError != 0) {
        SetCommDlgError(requestError);
        return FALSE;
    }
    if (request->lpstrFile == nullptr || request->nMaxFile == 0) {
        SetCommDlgError(FNERR_BUFFERTOOSMALL);
        return FALSE;
    }
    const std::string former = CurrentDirectory();
    const int result = DialogBoxIndirectParam(0, &OpenTemplate, request->hwndOwner,
                                              OpenDialogProcedure, reinterpret_cast<LPARAM>(request));
    if ((request->Flags & OFN_NOCHANGEDIR) && !former.empty()) {
        // A former directory that has gone cannot come back: the dialog's folder stays.
        [[maybe_unused]] const int restored = chdir(former.c_str());
    }
    return ModalDialogAnswer(result);
}
