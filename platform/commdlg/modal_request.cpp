// Checks shared by the modal common dialogs.
#include "commdlg/modal_request.h"

#include "commdlg/extended_error.h"

DWORD ModalRequestError(const ModalRequest& request) {
    if (request.structSize != request.win16Size && request.structSize != request.hostSize) {
        return CDERR_STRUCTSIZE;
    }
    if (request.owner != 0 && !IsWindow(request.owner)) {
        return CDERR_DIALOGFAILURE;
    }
    // The Open dialog's procedure calls lpfnHook on the flag alone, so a null hook must be refused
    // here.
    if (request.hookAsked && !request.hookGiven) {
        return CDERR_NOHOOK;
    }
    if (request.templateAsked) {
        return CDERR_NOTEMPLATE;
    }
    return 0;
}

BOOL ModalDialogAnswer(int result) {
    if (result < 0) {
        SetCommDlgError(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    // Zero leaves the error code as it stands: a path too long for the buffer also ends the Open
    // dialog with 0, after setting FNERR_BUFFERTOOSMALL.
    return result > 0 ? TRUE : FALSE;
}
