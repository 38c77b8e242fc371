// Copy to the clipboard.
//
// The selected lines are walked twice through GetLine, once to size the block and once to
// fill it, and each text is used before the next GetLine. One block holds the whole text;
// the clipboard owns it once SetClipboardData has taken it.
#include "textview/copy.h"

#include <windows.h>

#include "linestore/line_cache.h"
#include "shell/application.h"
#include "shell/messages.h"
#include "textview/selection.h"

namespace {

constexpr char LineBreak[] = "\r\n";
constexpr uint32_t LineBreakSize = 2;
// "Up to the end of the text" for BlockWriter::Append.
constexpr uint32_t WholeText = MaxCopySize;

uint16_t TextLength(const char* text) {
    return text ? uint16_t(lstrlen(text)) : 0;
}

// A Selection column on a text of that length. A reload can leave columns past the end of
// a line's new text; they count as its end, so nothing beyond the text is ever read.
uint16_t ClampColumn(uint16_t column, uint16_t length) {
    return column < length ? column : length;
}

// The bytes reserved for the text, NUL not included. Each line before the end line counts
// with its CR LF; an end column of 0 still reserves 2 bytes for the end line.
uint32_t ReserveSize(TextPos start, TextPos end) {
    if (start.line == end.line) {
        const uint16_t length = TextLength(GetLine(start.line));
        return uint32_t(ClampColumn(end.column, length) - ClampColumn(start.column, length));
    }
    const uint16_t firstLength = TextLength(GetLine(start.line));
    uint32_t size = firstLength - ClampColumn(start.column, firstLength) + LineBreakSize;
    for (uint32_t k = uint32_t(start.line) + 1; k < end.line; ++k) {
        size += TextLength(GetLine(uint16_t(k))) + LineBreakSize;
    }
    const uint16_t endColumn = ClampColumn(end.column, TextLength(GetLine(end.line)));
    size += endColumn > 0 ? endColumn : LineBreakSize;
    return size;
}

// Appends to the block and never passes its end. The fill fetches the lines again, and a
// failed line load shows a message box whose message loop can run a reload of the document
// (timer 1), so the second walk may meet longer texts than the first one measured.
class BlockWriter {
public:
    BlockWriter(char* block, uint32_t size) : cursor_(block), room_(size) { *cursor_ = '\0'; }

    // At most count characters of text, fewer when the text ends first.
    void Append(const char* text, uint32_t count) {
        if (text == nullptr || room_ <= 1) {
            return;
        }
        const uint32_t limit = count < room_ - 1 ? count : room_ - 1;
        lstrcpyn(cursor_, text, int(limit + 1));
        const uint32_t written = uint32_t(lstrlen(cursor_));
        cursor_ += written;
        room_ -= written;
    }

private:
    char* cursor_;
    uint32_t room_; // bytes left, the terminating NUL's included
};

// Writes the selected text into the block, its lines joined by CR LF: the first line from
// the start column, the end line up to the end column, and never more than size bytes
// with the terminating NUL.
void FillBlock(char* block, uint32_t size, TextPos start, TextPos end) {
    BlockWriter writer(block, size);
    if (start.line == end.line) {
        const char* text = GetLine(start.line);
        const uint16_t length = TextLength(text);
        const uint16_t from = ClampColumn(start.column, length);
        writer.Append(text ? text + from : nullptr, uint32_t(ClampColumn(end.column, length) - from));
        return;
    }
    const char* first = GetLine(start.line);
    writer.Append(first ? first + ClampColumn(start.column, TextLength(first)) : nullptr, WholeText);
    for (uint32_t k = uint32_t(start.line) + 1; k < end.line; ++k) {
        writer.Append(LineBreak, LineBreakSize);
        writer.Append(GetLine(uint16_t(k)), WholeText);
    }
    writer.Append(LineBreak, LineBreakSize);
    writer.Append(GetLine(end.line), end.column);
}

// The block is ours again when the clipboard cannot be opened or refuses it, and is freed
// then; once SetClipboardData has it, the clipboard owns it.
void HandToClipboard(HGLOBAL block) {
    if (!OpenClipboard(App.MainWindow)) {
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    if (SetClipboardData(CF_TEXT, block) == 0) {
        GlobalFree(block);
    }
    CloseClipboard();
}

} // namespace

void CopySelection() {
    // The hourglass shows until the copy is done.
    SetCursor(LoadCursor(0, IDC_WAIT));

    // The size the selected text needs. Without a document the Selection names no text (a
    // close leaves it as it was).
    const TextPos start = Selection.Start;
    const TextPos end = Selection.End;
    uint32_t size = LineStore.LineCount == 0 ? 0 : ReserveSize(start, end);
    if (size != 0) {
        // One byte more for the terminating NUL.
        size += 1;
        if (size > MaxCopySize) {
            Error("Too much to copy in one operation");
        } else {
            // The block is allocated and locked; when either fails nothing is copied.
            const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
            char* text = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
            if (text == nullptr) {
                if (block) {
                    GlobalFree(block);
                }
                Error("Unable to allocate space for clipboard data");
            } else {
                FillBlock(text, size, start, end);
                GlobalUnlock(block);
                HandToClipboard(block);
            }
        }
    }

    // Every path ends here, with the arrow back.
    SetCursor(LoadCursor(0, IDC_ARROW));
}

void OfferSelectionAsPrimary() {
    const TextPos start = Selection.Start;
    const TextPos end = Selection.End;
    const uint32_t size = LineStore.LineCount == 0 ? 0 : ReserveSize(start, end) + 1;
    if (size <= 1 || size > MaxCopySize) {
        return;
    }
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    char* text = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (text != nullptr) {
        FillBlock(text, size, start, end);
        SetPrimarySelectionText(text);
        GlobalUnlock(block);
    }
    if (block) {
        GlobalFree(block);
    }
}
