// The "edit" control class: a single-line edit field.
//
// The text lives in a Qt line edit, as characters of the ANSI code page only. Keys reach
// the control as WM_KEYDOWN and WM_CHAR (through the queue and IsDialogMessage) and are
// carried out here on the line edit: caret moves, typing, Backspace and Delete, and the
// clipboard keys of Windows 3.1 (Ctrl+Ins, Shift+Ins, Shift+Del) and their Ctrl+C, Ctrl+V,
// Ctrl+X twins. Every change of the text sends EN_UPDATE, then EN_CHANGE, to the parent.
// The program sees the text as bytes: lengths, the limit, the caret and the selection
// count bytes, and under UTF-8 a position never falls inside a character's sequence.
// Known limitation: ES_MULTILINE is not offered; such a control edits one line.
#include <QLineEdit>
#include <QSignalBlocker>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "gdi/ansi_codepage.h"
#include "user/controls/system_classes.h"
#include "user/dialogs/dialogs.h"
#include "user/windows/window_store.h"

namespace {

// The limit of a new edit control, as Windows sets it.
constexpr int DefaultLimit = 30000;
constexpr int LargestLimit = 65535;

QLineEdit* LineEditOf(HWND edit) {
    return qobject_cast<QLineEdit*>(ControlWidget(edit));
}

// What the control keeps beside its line edit: the bytes of the text the program set (so
// that what the user left unchanged goes back as exactly those bytes), the limit in bytes,
// and the bytes of a character whose sequence is still arriving one WM_CHAR at a time.
struct EditBytes {
    AnsiTextMemory memory;
    size_t limit = DefaultLimit;
    std::string pending;
};

std::map<HWND, EditBytes>& AllEditBytes() {
    static std::map<HWND, EditBytes> all;
    return all;
}

EditBytes& BytesOfEdit(HWND edit) {
    return AllEditBytes()[edit];
}

// The bytes of the line edit's text, and for each of its UTF-16 units the byte offset of
// the character it belongs to (one entry more for the end).
struct TextBytes {
    std::string bytes;
    std::vector<size_t> offsets;
};

TextBytes BytesOfText(HWND edit, const QString& text) {
    TextBytes result;
    result.bytes = BytesOfEdit(edit).memory.BytesOf(text);
    result.offsets.reserve(static_cast<size_t>(text.size()) + 1);
    size_t offset = 0;
    while (offset < result.bytes.size()) {
        const AnsiCharacter character = NextAnsiCharacter(result.bytes.data() + offset, result.bytes.size() - offset);
        result.offsets.push_back(offset);
        if (character.code >= 0x10000) {
            result.offsets.push_back(offset);
        }
        offset += character.length;
    }
    result.offsets.resize(static_cast<size_t>(text.size()), offset);
    result.offsets.push_back(offset);
    return result;
}

// The UTF-16 index of the character holding byte position `position` (its first byte;
// the end for a position past the text).
int UnitOfByte(const TextBytes& text, size_t position) {
    int unit = 0;
    for (size_t i = 0; i < text.offsets.size() && text.offsets[i] <= position; ++i) {
        if (i == 0 || text.offsets[i] != text.offsets[i - 1]) {
            unit = static_cast<int>(i);
        }
    }
    return unit;
}

// The longest start of text, in whole characters, whose bytes fit into room.
QString WholeCharactersWithin(const QString& text, size_t room) {
    const std::string bytes = QStringToAnsi(text);
    qsizetype units = 0;
    size_t used = 0;
    while (used < bytes.size()) {
        const AnsiCharacter character = NextAnsiCharacter(bytes.data() + used, bytes.size() - used);
        if (used + character.length > room) {
            break;
        }
        used += character.length;
        units += character.code >= 0x10000 ? 2 : 1;
    }
    return text.left(units);
}

DWORD StyleOf(HWND edit) {
    const WindowRecord* record = FindWindowRecord(edit);
    return record != nullptr ? record->style : 0;
}

void Notify(HWND edit, WORD code) {
    SendMessage(GetParent(edit), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(edit)),
                MAKELPARAM(edit, code));
}

// Text as this control holds it: characters of the ANSI code page only (under 1252 others
// become '?'), converted to upper or lower case when its style asks.
QString Conformed(HWND edit, const QString& text) {
    QString result = AnsiToQString(QStringToAnsi(text).c_str());
    const DWORD style = StyleOf(edit);
    if (style & ES_UPPERCASE) {
        result = result.toUpper();
    } else if (style & ES_LOWERCASE) {
        result = result.toLower();
    }
    return AnsiToQString(QStringToAnsi(result).c_str());
}

void TextChanged(HWND edit) {
    QLineEdit* line = LineEditOf(edit);
    if (line == nullptr) {
        return;
    }
    // Text that reached the widget another way (a middle-click paste) is conformed too,
    // and cut to the whole characters that the limit allows.
    QString conformed = Conformed(edit, line->text());
    if (BytesOfText(edit, conformed).bytes.size() > BytesOfEdit(edit).limit) {
        conformed = WholeCharactersWithin(conformed, BytesOfEdit(edit).limit);
    }
    if (conformed != line->text()) {
        const QSignalBlocker blocker(line);
        const int caret = line->cursorPosition();
        line->setText(conformed);
        line->setCursorPosition(caret);
    }
    QtCallbackScope scope;
    Notify(edit, EN_UPDATE);
    Notify(edit, EN_CHANGE);
}

// Inserts in place of the selection, as far as the limit (in bytes) allows, in whole
// characters; EN_MAXTEXT when the text did not fit whole.
void InsertText(HWND edit, const QString& text) {
    QLineEdit* line = LineEditOf(edit);
    if (line == nullptr || line->isReadOnly()) {
        return;
    }
    const QString conformed = Conformed(edit, text);
    const TextBytes now = BytesOfText(edit, line->text());
    size_t selected = 0;
    if (line->hasSelectedText()) {
        const auto start = static_cast<size_t>(line->selectionStart());
        selected = now.offsets[start + static_cast<size_t>(line->selectedText().size())] - now.offsets[start];
    }
    const size_t used = now.bytes.size() - selected;
    const size_t room = BytesOfEdit(edit).limit > used ? BytesOfEdit(edit).limit - used : 0;
    const QString fitting = WholeCharactersWithin(conformed, room);
    if (fitting.size() < conformed.size()) {
        Notify(edit, EN_MAXTEXT);
        if (fitting.isEmpty()) {
            return;
        }
    }
    line->insert(fitting);
}

// Shows the program's bytes as the control's text.
void ShowBytes(HWND edit, QLineEdit* line, const char* bytes) {
    line->setText(Conformed(edit, BytesOfEdit(edit).memory.Show(bytes != nullptr ? bytes : "")));
}

void CopyToClipboard(HWND edit) {
    QLineEdit* line = LineEditOf(edit);
    if (line == nullptr || !line->hasSelectedText() || line->echoMode() != QLineEdit::Normal) {
        return;
    }
    const TextBytes text = BytesOfText(edit, line->text());
    const auto start = static_cast<size_t>(line->selectionStart());
    const size_t first = text.offsets[start];
    const std::string bytes =
        text.bytes.substr(first, text.offsets[start + static_cast<size_t>(line->selectedText().size())] - first);
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size() + 1));
    char* address = static_cast<char*>(GlobalLock(block));
    if (address == nullptr) {
        GlobalFree(block);
        return;
    }
    std::memcpy(address, bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(block);
    if (!OpenClipboard(edit)) {
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    if (SetClipboardData(CF_TEXT, block) == 0) {
        GlobalFree(block);
    }
    CloseClipboard();
}

// Pastes the clipboard's text up to its first line end (one line is all this edits).
void PasteFromClipboard(HWND edit) {
    if (!OpenClipboard(edit)) {
        return;
    }
    const HANDLE block = GetClipboardData(CF_TEXT);
    std::string bytes;
    if (const char* text = static_cast<const char*>(GlobalLock(block))) {
        const size_t size = GlobalSize(block);
        size_t length = 0;
        while (length < size && text[length] != '\0' && text[length] != '\r' &&
               text[length] != '\n') {
            ++length;
        }
        bytes.assign(text, length);
        GlobalUnlock(block);
    }
    CloseClipboard();
    InsertText(edit, AnsiToQString(bytes.c_str(), static_cast<int>(bytes.size())));
}

void DeleteSelection(HWND edit) {
    QLineEdit* line = LineEditOf(edit);
    if (line != nullptr && line->hasSelectedText() && !line->isReadOnly()) {
        line->del();
    }
}

void KeyDown(HWND edit, WPARAM key) {
    QLineEdit* line = LineEditOf(edit);
    if (line == nullptr) {
        return;
    }
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    switch (key) {
    case VK_LEFT:
        control ? line->cursorWordBackward(shift) : line->cursorBackward(shift, 1);
        break;
    case VK_RIGHT:
        control ? line->cursorWordForward(shift) : line->cursorForward(shift, 1);
        break;
    case VK_HOME:
        line->home(shift);
        break;
    case VK_END:
        line->end(shift);
        break;
    case VK_DELETE:
        if (shift) {
            CopyToClipboard(edit);
            DeleteSelection(edit);
        } else if (!line->isReadOnly()) {
            line->del();
        }
        break;
    case VK_INSERT:
        if (control) {
            CopyToClipboard(edit);
        } else if (shift) {
            PasteFromClipboard(edit);
        }
        break;
    default:
        break;
    }
}

// Whether bytes are the start of a valid sequence still waiting for its last bytes.
bool SequenceGoesOn(const std::string& bytes) {
    for (const char next : {'\x80', '\x90', '\xA0'}) {
        std::string longer = bytes;
        while (longer.size() < 4) {
            longer.push_back(next);
            if (NextAnsiCharacter(longer.data(), longer.size()).length == longer.size()) {
                return true;
            }
        }
    }
    return false;
}

// A typed byte. Under UTF-8 a character arrives as the bytes of its sequence, one WM_CHAR
// each, and is inserted once whole; a byte that cannot go on with the waiting ones lets
// them in as what they are alone (their 1252 characters).
void InsertCharacterByte(HWND edit, char byte) {
    std::string& pending = BytesOfEdit(edit).pending;
    pending.push_back(byte);
    while (!pending.empty() && !SequenceGoesOn(pending)) {
        const AnsiCharacter character = NextAnsiCharacter(pending.data(), pending.size());
        const std::string whole = pending.substr(0, character.length);
        pending.erase(0, character.length);
        InsertText(edit, AnsiToQString(whole.data(), static_cast<int>(whole.size())));
    }
}

void Character(HWND edit, WPARAM code) {
    QLineEdit* line = LineEditOf(edit);
    if (line == nullptr) {
        return;
    }
    if (code < 0x20) {
        BytesOfEdit(edit).pending.clear();
    }
    switch (code) {
    case 0x08:
        if (!line->isReadOnly()) {
            line->backspace();
        }
        return;
    case 0x03:
        CopyToClipboard(edit);
        return;
    case 0x16:
        PasteFromClipboard(edit);
        return;
    case 0x18:
        CopyToClipboard(edit);
        DeleteSelection(edit);
        return;
    default:
        break;
    }
    if (code >= 0x20) {
        InsertCharacterByte(edit, static_cast<char>(code));
    }
}

QLineEdit* MakeWidget(HWND edit) {
    const DWORD style = StyleOf(edit);
    auto* line = new QLineEdit;
    line->setFrame(false); // WS_BORDER draws the control's border
    line->setMaxLength(DefaultLimit);
    line->setContextMenuPolicy(Qt::NoContextMenu);
    line->setAcceptDrops(false);
    line->setReadOnly((style & ES_READONLY) != 0);
    if (style & ES_PASSWORD) {
        line->setEchoMode(QLineEdit::Password);
    }
    const int horizontal = (style & 0x03) == ES_CENTER  ? Qt::AlignHCenter
                           : (style & 0x03) == ES_RIGHT ? Qt::AlignRight
                                                        : Qt::AlignLeft;
    line->setAlignment(Qt::Alignment(horizontal) | Qt::AlignVCenter);
    const WindowRecord* record = FindWindowRecord(edit);
    ShowBytes(edit, line, record != nullptr ? record->text.c_str() : "");
    QObject::connect(line, &QLineEdit::textChanged, line, [edit] { TextChanged(edit); });
    return line;
}

LRESULT Selection(HWND edit) {
    QLineEdit* line = LineEditOf(edit);
    if (line == nullptr) {
        return 0;
    }
    const TextBytes text = BytesOfText(edit, line->text());
    const auto at = [&text](int unit) { return static_cast<WORD>(text.offsets[static_cast<size_t>(unit)]); };
    if (!line->hasSelectedText()) {
        return MAKELRESULT(at(line->cursorPosition()), at(line->cursorPosition()));
    }
    return MAKELRESULT(at(line->selectionStart()), at(line->selectionEnd()));
}

// EM_SETSEL: start and end in lParam; an end past the text (0xFFFF) is its end, a start
// of 0xFFFF removes the selection.
void Select(HWND edit, LPARAM range) {
    QLineEdit* line = LineEditOf(edit);
    if (line == nullptr) {
        return;
    }
    if (LOWORD(range) == 0xFFFF) {
        line->deselect();
        return;
    }
    // A byte position inside a character's sequence stands for the character's start.
    const TextBytes text = BytesOfText(edit, line->text());
    const int start = UnitOfByte(text, LOWORD(range));
    const int end = UnitOfByte(text, HIWORD(range));
    line->setSelection(start, end - start);
}

LRESULT CopyText(HWND edit, WPARAM size, LPSTR buffer) {
    QLineEdit* line = LineEditOf(edit);
    if (line == nullptr || buffer == nullptr || size == 0) {
        return 0;
    }
    // A buffer too small takes the whole characters that fit.
    const TextBytes text = BytesOfText(edit, line->text());
    const std::string& bytes = text.bytes;
    size_t copied = std::min(bytes.size(), static_cast<size_t>(size) - 1);
    if (copied < bytes.size()) {
        copied = text.offsets[static_cast<size_t>(UnitOfByte(text, copied))];
    }
    std::memcpy(buffer, bytes.data(), copied);
    buffer[copied] = '\0';
    return static_cast<LRESULT>(copied);
}

} // namespace

LRESULT CALLBACK EditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    QLineEdit* line = LineEditOf(edit);
    switch (message) {
    case WM_CREATE:
        AttachControlWidget(edit, MakeWidget(edit));
        return 0;
    case WM_GETDLGCODE:
        return DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_KEYDOWN:
        KeyDown(edit, wParam);
        return 0;
    case WM_CHAR:
        Character(edit, wParam);
        return 0;
    case WM_SETTEXT:
        // Known limitation: a text longer than the limit is cut to it (Windows keeps it).
        DefWindowProc(edit, message, wParam, lParam);
        if (line != nullptr) {
            // The program's text is announced even when it equals the old one, as on
            // Windows: EN_UPDATE before it shows, EN_CHANGE after.
            {
                const QSignalBlocker blocker(line);
                ShowBytes(edit, line, reinterpret_cast<LPCSTR>(lParam));
                line->setModified(false);
            }
            Notify(edit, EN_UPDATE);
            Notify(edit, EN_CHANGE);
        }
        return TRUE;
    case WM_GETTEXT:
        return CopyText(edit, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH:
        return line != nullptr ? static_cast<LRESULT>(BytesOfText(edit, line->text()).bytes.size()) : 0;
    case EM_GETSEL:
        return Selection(edit);
    case EM_SETSEL:
        Select(edit, lParam);
        return TRUE;
    case EM_REPLACESEL:
        InsertText(edit, AnsiToQString(reinterpret_cast<LPCSTR>(lParam)));
        return 0;
    case EM_LIMITTEXT:
        // The line edit's own limit counts UTF-16 units, never more than the bytes they
        // take, so it only stands guard; the control counts the bytes itself.
        BytesOfEdit(edit).limit = wParam == 0 ? LargestLimit : wParam;
        if (line != nullptr) {
            line->setMaxLength(static_cast<int>(BytesOfEdit(edit).limit));
        }
        return 0;
    case EM_GETMODIFY:
        return line != nullptr && line->isModified() ? TRUE : FALSE;
    case EM_SETMODIFY:
        if (line != nullptr) {
            line->setModified(wParam != 0);
        }
        return 0;
    case EM_SETREADONLY:
        if (line != nullptr) {
            line->setReadOnly(wParam != 0);
        }
        return TRUE;
    case WM_CUT:
        CopyToClipboard(edit);
        DeleteSelection(edit);
        return 0;
    case WM_COPY:
        CopyToClipboard(edit);
        return 0;
    case WM_PASTE:
        PasteFromClipboard(edit);
        return 0;
    case WM_CLEAR:
        DeleteSelection(edit);
        return 0;
    case WM_SETFOCUS:
        ControlDefaultProcedure(edit, message, wParam, lParam);
        Notify(edit, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        ControlDefaultProcedure(edit, message, wParam, lParam);
        Notify(edit, EN_KILLFOCUS);
        return 0;
    case WM_NCDESTROY:
        AllEditBytes().erase(edit);
        return ControlDefaultProcedure(edit, message, wParam, lParam);
    default:
        return ControlDefaultProcedure(edit, message, wParam, lParam);
    }
}
