// The Find dialog behind FindText: its controls and their start from the record, the
// notifications with their flags, the text limit, the keyboard, closing, and failures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <win/testing.h>
#include <windows.h>

namespace {

// A copy taken while the owner handles the message. The dialog rewrites the record's Flags and
// buffer at each notification, so a stored pointer alone would show only the latest state.
struct Notification {
    DWORD flags;
    std::string text;
    // The raw lParam, kept so that a test can compare it with the address of its own record.
    LPARAM record;
};

class FindTextTest : public ::testing::Test {
  protected:
    static constexpr size_t BufferSize = 41; // 40 characters and the zero, as the viewer's
    // Not zero, so a stray terminator written outside the buffer shows up, and so does a read that
    // runs past the end.
    static constexpr char Guard = '\x5A';

    void SetUp() override {
        TestResetWindows();
        TestResetClipboard();
        TestUseManualClock();
        // The static members outlive the fixture object, which gtest builds anew for each test, so
        // what the previous test left has to be cleared here.
        notifications.clear();
        helpRequests = 0;
        // Registering the same string gives the same number to everyone who asks, which is how the
        // owner recognises the dialog's messages. Both numbers must be set before the owner
        // exists: while findMessage is still 0, a WM_NULL would be taken for a notification and
        // its lParam dereferenced.
        findMessage = RegisterWindowMessage("commdlg_FindReplace");
        helpMessage = RegisterWindowMessage("commdlg_help");
        WNDCLASS ownerClass{};
        ownerClass.lpfnWndProc = OwnerProcedure;
        ownerClass.lpszClassName = "FindTextOwner";
        ASSERT_NE(RegisterClass(&ownerClass), 0);
        owner = CreateWindow("FindTextOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                             500, 400, 0, 0, 0, nullptr);
        ASSERT_NE(owner, 0);
        std::memset(storage, Guard, sizeof storage);
        // The buffer takes bytes 8 to 48 of the 57 in storage, leaving bytes 0 to 7 and 49 to 56
        // as guards.
        buffer = storage + 8; // guard bytes on both sides
        buffer[0] = '\0';
        // Starts from all zeros, so the hook, the instance and the template name are absent until
        // a test sets them; the failure cases depend on that.
        record = FINDREPLACE{};
        record.lStructSize = FINDREPLACE_WIN16_SIZE;
        record.hwndOwner = owner;
        record.Flags = FR_DOWN;
        record.lpstrFindWhat = buffer;
        record.wFindWhatLen = BufferSize;
        TestPumpMessages();
    }
    void TearDown() override {
        TestResetWindows();
        TestResetClipboard();
    }

    // A window procedure has no fixture object to work on, which is why the recorded results are
    // static. The message numbers are known only at run time, so they are compared with if and
    // cannot be case labels.
    static LRESULT CALLBACK OwnerProcedure(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
        if (message == findMessage) {
            const auto* notified = reinterpret_cast<const FINDREPLACE*>(lParam);
            notifications.push_back(Notification{notified->Flags, notified->lpstrFindWhat, lParam});
            return 0;
        }
        if (message == helpMessage) {
            ++helpRequests;
            return 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
    }

    // Fills the buffer, opens the dialog and lets its messages run. The text must fit in 40
    // characters, since strcpy checks nothing. Changes to the record's flags have to be made
    // before this call. On failure it returns 0, so callers assert on the result.
    HWND Open(const char* text = "") {
        std::strcpy(buffer, text);
        dialog = FindText(&record);
        Pump();
        return dialog;
    }
    // A modeless dialog gets Tab, Enter, Escape and its Alt keys only through a message loop that
    // knows about it, so the dialog's handle is passed along.
    void Pump() { TestPumpMessagesWithDialog(dialog); }
    // Pumps after the key, so its effect can be checked as soon as this returns.
    void Press(const std::string& keys) {
        EXPECT_TRUE(TestPressKey(keys)) << keys;
        Pump();
    }
    // Returns a snapshot by value; ask again after each action to see the new state.
    TestDialogItem Item(int id) const { return TestGetDialogItem(dialog, id); }
    // Looks at the eight bytes on either side of the buffer: i = 0 compares storage[0] and
    // storage[49], i = 7 compares storage[7] and storage[56].
    bool GuardsIntact() const {
        for (size_t i = 0; i < 8; ++i) {
            if (storage[i] != Guard || storage[8 + BufferSize + i] != Guard) {
                return false;
            }
        }
        return true;
    }

    static inline std::vector<Notification> notifications;
    static inline int helpRequests = 0;
    static inline UINT findMessage = 0;
    static inline UINT helpMessage = 0;
    HWND owner = 0;
    // Keeps its value after the dialog is gone, so that tests can ask IsWindow about the old
    // handle.
    HWND dialog = 0;
    char storage[8 + BufferSize + 8];
    char* buffer = nullptr;
    FINDREPLACE record{};
};

// The flag bits that the dialog's controls can change, used to mask the flags a case started with.
constexpr DWORD Options = FR_DOWN | FR_MATCHCASE | FR_WHOLEWORD;

TEST_F(FindTextTest, OpensAModelessDialogOwnedByTheOwnerWithItsControls) {
    ASSERT_NE(Open("needle"), 0);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(GetParent(dialog), owner);
    char title[16];
    GetWindowText(dialog, title, sizeof title);
    EXPECT_STREQ(title, "Find");
    EXPECT_EQ(Item(FIND_LABEL_ID).text, "Fi&nd what:");
    EXPECT_EQ(Item(FIND_EDIT_ID).text, "needle");
    EXPECT_EQ(Item(FIND_WHOLEWORD_ID).text, "Match &whole word only");
    EXPECT_EQ(Item(FIND_MATCHCASE_ID).text, "Match &case");
    EXPECT_EQ(Item(FIND_DIRECTION_ID).text, "Direction");
    EXPECT_EQ(Item(FIND_UP_ID).text, "&Up");
    EXPECT_EQ(Item(FIND_DOWN_ID).text, "&Down");
    EXPECT_EQ(Item(IDOK).text, "&Find Next");
    EXPECT_TRUE(Item(IDOK).defaultButton);
    EXPECT_EQ(Item(IDCANCEL).text, "Cancel");
    EXPECT_FALSE(Item(FIND_HELP_ID).visible);
    // The focus is in the text, selected whole, so typing replaces it.
    EXPECT_TRUE(Item(FIND_EDIT_ID).focused);
    // EM_GETSEL returns the start in the low word and the end in the high word: 0 and 6 cover the
    // six letters of "needle".
    EXPECT_EQ(SendDlgItemMessage(dialog, FIND_EDIT_ID, EM_GETSEL, 0, 0), MAKELRESULT(0, 6));
    EXPECT_TRUE(notifications.empty());
}

struct StartCase {
    const char* name;
    DWORD flags;
};

// FindTextTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FindStartTest : public FindTextTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(FindStartTest, OptionsStartFromTheFlags) {
    record.Flags = GetParam().flags;
    ASSERT_NE(Open("x"), 0);
    EXPECT_EQ(Item(FIND_DOWN_ID).checked, (record.Flags & FR_DOWN) != 0);
    // Up has no flag of its own: it is the absence of FR_DOWN, so exactly one of the two buttons
    // is checked.
    EXPECT_EQ(Item(FIND_UP_ID).checked, (record.Flags & FR_DOWN) == 0);
    EXPECT_EQ(Item(FIND_MATCHCASE_ID).checked, (record.Flags & FR_MATCHCASE) != 0);
    EXPECT_EQ(Item(FIND_WHOLEWORD_ID).checked, (record.Flags & FR_WHOLEWORD) != 0);
    // Find Next reports exactly what is shown.
    EXPECT_TRUE(TestClickDialogItem(dialog, IDOK));
    ASSERT_EQ(notifications.size(), 1u);
    // Compares with the parameter and not with record.Flags, because the notification has
    // rewritten the record by now. The "Up" case, starting from 0, must yield FR_FINDNEXT alone.
    EXPECT_EQ(notifications[0].flags, FR_FINDNEXT | (GetParam().flags & Options));
}

INSTANTIATE_TEST_SUITE_P(
    Flags, FindStartTest,
    ::testing::Values(StartCase{"Up", 0}, StartCase{"Down", FR_DOWN},
                      StartCase{"MatchCase", FR_MATCHCASE}, StartCase{"WholeWord", FR_WHOLEWORD},
                      StartCase{"Everything", FR_DOWN | FR_MATCHCASE | FR_WHOLEWORD}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

struct OptionCase {
    const char* name;
    int click;      // the control the user clicks before Find Next
    DWORD expected; // Flags at the notification (starting from FR_DOWN)
};

class FindOptionTest : public FindTextTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(FindOptionTest, FindNextCarriesTheOptionsTheUserChose) {
    ASSERT_NE(Open("abc"), 0);
    EXPECT_TRUE(TestClickDialogItem(dialog, GetParam().click));
    EXPECT_TRUE(TestClickDialogItem(dialog, IDOK));
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0].flags, GetParam().expected);
    EXPECT_EQ(notifications[0].text, "abc");
    EXPECT_EQ(notifications[0].record, reinterpret_cast<LPARAM>(&record));
    EXPECT_TRUE(IsWindow(dialog)); // Find Next leaves the dialog open
}

// Clicking Down when it is already checked must leave it checked, as a radio button does, while
// the two check boxes go from off to on. Up only removes FR_DOWN.
INSTANTIATE_TEST_SUITE_P(
    Clicks, FindOptionTest,
    ::testing::Values(
        OptionCase{"Up", FIND_UP_ID, FR_FINDNEXT},
        OptionCase{"DownAgain", FIND_DOWN_ID, FR_FINDNEXT | FR_DOWN},
        OptionCase{"MatchCase", FIND_MATCHCASE_ID, FR_FINDNEXT | FR_DOWN | FR_MATCHCASE},
        OptionCase{"WholeWord", FIND_WHOLEWORD_ID, FR_FINDNEXT | FR_DOWN | FR_WHOLEWORD}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return info.param.name; });

TEST_F(FindTextTest, EachNotificationClearsTheFlagsTheDialogOwnsAndKeepsTheOthers) {
    // FR_REPLACEALL and FR_DIALOGTERM are stale action bits that must vanish, while FR_NOWHOLEWORD
    // is the caller's setting and must survive.
    record.Flags = FR_DOWN | FR_REPLACEALL | FR_DIALOGTERM | FR_NOWHOLEWORD;
    ASSERT_NE(Open("abc"), 0);
    EXPECT_TRUE(TestClickDialogItem(dialog, IDOK));
    // The second click starts from the flags the first one left in the record, and must give the
    // same result.
    EXPECT_TRUE(TestClickDialogItem(dialog, IDOK));
    ASSERT_EQ(notifications.size(), 2u);
    EXPECT_EQ(notifications[0].flags, FR_FINDNEXT | FR_DOWN | FR_NOWHOLEWORD);
    EXPECT_EQ(notifications[1].flags, FR_FINDNEXT | FR_DOWN | FR_NOWHOLEWORD);
}

TEST_F(FindTextTest, TheTextGoesIntoTheBufferBeforeEachNotification) {
    ASSERT_NE(Open("old"), 0);
    // The quotes are single bytes above 0x7F and must come through unchanged. A hex escape
    // swallows every hex digit after it, so the letter following \x93 must not be one of a to f; t
    // is fine.
    EXPECT_TRUE(TestSetDialogItemText(dialog, FIND_EDIT_ID, "new \x93text\x94"));
    EXPECT_EQ(std::string(buffer), "old"); // not before a notification
    EXPECT_TRUE(TestClickDialogItem(dialog, IDOK));
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0].text, "new \x93text\x94");
    EXPECT_EQ(std::string(buffer), "new \x93text\x94");
}

TEST_F(FindTextTest, TheTextHoldsAtMostFortyCharactersAndTheBufferIsNeverOverrun) {
    ASSERT_NE(Open(), 0);
    // The limit comes from the record: wFindWhatLen is 41, less one for the terminating zero.
    EXPECT_EQ(Item(FIND_EDIT_ID).maxLength, 40);
    const std::string fortyFive(45, 'q');
    EXPECT_TRUE(TestSetDialogItemText(dialog, FIND_EDIT_ID, fortyFive));
    EXPECT_EQ(Item(FIND_EDIT_ID).text, std::string(40, 'q'));
    // Typing one more is refused too.
    Press("End");
    // End has put the caret behind the last character with nothing selected, so this is an
    // insertion into a full field and not a replacement.
    Press("w");
    EXPECT_EQ(Item(FIND_EDIT_ID).text, std::string(40, 'q'));
    EXPECT_TRUE(TestClickDialogItem(dialog, IDOK));
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0].text, std::string(40, 'q'));
    // The terminator lands on the last byte of the buffer, index 40; one character more would push
    // it into the guard.
    EXPECT_EQ(buffer[40], '\0');
    EXPECT_TRUE(GuardsIntact());
}

TEST_F(FindTextTest, AnUnterminatedStartTextIsReadOnlyUpToTheBufferLength) {
    std::memset(buffer, 'k', BufferSize); // no zero inside the buffer
    // Calls FindText directly, because Open would copy a terminated string over the fill. Of the
    // 41 bytes only 40 may be shown, as one is kept for the zero.
    dialog = FindText(&record);
    ASSERT_NE(dialog, 0);
    EXPECT_EQ(Item(FIND_EDIT_ID).text, std::string(40, 'k'));
    EXPECT_TRUE(GuardsIntact());
}

TEST_F(FindTextTest, FindNextIsDisabledWhileTheTextIsEmpty) {
    ASSERT_NE(Open(), 0);
    EXPECT_FALSE(Item(IDOK).enabled);
    // Enter presses the default button, which is disabled here, so nothing may be sent.
    Press("Return");
    EXPECT_TRUE(notifications.empty());
    Press("a");
    EXPECT_TRUE(Item(IDOK).enabled);
    Press("Backspace");
    EXPECT_FALSE(Item(IDOK).enabled);
    // The click helper reports false for a disabled button, hence the reversed expectation.
    EXPECT_FALSE(TestClickDialogItem(dialog, IDOK));
    EXPECT_TRUE(notifications.empty());
}

TEST_F(FindTextTest, TypedTextAndEnterFindNext) {
    ASSERT_NE(Open("replaced"), 0);
    // The start text is selected whole, so the first letter replaces "replaced" and the next two
    // are added to it.
    Press("c");
    Press("a");
    Press("t");
    Press("Return");
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0].flags, FR_FINDNEXT | FR_DOWN);
    EXPECT_EQ(notifications[0].text, "cat");
    Press("Return"); // again: the next occurrence
    EXPECT_EQ(notifications.size(), 2u);
}

TEST_F(FindTextTest, KeyboardReachesEveryOption) {
    ASSERT_NE(Open("abc"), 0);
    Press("Alt+C"); // Match case
    Press("Alt+W"); // Whole word
    Press("Alt+U"); // Up
    EXPECT_TRUE(Item(FIND_MATCHCASE_ID).checked);
    EXPECT_TRUE(Item(FIND_WHOLEWORD_ID).checked);
    EXPECT_TRUE(Item(FIND_UP_ID).checked);
    EXPECT_FALSE(Item(FIND_DOWN_ID).checked);
    // Moves the choice from Up back to Down, which is why FR_DOWN is among the flags expected at
    // the end.
    Press("Down"); // arrows within the direction group
    EXPECT_TRUE(Item(FIND_DOWN_ID).checked);
    // N belongs to the label, which cannot take the focus itself and passes it to the edit field
    // after it.
    Press("Alt+N"); // back to the text
    EXPECT_TRUE(Item(FIND_EDIT_ID).focused);
    Press("Alt+F");
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0].flags, FR_FINDNEXT | FR_DOWN | FR_MATCHCASE | FR_WHOLEWORD);
}

TEST_F(FindTextTest, TabGoesRoundTheControls) {
    ASSERT_NE(Open("abc"), 0);
    // The walk starts in the edit field and ends there, closing the circle. The direction group is
    // a single stop, at its checked button, so Up is not listed. Find Next is reachable only
    // because the text is not empty.
    const int order[] = {FIND_WHOLEWORD_ID, FIND_MATCHCASE_ID, FIND_DOWN_ID, IDOK,
                         IDCANCEL,          FIND_EDIT_ID};
    for (int id : order) {
        Press("Tab");
        EXPECT_TRUE(Item(id).focused) << "expected the focus on " << id;
    }
}

struct CloseCase {
    const char* name;
    int way; // 0 Cancel clicked, 1 Escape, 2 the desktop's close, 3 Alt+F4
};

class FindCloseTest : public FindTextTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(FindCloseTest, ClosingNotifiesDialogTermThenDestroysTheDialog) {
    ASSERT_NE(Open("kept"), 0);
    // Changes an option without pressing Find Next, to show that closing also writes the controls'
    // state into the record.
    EXPECT_TRUE(TestClickDialogItem(dialog, FIND_MATCHCASE_ID));
    switch (GetParam().way) {
    case 0:
        EXPECT_TRUE(TestClickDialogItem(dialog, IDCANCEL));
        break;
    case 1:
        Press("Escape");
        break;
    case 2:
        TestCloseFromDesktop(dialog);
        break;
    default:
        Press("Alt+F4");
        break;
    }
    // The clicked Cancel and the desktop's close have not been pumped yet, unlike the two keyboard
    // ways.
    Pump();
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0].flags, FR_DIALOGTERM | FR_DOWN | FR_MATCHCASE);
    EXPECT_EQ(notifications[0].text, "kept");
    EXPECT_FALSE(IsWindow(dialog));
    // Nothing of the dialog is left to take the owner's messages.
    MSG msg{owner, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    // The handle is stale by now, and a message loop that still passes it must get FALSE, so that
    // the owner's Enter is not lost.
    EXPECT_FALSE(IsDialogMessage(dialog, &msg));
}

INSTANTIATE_TEST_SUITE_P(Ways, FindCloseTest,
                         ::testing::Values(CloseCase{"CancelButton", 0}, CloseCase{"Escape", 1},
                                           CloseCase{"DesktopClose", 2}, CloseCase{"AltF4", 3}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) {
                             return info.param.name;
                         });

TEST_F(FindTextTest, ReopeningShowsWhatTheRecordHoldsNow) {
    ASSERT_NE(Open("first"), 0);
    EXPECT_TRUE(TestClickDialogItem(dialog, FIND_WHOLEWORD_ID));
    EXPECT_TRUE(TestClickDialogItem(dialog, IDCANCEL));
    // Bypasses Open, which would refill the buffer. What appears here is what closing left in the
    // record, although its flags still carry FR_DIALOGTERM.
    dialog = FindText(&record);
    ASSERT_NE(dialog, 0);
    EXPECT_EQ(Item(FIND_EDIT_ID).text, "first");
    EXPECT_TRUE(Item(FIND_WHOLEWORD_ID).checked);
}

TEST_F(FindTextTest, IsDialogMessageTakesTheDialogsKeysAndLeavesTheOwnersAlone) {
    ASSERT_NE(Open("abc"), 0);
    // With the focus in the owner, Enter must not reach the dialog's default button, even though
    // the pump still knows the dialog.
    SetFocus(owner);
    Press("Return");
    EXPECT_TRUE(notifications.empty());
    SetFocus(dialog); // the focus goes back to the text
    EXPECT_TRUE(Item(FIND_EDIT_ID).focused);
    Press("Return");
    EXPECT_EQ(notifications.size(), 1u);
}

TEST_F(FindTextTest, OptionFlagsDisableOrHideTheirControls) {
    // The FR_NO flags leave a control visible but disabled, while the FR_HIDE flags remove it from
    // view. The second half of the test swaps the two kinds for Match case and the direction.
    record.Flags = FR_DOWN | FR_NOMATCHCASE | FR_HIDEWHOLEWORD | FR_NOUPDOWN;
    ASSERT_NE(Open("abc"), 0);
    EXPECT_FALSE(Item(FIND_MATCHCASE_ID).enabled);
    EXPECT_TRUE(Item(FIND_MATCHCASE_ID).visible);
    EXPECT_FALSE(Item(FIND_WHOLEWORD_ID).visible);
    EXPECT_FALSE(Item(FIND_UP_ID).enabled);
    EXPECT_FALSE(Item(FIND_DOWN_ID).enabled);
    record.Flags = FR_DOWN | FR_HIDEUPDOWN | FR_HIDEMATCHCASE;
    // The fixture holds one handle, which the next Open overwrites, so the first dialog is
    // destroyed beforehand.
    DestroyWindow(dialog);
    ASSERT_NE(Open("abc"), 0);
    EXPECT_FALSE(Item(FIND_DIRECTION_ID).visible);
    EXPECT_FALSE(Item(FIND_UP_ID).visible);
    EXPECT_FALSE(Item(FIND_MATCHCASE_ID).visible);
}

TEST_F(FindTextTest, ShowHelpOffersHelpThroughItsMessage) {
    record.Flags = FR_DOWN | FR_SHOWHELP;
    ASSERT_NE(Open("abc"), 0);
    EXPECT_TRUE(Item(FIND_HELP_ID).visible);
    EXPECT_TRUE(TestClickDialogItem(dialog, FIND_HELP_ID));
    EXPECT_EQ(helpRequests, 1);
    // Help travels by its own registered message and must not appear as a find notification.
    EXPECT_TRUE(notifications.empty());
}

// A plain function, since lpfnHook carries no context; it remembers the record in a static from
// WM_INITDIALOG on. TRUE means the hook has dealt with the message, FALSE lets the dialog go on
// with it.
UINT CALLBACK SwallowingHook(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    static LPARAM seenRecord = 0;
    if (message == WM_INITDIALOG) {
        seenRecord = lParam;
        reinterpret_cast<FINDREPLACE*>(lParam)->lCustData = 0x55;
        return TRUE;
    }
    // The hook takes Find Next for itself; everything else goes on.
    return message == WM_COMMAND && wParam == IDOK && seenRecord != 0 ? TRUE : FALSE;
}

TEST_F(FindTextTest, AHookSeesTheMessagesFirst) {
    record.Flags = FR_DOWN | FR_ENABLEHOOK;
    record.lpfnHook = SwallowingHook;
    ASSERT_NE(Open("abc"), 0);
    EXPECT_EQ(record.lCustData, 0x55); // WM_INITDIALOG carried the record
    EXPECT_TRUE(TestClickDialogItem(dialog, IDOK));
    EXPECT_TRUE(notifications.empty());
    // The hook lets Cancel through, so the one notification that arrives is the closing one.
    EXPECT_TRUE(TestClickDialogItem(dialog, IDCANCEL));
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_TRUE(notifications[0].flags & FR_DIALOGTERM);
}

TEST_F(FindTextTest, TheHostsRecordSizeIsAcceptedToo) {
    // SetUp uses the Win16 size; this is the size of the structure as compiled here.
    record.lStructSize = sizeof(FINDREPLACE);
    EXPECT_NE(Open("abc"), 0);
}

// Each case damages the valid record from SetUp through a lambda without captures, which converts
// to the plain function pointer. The error can then be traced to that one change.
struct FailureCase {
    const char* name;
    void (*spoil)(FINDREPLACE*);
    DWORD error;
};

class FindFailureTest : public FindTextTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FindFailureTest, ABadRecordMakesNoDialog) {
    GetParam().spoil(&record);
    EXPECT_EQ(FindText(&record), 0);
    EXPECT_EQ(CommDlgExtendedError(), GetParam().error);
    EXPECT_TRUE(notifications.empty());
}

// HookMissing and TemplateWithoutInstance only raise a flag, because the pointer or handle it
// calls for is still zero. OwnerGone differs from NoOwner in having a handle that is not zero but
// names no window.
INSTANTIATE_TEST_SUITE_P(
    Records, FindFailureTest,
    ::testing::Values(
        FailureCase{"WrongSize", [](FINDREPLACE* r) { r->lStructSize = 12; }, CDERR_STRUCTSIZE},
        FailureCase{"NoOwner", [](FINDREPLACE* r) { r->hwndOwner = 0; }, CDERR_DIALOGFAILURE},
        FailureCase{"OwnerGone", [](FINDREPLACE* r) { r->hwndOwner = 0x7FFF; },
                    CDERR_DIALOGFAILURE},
        FailureCase{"NoBuffer", [](FINDREPLACE* r) { r->lpstrFindWhat = nullptr; },
                    FRERR_BUFFERLENGTHZERO},
        FailureCase{"ZeroLength", [](FINDREPLACE* r) { r->wFindWhatLen = 0; },
                    FRERR_BUFFERLENGTHZERO},
        FailureCase{"HookMissing", [](FINDREPLACE* r) { r->Flags |= FR_ENABLEHOOK; }, CDERR_NOHOOK},
        FailureCase{"TemplateWithoutInstance",
                    [](FINDREPLACE* r) { r->Flags |= FR_ENABLETEMPLATE; }, CDERR_NOHINSTANCE},
        FailureCase{"TemplateMissing",
                    [](FINDREPLACE* r) {
                        r->Flags |= FR_ENABLETEMPLATE;
                        // An instance is given so that the call gets past the CDERR_NOHINSTANCE
                        // check and fails at finding the template.
                        r->hInstance = 9;
                        r->lpTemplateName = "NoSuchTemplate";
                    },
                    CDERR_FINDRESFAILURE}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// Kept apart from the cases above, whose spoil functions need a record to change.
TEST_F(FindTextTest, ANullRecordMakesNoDialog) {
    EXPECT_EQ(FindText(nullptr), 0);
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
}

TEST_F(FindTextTest, DestroyingTheOwnerTakesTheDialogAlong) {
    ASSERT_NE(Open("abc"), 0);
    // Windows destroys owned windows together with their owner, so the dialog must be gone without
    // any pumping.
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(FindTextTest, ClosingGivesTheOwnerBackTheKeyboard) {
    ASSERT_NE(Open("abc"), 0);
    EXPECT_EQ(GetActiveWindow(), dialog);
    Press("Escape");
    EXPECT_FALSE(IsWindow(dialog));
    // Checks activation and focus separately: the owner must be the active window and also the one
    // that receives the keys.
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), owner);
}

} // namespace
