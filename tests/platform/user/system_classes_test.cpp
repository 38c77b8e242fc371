// The system window classes (the dialog class and the predefined controls) exist from the
// moment the layer is loaded, for every instance, and again after the test reset.
#include "window_fixture.h"

#include <string>

namespace {

struct SystemClassCase {
    const char* name;
    LPCSTR cursor;
    int background; // COLOR_* + 1
    UINT style;     // class styles beside CS_GLOBALCLASS
};

const SystemClassCase SystemClassCases[] = {
    {"#32770", IDC_ARROW, COLOR_BTNFACE + 1, CS_SAVEBITS},
    {"button", IDC_ARROW, COLOR_BTNFACE + 1, CS_DBLCLKS | CS_PARENTDC},
    {"edit", IDC_IBEAM, COLOR_WINDOW + 1, CS_DBLCLKS},
    {"static", IDC_ARROW, COLOR_BTNFACE + 1, CS_PARENTDC},
};

void ExpectSystemClasses(HINSTANCE instance) {
    for (const SystemClassCase& c : SystemClassCases) {
        WNDCLASS info{};
        ASSERT_TRUE(GetClassInfo(instance, c.name, &info)) << c.name;
        EXPECT_NE(info.lpfnWndProc, nullptr) << c.name;
        EXPECT_EQ(info.style, static_cast<UINT>(CS_GLOBALCLASS | c.style)) << c.name;
        EXPECT_EQ(info.hCursor, LoadCursor(0, c.cursor)) << c.name;
        EXPECT_EQ(info.hbrBackground, static_cast<HBRUSH>(c.background)) << c.name;
        EXPECT_STREQ(info.lpszClassName, c.name);
    }
}

// No fixture: the first thing this test does in its process is to ask for the classes,
// before any window, dialog or Qt object exists.
TEST(SystemClassesAtLoad, ExistBeforeAnyWindowForEveryInstance) {
    ExpectSystemClasses(0);
    ExpectSystemClasses(7);
    WNDCLASS info{};
    EXPECT_TRUE(GetClassInfo(0, "EDIT", &info)) << "names compare without case";
}

using SystemClassesTest = WindowTest;

TEST_F(SystemClassesTest, ComeBackAfterTheTestReset) {
    ExpectSystemClasses(0);
    TestResetWindows();
    ExpectSystemClasses(0);
    WNDCLASS info{};
    EXPECT_FALSE(GetClassInfo(0, ClassName, &info)) << "the program's own classes stay gone";
}

TEST_F(SystemClassesTest, ControlsWorkInAPlainWindowBeforeAnyDialog) {
    const HWND parent = MakeTopLevel(300, 200);
    const HWND check = CreateWindow("button", "&Loose", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0,
                                    0, 80, 20, parent, static_cast<HMENU>(55), 0, nullptr);
    const HWND edit = CreateWindow("Edit", "typed", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 30, 120,
                                   20, parent, static_cast<HMENU>(56), 0, nullptr);
    const HWND label = CreateWindow("STATIC", "Name:", WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 60, 80,
                                    20, parent, static_cast<HMENU>(57), 0, nullptr);
    ASSERT_NE(check, 0);
    ASSERT_NE(edit, 0);
    ASSERT_NE(label, 0);
    SendMessage(check, BM_SETCHECK, 1, 0);
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessage(check, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
    char text[32];
    EXPECT_EQ(GetWindowText(edit, text, sizeof text), 5);
    EXPECT_STREQ(text, "typed");
    EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL, DLGC_HASSETSEL);
    EXPECT_EQ(GetWindowText(label, text, sizeof text), 5);
    EXPECT_STREQ(text, "Name:");
    // A notification reaches the plain parent as it would a dialog.
    ClearLog();
    SetFocus(edit);
    SetFocus(parent);
    std::vector<WORD> codes;
    for (const RecordedMessage& message : Log(parent)) {
        if (message.message == WM_COMMAND && message.wParam == 56) {
            codes.push_back(HIWORD(message.lParam));
        }
    }
    EXPECT_EQ(codes, (std::vector<WORD>{EN_SETFOCUS, EN_KILLFOCUS}));
}

} // namespace
