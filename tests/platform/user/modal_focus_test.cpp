// When a modal message box or dialog ends, its owner is enabled and active again and the
// focus is back on the window that had it, so the next key reaches that window.
#include "window_fixture.h"

#include <string>

namespace {

// Ties the registered resources to the DialogBox call: both must use the same instance for
// "Question" to be found.
constexpr HINSTANCE TestInstance = 11;

const DialogItemTemplate OkOnly[] = {
    {"button", "OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 4, 4, 40, 14},
};
const DialogResource Dialogs[] = {{"Question", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 10, 10, 60,
                                   30, "Question", nullptr, 0, OkOnly}};
const ModuleResources Resources{{}, {}, {}, {}, {}, Dialogs};

// Only OK ends the dialog. Returning TRUE for WM_INITDIALOG lets the dialog give the focus to its
// first control, which takes it from the window that had it.
BOOL CALLBACK QuestionProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && wParam == IDOK) {
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

enum class Modal { MessageBox, DialogBox };
// Where the focus is when the modal window opens. In the last case that child no longer exists at
// the end, so the focus has to go to the owner.
enum class FocusWas { OnTheOwner, OnAChild, OnAChildDestroyedMeanwhile };

struct ModalFocusCase {
    const char* name;
    Modal modal;
    FocusWas focusWas;
};

// googletest finds this overload by its name and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const ModalFocusCase& c, std::ostream* out) {
    *out << c.name;
}

const ModalFocusCase ModalFocusCases[] = {
    {"MessageBoxOverTheOwner", Modal::MessageBox, FocusWas::OnTheOwner},
    {"MessageBoxOverAChild", Modal::MessageBox, FocusWas::OnAChild},
    {"MessageBoxWhileTheChildGoes", Modal::MessageBox, FocusWas::OnAChildDestroyedMeanwhile},
    {"DialogBoxOverTheOwner", Modal::DialogBox, FocusWas::OnTheOwner},
    {"DialogBoxOverAChild", Modal::DialogBox, FocusWas::OnAChild},
    {"DialogBoxWhileTheChildGoes", Modal::DialogBox, FocusWas::OnAChildDestroyedMeanwhile},
};

class ModalFocusTest : public WindowTest, public ::testing::WithParamInterface<ModalFocusCase> {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The base fixture is set up first and torn down last, so the resources are registered
        // only while it is in place.
        ASSERT_TRUE(RegisterModuleResources(TestInstance, &Resources));
    }
    void TearDown() override {
        RegisterModuleResources(TestInstance, nullptr);
        WindowTest::TearDown();
    }
};

TEST_P(ModalFocusTest, TheOwnerIsActiveAndTheFocusIsBackWhereItWas) {
    const ModalFocusCase& c = GetParam();
    const HWND owner = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200);
    // Never has the focus. It is there to catch a restore that picks the owner's first child
    // instead of the window that had the focus.
    const HWND first = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 100, 50, owner, 1);
    const HWND second = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 60, 100, 50, owner, 2);
    TestPumpMessages();
    const HWND focused = c.focusWas == FocusWas::OnTheOwner ? owner : second;
    SetFocus(focused);
    TestPumpMessages();
    ASSERT_EQ(GetFocus(), focused);

    // A message posted before the box or dialog is dispatched by its loop: the program
    // acts there, and the user answers.
    bool ownerDisabledMeanwhile = false;
    // Starts as the focused window, and the flag above as false, so both checks after the modal
    // call fail if the handler never runs.
    HWND focusMeanwhile = focused;
    HWND dialog = 0;
    answer = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_USER || window != owner) {
            return std::nullopt;
        }
        // Read before the answer is given, while the box or dialog is still open.
        ownerDisabledMeanwhile = !IsWindowEnabled(owner);
        focusMeanwhile = GetFocus();
        if (c.focusWas == FocusWas::OnAChildDestroyedMeanwhile) {
            // Destroyed while the modal window is open, so the window that had the focus before is
            // gone when the focus is given back.
            DestroyWindow(second);
        }
        // Lets the modal call below return. The dialog's handle is already known here, because the
        // created handler stores it before the dialog's loop dispatches this message.
        EXPECT_TRUE(c.modal == Modal::MessageBox ? TestAnswerMessageBox(IDOK)
                                                 : TestClickDialogItem(dialog, IDOK));
        return 0;
    };
    // Must be posted before the modal call, which blocks until it is answered; nothing after that
    // call could answer it.
    PostMessage(owner, WM_USER, 0, 0);
    ClearLog();
    if (c.modal == Modal::MessageBox) {
        // The window passed as owner may be the child. The top-level window above it must still be
        // the one that is disabled and activated again, as the checks on owner show.
        EXPECT_EQ(MessageBox(focused, "Go on?", "Test", MB_OK), IDOK);
    } else {
        TestSetDialogCreatedHandler([&dialog](HWND made) { dialog = made; });
        EXPECT_EQ(DialogBox(TestInstance, "Question", focused, QuestionProcedure), IDOK);
        // The handler refers to a local variable, so it is removed before that variable goes out
        // of scope.
        TestSetDialogCreatedHandler(nullptr);
    }
    EXPECT_TRUE(ownerDisabledMeanwhile);
    EXPECT_NE(focusMeanwhile, focused) << "the box or dialog had the focus";
    // The owner hears that it is disabled, then enabled, and only then gets the focus back.
    std::vector<UINT> enables;
    for (const RecordedMessage& message : Log(owner)) {
        if (message.message == WM_ENABLE) {
            enables.push_back(static_cast<UINT>(message.wParam));
        }
    }
    // Exactly one disable and one enable, in that order; a missing or repeated WM_ENABLE fails
    // here.
    EXPECT_EQ(enables, (std::vector<UINT>{FALSE, TRUE}));

    // Only a child that still exists gets the focus back; in the other two cases the owner has it.
    const HWND expected = c.focusWas == FocusWas::OnAChild ? second : owner;
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), expected);
    TestPumpMessages();
    EXPECT_EQ(GetFocus(), expected) << "the desktop's late answers keep it there";
    ClearLog();
    ASSERT_TRUE(TestPressKey("A"));
    TestPumpMessages();
    // All three messages must reach the expected window in this order, so the key is also
    // translated to a character there.
    EXPECT_EQ(MessagesOf(expected, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}),
              (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    EXPECT_TRUE(MessagesOf(first, {WM_KEYDOWN}).empty());
}

// With an empty prefix the test names start with the suite's name and end with the case's name.
INSTANTIATE_TEST_SUITE_P(, ModalFocusTest, ::testing::ValuesIn(ModalFocusCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
