// Another program with a top-level window, for the window registry tests. It shows a
// window of the class and title named by its two arguments, lets PeerEcho in from other
// programs and writes one line to its standard output for each thing that happens:
//   "ready"              the window exists;
//   "got <w> <l>"        PeerEcho arrived with wParam w and lParam l;
//   "renamed"            PeerRename arrived and the title is now "renamed";
//   "destroyed"          PeerDestroy arrived and the window is gone (the program runs on).
// Every other message that would print "unexpected <n>".
// With a third argument "unsettled" it says "ready" as soon as the window exists, before
// its message loop has run at all.
// Started as "window_peer post CLASS MESSAGE" it posts the message (a number) to the
// window of that class instead, says "posted" or "none", and ends.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <windows.h>

namespace {

constexpr UINT PeerEcho = WM_USER + 1;
constexpr UINT PeerRename = WM_USER + 2;
constexpr UINT PeerDestroy = WM_USER + 3;
constexpr UINT PeerShut = WM_USER + 4; // never let in: must not arrive

// Lets the message loop go idle, where the window registry is brought up to date, so a
// line said afterwards is true for other programs too.
void Settle() {
    MSG msg{};
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        DispatchMessage(&msg);
    }
}

void Say(const char* line) {
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

LRESULT CALLBACK PeerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    char line[64];
    switch (message) {
    case PeerEcho:
        std::snprintf(line, sizeof line, "got %u %lld", static_cast<unsigned>(wParam), static_cast<long long>(lParam));
        Say(line);
        return 0;
    case PeerRename:
        SetWindowText(window, "renamed");
        Settle();
        Say("renamed");
        return 0;
    case PeerDestroy:
        DestroyWindow(window);
        Settle();
        Say("destroyed");
        return 0;
    case PeerShut:
        std::snprintf(line, sizeof line, "unexpected %u", static_cast<unsigned>(message));
        Say(line);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "post") {
        const HWND window = FindWindow(argv[2], nullptr);
        const UINT message = static_cast<UINT>(std::strtoul(argv[3], nullptr, 0));
        Say(window != 0 && PostMessage(window, message, 0, 0) ? "posted" : "none");
        return 0;
    }
    if (argc != 3 && !(argc == 4 && std::string(argv[3]) == "unsettled")) {
        return 2;
    }
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = PeerProcedure;
    windowClass.hInstance = 1;
    windowClass.lpszClassName = argv[1];
    if (RegisterClass(&windowClass) == 0 ||
        CreateWindow(argv[1], argv[2], WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 1, nullptr) == 0) {
        return 1;
    }
    for (UINT message : {PeerEcho, PeerRename, PeerDestroy}) {
        ChangeWindowMessageFilter(message, MSGFLT_ADD);
    }
    if (argc == 3) {
        Settle();
    }
    Say("ready");
    MSG msg{};
    while (GetMessage(&msg, 0, 0, 0)) {
        DispatchMessage(&msg);
    }
    return 0;
}
