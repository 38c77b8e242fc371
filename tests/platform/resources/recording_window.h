// A top-level test window that records the messages its window procedure receives.
#pragma once

#include <functional>
#include <vector>

#include <win/testing.h>
#include <windows.h>

struct RecordedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const RecordedMessage&) const = default;
};

class RecordingWindow {
  public:
    // Registers the class, creates the window (with that menu, if any) shown and with the
    // keyboard focus.
    explicit RecordingWindow(HMENU menu = 0);
    // Destroys every window and class (TestResetWindows).
    ~RecordingWindow();
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    HWND Handle() const { return window_; }
    // The recorded messages of the given kinds, in the order received; the record is cleared.
    std::vector<RecordedMessage> Take(std::initializer_list<UINT> kinds);
    // Called for every message before it is recorded (to act as a program would).
    std::function<void(UINT message, WPARAM wParam, LPARAM lParam)> onMessage;

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND window_ = 0;
    std::vector<RecordedMessage> record_;
};

// The program's loop over what is queued now: each message offered to the accelerator
// table first, then translated and dispatched. Returns how many were accelerators.
int RunQueuedMessages(HWND window, HACCEL table);
