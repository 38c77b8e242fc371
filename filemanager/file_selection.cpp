// The selection as extensions see it: counting the selected items and describing one.
//
// Names cross to extensions in the OEM character set (code page 437), as the interface
// asks. A name with a character that set lacks would come back to the extension as
// another name, so such an item is reported to the user and handed over without a name.
#include "file_selection.h"

#include <cstring>
#include <ctime>
#include <string>

#include "file_manager.h"
#include "folder_listing.h"

namespace {

constexpr const char* MessageCaption = "File Manager";

// The DOS time and date words of a time stamp, in local time; 0 before 1980 or past 2107.
void DosTimeAndDate(const FILESTAMP& stamp, WORD& time, WORD& date) {
    time = 0;
    date = 0;
    const time_t seconds = static_cast<time_t>(stamp.seconds);
    tm local{};
    if (localtime_r(&seconds, &local) == nullptr || local.tm_year < 80 || local.tm_year > 207) {
        return;
    }
    time = static_cast<WORD>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    date = static_cast<WORD>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
}

void Tell(HWND fileManager, const char* format, const std::string& path) {
    std::string text = format;
    text.replace(text.find("%s"), 2, path);
    MessageBox(fileManager, text.c_str(), MessageCaption, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

std::vector<int> SelectedEntries() {
    const FileManagerState& state = FileManager();
    std::vector<int> selected;
    const LRESULT count = SendMessage(state.list, LB_GETSELCOUNT, 0, 0);
    if (count <= 0) {
        return selected;
    }
    std::vector<UINT> rows(static_cast<size_t>(count));
    const LRESULT got = SendMessage(state.list, LB_GETSELITEMS, static_cast<WPARAM>(count),
                                    reinterpret_cast<LPARAM>(rows.data()));
    for (LRESULT i = 0; i < got; ++i) {
        const UINT row = rows[static_cast<size_t>(i)];
        if (row < state.entries.size() && state.entries[row].name != "..") {
            selected.push_back(static_cast<int>(row));
        }
    }
    return selected;
}

LRESULT SelectionCount() {
    return static_cast<LRESULT>(SelectedEntries().size());
}

LRESULT FillFileSelection(HWND fileManager, int index, FMS_GETFILESEL* record) {
    if (record == nullptr) {
        return FALSE;
    }
    std::memset(record, 0, sizeof *record);
    const std::vector<int> selected = SelectedEntries();
    if (index < 0 || index >= static_cast<int>(selected.size())) {
        return FALSE;
    }
    const FileManagerState& state = FileManager();
    const FolderEntry& entry = state.entries[static_cast<size_t>(selected[static_cast<size_t>(index)])];
    const std::string path = PathInFolder(state.folder, entry.name);
    if (path.size() >= sizeof record->szName) {
        Tell(fileManager, "The path of this item is too long to hand to an extension:\n%s", path);
        return FALSE;
    }
    std::string oem(path.size(), '\0');
    AnsiToOem(path.c_str(), oem.data());
    std::string back(oem.size(), '\0');
    OemToAnsi(oem.c_str(), back.data());
    if (back != path) {
        Tell(fileManager, "This name has characters the OEM character set lacks, so no extension can be given it:\n%s",
             path);
        return FALSE;
    }
    std::memcpy(record->szName, oem.c_str(), oem.size() + 1);
    record->bAttr = entry.found.attrib;
    record->dwSize = entry.found.size > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<DWORD>(entry.found.size);
    DosTimeAndDate(entry.found.wr_stamp, record->wTime, record->wDate);
    return TRUE;
}
