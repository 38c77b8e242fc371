// The document lifecycle: the open document's path and the reset that drops it.
//
// Known limitation: so far only the line store's part of ResetDocument is here; the view,
// scroll bars and status panes are reset once those components exist.
#include "linestore/document.h"

#include "linestore/line_index.h"

DocumentRecord Document;

void ResetDocument() {
    CloseDocFile();
    FreeLineTables();
    LineStore.LineCount = 0;
}
