// The Ctrl+letter keys of Linux desktop programs: pressed in the text view and run through
// the program's message loop, each carries out its menu command, beside the classic keys.
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "linestore/document.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "support/viewer_program.h"
#include "textview/search.h"
#include "textview/text_view.h"

namespace {

class ShortcutKeysTest : public ViewerProgramTest {
  protected:
    void SetUp() override {
        ViewerProgramTest::SetUp();
        ASSERT_TRUE(Open(files.Write("keys.txt", "alpha line\nbeta line\ngamma line\n")));
        SetFocus(ViewState.ViewWindow);
    }
    void TearDown() override {
        TestSetDialogCreatedHandler(nullptr);
        if (FindState.FindDialog != 0) {
            DestroyWindow(FindState.FindDialog);
        }
        ViewerProgramTest::TearDown();
    }

    // Presses the keys and hands what arrives to the program's loop: the Find dialog
    // first, then the accelerators.
    static void Press(const std::string& keys) {
        ASSERT_TRUE(TestPressKey(keys)) << keys;
        const HACCEL accelerators = LoadAccelerators(App.Instance, "MenuAccelerators");
        ASSERT_NE(accelerators, 0);
        MSG message;
        while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                break;
            }
            if (IsDialogMessage(FindState.FindDialog, &message) ||
                TranslateAccelerator(App.MainWindow, accelerators, &message)) {
                continue;
            }
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
    }
};

// Each key, and what the user sees of its command afterwards.
struct ShortcutCase {
    const char* keys;
    std::function<void(ShortcutKeysTest&)> before; // prepares the view; may be empty
    std::function<bool()> done;                    // the command's effect is there
};

class ShortcutCaseTest : public ShortcutKeysTest, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(ShortcutCaseTest, CarriesOutItsCommand) {
    const ShortcutCase& shortcut = GetParam();
    if (shortcut.before) {
        shortcut.before(*this);
    }
    Press(shortcut.keys);
    EXPECT_TRUE(shortcut.done()) << shortcut.keys << ", clipboard: " << TestDesktopClipboardText();
    EXPECT_TRUE(boxes.Calls().empty()) << shortcut.keys;
}

bool HoldsDocument() {
    return Document.CurrentPath[0] != '\0';
}

// The Open dialog appears; the user cancels it and the document stays open.
bool openDialogSeen = false;
void CancelTheOpenDialog(ShortcutKeysTest&) {
    openDialogSeen = false;
    TestSetDialogCreatedHandler([](HWND dialog) {
        openDialogSeen = true;
        EXPECT_TRUE(TestClickDialogItem(dialog, IDCANCEL));
    });
}

// From the fourth character of the first line into the second.
void SelectTwoLines(ShortcutKeysTest& test) {
    test.Drag(0, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ShortcutCaseTest,
    ::testing::Values(
        ShortcutCase{"Ctrl+C", SelectTwoLines,
                     [] { return TestDesktopClipboardText().rfind("ha line", 0) == 0; }},
        ShortcutCase{"Ctrl+Ins", SelectTwoLines,
                     [] { return TestDesktopClipboardText().rfind("ha line", 0) == 0; }},
        ShortcutCase{"Ctrl+F", nullptr, [] { return FindState.FindDialog != 0; }},
        ShortcutCase{"Ctrl+O", CancelTheOpenDialog, [] { return openDialogSeen && HoldsDocument(); }},
        ShortcutCase{"Ctrl+W", nullptr, [] { return !HoldsDocument(); }},
        ShortcutCase{"Ctrl+Q", nullptr, [] { return !IsWindow(App.MainWindow); }}),
    [](const ::testing::TestParamInfo<ShortcutCase>& info) {
        std::string name = info.param.keys;
        return name.replace(name.find('+'), 1, "");
    });

// A Ctrl+letter with Shift or Alt as well is no shortcut, and a plain letter stays a
// character for the view.
TEST_F(ShortcutKeysTest, OnlyCtrlAndTheLetterAlone) {
    for (const char* keys : {"Ctrl+Shift+W", "Ctrl+Alt+W", "W"}) {
        Press(keys);
        EXPECT_TRUE(HoldsDocument()) << keys;
    }
    EXPECT_TRUE(IsWindow(App.MainWindow));
}

} // namespace
