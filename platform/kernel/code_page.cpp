// GetACP and the test hooks of the ANSI code page.
#include "base/code_page.h"
#include "win/testing.h"

// GetACP (KERNEL)
// Windows fixes the ANSI code page per installation; here per run, from the environment.
UINT WINAPI GetACP() {
    return CurrentAnsiCodePage();
}

void TestSetAnsiCodePage(UINT codePage) {
    if (codePage == 1252 || codePage == CP_UTF8) {
        code_page::Current = codePage;
    }
}

UINT TestChooseAnsiCodePageAgain() {
    return code_page::Decide();
}
