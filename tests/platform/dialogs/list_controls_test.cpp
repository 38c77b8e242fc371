// The list box and the combo box: their messages, the notifications the user's keys and
// clicks send (and the program's changes do not), and items kept byte for byte.
#include <cstring>

#include "dialog_fixture.h"

namespace {

constexpr int SortedList = 200;   // LBS_SORT | LBS_NOTIFY
constexpr int PlainList = 201;    // neither: in insertion order, silent
constexpr int TypesCombo = 202;   // CBS_DROPDOWNLIST
constexpr int SortedCombo = 203;  // CBS_DROPDOWNLIST | CBS_SORT

// WS_GROUP on each control makes it a group of its own, so no control shares one with its
// neighbour.
constexpr DWORD Child = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP;
// Of the two list boxes only SortedList carries LBS_NOTIFY, which lets the tests set a notifying
// list against a silent one. The height of 60 given to the combo boxes is what the test of the
// field's height compares with.
const DialogItemTemplate ListItems[] = {
    {"listbox", "", SortedList, Child | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY, 4, 4, 70,
     60},
    {"listbox", "", PlainList, Child | WS_BORDER | LBS_HASSTRINGS, 80, 4, 70, 60},
    {"combobox", "", TypesCombo, Child | CBS_DROPDOWNLIST, 4, 70, 100, 60},
    {"combobox", "", SortedCombo, Child | CBS_DROPDOWNLIST | CBS_SORT, 110, 70, 60, 60},
    {"button", "OK", IDOK, Child | BS_DEFPUSHBUTTON, 160, 4, 40, 14},
};
const DialogResource ListTemplate{"ListDialog", WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE,
                                  10, 10, 210, 140, "Lists", nullptr, 0, ListItems};

// Tests fill a control with Fill, act on it through Send (the program's side) or through keys and
// the mouse (the user's side), then compare the control's state with the commands that
// RecordingDialogProcedure saw. The dialog is built anew for each test, so items and selections
// never carry over.
class ListControlsTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        dialog = CreateDialogIndirectParam(0, &ListTemplate, owner, RecordingDialogProcedure, 0);
        ASSERT_NE(dialog, 0);
        Pump();
        // Creating and showing the dialog may send commands too. Emptying the record after the
        // pump lets a test count only what it causes itself.
        commands.clear();
    }

    // The text pointer travels as lParam, and a null one becomes 0 for messages that take no
    // string. The const is lost in the cast: Item passes a buffer this way that the control writes
    // into, so messages that return text need writable memory here.
    LRESULT Send(int id, UINT message, WPARAM wParam = 0, const char* text = nullptr) {
        return SendDlgItemMessage(dialog, id, message, wParam, reinterpret_cast<LPARAM>(text));
    }

    // The add message is a parameter so that list boxes (LB_ADDSTRING) and combo boxes
    // (CB_ADDSTRING) share the helper. Both answer with the new item's index, or a negative error
    // that stops the filling and names the text.
    void Fill(int id, UINT add, std::initializer_list<const char*> texts) {
        for (const char* text : texts) {
            ASSERT_GE(Send(id, add, 0, text), 0) << text;
        }
    }

    // The string is built from the returned length and not from a terminator, so a wrong length
    // shows up in the comparison. The fill of 'x' makes bytes the control did not write visible. A
    // negative answer becomes "<error>", which no test uses as an item.
    std::string Item(int id, UINT get, int index) {
        char text[300];
        std::memset(text, 'x', sizeof text);
        const LRESULT length = Send(id, get, static_cast<WPARAM>(index), text);
        return length < 0 ? "<error>" : std::string(text, static_cast<size_t>(length));
    }

    // Other notifications, such as those about the focus, are dropped so that tests compare only
    // selection changes and double clicks. It serves combo boxes too, because CBN_SELCHANGE and
    // CBN_DBLCLK have the same values as their LBN counterparts.
    std::vector<WORD> CodesOf(int id) {
        std::vector<WORD> codes;
        for (const CommandSeen& command : CommandsOf(static_cast<WORD>(id))) {
            if (command.code == LBN_SELCHANGE || command.code == LBN_DBLCLK) {
                codes.push_back(command.code);
            }
        }
        return codes;
    }

    // The focus change is pumped and its commands thrown away, so a test starts counting with its
    // first key.
    void Focus(int id) {
        SetFocus(GetDlgItem(dialog, id));
        Pump();
        commands.clear();
    }
};

// --- List box messages ------------------------------------------------------------------

TEST_F(ListControlsTest, SortedListKeepsOrderIgnoringCaseAndPlainListKeepsInsertion) {
    Fill(SortedList, LB_ADDSTRING, {"delta", "Alpha", "charlie", "BRAVO"});
    Fill(PlainList, LB_ADDSTRING, {"delta", "Alpha"});
    EXPECT_EQ(Send(SortedList, LB_GETCOUNT), 4);
    const char* sorted[] = {"Alpha", "BRAVO", "charlie", "delta"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Item(SortedList, LB_GETTEXT, i), sorted[i]);
    }
    // LB_ADDSTRING answers with the place the item was sorted to: after Alpha (0) and BRAVO (1),
    // before charlie.
    EXPECT_EQ(Send(SortedList, LB_ADDSTRING, 0, "bravo2"), 2);
    EXPECT_EQ(Item(PlainList, LB_GETTEXT, 0), "delta");
    EXPECT_EQ(Send(PlainList, LB_INSERTSTRING, 1, "middle"), 1);
    // 0xFFFF is -1 in 16 bits and means the end. The list then holds delta, middle, Alpha, last,
    // so the new index is 3.
    EXPECT_EQ(Send(PlainList, LB_INSERTSTRING, 0xFFFF, "last"), 3);
    EXPECT_EQ(Item(PlainList, LB_GETTEXT, 1), "middle");
    EXPECT_EQ(Item(PlainList, LB_GETTEXT, 3), "last");
    // LB_INSERTSTRING never sorts, even in a sorted list.
    EXPECT_EQ(Send(SortedList, LB_INSERTSTRING, 0, "zulu"), 0);
    // LB_DELETESTRING answers with the number of items left, 4 - 1 = 3, and the later items move
    // up by one.
    EXPECT_EQ(Send(PlainList, LB_DELETESTRING, 0), 3);
    EXPECT_EQ(Item(PlainList, LB_GETTEXT, 0), "middle");
    EXPECT_EQ(Send(PlainList, LB_RESETCONTENT), 0);
    EXPECT_EQ(Send(PlainList, LB_GETCOUNT), 0);
}

TEST_F(ListControlsTest, ItemsComeBackByteForByte) {
    // The awkward cases are repeated spaces, quotes, a line break, a UTF-8 lead byte without its
    // continuation, a byte that UTF-8 never uses, and bytes to which code page 1252 assigns no
    // character. Any conversion to text and back that loses information would show here.
    const char* names[] = {"two  spaces", "quote\"d 'name'", "line\nfeed", "bad \xC3\x28 utf8 \xFF",
                           "\x81\x8D\x8F\x90\x9D"};
    for (const char* name : names) {
        const LRESULT index = Send(PlainList, LB_ADDSTRING, 0, name);
        ASSERT_GE(index, 0);
        EXPECT_EQ(Item(PlainList, LB_GETTEXT, static_cast<int>(index)), name);
        // The length is in bytes and leaves out the terminator, which makes it what a caller adds
        // 1 to for a buffer.
        EXPECT_EQ(Send(PlainList, LB_GETTEXTLEN, static_cast<WPARAM>(index)),
                  static_cast<LRESULT>(std::strlen(name)));
    }
}

struct RangeCase {
    UINT message;
    int index;
};

// Joins the dialog fixture with a parameter, so every message below runs against a fresh dialog
// and a fresh list.
class ListRangeTest : public ListControlsTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ListRangeTest, IndexesOutsideTheListAreErrors) {
    Fill(PlainList, LB_ADDSTRING, {"one", "two"});
    // One buffer serves both directions: LB_GETTEXT would write into it and LB_INSERTSTRING would
    // read from it. An unchanged buffer and a count still at 2 show that the refused message had
    // no effect.
    char text[16] = "unchanged";
    EXPECT_EQ(SendDlgItemMessage(dialog, PlainList, GetParam().message,
                                 static_cast<WPARAM>(GetParam().index),
                                 reinterpret_cast<LPARAM>(text)),
              LB_ERR);
    EXPECT_STREQ(text, "unchanged");
    EXPECT_EQ(Send(PlainList, LB_GETCOUNT), 2);
}

// The list has items 0 and 1. Insertion is tried at 3 and not at 2, because 2 is the valid place
// after the last item. 0xFFFF is an error for LB_GETTEXT, though LB_INSERTSTRING takes it as the
// end.
INSTANTIATE_TEST_SUITE_P(Messages, ListRangeTest,
                         ::testing::Values(RangeCase{LB_GETTEXT, 2}, RangeCase{LB_GETTEXT, 0xFFFF},
                                           RangeCase{LB_GETTEXTLEN, 5},
                                           RangeCase{LB_DELETESTRING, 2},
                                           RangeCase{LB_INSERTSTRING, 3},
                                           RangeCase{LB_SETCURSEL, 7}));

TEST_F(ListControlsTest, FindAndSelectByPrefixIgnoringCaseFromAfterTheStart) {
    Fill(PlainList, LB_ADDSTRING, {"readme.txt", "RESULT.TXT", "other", "Readme.doc"});
    // 0xFFFF, -1 in 16 bits, starts the search before the first item, so item 0 can be found.
    EXPECT_EQ(Send(PlainList, LB_FINDSTRING, 0xFFFF, "READ"), 0);
    // The search begins after the given index: from 0 it looks at 1, 2 and 3, and finds
    // "Readme.doc" before it comes round to "readme.txt".
    EXPECT_EQ(Send(PlainList, LB_FINDSTRING, 0, "read"), 3);
    EXPECT_EQ(Send(PlainList, LB_FINDSTRING, 3, "read"), 0); // wraps round
    EXPECT_EQ(Send(PlainList, LB_FINDSTRING, 0xFFFF, "x"), LB_ERR);
    EXPECT_EQ(Send(PlainList, LB_GETCURSEL), LB_ERR);
    EXPECT_EQ(Send(PlainList, LB_SELECTSTRING, 0xFFFF, "res"), 1);
    EXPECT_EQ(Send(PlainList, LB_GETCURSEL), 1);
    // A search that finds nothing leaves the earlier selection at 1 alone, unlike LB_SETCURSEL
    // with 0xFFFF below, which clears it.
    EXPECT_EQ(Send(PlainList, LB_SELECTSTRING, 0xFFFF, "nothing"), LB_ERR);
    EXPECT_EQ(Send(PlainList, LB_GETCURSEL), 1);
    EXPECT_EQ(Send(PlainList, LB_SETCURSEL, 2), 2);
    EXPECT_EQ(Send(PlainList, LB_GETCURSEL), 2);
    EXPECT_EQ(Send(PlainList, LB_SETCURSEL, 0xFFFF), LB_ERR); // clears, and says LB_ERR
    EXPECT_EQ(Send(PlainList, LB_GETCURSEL), LB_ERR);
}

// --- List box input ---------------------------------------------------------------------

TEST_F(ListControlsTest, KeysMoveTheSelectionAndNotify) {
    // The 19 items have indexes 0 to 18, more than the list can show at once, so that paging has
    // somewhere to go. Several share the letter c for the search by typed letter.
    Fill(SortedList, LB_ADDSTRING, {"a1", "a2", "b1", "c1", "c2", "c3", "d1", "e1", "f1", "g1",
                                    "h1", "i1", "j1", "k1", "l1", "m1", "n1", "o1", "p1"});
    Focus(SortedList);
    EXPECT_EQ(Send(SortedList, LB_GETCURSEL), LB_ERR); // the focus selects nothing
    Press("Down");
    EXPECT_EQ(Send(SortedList, LB_GETCURSEL), 0);
    Press("Down");
    EXPECT_EQ(Send(SortedList, LB_GETCURSEL), 1);
    // A typed letter goes to the next item that begins with it: from a2 (1) to c1 (3), and the
    // same key again moves on to c2 (4).
    Press("c");
    EXPECT_EQ(Send(SortedList, LB_GETCURSEL), 3);
    Press("c");
    EXPECT_EQ(Send(SortedList, LB_GETCURSEL), 4);
    Press("End");
    EXPECT_EQ(Send(SortedList, LB_GETCURSEL), 18);
    Press("Down"); // already at the end: no change, no notification
    Press("Home");
    EXPECT_EQ(Send(SortedList, LB_GETCURSEL), 0);
    Press("Up");
    Press("PgDown");
    const LRESULT paged = Send(SortedList, LB_GETCURSEL);
    // The exact row depends on how many fit in the list, so the test asks only that a page is more
    // than one step.
    EXPECT_GT(paged, 1);
    Press("PgUp");
    EXPECT_EQ(Send(SortedList, LB_GETCURSEL), 0);
    // The eight are Down, Down, c, c, End, Home, PgDown and PgUp. Down on the last item and Up on
    // the first change nothing and send nothing.
    EXPECT_EQ(CodesOf(SortedList), std::vector<WORD>(8, LBN_SELCHANGE));
    // The program's changes are silent.
    Send(SortedList, LB_SETCURSEL, 5);
    Send(SortedList, LB_SELECTSTRING, 0xFFFF, "k");
    EXPECT_EQ(CodesOf(SortedList).size(), 8u);
}

TEST_F(ListControlsTest, ClickSelectsAndDoubleClickNotifiesInTheWin16Form) {
    Fill(SortedList, LB_ADDSTRING, {"first", "second", "third"});
    // Selecting the last item first makes the click on the top row a real change; the message
    // itself sends no notification.
    Send(SortedList, LB_SETCURSEL, 2);
    const HWND list = GetDlgItem(dialog, SortedList);
    // The point (10, 3) is in the list's own coordinates and falls in its first row.
    TestMouse(list, TestMouseAction::Press, 10, 3);
    TestMouse(list, TestMouseAction::Release, 10, 3);
    Pump();
    EXPECT_EQ(Send(SortedList, LB_GETCURSEL), 0);
    EXPECT_EQ(GetFocus(), list);
    TestMouse(list, TestMouseAction::DoubleClick, 10, 3);
    TestMouse(list, TestMouseAction::Release, 10, 3);
    Pump();
    // The double click lands on the row already selected, so it adds LBN_DBLCLK without a second
    // LBN_SELCHANGE.
    ASSERT_EQ(CodesOf(SortedList), (std::vector<WORD>{LBN_SELCHANGE, LBN_DBLCLK}));
    const CommandSeen doubleClick = CommandsOf(SortedList).back();
    EXPECT_EQ(doubleClick.control, list);
}

TEST_F(ListControlsTest, WithoutNotifyStyleTheUserChangesAreSilent) {
    Fill(PlainList, LB_ADDSTRING, {"one", "two"});
    Focus(PlainList);
    Press("Down");
    Press("Down");
    const HWND list = GetDlgItem(dialog, PlainList);
    TestMouse(list, TestMouseAction::DoubleClick, 10, 3);
    TestMouse(list, TestMouseAction::Release, 10, 3);
    Pump();
    // The two Downs reach item 1 and the double click goes back to 0. The selection does move, so
    // the empty record comes from the missing LBS_NOTIFY and not from input that failed to arrive.
    EXPECT_EQ(Send(PlainList, LB_GETCURSEL), 0);
    EXPECT_TRUE(CodesOf(PlainList).empty());
}

// --- Combo boxes ------------------------------------------------------------------------

TEST_F(ListControlsTest, ComboMessagesKeepItemsAndSelection) {
    Fill(TypesCombo, CB_ADDSTRING, {"All files (*.*)", "Text (*.TXT)", "Ini (*.INI)"});
    Fill(SortedCombo, CB_ADDSTRING, {"pear", "Apple", "fig"});
    EXPECT_EQ(Send(TypesCombo, CB_GETCOUNT), 3);
    EXPECT_EQ(Send(TypesCombo, CB_GETCURSEL), CB_ERR); // adding selects nothing
    EXPECT_EQ(Item(TypesCombo, CB_GETLBTEXT, 1), "Text (*.TXT)");
    // "Ini (*.INI)" has 11 bytes, counted without the terminator.
    EXPECT_EQ(Send(TypesCombo, CB_GETLBTEXTLEN, 2), 11);
    EXPECT_EQ(Item(SortedCombo, CB_GETLBTEXT, 0), "Apple");
    EXPECT_EQ(Item(SortedCombo, CB_GETLBTEXT, 2), "pear");
    EXPECT_EQ(Send(TypesCombo, CB_FINDSTRING, 0xFFFF, "ini"), 2);
    EXPECT_EQ(Send(TypesCombo, CB_FINDSTRING, 0xFFFF, "Z"), CB_ERR);
    EXPECT_EQ(Send(TypesCombo, CB_SELECTSTRING, 0xFFFF, "text"), 1);
    EXPECT_EQ(Send(TypesCombo, CB_GETCURSEL), 1);
    // Index 3 is one past the last of three items. It is refused and the selection stays at 1.
    EXPECT_EQ(Send(TypesCombo, CB_SETCURSEL, 3), CB_ERR);
    EXPECT_EQ(Send(TypesCombo, CB_GETCURSEL), 1);
    EXPECT_EQ(Send(TypesCombo, CB_SETCURSEL, 0), 0);
    EXPECT_EQ(Item(TypesCombo, CB_GETLBTEXT, 7), "<error>");
    EXPECT_EQ(Send(TypesCombo, CB_RESETCONTENT), CB_OKAY);
    EXPECT_EQ(Send(TypesCombo, CB_GETCOUNT), 0);
    EXPECT_EQ(Send(TypesCombo, CB_GETCURSEL), CB_ERR);
    EXPECT_TRUE(CodesOf(TypesCombo).empty()); // the program's changes are silent
}

TEST_F(ListControlsTest, ComboKeysChooseAndNotify) {
    Fill(TypesCombo, CB_ADDSTRING, {"All files", "Text", "Ini", "Programs"});
    Send(TypesCombo, CB_SETCURSEL, 0);
    Focus(TypesCombo);
    Press("Down");
    EXPECT_EQ(Send(TypesCombo, CB_GETCURSEL), 1);
    Press("End");
    EXPECT_EQ(Send(TypesCombo, CB_GETCURSEL), 3);
    Press("Down"); // at the end: nothing
    // The search by letter goes round the end: from Programs (3) it comes to Ini (2).
    Press("i");
    EXPECT_EQ(Send(TypesCombo, CB_GETCURSEL), 2);
    Press("Home");
    EXPECT_EQ(Send(TypesCombo, CB_GETCURSEL), 0);
    const std::vector<CommandSeen> seen = CommandsOf(TypesCombo);
    std::vector<WORD> changes;
    for (const CommandSeen& command : seen) {
        // Only selection changes are counted, as a combo box may send other codes, for instance
        // for the focus.
        if (command.code == CBN_SELCHANGE) {
            changes.push_back(command.code);
            EXPECT_EQ(command.control, GetDlgItem(dialog, TypesCombo));
        }
    }
    // Down, End, i and Home each change the selection; the Down on the last item does not.
    EXPECT_EQ(changes.size(), 4u);
}

TEST_F(ListControlsTest, ComboTakesTheHeightOfItsFieldNotOfTheTemplate) {
    RECT combo{};
    GetWindowRect(GetDlgItem(dialog, TypesCombo), &combo);
    RECT templateRect{0, 0, 100, 60};
    // Dialog units become pixels here, so the template's height can be compared with the window's.
    // A height below half of it shows that the 60 units did not size the field, and the lower
    // bound of 10 pixels rules out a collapsed one.
    MapDialogRect(dialog, &templateRect);
    EXPECT_LT(combo.bottom - combo.top, templateRect.bottom / 2);
    EXPECT_GT(combo.bottom - combo.top, 10);
}

} // namespace

namespace {

// The list scrolls itself: no bar of the layer beside its client area, which would not
// move the list.
TEST_F(ListControlsTest, TheListsScrollBarIsItsOwnNotTheWindows) {
    // SortedList has WS_VSCROLL and TypesCombo has not; neither may lose client width to a bar.
    for (int id : {SortedList, TypesCombo}) {
        const HWND control = GetDlgItem(dialog, id);
        RECT window{};
        RECT client{};
        GetWindowRect(control, &window);
        GetClientRect(control, &client);
        // The 2 pixels allow for a border of one pixel on each side. A scroll bar beside the
        // client area would take far more.
        EXPECT_GE(client.right, window.right - window.left - 2) << id;
    }
}

} // namespace
