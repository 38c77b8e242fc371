// The "edit" control class: a single-line edit field.
//
// The text lives in a Qt line edit, as Windows-1252 characters only. Keys reach the
// control as WM_KEYDOWN and WM_CHAR (through the queue and IsDialogMessage) and are
// carried out here on the line edit: caret moves, typing, Backspace and Delete, and the
// clipboard keys of Windows 3.1 (Ctrl+Ins, Shift+Ins, Shift+Del) and their Ctrl+C, Ctrl+V,
// Ctrl+X twins. Every change of the text sends EN_UPDATE, then EN_CHANGE, to the parent.
// Known limitation: ES_MULTILINE is not offered; such a control edits one line.
#include <QLineEdit>
#include <QSignalBlocker>
#include <cstring>
#include <string>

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

DWORD StyleOf(HWND edit) {
    const WindowRecord* record = FindWindowRecord(edit);
    return record != nullptr ? record->style : 0;
}

void Notify(HWND edit, WORD code) {
    SendMessage(GetParent(edit), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(edit)),
                MAKELPARAM(edit, code));
}

// Text as this control holds it: 1252 characters only (others become '?'), converted to
// upper or lower case when its style asks.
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
    // Text that reached the widget another way (a middle-click paste) is conformed too.
    const QString conformed = Conformed(edit, line->text());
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

// Inserts in place of the selection, as far as the limit allows; EN_MAXTEXT when the
// text did not fit whole.
void InsertText(HWND edit, const QString& text) {
    QLineEdit* line = LineEditOf(edit);
    if (line == nullptr || line->isReadOnly()) {
        return;
    }
    const QString conformed = Conformed(edit, text);
    const qsizetype room = line->maxLength() - (line->text().size() - line->selectedText().size());
    if (room < conformed.size()) {
        Notify(edit, EN_MAXTEXT);
        if (room <= 0) {
            return;
        }
    }
    line->insert(conformed.left(room));
}

void CopyToClipboard(HWND edit) {
    QLineEdit* line = LineEditOf(edit);
    if (line == nullptr || !line->hasSelectedText() || line->echoMode() != QLineEdit::Normal) {
        return;
    }
    const std::string bytes = QStringToAnsi(line->selectedText());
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

void Character(HWND edit, WPARAM code) {
    QLineEdit* line = LineEditOf(edit);
    if (line == nullptr) {
        return;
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
        InsertText(edit, QString(AnsiToUnicode(static_cast<BYTE>(code))));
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
    line->setText(Conformed(edit, AnsiToQString(record != nullptr ? record->text.c_str() : "")));
    QObject::connect(line, &QLineEdit::textChanged, line, [edit] { TextChanged(edit); });
    return line;
}

LRESULT Selection(HWND edit) {
    QLineEdit* line = LineEditOf(edit);
    if (line == nullptr) {
        return 0;
    }
    if (!line->hasSelectedText()) {
        return MAKELRESULT(line->cursorPosition(), line->cursorPosition());
    }
    return MAKELRESULT(line->selectionStart(), line->selectionEnd());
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
    const int length = static_cast<int>(line->text().size());
    const int start = std::min<int>(LOWORD(range), length);
    const int end = std::min<int>(HIWORD(range), length);
    line->setSelection(start, end - start);
}

LRESULT CopyText(HWND edit, WPARAM size, LPSTR buffer) {
    QLineEdit* line = LineEditOf(edit);
    if (line == nullptr || buffer == nullptr || size == 0) {
        return 0;
    }
    const std::string bytes = QStringToAnsi(line->text());
    const size_t copied = std::min(bytes.size(), static_cast<size_t>(size) - 1);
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
                line->setText(Conformed(edit, AnsiToQString(reinterpret_cast<LPCSTR>(lParam))));
                line->setModified(false);
            }
            Notify(edit, EN_UPDATE);
            Notify(edit, EN_CHANGE);
        }
        return TRUE;
    case WM_GETTEXT:
        return CopyText(edit, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH:
        return line != nullptr ? static_cast<LRESULT>(line->text().size()) : 0;
    case EM_GETSEL:
        return Selection(edit);
    case EM_SETSEL:
        Select(edit, lParam);
        return TRUE;
    case EM_REPLACESEL:
        InsertText(edit, AnsiToQString(reinterpret_cast<LPCSTR>(lParam)));
        return 0;
    case EM_LIMITTEXT:
        if (line != nullptr) {
            line->setMaxLength(wParam == 0 ? LargestLimit : static_cast<int>(wParam));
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
    default:
        return ControlDefaultProcedure(edit, message, wParam, lParam);
    }
}
