// The predefined controls: the edit control's text, selection, limit, notifications and
// clipboard keys; buttons and their check states; static labels; the dialog item calls.
#include <cstring>

#include "dialog_fixture.h"

namespace {

// The tests build a dialog, act on its controls through messages, keys or clicks, and compare two
// views of the result: what the program reads back and what the widget shows. Notifications are
// checked from the recorded commands, which tests clear just before the action that matters, so
// that those of creation and setup do not count. Most use the fixture's standard dialog; a few
// bring a template of their own for special styles. Number conversion runs from a table of texts.
HWND Item(HWND dialog, int id) {
    return GetDlgItem(dialog, id);
}

// Keeps the order of arrival but leaves out the focus codes, which come from focus moving and not
// from the text.
std::vector<WORD> EditNotifications(const std::vector<CommandSeen>& commands) {
    std::vector<WORD> codes;
    for (const CommandSeen& command : commands) {
        if (command.id == NameEdit && command.code != EN_SETFOCUS && command.code != EN_KILLFOCUS) {
            codes.push_back(command.code);
        }
    }
    return codes;
}

// --- Edit controls ----------------------------------------------------------------------

TEST_F(DialogTest, EditTextIsWindows1252BothWays) {
    MakeDialog();
    SetDlgItemText(dialog, NameEdit, "\x80 caf\xE9 \x93x\x94");
    EXPECT_EQ(TextOf(NameEdit), "\x80 caf\xE9 \x93x\x94");
    EXPECT_EQ(TestGetDialogItem(dialog, NameEdit).text, "\x80 caf\xE9 \x93x\x94");
    // The length counts Windows-1252 characters, one byte each: the euro sign, a space, four
    // letters, a space, and three for the quoted x make 10. In UTF-8 it would be more.
    EXPECT_EQ(GetWindowTextLength(Item(dialog, NameEdit)), 10);
    char small[4];
    // The size includes the closing zero, so a buffer of 4 takes three characters, and the result
    // counts those without the zero.
    EXPECT_EQ(GetDlgItemText(dialog, NameEdit, small, sizeof small), 3);
    EXPECT_STREQ(small, "\x80 c");
}

TEST_F(DialogTest, TypingBackspaceHomeEndAndDelete) {
    MakeDialog();
    // The text goes from "hello" to "hell", "Xhell" and "Xhell!", and Delete at the start then
    // removes the X.
    Type("hello");
    Press("Backspace");
    Press("Home");
    Type("X");
    Press("End");
    Type("!");
    Press("Home");
    Press("Delete");
    EXPECT_EQ(TextOf(NameEdit), "hell!");
    // Delete left the caret at the start, so this selects the whole text and the next letter
    // replaces it.
    Press("Shift+End");
    Type("Z");
    EXPECT_EQ(TextOf(NameEdit), "Z");
}

TEST_F(DialogTest, EveryChangeSendsUpdateThenChange) {
    MakeDialog();
    commands.clear();
    Type("ab");
    SetDlgItemText(dialog, NameEdit, "set");
    // Three changes, two typed letters and one text set by the program, each give a pair. Typing
    // is announced letter by letter, not once for the call.
    EXPECT_EQ(EditNotifications(commands), (std::vector<WORD>{EN_UPDATE, EN_CHANGE, EN_UPDATE,
                                                              EN_CHANGE, EN_UPDATE, EN_CHANGE}));
    commands.clear();
    Press("Left"); // moving the caret changes nothing
    EXPECT_TRUE(EditNotifications(commands).empty());
}

// The program's text is announced even when it equals the old one, as on Windows.
TEST_F(DialogTest, SettingTheSameTextAgainStillSendsUpdateThenChange) {
    MakeDialog();
    SetDlgItemText(dialog, NameEdit, "same");
    // Drops the pair from the first setting, so the one found below belongs to the repeated text.
    commands.clear();
    SetDlgItemText(dialog, NameEdit, "same");
    EXPECT_EQ(EditNotifications(commands), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
}

TEST_F(DialogTest, TheLimitStopsTypingAndSaysSo) {
    MakeDialog();
    SendDlgItemMessage(dialog, NameEdit, EM_LIMITTEXT, 3, 0);
    EXPECT_EQ(TestGetDialogItem(dialog, NameEdit).maxLength, 3);
    commands.clear();
    Type("abcd");
    EXPECT_EQ(TextOf(NameEdit), "abc");
    const std::vector<WORD> codes = EditNotifications(commands);
    ASSERT_FALSE(codes.empty());
    // Only the last code is checked, because the three letters that fit have sent their own
    // updates and changes before it.
    EXPECT_EQ(codes.back(), EN_MAXTEXT);
    // A selection typed over makes room.
    Press("Shift+Left");
    // The text is at its limit of 3, but the selected "c" is removed first, so "Z" fits.
    Type("Z");
    EXPECT_EQ(TextOf(NameEdit), "abZ");
    // The user's text is cut to the limit too.
    EXPECT_TRUE(TestSetDialogItemText(dialog, NameEdit, "longer text"));
    EXPECT_EQ(TextOf(NameEdit), "lon");
    // A limit of 0 does not forbid text: it stands for the largest limit, 65535.
    SendDlgItemMessage(dialog, NameEdit, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(TestGetDialogItem(dialog, NameEdit).maxLength, 65535);
}

TEST_F(DialogTest, SelectionIsSetAndReadAsStartAndEnd) {
    MakeDialog();
    SetDlgItemText(dialog, NameEdit, "abcdef");
    // The 16-bit form of the message: the start is in the low word of lParam and the end in the
    // high word.
    SendDlgItemMessage(dialog, NameEdit, EM_SETSEL, 0, MAKELPARAM(1, 4));
    EXPECT_EQ(SendDlgItemMessage(dialog, NameEdit, EM_GETSEL, 0, 0), MAKELRESULT(1, 4));
    // An end of 0xFFFF reaches to the end of the text, and is read back as the real position, 6.
    SendDlgItemMessage(dialog, NameEdit, EM_SETSEL, 0, MAKELPARAM(2, 0xFFFF));
    EXPECT_EQ(SendDlgItemMessage(dialog, NameEdit, EM_GETSEL, 0, 0), MAKELRESULT(2, 6));
    // Replaces the selected "cdef" and leaves "ab" in front of it.
    SendDlgItemMessage(dialog, NameEdit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("XY"));
    EXPECT_EQ(TextOf(NameEdit), "abXY");
    // A start of 0xFFFF takes the selection away. Equal ends are all that is checked, not where
    // the caret is left.
    SendDlgItemMessage(dialog, NameEdit, EM_SETSEL, 0, MAKELPARAM(0xFFFF, 0));
    EXPECT_EQ(LOWORD(SendDlgItemMessage(dialog, NameEdit, EM_GETSEL, 0, 0)),
              HIWORD(SendDlgItemMessage(dialog, NameEdit, EM_GETSEL, 0, 0)));
}

TEST_F(DialogTest, ClipboardKeysCopyCutAndPasteWindows1252Text) {
    MakeDialog();
    SetDlgItemText(dialog, NameEdit, "caf\xE9 au lait");
    SendDlgItemMessage(dialog, NameEdit, EM_SETSEL, 0, MAKELPARAM(0, 4));
    Press("Ctrl+Ins");
    // The desktop's clipboard holds Unicode text, so the single byte 0xE9 must have been converted
    // on the way out.
    EXPECT_EQ(TestDesktopClipboardText(), "caf\u00E9");
    // Moves the caret and drops the selection, which the paste would otherwise replace.
    Press("End");
    Press("Shift+Ins");
    EXPECT_EQ(TextOf(NameEdit), "caf\xE9 au laitcaf\xE9");
    // Positions 4 to 7 cover the space and "au", so the space before "lait" stays.
    SendDlgItemMessage(dialog, NameEdit, EM_SETSEL, 0, MAKELPARAM(4, 7));
    Press("Shift+Del");
    EXPECT_EQ(TextOf(NameEdit), "caf\xE9 laitcaf\xE9");
    EXPECT_EQ(TestDesktopClipboardText(), " au");

    // Text from another program: its first line only, characters outside 1252 as '?'.
    TestSetDesktopClipboardText("\u20AC\u2603 one\ntwo");
    SetDlgItemText(dialog, NameEdit, "");
    Press("Ctrl+V");
    EXPECT_EQ(TextOf(NameEdit), "\x80? one");
}

TEST_F(DialogTest, UpperCaseStyleConvertsWhatIsTyped) {
    static const DialogItemTemplate items[] = {
        {"edit", "", 11, WS_CHILD | WS_VISIBLE | ES_UPPERCASE | WS_TABSTOP, 2, 2, 60, 12},
        {"edit", "secret", 12, WS_CHILD | WS_VISIBLE | ES_PASSWORD | WS_TABSTOP, 2, 16, 60, 12},
    };
    static const DialogResource upper{nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 70, 30, "", nullptr, 0,
                                      items};
    dialog = CreateDialogIndirectParam(0, &upper, owner, RecordingDialogProcedure, 0);
    ASSERT_NE(dialog, 0);
    Pump();
    // No focus is set here: the first control with WS_TABSTOP gets it when the dialog is made.
    Type("abc");
    EXPECT_EQ(TextOf(11), "ABC");
    // A password's text is there for the program but never goes to the clipboard.
    EXPECT_EQ(TextOf(12), "secret");
    SetFocus(Item(dialog, 12));
    // The whole password is selected, so an empty clipboard is due to the style and not to a lack
    // of selection.
    SendDlgItemMessage(dialog, 12, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    Press("Ctrl+Ins");
    EXPECT_EQ(TestDesktopClipboardText(), "");
}

TEST_F(DialogTest, ReadOnlyEditTakesNoTyping) {
    MakeDialog();
    SetDlgItemText(dialog, NameEdit, "fixed");
    // The style binds the user alone; the text is set first to give the keys something to change.
    SendDlgItemMessage(dialog, NameEdit, EM_SETREADONLY, TRUE, 0);
    Press("End");
    Type("x");
    Press("Backspace");
    EXPECT_EQ(TextOf(NameEdit), "fixed");
}

TEST_F(DialogTest, ModifyFlagFollowsTheUser) {
    MakeDialog();
    SetDlgItemText(dialog, NameEdit, "start");
    // Text set by the program leaves the flag clear, so a program can fill a field and later ask
    // whether the user touched it.
    EXPECT_FALSE(SendDlgItemMessage(dialog, NameEdit, EM_GETMODIFY, 0, 0));
    Type("x");
    EXPECT_TRUE(SendDlgItemMessage(dialog, NameEdit, EM_GETMODIFY, 0, 0));
    SendDlgItemMessage(dialog, NameEdit, EM_SETMODIFY, FALSE, 0);
    EXPECT_FALSE(SendDlgItemMessage(dialog, NameEdit, EM_GETMODIFY, 0, 0));
}

// --- Buttons ----------------------------------------------------------------------------

TEST_F(DialogTest, ClickingAnAutomaticCheckBoxTogglesItAndGivesItTheFocus) {
    MakeDialog();
    EXPECT_TRUE(TestClickDialogItem(dialog, BoldCheck));
    Pump();
    EXPECT_EQ(IsDlgButtonChecked(dialog, BoldCheck), 1u);
    EXPECT_TRUE(TestGetDialogItem(dialog, BoldCheck).checked);
    EXPECT_EQ(GetFocus(), Item(dialog, BoldCheck));
    // A click gives exactly one command, although it also moves the focus.
    EXPECT_EQ(Clicks(), std::vector<WORD>{BoldCheck});
    EXPECT_TRUE(TestClickDialogItem(dialog, BoldCheck));
    EXPECT_EQ(IsDlgButtonChecked(dialog, BoldCheck), 0u);
}

TEST_F(DialogTest, ClickingAPlainCheckBoxLeavesItsStateToTheProgram) {
    MakeDialog();
    EXPECT_TRUE(TestClickDialogItem(dialog, ItalicCheck));
    // Without the automatic style a click only sends its command; the mark changes when the
    // program calls CheckDlgButton, as it does further down.
    EXPECT_EQ(IsDlgButtonChecked(dialog, ItalicCheck), 0u);
    EXPECT_FALSE(TestGetDialogItem(dialog, ItalicCheck).checked); // the widget shows it too
    EXPECT_EQ(Clicks(), std::vector<WORD>{ItalicCheck});
    CheckDlgButton(dialog, ItalicCheck, 1);
    EXPECT_TRUE(TestGetDialogItem(dialog, ItalicCheck).checked);
    CheckDlgButton(dialog, ItalicCheck, 2); // not a three-state box: shown as checked
    EXPECT_EQ(IsDlgButtonChecked(dialog, ItalicCheck), 1u);
}

TEST_F(DialogTest, ClickingAnAutomaticRadioButtonClearsTheOthersOfItsGroup) {
    MakeDialog();
    CheckRadioButton(dialog, SmallRadio, LargeRadio, SmallRadio);
    // A checked control outside the radio buttons' group shows how far the clearing reaches.
    CheckDlgButton(dialog, TailCheck, 1);
    EXPECT_TRUE(TestClickDialogItem(dialog, LargeRadio));
    EXPECT_EQ(IsDlgButtonChecked(dialog, LargeRadio), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, SmallRadio), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, TailCheck), 1u); // another group
    // Clicking the checked one again keeps it checked.
    EXPECT_TRUE(TestClickDialogItem(dialog, LargeRadio));
    EXPECT_EQ(IsDlgButtonChecked(dialog, LargeRadio), 1u);
    EXPECT_TRUE(TestGetDialogItem(dialog, LargeRadio).checked);
}

TEST_F(DialogTest, DisabledOrHiddenButtonsCannotBeClicked) {
    MakeDialog();
    EnableWindow(Item(dialog, ApplyButton), FALSE);
    EXPECT_FALSE(TestGetDialogItem(dialog, ApplyButton).enabled);
    EXPECT_FALSE(TestClickDialogItem(dialog, ApplyButton));
    ShowWindow(Item(dialog, BoldCheck), SW_HIDE);
    EXPECT_FALSE(TestGetDialogItem(dialog, BoldCheck).visible);
    EXPECT_FALSE(TestClickDialogItem(dialog, BoldCheck));
    // Neither refused click has sent a command, so the list below holds the one from the enabled
    // button alone.
    EXPECT_TRUE(Clicks().empty());
    EnableWindow(Item(dialog, ApplyButton), TRUE);
    EXPECT_TRUE(TestClickDialogItem(dialog, ApplyButton));
    EXPECT_EQ(Clicks(), std::vector<WORD>{ApplyButton});
}

TEST_F(DialogTest, ButtonStateReportsCheckPushAndFocus) {
    MakeDialog();
    CheckDlgButton(dialog, BoldCheck, 1);
    // Draws the button as pressed without a click, so the check mark stays as it was set.
    SendDlgItemMessage(dialog, BoldCheck, BM_SETSTATE, TRUE, 0);
    SetFocus(Item(dialog, BoldCheck));
    // The bits are independent and add up: checked, pushed and focused together give 0x000D.
    EXPECT_EQ(SendDlgItemMessage(dialog, BoldCheck, BM_GETSTATE, 0, 0), 0x0001 | 0x0004 | 0x0008);
}

TEST_F(DialogTest, ButtonTextChangesShowOnTheWidget) {
    MakeDialog();
    SetDlgItemText(dialog, ApplyButton, "&Now");
    EXPECT_EQ(TestGetDialogItem(dialog, ApplyButton).text, "&Now");
    SetDlgItemText(dialog, SizeGroup, "Dimension");
    EXPECT_EQ(TestGetDialogItem(dialog, SizeGroup).text, "Dimension");
    // The search for a mnemonic starts after the focused control. "&Name:" also answers to N, so
    // the starting point decides which of the two is found.
    SetFocus(Item(dialog, BoldCheck));
    Press("Alt+N"); // the new mnemonic works, the label's is found after it
    EXPECT_EQ(Clicks(), std::vector<WORD>{ApplyButton});
}

TEST_F(DialogTest, StaticLabelsKeepTheirText) {
    MakeDialog();
    EXPECT_EQ(TestGetDialogItem(dialog, NameLabel).text, "&Name:");
    SetDlgItemText(dialog, NameLabel, "Na&me:");
    EXPECT_EQ(TextOf(NameLabel), "Na&me:");
    SetFocus(Item(dialog, TailCheck));
    // A label cannot take the focus, so its mnemonic passes it on to the edit control that
    // follows.
    Press("Alt+M");
    EXPECT_EQ(GetFocus(), Item(dialog, NameEdit));
}

TEST_F(DialogTest, ShapeStaticsPaintIntoTheirImage) {
    static const DialogItemTemplate items[] = {
        {"static", "", 11, WS_CHILD | WS_VISIBLE | 0x04 /* SS_BLACKRECT */, 2, 2, 20, 10},
        {"static", "", 12, WS_CHILD | WS_VISIBLE | 0x09 /* SS_WHITEFRAME */, 30, 2, 20, 10},
    };
    static const DialogResource shapes{nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 60, 20, "", nullptr, 0,
                                       items};
    dialog = CreateDialogIndirectParam(0, &shapes, owner, RecordingDialogProcedure, 0);
    ASSERT_NE(dialog, 0);
    Pump();
    // A point away from the edge, to show that the rectangle is filled and not just outlined.
    EXPECT_EQ(TestGetPixel(Item(dialog, 11), 3, 3), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(TestGetPixel(Item(dialog, 12), 0, 0), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(TestGetPixel(Item(dialog, 12), 5, 5), GetSysColor(COLOR_BTNFACE)); // inside the frame
    // A program may draw into it as into any window.
    const HDC dc = GetDC(Item(dialog, 12));
    SetPixel(dc, 5, 5, RGB(1, 2, 3));
    ReleaseDC(Item(dialog, 12), dc);
    // Still there after the device context is released, so the drawing went into the control's
    // lasting image.
    EXPECT_EQ(TestGetPixel(Item(dialog, 12), 5, 5), RGB(1, 2, 3));
}

// --- Numbers ----------------------------------------------------------------------------

struct NumberCase {
    const char* name;
    const char* text;
    BOOL isSigned;
    BOOL translated;
    UINT value;
};

class DialogNumberTest : public DialogTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(DialogNumberTest, GetDlgItemIntReadsDecimalNumbersInRange) {
    const NumberCase& c = GetParam();
    MakeDialog();
    SetDlgItemText(dialog, NameEdit, c.text);
    // Starts as the opposite of what is expected, so a call that never writes the flag fails the
    // test.
    BOOL translated = !c.translated;
    EXPECT_EQ(GetDlgItemInt(dialog, NameEdit, &translated, c.isSigned), c.value);
    EXPECT_EQ(translated, c.translated);
}

// The limits are those of 16 bits: 0 to 65535 unsigned and -32768 to 32767 signed. One beyond is
// refused rather than wrapped, so 65536 fails instead of passing as a translated 0. The case with
// twenty digits does not fit in 64 bits either, which catches an overflow during the conversion.
INSTANTIATE_TEST_SUITE_P(
    Texts, DialogNumberTest,
    ::testing::Values(NumberCase{"Plain", "12", FALSE, TRUE, 12},
                      NumberCase{"Spaces", "  7  ", FALSE, TRUE, 7},
                      NumberCase{"SignedNegative", "-5", TRUE, TRUE, static_cast<UINT>(-5)},
                      NumberCase{"UnsignedNegative", "-5", FALSE, FALSE, 0},
                      NumberCase{"TrailingLetters", "12a", FALSE, FALSE, 0},
                      NumberCase{"Empty", "", FALSE, FALSE, 0},
                      NumberCase{"LargestUnsigned", "65535", FALSE, TRUE, 65535},
                      NumberCase{"BeyondUnsigned", "65536", FALSE, FALSE, 0},
                      NumberCase{"BeyondSigned", "32768", TRUE, FALSE, 0},
                      NumberCase{"SmallestSigned", "-32768", TRUE, TRUE, static_cast<UINT>(-32768)},
                      NumberCase{"ManyDigits", "99999999999999999999", FALSE, FALSE, 0}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return info.param.name; });

TEST_F(DialogTest, SetDlgItemIntWritesSignedAndUnsignedNumbers) {
    MakeDialog();
    SetDlgItemInt(dialog, NameEdit, static_cast<UINT>(-12), TRUE);
    EXPECT_EQ(TextOf(NameEdit), "-12");
    // 65524 is 65536 - 12, so its low 16 bits equal those of the -12 above; only the last argument
    // decides how they are written.
    SetDlgItemInt(dialog, NameEdit, 65524, FALSE);
    EXPECT_EQ(TextOf(NameEdit), "65524");
}

TEST_F(DialogTest, ItemCallsOnMissingControlsDoNothing) {
    MakeDialog();
    // Filled beforehand to show that the buffer is emptied when there is no control, not left with
    // its old contents.
    char text[8] = "junk";
    EXPECT_EQ(GetDlgItemText(dialog, 999, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(IsDlgButtonChecked(dialog, 999), 0u);
    EXPECT_EQ(SendDlgItemMessage(dialog, 999, WM_GETTEXTLENGTH, 0, 0), 0);
    // Set to TRUE so that the call has to clear it.
    BOOL translated = TRUE;
    EXPECT_EQ(GetDlgItemInt(dialog, 999, &translated, FALSE), 0u);
    EXPECT_FALSE(translated);
    EXPECT_FALSE(TestGetDialogItem(dialog, 999).exists);
    // These two controls exist but are of the wrong kind, and the helpers refuse them as they do a
    // missing one.
    EXPECT_FALSE(TestSetDialogItemText(dialog, BoldCheck, "not an edit"));
    EXPECT_FALSE(TestClickDialogItem(dialog, NameEdit));
}

TEST_F(DialogTest, ControlsMadeOutsideADialogWorkToo) {
    // For a child window the menu argument is the control's id, here 55. The parent is the plain
    // owner window, so no dialog code takes part.
    const HWND button = CreateWindow("BUTTON", "&Loose", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0,
                                     0, 80, 20, owner, static_cast<HMENU>(55), 0, nullptr);
    ASSERT_NE(button, 0);
    SendMessage(button, BM_SETCHECK, 1, 0);
    EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), 1);
    // The answer by which a dialog would recognise a button; the control gives it without being in
    // one.
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
}

} // namespace
