// The ANSI code page of the run, as the layer's own code reads it.
#pragma once

#include "win/codepage.h"
#include "win/types.h"

namespace code_page {

// 0 until the first question; then 1252 or CP_UTF8.
extern UINT Current;
UINT Decide();

} // namespace code_page

// The code page of the run (deciding it at the first call, as GetACP does).
inline UINT CurrentAnsiCodePage() {
    return code_page::Current != 0 ? code_page::Current : code_page::Decide();
}
inline bool AnsiIsUtf8() {
    return CurrentAnsiCodePage() == CP_UTF8;
}

// The choice GetACP makes, from the values of LISKET_CODEPAGE, LC_ALL, LC_CTYPE and LANG
// (nullptr: not set).
UINT ChooseAnsiCodePage(const char* override, const char* lcAll, const char* lcCtype,
                        const char* lang);

// The Unicode character of one Windows-1252 byte. The five bytes 1252 leaves undefined map
// to the C1 control of the same number, as Windows maps them.
char16_t Windows1252ToUnicode(BYTE byte);
