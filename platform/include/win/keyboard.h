// KEYBOARD: character set conversion between the OEM set (code page 437) and the ANSI set
// (Windows-1252).
#pragma once

#include "win/types.h"

BOOL WINAPI OemToAnsi(LPCSTR oem, LPSTR ansi);
void WINAPI OemToAnsiBuff(LPCSTR oem, LPSTR ansi, UINT length);
