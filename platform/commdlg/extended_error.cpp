// Common dialog errors: CommDlgExtendedError.
#include "commdlg/extended_error.h"

namespace {

DWORD& LastError() {
    static DWORD code = 0;
    return code;
}

} // namespace

void SetCommDlgError(DWORD code) {
    LastError() = code;
}

// CommDlgExtendedError (COMMDLG)
// The error of the last common dialog call of the program; 0 when it succeeded.
DWORD WINAPI CommDlgExtendedError(void) {
    return LastError();
}
