/*
 * Builds the surroundings a dialog test starts in and records what the dialog procedure is told.
 * SetUp resets windows, clipboard and clock and creates an owner; MakeDialog then creates the
 * template's dialog under it, and Press and Type feed in keys, pumping after each one. The dialog
 * procedure is a static callback with no fixture object, so it stores messages in static members,
 * which CommandsOf and Clicks filter for the tests. Those statics outlive a single test, so SetUp
 * has to empty them.
 */
#include "dialog_fixture.h"

namespace {

LRESULT CALLBACK OwnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
// The order of the entries is the Tab order, and each WS_GROUP starts a group that runs to the
// next one: Bold with Italic, Small with Large. Large has no WS_TABSTOP on purpose, and Tail sits
// after the push buttons although it lies at the left. Keyboard tests depend on all of this.
const DialogItemTemplate Items[] = {
    {"static", "&Name:", NameLabel, Child | SS_LEFT, 4, 6, 30, 8},
    {"edit", "", NameEdit, Child | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, 36, 4, 80,
     12},
    {"button", "&Bold", BoldCheck, Child | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 4, 20, 50, 12},
    {"button", "&Italic", ItalicCheck, Child | BS_CHECKBOX | WS_TABSTOP, 4, 34, 50, 12},
    {"button", "Si&ze", SizeGroup, Child | BS_GROUPBOX | WS_GROUP, 60, 18, 60, 40},
    {"button", "&Small", SmallRadio, Child | BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 64, 28, 50,
     12},
    {"button", "&Large", LargeRadio, Child | BS_AUTORADIOBUTTON, 64, 42, 50, 12},
    {"button", "OK", IDOK, Child | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 126, 4, 40, 14},
    {"button", "Cancel", IDCANCEL, Child | BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 126, 22, 40, 14},
    {"button", "&Apply", ApplyButton, Child | BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 126, 40, 40,
     14},
    {"button", "&Tail", TailCheck, Child | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 4, 48, 50, 12},
};

} // namespace

const DialogResource DialogTest::Template{"TestDialog",
                                          WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
                                              WS_VISIBLE,
                                          10,
                                          10,
                                          170,
                                          62,
                                          "Test dialog",
                                          nullptr,
                                          0,
                                          Items};
std::vector<CommandSeen> DialogTest::commands;
std::vector<UINT> DialogTest::initMessages;
LPARAM DialogTest::initParam = 0;

BOOL CALLBACK DialogTest::RecordingDialogProcedure(HWND dialog, UINT message, WPARAM wParam,
                                                   LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        initMessages.push_back(message);
        initParam = lParam;
        return TRUE;
    case WM_COMMAND:
        // The id fills wParam, while lParam packs the control's handle in its low word and the
        // notification code in its high word. Recording comes before the destruction below, so a
        // Cancel can still be inspected once the dialog is gone.
        commands.push_back(CommandSeen{wParam, HIWORD(lParam), static_cast<HWND>(LOWORD(lParam))});
        if (wParam == IDCANCEL) {
            DestroyWindow(dialog);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

void DialogTest::SetUp() {
    TestResetWindows();
    TestResetClipboard();
    TestUseManualClock();
    commands.clear();
    initMessages.clear();
    initParam = 0;
    WNDCLASS ownerClass{};
    ownerClass.lpfnWndProc = OwnerProcedure;
    ownerClass.lpszClassName = "DialogTestOwner";
    ASSERT_NE(RegisterClass(&ownerClass), 0);
    owner = CreateWindow("DialogTestOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400,
                         300, 0, 0, 0, nullptr);
    ASSERT_NE(owner, 0);
    // Delivers what the owner's creation left pending, so that it does not mix with the messages
    // of the test.
    TestPumpMessages();
}

void DialogTest::TearDown() {
    // Goes first because a handler may capture locals of the finished test by reference.
    TestSetDialogCreatedHandler(nullptr);
    TestResetWindows();
    TestResetClipboard();
}

HWND DialogTest::MakeDialog(LPARAM param) {
    dialog = CreateDialogIndirectParam(0, &Template, owner, RecordingDialogProcedure, param);
    Pump();
    return dialog;
}

void DialogTest::Pump() {
    TestPumpMessagesWithDialog(dialog);
}

void DialogTest::Press(const std::string& keys) {
    EXPECT_TRUE(TestPressKey(keys)) << keys;
    Pump();
}

// Sends one key press per character, so "aB" becomes "a" and then "Shift+B".
void DialogTest::Type(const std::string& text) {
    for (const char c : text) {
        if (c == ' ') {
            Press("Space");
        } else if (c >= 'A' && c <= 'Z') {
            Press(std::string("Shift+") + c);
        } else {
            Press(std::string(1, c));
        }
    }
}

std::string DialogTest::TextOf(int id) const {
    char text[256];
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

std::vector<CommandSeen> DialogTest::CommandsOf(WORD id) const {
    std::vector<CommandSeen> seen;
    for (const CommandSeen& command : commands) {
        if (command.id == id) {
            seen.push_back(command);
        }
    }
    return seen;
}

std::vector<WORD> DialogTest::Clicks() const {
    std::vector<WORD> ids;
    for (const CommandSeen& command : commands) {
        // The edit is left out because its notification codes are numbered separately from those
        // of buttons.
        if (command.code == BN_CLICKED && command.id != NameEdit) {
            ids.push_back(command.id);
        }
    }
    return ids;
}
