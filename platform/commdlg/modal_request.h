// What the modal common dialogs (Open, Font) check of their request before they run, and
// how their dialog's end becomes their answer.
#pragma once

#include <cstddef>

#include <windows.h>

// The request's fields that every modal common dialog checks.
struct ModalRequest {
    DWORD structSize;   // lStructSize as given
    DWORD win16Size;    // the record's Win16 size, taken as well as this host's
    size_t hostSize;    // sizeof the record on this host
    HWND owner;         // 0, or a window that must exist
    bool hookAsked;     // the ENABLEHOOK flag
    bool hookGiven;     // lpfnHook is set
    bool templateAsked; // ENABLETEMPLATE or ENABLETEMPLATEHANDLE: not offered here
};

// 0 when the request passes, else the CDERR_ code, checked in this order: the size, the
// owner, the hook, the template.
DWORD ModalRequestError(const ModalRequest& request);

// The answer for the result of DialogBoxIndirectParam: TRUE for OK (a positive result),
// FALSE for Cancel, FALSE with CDERR_DIALOGFAILURE when the dialog could not be made.
BOOL ModalDialogAnswer(int result);
