// Start-up of the program.
//
// Known limitation: the main window does not exist yet. For now the program indexes the
// file named on the command line, loads the first window of lines, says so on standard
// output and ends.
#include <cstdio>

#include <windows.h>

#include "linestore/document.h"
#include "linestore/line_cache.h"
#include "linestore/line_index.h"

int PASCAL WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    if (lstrlen(commandLine) == 0) {
        std::printf("lisket: no file named; usage: lisket FILE\n");
        return 0;
    }
    lstrcpyn(Document.CurrentPath, commandLine, sizeof Document.CurrentPath);
    if (!AllocLineTables() || !OpenDocFile()) {
        return 1;
    }
    const bool indexed = BuildLineIndex();
    if (indexed) {
        LoadLineCache(0);
    }
    CloseDocFile();
    if (!indexed) {
        FreeLineTables();
        return 1;
    }
    std::printf("lisket: %s has %u lines; %u of them are loaded. The viewer window is not built yet, "
                "so the program stops here.\n",
                Document.CurrentPath, static_cast<unsigned>(LineStore.LineCount),
                static_cast<unsigned>(LineStore.CacheCount));
    FreeLineTables();
    return 0;
}
