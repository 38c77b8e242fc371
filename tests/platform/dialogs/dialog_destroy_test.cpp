// A dialog procedure that destroys its dialog while its edit control loses the focus:
// the dialog goes once, its controls with it, and the owner takes the activation back.
#include "dialog_fixture.h"

namespace {

struct KillFocusDestroys {
    int editLostFocus = 0; // EN_KILLFOCUS notifications seen
    int dialogDestroyed = 0;
    BOOL innerResult = TRUE;
};

KillFocusDestroys seen;

BOOL CALLBACK DestroyOnKillFocus(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        return TRUE;
    }
    if (message == WM_DESTROY) {
        ++seen.dialogDestroyed;
    }
    // A dialog that could be destroyed again from here would come back without end.
    if (message == WM_COMMAND && wParam == NameEdit && HIWORD(lParam) == EN_KILLFOCUS &&
        ++seen.editLostFocus <= 3) {
        seen.innerResult = DestroyWindow(dialog);
        return TRUE;
    }
    return FALSE;
}

// What takes the focus away from the edit control.
enum class FocusLeaves { DialogDestroyed, TabToTheNextControl };

const char* NameOf(FocusLeaves way) {
    return way == FocusLeaves::DialogDestroyed ? "DialogDestroyed" : "TabToTheNextControl";
}

void PrintTo(FocusLeaves way, std::ostream* out) {
    *out << NameOf(way);
}

class DialogDestroyTest : public DialogTest, public ::testing::WithParamInterface<FocusLeaves> {};

TEST_P(DialogDestroyTest, DestroyingTheDialogAsItsEditLosesTheFocusEndsOnce) {
    seen = KillFocusDestroys{};
    dialog = CreateDialogIndirectParam(0, &Template, owner, DestroyOnKillFocus, 0);
    ASSERT_NE(dialog, 0);
    Pump();
    const HWND edit = GetDlgItem(dialog, NameEdit);
    ASSERT_EQ(GetFocus(), edit);
    const HWND next = GetNextDlgTabItem(dialog, edit, FALSE);

    const bool byTab = GetParam() == FocusLeaves::TabToTheNextControl;
    if (byTab) {
        Press("Tab");
    } else {
        EXPECT_TRUE(DestroyWindow(dialog));
    }
    EXPECT_EQ(seen.editLostFocus, 1);
    EXPECT_EQ(seen.dialogDestroyed, 1);
    // Called from within DestroyWindow(dialog) the inner call finds the dialog already
    // going; after a Tab it is the call that destroys it.
    EXPECT_EQ(seen.innerResult, byTab ? TRUE : FALSE);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_FALSE(IsWindow(next));
    Pump();
    EXPECT_TRUE(IsWindow(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
}

INSTANTIATE_TEST_SUITE_P(, DialogDestroyTest,
                         ::testing::Values(FocusLeaves::DialogDestroyed,
                                           FocusLeaves::TabToTheNextControl),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

} // namespace
