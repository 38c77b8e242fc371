// A recording test window and the accelerator loop of a program.
#include "platform/resources/recording_window.h"

#include <algorithm>

namespace {

// A window procedure is a plain callback with no object attached, so this pointer leads it to the
// live RecordingWindow. The constructor sets it, messages then flow through Procedure into the
// record, and Take empties that record. There is one pointer, so one recording window can be in
// use at a time.
RecordingWindow* Current = nullptr;
constexpr char ClassName[] = "ResourcesTestWindow";
constexpr HINSTANCE TestInstance = 1;

} // namespace

RecordingWindow::RecordingWindow(HMENU menu) {
    Current = this;
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = TestInstance;
    windowClass.lpszClassName = ClassName;
    RegisterClass(&windowClass);
    // Messages can arrive before this returns, while window_ is still 0; Procedure accepts them in
    // that state.
    window_ = CreateWindow(ClassName, "Recording", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, 0, menu,
                           TestInstance, nullptr);
    ShowWindow(window_, SW_SHOWNORMAL);
    SetFocus(window_);
    TestPumpMessages();
    // Drops the messages of creation, showing and focus, so a test starts with an empty record.
    record_.clear();
}

RecordingWindow::~RecordingWindow() {
    // DestroyWindow destroys a window's menu on Windows.
    if (const HMENU menu = GetMenu(window_)) {
        DestroyMenu(menu);
    }
    TestResetWindows();
    Current = nullptr;
}

std::vector<RecordedMessage> RecordingWindow::Take(std::initializer_list<UINT> kinds) {
    std::vector<RecordedMessage> taken;
    for (const RecordedMessage& m : record_) {
        if (std::find(kinds.begin(), kinds.end(), m.message) != kinds.end()) {
            taken.push_back(m);
        }
    }
    // Messages of other kinds are discarded too, so ask for all wanted kinds in one call.
    record_.clear();
    return taken;
}

LRESULT CALLBACK RecordingWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    if (Current != nullptr && (Current->window_ == window || Current->window_ == 0)) {
        if (Current->onMessage) {
            // Messages sent from within this callback are recorded ahead of the current one.
            Current->onMessage(message, wParam, lParam);
        }
        Current->record_.push_back(RecordedMessage{message, wParam, lParam});
    }
    return DefWindowProc(window, message, wParam, lParam);
}

int RunQueuedMessages(HWND window, HACCEL table) {
    int accelerators = 0;
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            break;
        }
        if (TranslateAccelerator(window, table, &msg)) {
            ++accelerators;
            // A message used as an accelerator must not be dispatched as a key press as well.
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return accelerators;
}
