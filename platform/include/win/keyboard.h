// KEYBOARD: character set conversion between the OEM set (code page 437) and the ANSI set
// (Windows-1252).
#pragma once

#include "win/types.h"

BOOL WINAPI OemToAnsi(LPCSTR oem, LPSTR ansi);
void WINAPI OemToAnsiBuff(LPCSTR oem, LPSTR ansi, UINT length);
// The reverse: each ANSI byte becomes the OEM byte that OemToAnsi turns back into it;
// a character with no such byte (most letters 437 lacks, such as "Ã") becomes '?'.
BOOL WINAPI AnsiToOem(LPCSTR ansi, LPSTR oem);
