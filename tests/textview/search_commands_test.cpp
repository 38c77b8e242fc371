// The Find and Search Again commands and the Find dialog's notifications, through the real
// main window and the platform's Find dialog: the record given to FindText, the dialog
// opened once and focused, Find Next with the dialog's options, its end, the text and the
// options kept across closing, and F3 with the dialog closed or open.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>
#include <win/testing.h>

#include "linestore/document.h"
#include "linestore/line_store.h"
#include "resources/viewer_resources.h"
#include "settings/profile.h"
#include "settings/settings.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "shell/status_bar.h"
#include "support/message_box_recorder.h"
#include "support/temp_dir.h"
#include "support/viewer_state.h"
#include "textview/scroll_state.h"
#include "textview/search.h"
#include "textview/selection.h"
#include "textview/text_view.h"

namespace {

class SearchCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestResetWindows();
        setenv("LISKET_WINDOWS_DIR", windows.Path().c_str(), 1);
        ResetFindState();
        App.Instance = 1;
        ASSERT_TRUE(RegisterViewerResources(1));
        LoadString(1, 0, App.AppName, sizeof App.AppName);
        LoadString(1, 1, App.AppTitle, sizeof App.AppTitle);
        wsprintf(App.HelpFile, "%s.HLP", App.AppName);
        LoadSettings();
        App.FindMessageId = RegisterWindowMessage("commdlg_FindReplace");
        ASSERT_TRUE(RegisterClasses(1));
        ASSERT_TRUE(CreateMainWindow(1, 0, SW_SHOWNORMAL));
        TestPumpMessages();
        const std::string path = files.Write("doc.txt", "first key line\nsecond line\nthe Key again\nlast\n");
        lstrcpy(Document.CurrentPath, path.c_str());
        ASSERT_TRUE(OpenDocument());
        TestPumpMessages();
    }

    void TearDown() override {
        TestResetWindows();
        ResetViewerState();
        unsetenv("LISKET_WINDOWS_DIR");
    }

    static void Command(WPARAM id) {
        SendMessage(App.MainWindow, WM_COMMAND, id, 0);
        TestPumpMessages();
    }

    // The activation that the focus change asks the desktop for is taken in before the
    // test goes on.
    static void FocusTheView() {
        SetFocus(ViewState.ViewWindow);
        TestPumpMessages();
    }

    static bool FocusInFindDialog() {
        const HWND focus = GetFocus();
        return FindState.FindDialog != 0 && (focus == FindState.FindDialog || IsChild(FindState.FindDialog, focus));
    }

    static void ExpectSelection(uint16_t line, uint16_t start, uint16_t end) {
        EXPECT_EQ(Selection.Start.line, line);
        EXPECT_EQ(Selection.Start.column, start);
        EXPECT_EQ(Selection.End.line, line);
        EXPECT_EQ(Selection.End.column, end);
    }

    TempDir windows;
    TempDir files;
    MessageBoxRecorder boxes;
};

TEST_F(SearchCommandTest, FindFillsTheRecordOpensTheDialogAndFocusesIt) {
    lstrcpy(FindState.FindWhat, "abc");
    FindState.SearchDown = 0;
    FindState.MatchCase = 4;
    FindState.WholeWord = 0;
    Command(CommandFind);
    ASSERT_NE(FindState.FindDialog, 0);
    const FINDREPLACE& record = FindState.FindRecord;
    EXPECT_EQ(record.lStructSize, 36u);
    EXPECT_EQ(record.hwndOwner, App.MainWindow);
    EXPECT_EQ(record.hInstance, 0);
    EXPECT_EQ(record.Flags & (FR_DOWN | FR_MATCHCASE | FR_WHOLEWORD), DWORD(FR_MATCHCASE));
    EXPECT_EQ(record.lpstrFindWhat, FindState.FindWhat);
    EXPECT_EQ(record.lpstrReplaceWith, nullptr);
    EXPECT_EQ(record.wFindWhatLen, 41);
    EXPECT_EQ(record.wReplaceWithLen, 0);
    EXPECT_EQ(record.lCustData, 0);
    EXPECT_EQ(record.lpfnHook, nullptr);
    EXPECT_EQ(record.lpTemplateName, nullptr);
    EXPECT_TRUE(FocusInFindDialog());

    // What the user sees: the text, the direction and the options of the FindState.
    const HWND dialog = FindState.FindDialog;
    EXPECT_EQ(TestGetDialogItem(dialog, FIND_EDIT_ID).text, "abc");
    EXPECT_EQ(TestGetDialogItem(dialog, FIND_EDIT_ID).maxLength, 40);
    EXPECT_TRUE(TestGetDialogItem(dialog, FIND_UP_ID).checked);
    EXPECT_TRUE(TestGetDialogItem(dialog, FIND_MATCHCASE_ID).checked);
    EXPECT_FALSE(TestGetDialogItem(dialog, FIND_WHOLEWORD_ID).checked);
}

TEST_F(SearchCommandTest, AnOpenDialogIsFocusedAgainNotCreatedAgainNorRefilled) {
    Command(CommandFind);
    const HWND dialog = FindState.FindDialog;
    ASSERT_NE(dialog, 0);
    const DWORD flags = FindState.FindRecord.Flags;
    FindState.WholeWord = 2;
    FindState.SearchDown = 0;
    FocusTheView();
    Command(CommandFind);
    EXPECT_EQ(FindState.FindDialog, dialog);
    EXPECT_EQ(FindState.FindRecord.Flags, flags);
    EXPECT_TRUE(FocusInFindDialog());
}

// Find Next in the dialog: the text it wrote and its options are taken, and the search
// runs with them.
TEST_F(SearchCommandTest, FindNextSearchesWithTheTextAndOptionsOfTheDialog) {
    Command(CommandFind);
    const HWND dialog = FindState.FindDialog;
    ASSERT_TRUE(TestSetDialogItemText(dialog, FIND_EDIT_ID, "key"));
    ASSERT_TRUE(TestClickDialogItem(dialog, IDOK));
    TestPumpMessages();
    EXPECT_STREQ(FindState.FindWhat, "key");
    EXPECT_NE(FindState.SearchDown, 0);
    EXPECT_EQ(FindState.MatchCase, 0);
    ExpectSelection(0, 6, 9);
    ASSERT_TRUE(TestClickDialogItem(dialog, IDOK));
    TestPumpMessages();
    ExpectSelection(2, 4, 7);
    EXPECT_EQ(ScrollState.TopLine, 2);

    ASSERT_TRUE(TestClickDialogItem(dialog, FIND_MATCHCASE_ID));
    ASSERT_TRUE(TestClickDialogItem(dialog, FIND_UP_ID));
    ASSERT_TRUE(TestClickDialogItem(dialog, IDOK));
    TestPumpMessages();
    EXPECT_EQ(FindState.SearchDown, 0);
    EXPECT_EQ(FindState.MatchCase, 4);
    ExpectSelection(0, 6, 9);
    EXPECT_EQ(ScrollState.TopLine, 0);
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(SearchCommandTest, ClosingKeepsTheTextAndTheOptionsForTheNextOpening) {
    Command(CommandFind);
    HWND dialog = FindState.FindDialog;
    ASSERT_TRUE(TestSetDialogItemText(dialog, FIND_EDIT_ID, "Key"));
    ASSERT_TRUE(TestClickDialogItem(dialog, FIND_WHOLEWORD_ID));
    ASSERT_TRUE(TestClickDialogItem(dialog, FIND_MATCHCASE_ID));
    ASSERT_TRUE(TestClickDialogItem(dialog, IDOK));
    TestPumpMessages();
    ExpectSelection(2, 4, 7);
    ASSERT_TRUE(TestClickDialogItem(dialog, IDCANCEL));
    TestPumpMessages();
    EXPECT_EQ(FindState.FindDialog, 0);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_STREQ(FindState.FindWhat, "Key");
    EXPECT_EQ(FindState.WholeWord, 2);
    EXPECT_EQ(FindState.MatchCase, 4);
    EXPECT_NE(FindState.SearchDown, 0);

    Command(CommandFind);
    dialog = FindState.FindDialog;
    ASSERT_NE(dialog, 0);
    EXPECT_EQ(TestGetDialogItem(dialog, FIND_EDIT_ID).text, "Key");
    EXPECT_TRUE(TestGetDialogItem(dialog, FIND_WHOLEWORD_ID).checked);
    EXPECT_TRUE(TestGetDialogItem(dialog, FIND_MATCHCASE_ID).checked);
    EXPECT_TRUE(TestGetDialogItem(dialog, FIND_DOWN_ID).checked);
}

// F3 with the dialog closed opens it with the previous text and options and searches not.
TEST_F(SearchCommandTest, SearchAgainWithTheDialogClosedOpensItAndDoesNotSearch) {
    lstrcpy(FindState.FindWhat, "key");
    FindState.WholeWord = 2;
    Command(CommandSearchAgain);
    ASSERT_NE(FindState.FindDialog, 0);
    EXPECT_TRUE(FocusInFindDialog());
    ExpectSelection(0, 0, 0);
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(TestGetDialogItem(FindState.FindDialog, FIND_EDIT_ID).text, "key");
    EXPECT_TRUE(TestGetDialogItem(FindState.FindDialog, FIND_WHOLEWORD_ID).checked);
}

// F3 with the dialog open searches again with the options last taken from the dialog; the
// focus stays where it is.
TEST_F(SearchCommandTest, SearchAgainWithTheDialogOpenSearchesAndLeavesTheFocus) {
    Command(CommandFind);
    ASSERT_TRUE(TestSetDialogItemText(FindState.FindDialog, FIND_EDIT_ID, "line"));
    ASSERT_TRUE(TestClickDialogItem(FindState.FindDialog, IDOK));
    TestPumpMessages();
    ExpectSelection(0, 10, 14);
    SetFocus(ViewState.ViewWindow);
    Command(CommandSearchAgain);
    ExpectSelection(1, 7, 11);
    EXPECT_EQ(GetFocus(), ViewState.ViewWindow);
}

// With the dialog open but no text typed, Search Again only focuses the dialog.
TEST_F(SearchCommandTest, SearchAgainWithAnEmptyTextFocusesTheDialog) {
    Command(CommandFind);
    const HWND dialog = FindState.FindDialog;
    FocusTheView();
    Command(CommandSearchAgain);
    EXPECT_EQ(FindState.FindDialog, dialog);
    EXPECT_TRUE(FocusInFindDialog());
    EXPECT_TRUE(boxes.Calls().empty());
}

// The notification's flags are stored as masked bits; one without FR_FINDNEXT searches too.
TEST_F(SearchCommandTest, EveryNotificationButTheEndSearchesWithItsFlags) {
    lstrcpy(FindState.FindWhat, "key");
    FindState.FindDialog = 0;
    FindState.FindRecord.lpstrFindWhat = FindState.FindWhat;
    FindState.FindRecord.Flags = FR_DOWN | FR_WHOLEWORD;
    EXPECT_EQ(SendMessage(App.MainWindow, App.FindMessageId, 0, reinterpret_cast<LPARAM>(&FindState.FindRecord)), 0);
    EXPECT_EQ(FindState.SearchDown, 1);
    EXPECT_EQ(FindState.WholeWord, 2);
    EXPECT_EQ(FindState.MatchCase, 0);
    ExpectSelection(0, 6, 9);

    FindState.FindRecord.Flags = FR_FINDNEXT | FR_MATCHCASE;
    SendMessage(App.MainWindow, App.FindMessageId, 0, reinterpret_cast<LPARAM>(&FindState.FindRecord));
    EXPECT_EQ(FindState.SearchDown, 0);
    EXPECT_EQ(FindState.MatchCase, 4);
    EXPECT_EQ(FindState.WholeWord, 0);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "'key' not found");

    // The end forgets the dialog and keeps the rest.
    FindState.FindDialog = 77;
    FindState.FindRecord.Flags = FR_DIALOGTERM | FR_DOWN;
    SendMessage(App.MainWindow, App.FindMessageId, 0, reinterpret_cast<LPARAM>(&FindState.FindRecord));
    EXPECT_EQ(FindState.FindDialog, 0);
    EXPECT_EQ(FindState.SearchDown, 0);
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

// FindText refuses an owner that is not a window: nothing is shown, the focus stays, and
// the next command tries again.
TEST_F(SearchCommandTest, AFailedFindTextLeavesNoDialogAndTheFocusWhereItWas) {
    FocusTheView();
    OpenFindDialog(0);
    EXPECT_EQ(FindState.FindDialog, 0);
    EXPECT_EQ(GetFocus(), ViewState.ViewWindow);
    EXPECT_TRUE(boxes.Calls().empty());
    Command(CommandSearchAgain);
    EXPECT_NE(FindState.FindDialog, 0);
}

// Without a document the commands only open or focus the dialog.
TEST_F(SearchCommandTest, WithoutADocumentNothingVisibleHappensBeyondTheDialog) {
    CloseDocument();
    lstrcpy(FindState.FindWhat, "key");
    Command(CommandFind);
    ASSERT_NE(FindState.FindDialog, 0);
    ASSERT_TRUE(TestClickDialogItem(FindState.FindDialog, IDOK));
    TestPumpMessages();
    Command(CommandSearchAgain);
    EXPECT_TRUE(boxes.Calls().empty());
}

} // namespace
