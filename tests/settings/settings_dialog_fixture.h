// The whole viewer with its settings dialogs answered as the user would: each dialog the
// program opens (the Options dialog, the colour chooser, the font dialog) is handed, once
// it is set up, to the next action the test queued for its caption. A dialog nobody
// expected fails the test and is cancelled, so a test never waits for ever.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <windows.h>

#include "support/viewer_program.h"

class SettingsDialogTest : public ViewerProgramTest {
  protected:
    using DialogAction = std::function<void(HWND dialog)>;

    void SetUp() override;
    void TearDown() override;

    // The next dialog with this caption gets the action.
    void Answer(const std::string& caption, DialogAction action);
    // Options > Configuration, as the menu sends it.
    void ChooseConfiguration();

    // The caption of every dialog opened so far, in order.
    const std::vector<std::string>& Opened() const { return opened_; }

    // The chooser's scroll bar for component i (0 red, 1 green, 2 blue) and what it shows.
    static HWND ColorBar(HWND dialog, int component);
    static int BarPosition(HWND dialog, int component);
    static std::string ValueLabel(HWND dialog, int component);
    // A WM_HSCROLL from that bar, as the bar sends it: the code, the thumb position.
    static void Scroll(HWND dialog, int component, WPARAM code, int thumb = 0);
    // Sets the three components through their thumbs.
    static void SetColor(HWND dialog, int red, int green, int blue);

    static std::string CaptionOf(HWND dialog);

  private:
    std::map<std::string, std::deque<DialogAction>> answers_;
    std::vector<std::string> opened_;
};

// The captions of the program's dialogs.
inline const std::string OptionsCaption = "Options";
inline const std::string ColorCaption = "Choose Color";
