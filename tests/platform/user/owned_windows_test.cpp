// Owned top-level windows keep taking input while their owner is disabled: by
// EnableWindow, by a modal dialog or by a message box, as on Windows.
#include "window_fixture.h"

#include <string>

namespace {

// The same value must be used to register the resources and to open the dialog.
constexpr HINSTANCE TestInstance = 9;

const DialogItemTemplate CancelOnly[] = {
    {"button", "Cancel", IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 4, 4, 40,
     14},
};
const DialogResource Dialogs[] = {{"OwnerModal", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 10, 10, 60,
                                   30, "Modal", nullptr, 0, CancelOnly}};
const ModuleResources Resources{{}, {}, {}, {}, {}, Dialogs};

// Never ends the dialog itself; the created handler in the test does that with EndDialog.
BOOL CALLBACK PlainDialogProcedure(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// What disables the owner while the owned window is tried.
enum class Disabler { EnableWindow, ModalDialog, MessageBox };

struct OwnedCase {
    const char* name;
    DWORD ownedStyle;
    Disabler disabler;
};

void PrintTo(const OwnedCase& c, std::ostream* out) {
    *out << c.name;
}

const OwnedCase OwnedCases[] = {
    {"PopupWhileEnableWindowFalse", WS_POPUP, Disabler::EnableWindow},
    {"OverlappedWhileEnableWindowFalse", WS_OVERLAPPEDWINDOW, Disabler::EnableWindow},
    {"PopupDuringAModalDialog", WS_POPUP, Disabler::ModalDialog},
    {"OverlappedDuringAModalDialog", WS_OVERLAPPEDWINDOW, Disabler::ModalDialog},
    {"PopupDuringAMessageBox", WS_POPUP, Disabler::MessageBox},
    {"OverlappedDuringAMessageBox", WS_OVERLAPPEDWINDOW, Disabler::MessageBox},
};

class OwnedWindowsTest : public WindowTest, public ::testing::WithParamInterface<OwnedCase> {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // If registration fails, the fatal assertion in SetUp keeps the test body from running.
        ASSERT_TRUE(RegisterModuleResources(TestInstance, &Resources));
    }
    void TearDown() override {
        RegisterModuleResources(TestInstance, nullptr);
        WindowTest::TearDown();
    }

    // Clicks and types on each window as the user would, then says which of the two saw
    // the click and which saw the key.
    void TryBoth() {
        // Drops what creating and activating the windows logged, so the flags below reflect only
        // this input.
        ClearLog();
        TestMouse(owner, TestMouseAction::Press, 5, 5);
        TestMouse(owner, TestMouseAction::Release, 5, 5);
        TestMouse(owned, TestMouseAction::Press, 5, 5);
        TestMouse(owned, TestMouseAction::Release, 5, 5);
        // The focus is set directly, so the key check does not depend on the click having
        // activated the window.
        SetFocus(owned);
        EXPECT_TRUE(TestPressKey("A"));
        TestPumpMessages();
        ownerClicked = !MessagesOf(owner, {WM_LBUTTONDOWN}).empty();
        // Needs both the press and the release, in that order; for the owner, a press alone
        // already counts as a click.
        ownedClicked = MessagesOf(owned, {WM_LBUTTONDOWN, WM_LBUTTONUP}) ==
                       std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP};
        ownedTyped = !MessagesOf(owned, {WM_KEYDOWN}).empty();
        // Tells the test that the input was really tried, since in two of the three cases this
        // runs from a callback.
        tried = true;
    }

    HWND owner = 0;
    HWND owned = 0;
    bool tried = false;
    // Each result starts at its failing value: true for the owner, which must not be clicked, and
    // false for the owned window.
    bool ownerClicked = true;
    bool ownedClicked = false;
    bool ownedTyped = false;
};

TEST_P(OwnedWindowsTest, TheOwnedWindowTakesInputWhileItsOwnerIsDisabled) {
    const OwnedCase& c = GetParam();
    owner = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200);
    // Neither style includes WS_CHILD, so the last argument makes this an owned top-level window
    // and not a child. At x = 360 it lies to the right of the owner, which ends at 20 + 300 = 320,
    // so a click on one cannot land on the other.
    owned = MakeWindow(c.ownedStyle | WS_VISIBLE, 360, 20, 120, 80, owner);
    ASSERT_NE(owned, 0);
    EXPECT_EQ(GetParent(owned), owner);
    TestPumpMessages();

    switch (c.disabler) {
    case Disabler::EnableWindow:
        // This case has no modal loop, so the input is tried directly between disabling and
        // enabling.
        EnableWindow(owner, FALSE);
        TryBoth();
        EnableWindow(owner, TRUE);
        break;
    case Disabler::ModalDialog:
        // DialogBox does not return until the dialog ends, so the input has to be tried from the
        // handler that runs once the dialog is made. EndDialog then lets the call return IDCANCEL.
        TestSetDialogCreatedHandler([this](HWND dialog) {
            TryBoth();
            EndDialog(dialog, IDCANCEL);
        });
        EXPECT_EQ(DialogBox(TestInstance, "OwnerModal", owner, PlainDialogProcedure), IDCANCEL);
        TestSetDialogCreatedHandler(nullptr);
        break;
    case Disabler::MessageBox:
        answer = [this](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            // Only the message posted to the owned window starts the trial. TryBoth pumps messages
            // itself, so this handler is also asked about the input messages and must pass them
            // on.
            if (message == WM_USER && window == owned) {
                TryBoth();
                EXPECT_TRUE(TestAnswerMessageBox(IDOK));
                return 0;
            }
            return std::nullopt;
        };
        // Posted before the box opens so that the box's own loop dispatches it; the handler then
        // tries the input and answers the box.
        PostMessage(owned, WM_USER, 0, 0);
        EXPECT_EQ(MessageBox(owner, "Owner disabled", "Test", MB_OK), IDOK);
        break;
    }
    // Stops here if the trial never ran, because the flags would then still hold their starting
    // values.
    ASSERT_TRUE(tried);
    EXPECT_FALSE(ownerClicked) << "the disabled owner takes no input";
    EXPECT_TRUE(ownedClicked) << "the owned window takes the mouse";
    EXPECT_TRUE(ownedTyped) << "the owned window takes keys";
    // Once the disabler is gone the owner takes input again, and the owned window was not left
    // disabled along with it.
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_TRUE(IsWindowEnabled(owned));
}

// The case names become part of the test names, so they must be unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(, OwnedWindowsTest, ::testing::ValuesIn(OwnedCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
