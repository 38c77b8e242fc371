// Message reporting: the one way the viewer tells the user something. There is no log.
// Called by every component that meets a failure, before it returns false.
#include "shell/messages.h"

int ShowMessageV(LPCSTR caption, UINT style, LPCSTR format, va_list arguments) {
    char text[MessageBufferSize];
    wvnsprintf(text, sizeof text, format, arguments);
    // The focus window owns the box, so it stays in front of whatever the user works in.
    const HWND owner = GetFocus();
    return MessageBox(owner, text, caption, style);
}

int Information(LPCSTR format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int result = ShowMessageV("Information", MB_OK | MB_ICONINFORMATION, format, arguments);
    va_end(arguments);
    return result;
}

int Error(LPCSTR format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int result = ShowMessageV("Error", MB_OK | MB_ICONEXCLAMATION, format, arguments);
    va_end(arguments);
    return result;
}

int FatalError(LPCSTR format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int result = ShowMessageV("Fatal error", MB_OK | MB_ICONSTOP, format, arguments);
    va_end(arguments);
    PostAppMessage(GetCurrentTask(), WM_QUIT, 0, 0);
    return result;
}
