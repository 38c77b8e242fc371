// The Open dialog's hook in a dialog of the layer's engine holding the file-name field
// (edit 1152): typing a space completes the field, the caret goes to the end, the change
// the hook makes itself is not handled again, and a field beyond a host path beeps.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>
#include <win/resources.h>
#include <win/testing.h>

#include "shell/open_dialog.h"
#include "support/temp_dir.h"

namespace {

constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
const DialogItemTemplate Items[] = {
    {"edit", "", OPEN_FILE_NAME_ID, Child | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 4, 4, 120, 12},
    {"button", "OK", IDOK, Child | BS_DEFPUSHBUTTON | WS_TABSTOP, 130, 4, 40, 14},
};
const DialogResource Template{"HookTest", WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE,
                              10, 10, 180, 24, "Open", nullptr, 0, Items};

// The value of CompletionBusy at each EN_UPDATE of the field, in order.
std::vector<WORD> BusyAtUpdate;

BOOL CALLBACK HookedProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && wParam == OPEN_FILE_NAME_ID && HIWORD(lParam) == EN_UPDATE) {
        BusyAtUpdate.push_back(OpenDialog.CompletionBusy);
    }
    return static_cast<BOOL>(OpenDialogHook(dialog, message, wParam, lParam));
}

LRESULT CALLBACK OwnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

class OpenDialogHookTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestResetWindows();
        TestUseManualClock();
        OpenDialog = OpenDialogRecord{};
        BusyAtUpdate.clear();
        ASSERT_NE(getcwd(startDirectory, sizeof startDirectory), nullptr);
        for (const char* name : {"README.TXT", "README.DOC", "RESULT.TXT"}) {
            folder.Write(name, "x\n");
        }
        ASSERT_EQ(mkdir((folder.Path() + "/RELEASE").c_str(), 0755), 0);
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);

        WNDCLASS ownerClass{};
        ownerClass.lpfnWndProc = OwnerProcedure;
        ownerClass.lpszClassName = "HookTestOwner";
        ASSERT_NE(RegisterClass(&ownerClass), 0);
        owner = CreateWindow("HookTestOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                             400, 300, 0, 0, 0, nullptr);
        dialog = CreateDialogIndirectParam(0, &Template, owner, HookedProcedure, 0);
        ASSERT_NE(dialog, 0);
        field = GetDlgItem(dialog, OPEN_FILE_NAME_ID);
        SetFocus(field);
        Pump();
    }

    void TearDown() override {
        TestResetWindows();
        ASSERT_EQ(chdir(startDirectory), 0);
    }

    void Pump() { TestPumpMessagesWithDialog(dialog); }
    void Type(const std::string& keys) {
        for (const char c : keys) {
            ASSERT_TRUE(TestPressKey(c == ' ' ? std::string("Space") : std::string(1, c)));
            Pump();
        }
    }
    std::string Field() const {
        char text[PATH_MAX + 64];
        GetWindowText(field, text, sizeof text);
        return text;
    }
    WORD CaretEnd() const { return HIWORD(SendMessage(field, EM_GETSEL, 0, 0)); }

    TempDir folder;
    char startDirectory[PATH_MAX] = {};
    HWND owner = 0;
    HWND dialog = 0;
    HWND field = 0;
};

TEST_F(OpenDialogHookTest, AnswersInitDialogAndLeavesEveryMessageToTheDialog) {
    EXPECT_NE(OpenDialogHook(dialog, WM_INITDIALOG, 0, 0), 0u);
    EXPECT_EQ(OpenDialogHook(dialog, WM_COMMAND, IDOK, MAKELPARAM(0, BN_CLICKED)), 0u);
    OpenDialog.CompletionBusy = 1;
    SetWindowText(field, "rea ");
    OpenDialog.CompletionBusy = 0;
    EXPECT_EQ(OpenDialogHook(dialog, WM_COMMAND, OPEN_FILE_NAME_ID, MAKELPARAM(field, EN_UPDATE)),
              0u);
    EXPECT_EQ(OpenDialogHook(dialog, WM_PAINT, 0, 0), 0u);
}

// As the user types: each space completes what is there, and the caret is at the end, so
// what is typed next goes after the completed text.
TEST_F(OpenDialogHookTest, TypingASpaceCompletesTheField) {
    const unsigned long beeps = TestBeepCount();
    Type("rea ");
    EXPECT_EQ(Field(), "README.");
    Type("t ");
    EXPECT_EQ(Field(), "README.TXT");
    EXPECT_EQ(CaretEnd(), 10);
    EXPECT_EQ(TestBeepCount(), beeps);
}

TEST_F(OpenDialogHookTest, AFolderCompletesWithItsSlash) {
    Type("rel ");
    EXPECT_EQ(Field(), "RELEASE/");
}

TEST_F(OpenDialogHookTest, NoMatchBeepsOnceAndDropsTheSpace) {
    const unsigned long beeps = TestBeepCount();
    Type("x ");
    EXPECT_EQ(Field(), "x");
    EXPECT_EQ(TestBeepCount(), beeps + 1);
}

// The posted End key, handled by the dialog's loop after the hook returned, moves the
// caret to the end of the new text.
TEST_F(OpenDialogHookTest, ThePostedEndKeyPutsTheCaretAtTheEnd) {
    ASSERT_TRUE(TestSetDialogItemText(dialog, OPEN_FILE_NAME_ID, "rea "));
    EXPECT_EQ(Field(), "README.");
    SendMessage(field, EM_SETSEL, 0, MAKELPARAM(0, 0));
    ASSERT_EQ(CaretEnd(), 0);
    Pump();
    EXPECT_EQ(CaretEnd(), 7);
}

// Putting the completed text back raises EN_UPDATE again while CompletionBusy is set; the
// hook ignores it and clears the flag at the end.
TEST_F(OpenDialogHookTest, TheHooksOwnChangeIsNotHandledAgain) {
    ASSERT_TRUE(TestSetDialogItemText(dialog, OPEN_FILE_NAME_ID, "rea "));
    EXPECT_EQ(BusyAtUpdate, (std::vector<WORD>{0, 1}));
    EXPECT_EQ(OpenDialog.CompletionBusy, 0);
}

TEST_F(OpenDialogHookTest, AChangeWhileBusyIsLeftAlone) {
    OpenDialog.CompletionBusy = 1;
    const unsigned long beeps = TestBeepCount();
    ASSERT_TRUE(TestSetDialogItemText(dialog, OPEN_FILE_NAME_ID, "x "));
    EXPECT_EQ(Field(), "x ");
    EXPECT_EQ(TestBeepCount(), beeps);
}

TEST_F(OpenDialogHookTest, ATextWithoutASpaceIsLeftAlone) {
    const unsigned long beeps = TestBeepCount();
    Type("rea");
    EXPECT_EQ(Field(), "rea");
    EXPECT_EQ(TestBeepCount(), beeps);
}

// Only the file-name field's EN_UPDATE completes.
TEST_F(OpenDialogHookTest, OtherNotificationsDoNotComplete) {
    OpenDialog.CompletionBusy = 1;
    SetWindowText(field, "rea ");
    OpenDialog.CompletionBusy = 0;
    OpenDialogHook(dialog, WM_COMMAND, OPEN_FILE_NAME_ID, MAKELPARAM(field, EN_CHANGE));
    OpenDialogHook(dialog, WM_COMMAND, IDOK, MAKELPARAM(field, EN_UPDATE));
    EXPECT_EQ(Field(), "rea ");
}

// A field longer than a host path cannot be read whole: a beep, and the field keeps it.
TEST_F(OpenDialogHookTest, AFieldLongerThanAHostPathBeepsAndKeepsItsText) {
    const std::string tooLong = std::string(CompletionTextSize, 'a') + " ";
    const unsigned long beeps = TestBeepCount();
    ASSERT_TRUE(TestSetDialogItemText(dialog, OPEN_FILE_NAME_ID, tooLong));
    EXPECT_EQ(Field(), tooLong);
    EXPECT_EQ(TestBeepCount(), beeps + 1);
}

} // namespace
