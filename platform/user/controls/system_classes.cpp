// The table of system window classes, registered when the layer is loaded.
//
// Every class here is global (CS_GLOBALCLASS), so CreateWindow and GetClassInfo find it
// for any instance, before the first dialog and before the first window of any kind. A
// new predefined control is one row of the table beside its procedure.
#include "user/controls/system_classes.h"

#include "user/dialogs/dialogs.h"
#include "user/windows/window_store.h"

namespace {

struct SystemClass {
    const char* name;
    WNDPROC procedure;
    UINT style; // beside CS_GLOBALCLASS
    LPCSTR cursor;
    int background; // COLOR_* + 1
    int windowExtra;
};

const SystemClass SystemClasses[] = {
    {DIALOG_CLASS_NAME, DefDlgProc, CS_SAVEBITS, IDC_ARROW, COLOR_BTNFACE + 1, DLGWINDOWEXTRA},
    {"button", ButtonProcedure, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW, COLOR_BTNFACE + 1, 0},
    {"edit", EditProcedure, CS_DBLCLKS, IDC_IBEAM, COLOR_WINDOW + 1, 0},
    {"listbox", ListBoxProcedure, CS_DBLCLKS, IDC_ARROW, COLOR_WINDOW + 1, 0},
    {"combobox", ComboBoxProcedure, CS_DBLCLKS, IDC_ARROW, COLOR_WINDOW + 1, 0},
    {"static", StaticProcedure, CS_PARENTDC, IDC_ARROW, COLOR_BTNFACE + 1, 0},
    {"scrollbar", ScrollBarProcedure, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW, COLOR_SCROLLBAR + 1, 0},
};

// Runs when the layer's shared library is loaded, before the program's first call into it.
[[maybe_unused]] const bool RegisteredAtLoad = (RegisterSystemClasses(), true);

} // namespace

void RegisterSystemClasses() {
    for (const SystemClass& entry : SystemClasses) {
        if (FindClassRecord(entry.name, 0) != nullptr) {
            continue;
        }
        WNDCLASS windowClass{};
        windowClass.style = CS_GLOBALCLASS | entry.style;
        windowClass.lpfnWndProc = entry.procedure;
        windowClass.cbWndExtra = entry.windowExtra;
        windowClass.hCursor = LoadCursor(0, entry.cursor);
        windowClass.hbrBackground = static_cast<HBRUSH>(entry.background);
        windowClass.lpszClassName = entry.name;
        RegisterClass(&windowClass);
    }
}
