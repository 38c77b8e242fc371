// The dialog keyboard interface: Tab order, arrow keys in groups, Enter, Escape,
// mnemonics, and IsDialogMessage leaving other windows' messages alone.
#include "dialog_fixture.h"

namespace {

HWND Item(HWND dialog, int id) {
    return GetDlgItem(dialog, id);
}

// The focus starts on NameEdit, so eight presses visit the other seven stops and come back to it.
// LargeRadio is missing from both lists because the template gives it no WS_TABSTOP. The last
// assertion shows that walking over buttons, radio button included, does not click them.
TEST_F(DialogTest, TabWalksTheTabStopsInOrderAndWrapsAround) {
    MakeDialog();
    const int forward[] = {BoldCheck, ItalicCheck, SmallRadio, IDOK,
                           IDCANCEL,  ApplyButton, TailCheck,  NameEdit};
    for (int id : forward) {
        Press("Tab");
        EXPECT_EQ(GetFocus(), Item(dialog, id)) << "after Tab, expected " << id;
    }
    const int backward[] = {TailCheck,  ApplyButton, IDCANCEL,  IDOK,
                            SmallRadio, ItalicCheck, BoldCheck, NameEdit};
    for (int id : backward) {
        Press("Shift+Tab");
        EXPECT_EQ(GetFocus(), Item(dialog, id)) << "after Shift+Tab, expected " << id;
    }
    EXPECT_TRUE(Clicks().empty());
}

// From NameEdit the next two stops are Bold, disabled here, and Italic, hidden here, so one Tab
// has to pass both.
TEST_F(DialogTest, TabSkipsDisabledAndHiddenControls) {
    MakeDialog();
    EnableWindow(Item(dialog, BoldCheck), FALSE);
    ShowWindow(Item(dialog, ItalicCheck), SW_HIDE);
    Press("Tab");
    EXPECT_EQ(GetFocus(), Item(dialog, SmallRadio));
}

// LargeRadio is no tab stop in the template, yet Tab from ItalicCheck reaches it, because the
// checked button stands for its group. With nothing checked, the same Tab lands on SmallRadio, as
// the Tab order test shows.
TEST_F(DialogTest, TabIntoARadioGroupLandsOnItsCheckedButton) {
    MakeDialog();
    CheckRadioButton(dialog, SmallRadio, LargeRadio, LargeRadio);
    SetFocus(Item(dialog, ItalicCheck));
    Press("Tab");
    EXPECT_EQ(GetFocus(), Item(dialog, LargeRadio));
}

TEST_F(DialogTest, TabFromAnEditSelectsTheNextEditsWholeText) {
    MakeDialog();
    SetDlgItemText(dialog, NameEdit, "hello");
    // TailCheck is the last stop, so the Tab wraps round to the edit.
    SetFocus(Item(dialog, TailCheck));
    Press("Tab");
    EXPECT_EQ(GetFocus(), Item(dialog, NameEdit));
    // The selection comes back with its start in the low word and its end in the high word: 0 and
    // 5 cover the five letters of "hello".
    EXPECT_EQ(SendDlgItemMessage(dialog, NameEdit, EM_GETSEL, 0, 0), MAKELRESULT(0, 5));
}

TEST_F(DialogTest, ArrowKeysMoveWithinTheGroupAndChooseRadioButtons) {
    MakeDialog();
    CheckRadioButton(dialog, SmallRadio, LargeRadio, SmallRadio);
    SetFocus(Item(dialog, SmallRadio));
    // Drops whatever the preparation reported, so the count below covers the arrow key alone.
    commands.clear();
    Press("Down");
    EXPECT_EQ(GetFocus(), Item(dialog, LargeRadio));
    EXPECT_EQ(IsDlgButtonChecked(dialog, LargeRadio), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, SmallRadio), 0u);
    ASSERT_EQ(CommandsOf(LargeRadio).size(), 1u);
    EXPECT_EQ(CommandsOf(LargeRadio)[0].code, BN_CLICKED);
    Press("Right"); // wraps within the group: the group box before it starts a group of its own
    EXPECT_EQ(GetFocus(), Item(dialog, SmallRadio));
    EXPECT_EQ(IsDlgButtonChecked(dialog, SmallRadio), 1u);
    // With two buttons in the group, going up from the first also wraps, back to LargeRadio.
    Press("Up");
    EXPECT_EQ(GetFocus(), Item(dialog, LargeRadio));
}

// Bold and Italic share a group as the radio buttons do, but here an arrow key moves the focus
// only and leaves both boxes at 0.
TEST_F(DialogTest, ArrowKeysMoveBetweenCheckBoxesOfAGroupWithoutChangingThem) {
    MakeDialog();
    SetFocus(Item(dialog, BoldCheck));
    Press("Down");
    EXPECT_EQ(GetFocus(), Item(dialog, ItalicCheck));
    EXPECT_EQ(IsDlgButtonChecked(dialog, ItalicCheck), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, BoldCheck), 0u);
}

// After "abc" the caret is at 3; two Lefts bring it to 1, so the X goes in behind the "a" and
// gives "aXbc". Were the arrows taken as group navigation, the focus would leave the edit.
TEST_F(DialogTest, ArrowKeysInAnEditMoveTheCaretNotTheFocus) {
    MakeDialog();
    Type("abc");
    Press("Left");
    Press("Left");
    Type("X");
    EXPECT_EQ(GetFocus(), Item(dialog, NameEdit));
    EXPECT_EQ(TextOf(NameEdit), "aXbc");
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonOrTheFocusedPushButton) {
    MakeDialog();
    // The focus is in the edit, which is no push button, so Enter goes to the template's
    // BS_DEFPUSHBUTTON, OK.
    Press("Return");
    ASSERT_EQ(CommandsOf(IDOK).size(), 1u);
    EXPECT_EQ(CommandsOf(IDOK)[0].code, BN_CLICKED);
    EXPECT_EQ(CommandsOf(IDOK)[0].control, Item(dialog, IDOK));
    EXPECT_EQ(TextOf(NameEdit), ""); // the edit got no character from it

    SetFocus(Item(dialog, ApplyButton));
    Pump();
    EXPECT_TRUE(TestGetDialogItem(dialog, ApplyButton).defaultButton);
    EXPECT_FALSE(TestGetDialogItem(dialog, IDOK).defaultButton);
    Press("Return");
    EXPECT_EQ(CommandsOf(ApplyButton).size(), 1u);
    // Still the one command from the first Enter: the second went to Apply alone.
    EXPECT_EQ(CommandsOf(IDOK).size(), 1u);

    // Off a push button the dialog's default is the default again.
    SetFocus(Item(dialog, BoldCheck));
    Pump();
    EXPECT_TRUE(TestGetDialogItem(dialog, IDOK).defaultButton);
    EXPECT_FALSE(TestGetDialogItem(dialog, ApplyButton).defaultButton);
}

TEST_F(DialogTest, EnterDoesNothingWhileTheDefaultButtonIsDisabled) {
    MakeDialog();
    EnableWindow(Item(dialog, IDOK), FALSE);
    Press("Return");
    EXPECT_TRUE(CommandsOf(IDOK).empty());
}

TEST_F(DialogTest, EscapeIsCancel) {
    MakeDialog();
    // Fetched before the key, because the recording procedure destroys the dialog on Cancel and
    // the control can no longer be looked up afterwards.
    const HWND cancel = Item(dialog, IDCANCEL);
    Press("Escape");
    ASSERT_EQ(CommandsOf(IDCANCEL).size(), 1u);
    EXPECT_EQ(CommandsOf(IDCANCEL)[0].control, cancel);
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(DialogTest, SpaceClicksTheFocusedButtonWhenReleased) {
    MakeDialog();
    SetFocus(Item(dialog, BoldCheck));
    // Only the key going down, without its release, so the state in between can be examined.
    ASSERT_TRUE(TestKeyDown("Space", false));
    Pump();
    EXPECT_EQ(IsDlgButtonChecked(dialog, BoldCheck), 0u); // not before the release
    EXPECT_TRUE(SendDlgItemMessage(dialog, BoldCheck, BM_GETSTATE, 0, 0) & 0x0004);
    // A whole press brings the release that completes the click. The box goes from 0 to 1 and one
    // command is recorded, although the key went down twice.
    Press("Space");
    EXPECT_EQ(IsDlgButtonChecked(dialog, BoldCheck), 1u);
    EXPECT_EQ(CommandsOf(BoldCheck).size(), 1u);
}

// One row of the mnemonic table. The name becomes part of the test's name, so it has to be unique
// and made of letters, digits or underscores.
struct MnemonicCase {
    const char* name;
    const char* keys;
    int focusBefore; // where the focus is when the key is pressed
    int focusAfter;
    int clicked; // the id that reports BN_CLICKED, 0 for none
};

class MnemonicTest : public DialogTest, public ::testing::WithParamInterface<MnemonicCase> {};

TEST_P(MnemonicTest, MnemonicChoosesItsControl) {
    const MnemonicCase& c = GetParam();
    MakeDialog();
    SetFocus(Item(dialog, c.focusBefore));
    Pump();
    // Moving the focus can itself send notifications; clearing after the pump leaves only those
    // the mnemonic causes.
    commands.clear();
    Press(c.keys);
    EXPECT_EQ(GetFocus(), Item(dialog, c.focusAfter));
    if (c.clicked != 0) {
        EXPECT_EQ(Clicks(), std::vector<WORD>{static_cast<WORD>(c.clicked)});
    } else {
        EXPECT_TRUE(Clicks().empty());
    }
    // The letter must not also reach the edit as text, which matters most in the rows where the
    // edit has the focus at the start.
    EXPECT_EQ(TextOf(NameEdit), "");
}

// Check boxes, push buttons and radio buttons are focused and clicked by their mnemonic. A label
// or group box cannot take the focus, so it passes to the control after it in the template:
// "&Name:" to NameEdit, "Si&ze" to SmallRadio, without a click. The last two rows need no Alt
// because a check box has the focus.
INSTANTIATE_TEST_SUITE_P(
    Keys, MnemonicTest,
    ::testing::Values(
        MnemonicCase{"AltOnACheckBox", "Alt+B", NameEdit, BoldCheck, BoldCheck},
        MnemonicCase{"AltOnAPushButton", "Alt+A", NameEdit, ApplyButton, ApplyButton},
        MnemonicCase{"AltOnARadioButton", "Alt+L", NameEdit, LargeRadio, LargeRadio},
        MnemonicCase{"LabelPassesToTheNextControl", "Alt+N", TailCheck, NameEdit, 0},
        MnemonicCase{"GroupBoxPassesToItsFirstControl", "Alt+Z", NameEdit, SmallRadio, 0},
        MnemonicCase{"PlainLetterWhereTheFocusTakesNoCharacters", "t", BoldCheck, TailCheck,
                     TailCheck},
        MnemonicCase{"CaseDoesNotMatter", "Shift+I", BoldCheck, ItalicCheck, ItalicCheck}),
    [](const ::testing::TestParamInfo<MnemonicCase>& info) { return info.param.name; });

// Both boxes report their click, but only the automatic one changes by itself. Italic stays at 0
// after its one command because RecordingDialogProcedure records the click and never sets the
// check.
TEST_F(DialogTest, AutomaticAndPlainCheckBoxesReactDifferentlyToTheirMnemonic) {
    MakeDialog();
    Press("Alt+B");
    EXPECT_EQ(IsDlgButtonChecked(dialog, BoldCheck), 1u);
    Press("Alt+I"); // BS_CHECKBOX: the program decides
    EXPECT_EQ(IsDlgButtonChecked(dialog, ItalicCheck), 0u);
    EXPECT_EQ(CommandsOf(ItalicCheck).size(), 1u);
}

TEST_F(DialogTest, PlainLettersInAnEditAreTypedNotMnemonics) {
    MakeDialog();
    // Each of these letters is the mnemonic of a control, Bold, Apply and Tail, so a wrong match
    // would show up as a click or a lost focus.
    Type("bat");
    EXPECT_EQ(TextOf(NameEdit), "bat");
    EXPECT_EQ(GetFocus(), Item(dialog, NameEdit));
    EXPECT_TRUE(Clicks().empty());
}

TEST_F(DialogTest, MnemonicsOfDisabledControlsAreSkipped) {
    MakeDialog();
    EnableWindow(Item(dialog, ApplyButton), FALSE);
    Press("Alt+A");
    EXPECT_TRUE(CommandsOf(ApplyButton).empty());
    EXPECT_EQ(GetFocus(), Item(dialog, NameEdit));
}

// --- IsDialogMessage and other windows --------------------------------------------------

TEST_F(DialogTest, IsDialogMessageRefusesMessagesOfOtherWindows) {
    MakeDialog();
    // Enter addressed to the owner must not press the dialog's OK, which the empty click list
    // below confirms.
    MSG ownerKey{owner, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_FALSE(IsDialogMessage(dialog, &ownerKey));
    // A message with no window belongs to the task and not to the dialog.
    MSG taskMessage{0, WM_USER, 0, 0, 0, {0, 0}};
    EXPECT_FALSE(IsDialogMessage(dialog, &taskMessage));
    EXPECT_TRUE(Clicks().empty());

    // The same message is used for the rejected and the accepted calls, so only the arguments
    // decide: without a dialog it is refused, with one it presses OK.
    MSG dialogKey{Item(dialog, NameEdit), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_FALSE(IsDialogMessage(0, &dialogKey));
    EXPECT_FALSE(IsDialogMessage(dialog, nullptr));
    EXPECT_TRUE(IsDialogMessage(dialog, &dialogKey));
    EXPECT_EQ(CommandsOf(IDOK).size(), 1u);

    // The handle in the variable is now stale, and the message still names a control that went
    // with the dialog.
    DestroyWindow(dialog);
    EXPECT_FALSE(IsDialogMessage(dialog, &dialogKey));
}

// The pump offers the owner's Enter to IsDialogMessage first; it has to be left alone, so OK is
// not pressed and the focus stays.
TEST_F(DialogTest, KeysOfTheOwnerPassThePumpToTheOwner) {
    MakeDialog();
    SetFocus(owner);
    Press("Return");
    EXPECT_TRUE(Clicks().empty());
    EXPECT_EQ(GetFocus(), owner);
}

TEST_F(DialogTest, DialogGetsTheFocusBackOnTheControlThatHadIt) {
    MakeDialog();
    Press("Tab");
    Press("Tab");
    EXPECT_EQ(GetFocus(), Item(dialog, ItalicCheck));
    SetFocus(owner);
    // Focusing the dialog itself hands the focus to the control that last had it, ItalicCheck
    // after two Tabs, and not to the first tab stop.
    SetFocus(dialog);
    EXPECT_EQ(GetFocus(), Item(dialog, ItalicCheck));
}

} // namespace
