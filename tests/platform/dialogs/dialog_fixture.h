// A fixture for dialog tests: an owner window, a dialog made from a small template with a
// recording dialog procedure, and a pump that passes messages through IsDialogMessage as
// a program's loop does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <win/testing.h>
#include <windows.h>

// Ids of the test template's controls.
constexpr int NameLabel = 100;
constexpr int NameEdit = 101;
constexpr int BoldCheck = 102;   // BS_AUTOCHECKBOX "&Bold"
constexpr int ItalicCheck = 103; // BS_CHECKBOX "&Italic": the program sets its state
constexpr int SizeGroup = 104;   // group box "Si&ze"
constexpr int SmallRadio = 105;  // BS_AUTORADIOBUTTON "&Small", starts the group
constexpr int LargeRadio = 106;  // BS_AUTORADIOBUTTON "&Large"
constexpr int ApplyButton = 107; // push button "&Apply"
constexpr int TailCheck = 108;   // BS_AUTOCHECKBOX "&Tail", after the push buttons

struct CommandSeen {
    WORD id;
    WORD code;
    HWND control;
};

class DialogTest : public ::testing::Test {
  public:
    // The test dialog: a label and an edit, check boxes, a radio group, push buttons.
    static const DialogResource Template;

  protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the test dialog (modeless, visible) owned by `owner`.
    HWND MakeDialog(LPARAM initParam = 0);
    // Dispatches everything pending through IsDialogMessage(dialog).
    void Pump();
    // Presses keys as the user does (Qt key events to the focus window), then pumps.
    void Press(const std::string& keys);
    void Type(const std::string& text);
    std::string TextOf(int id) const;
    std::vector<CommandSeen> CommandsOf(WORD id) const;
    // The BN_CLICKED notifications (and IDOK / IDCANCEL commands) seen, by id, in order.
    std::vector<WORD> Clicks() const;

    static std::vector<CommandSeen> commands;
    static std::vector<UINT> initMessages;
    static LPARAM initParam;
    static BOOL CALLBACK RecordingDialogProcedure(HWND dialog, UINT message, WPARAM wParam,
                                                  LPARAM lParam);

    HWND owner = 0;
    HWND dialog = 0;
};
