// List boxes of several selected items (LBS_EXTENDEDSEL, LBS_MULTIPLESEL): the program's
// messages, and the user's keys and clicks with the caret apart from the selection.
#include <vector>

#include "dialog_fixture.h"

namespace {

constexpr int ExtendedList = 300;
constexpr int MultipleList = 301;
constexpr int SingleList = 302;

// LBS_NOTIFY is on all three lists, so where a test finds no notification, the cause is who made
// the change and not the style.
constexpr DWORD Child = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_BORDER | LBS_NOTIFY;
const DialogItemTemplate SelectionItems[] = {
    {"listbox", "", ExtendedList, Child | LBS_EXTENDEDSEL, 4, 4, 70, 80},
    {"listbox", "", MultipleList, Child | LBS_MULTIPLESEL, 80, 4, 70, 80},
    {"listbox", "", SingleList, Child, 160, 4, 40, 80},
};
const DialogResource SelectionTemplate{"SelectionDialog", WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE, 10, 10, 210,
                              100, "Lists", nullptr, 0, SelectionItems};

// The three lists hold the same six items and differ only in selection style, so one fixture can
// compare them. Tests change the selection by message or by input, read it with Selected, and
// count the notifications with Changes.
class MultipleSelectionTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        dialog = CreateDialogIndirectParam(0, &SelectionTemplate, owner, RecordingDialogProcedure, 0);
        ASSERT_NE(dialog, 0);
        for (int id : {ExtendedList, MultipleList, SingleList}) {
            // None of the lists sorts, so rows 0 to 5 follow this order and the tests can name
            // items by number.
            for (const char* text : {"zero", "one", "two", "three", "four", "five"}) {
                Send(id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            }
        }
        Pump();
        commands.clear();
    }
    // lParam is a plain number here because LB_SETSEL takes the item in lParam and the on/off
    // state in wParam.
    LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendDlgItemMessage(dialog, id, message, wParam, lParam);
    }
    // Eight places are more than the six items, so the answer is never cut short. An error gives
    // an empty vector, the same as no selection; tests that must tell them apart ask
    // LB_GETSELCOUNT.
    std::vector<UINT> Selected(int id) {
        std::vector<UINT> rows(8);
        const LRESULT count = Send(id, LB_GETSELITEMS, static_cast<WPARAM>(rows.size()),
                                   reinterpret_cast<LPARAM>(rows.data()));
        rows.resize(count < 0 ? 0 : static_cast<size_t>(count));
        return rows;
    }
    size_t Changes(int id) {
        size_t changes = 0;
        for (const CommandSeen& command : CommandsOf(static_cast<WORD>(id))) {
            changes += command.code == LBN_SELCHANGE ? 1 : 0;
        }
        return changes;
    }
    void Focus(int id) {
        SetFocus(GetDlgItem(dialog, id));
        Pump();
        commands.clear();
    }
};

TEST_F(MultipleSelectionTest, TheProgramSetsAndReadsSeveralItemsSilently) {
    // Item 4 is selected before item 1, so the {1, 4} read back shows list order and not the order
    // of selection.
    EXPECT_EQ(Send(ExtendedList, LB_SETSEL, TRUE, 4), LB_OKAY);
    EXPECT_EQ(Send(ExtendedList, LB_SETSEL, TRUE, 1), LB_OKAY);
    EXPECT_EQ(Send(ExtendedList, LB_GETSELCOUNT), 2);
    EXPECT_EQ(Selected(ExtendedList), (std::vector<UINT>{1, 4})) << "in increasing order";
    EXPECT_GT(Send(ExtendedList, LB_GETSEL, 4), 0);
    EXPECT_EQ(Send(ExtendedList, LB_GETSEL, 2), 0);
    EXPECT_EQ(Send(ExtendedList, LB_GETSEL, 9), LB_ERR);

    std::vector<UINT> room(1);
    // Two items are selected but there is room for one, and the answer is the number written, not
    // the number selected.
    EXPECT_EQ(Send(ExtendedList, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(room.data())), 1) << "no more than room";

    // Item -1 stands for the whole list, so all six are selected and then cleared. Item 6, one
    // past the last, is an error.
    EXPECT_EQ(Send(ExtendedList, LB_SETSEL, TRUE, -1), LB_OKAY);
    EXPECT_EQ(Send(ExtendedList, LB_GETSELCOUNT), 6);
    EXPECT_EQ(Send(ExtendedList, LB_SETSEL, FALSE, -1), LB_OKAY);
    EXPECT_EQ(Send(ExtendedList, LB_GETSELCOUNT), 0);
    EXPECT_EQ(Send(ExtendedList, LB_SETSEL, TRUE, 6), LB_ERR);
    EXPECT_EQ(Send(ExtendedList, LB_SETCURSEL, 1), LB_ERR) << "not for a list of several";

    EXPECT_EQ(Send(ExtendedList, LB_SETCARETINDEX, 3), LB_OKAY);
    EXPECT_EQ(Send(ExtendedList, LB_GETCARETINDEX), 3);
    EXPECT_EQ(Send(ExtendedList, LB_GETSELCOUNT), 0) << "the caret moves alone";
    EXPECT_EQ(Changes(ExtendedList), 0u);

    for (UINT message : {LB_SETSEL, LB_GETSELCOUNT, LB_GETSELITEMS}) {
        EXPECT_EQ(Send(SingleList, message, TRUE, 0), LB_ERR) << "a single-selection list refuses " << message;
    }
}

TEST_F(MultipleSelectionTest, ExtendedKeysSelectOneExtendWithShiftAndToggleWithCtrlSpace) {
    Focus(ExtendedList);
    // The caret has not entered the list yet, so the first Down lands on item 0 and the second on
    // item 1, which becomes the anchor for the Shift keys.
    Press("Down"); // onto item 0, selected alone
    Press("Down");
    EXPECT_EQ(Selected(ExtendedList), (std::vector<UINT>{1}));
    Press("Shift+Down");
    Press("Shift+Down");
    EXPECT_EQ(Selected(ExtendedList), (std::vector<UINT>{1, 2, 3})) << "from the anchor to the caret";
    // The range is taken anew from the anchor each time: with the caret back from 3 to 2, item 3
    // is dropped.
    Press("Shift+Up");
    EXPECT_EQ(Selected(ExtendedList), (std::vector<UINT>{1, 2}));
    Press("Ctrl+Down");
    Press("Ctrl+Down");
    EXPECT_EQ(Send(ExtendedList, LB_GETCARETINDEX), 4);
    EXPECT_EQ(Selected(ExtendedList), (std::vector<UINT>{1, 2})) << "Ctrl moves the caret only";
    Press("Ctrl+Space");
    EXPECT_EQ(Selected(ExtendedList), (std::vector<UINT>{1, 2, 4}));
    Press("Ctrl+Space");
    EXPECT_EQ(Selected(ExtendedList), (std::vector<UINT>{1, 2}));
    Press("End");
    EXPECT_EQ(Selected(ExtendedList), (std::vector<UINT>{5}));
    // Two Downs, three Shift+arrows, two Ctrl+Spaces and End make 8.
    EXPECT_EQ(Changes(ExtendedList), 8u) << "every change of the selection, none for Ctrl+arrows";
}

TEST_F(MultipleSelectionTest, MultipleKeysMoveTheCaretAndSpaceToggles) {
    Focus(MultipleList);
    Press("Down");
    Press("Down");
    EXPECT_EQ(Send(MultipleList, LB_GETSELCOUNT), 0);
    // Two Downs have put the caret on item 1 without selecting anything; two more after this Space
    // bring it to 3.
    Press("Space");
    Press("Down");
    Press("Down");
    Press("Space");
    EXPECT_EQ(Selected(MultipleList), (std::vector<UINT>{1, 3}));
    Press("Space");
    EXPECT_EQ(Selected(MultipleList), (std::vector<UINT>{1}));
    // One for each Space; the four Downs move only the caret and send nothing.
    EXPECT_EQ(Changes(MultipleList), 3u);
}

TEST_F(MultipleSelectionTest, AClickSelectsOneItemAndNotifies) {
    // Two items away from the clicked row are selected first, so the result {0} shows that a plain
    // click clears the rest.
    Send(ExtendedList, LB_SETSEL, TRUE, 3);
    Send(ExtendedList, LB_SETSEL, TRUE, 4);
    const HWND list = GetDlgItem(dialog, ExtendedList);
    TestMouse(list, TestMouseAction::Press, 10, 3);
    TestMouse(list, TestMouseAction::Release, 10, 3);
    Pump();
    EXPECT_EQ(Selected(ExtendedList), (std::vector<UINT>{0}));
    EXPECT_EQ(Send(ExtendedList, LB_GETCARETINDEX), 0);
    // At least one, since the test does not fix whether press and release notify separately. The
    // LB_SETSEL calls above add nothing to the count.
    EXPECT_GE(Changes(ExtendedList), 1u);
}

} // namespace
