// The error code CommDlgExtendedError reports, as the common dialogs set it.
#pragma once

#include <windows.h>

// Every common dialog call sets it: 0 on success, the CDERR_ / FRERR_ code on failure.
void SetCommDlgError(DWORD code);
