// Clipboard functions: the program's clipboard and its bridge to the desktop's.
//
// The clipboard holds one global block per format; a block handed over belongs to the
// clipboard and is freed when the clipboard is emptied or the format is replaced. CF_TEXT
// (Windows-1252 bytes up to the first zero) is mirrored to the desktop's clipboard as
// Unicode, so other programs paste the right characters; text another program put there
// reads back as CF_TEXT, characters outside 1252 becoming '?'. When another program takes
// the desktop's clipboard, the blocks held here are freed, as Windows frees the data of
// the previous owner. When the program ends, the clipboard ends with it: the desktop keeps
// its own copy of the text, and the blocks held here are freed.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstring>
#include <map>
#include <string>

#include "gdi/ansi_codepage.h"
#include "base/qt_application.h"
#include "kernel/global_memory.h"
#include "user/windows/window_store.h"
#include "win/codepage.h"
#include "win/kernel.h"
#include "win/testing.h"
#include "win/user.h"

namespace {

struct ClipboardState {
    // The heap is made first, so it outlives this state when the program ends.
    ClipboardState() { EnsureGlobalHeap(); }
    // The blocks handed over belong to the clipboard: they go when the program ends.
    ~ClipboardState() { FreeBlocks(); }
    ClipboardState(const ClipboardState&) = delete;
    ClipboardState& operator=(const ClipboardState&) = delete;

    void FreeBlocks() {
        for (const auto& [format, block] : blocks) {
            GlobalFree(block);
        }
        blocks.clear();
    }

    bool open = false;
    QString primaryOffered; // the text last given to SetPrimarySelectionText
    HWND openWindow = 0; // may be 0: opened for the task
    HWND owner = 0;
    std::map<UINT, HGLOBAL> blocks;
    // The text this program last put on the desktop, to tell its own change from another
    // program's (the desktop may report either late).
    QString textPutOnDesktop;
    bool desktopTextIsOurs = false;
    bool puttingOnDesktop = false;
    bool watching = false;
};

ClipboardState& State() {
    static ClipboardState state;
    return state;
}

void FreeBlocks() {
    State().FreeBlocks();
}

void DesktopChanged() {
    ClipboardState& state = State();
    if (state.puttingOnDesktop) {
        return;
    }
    const QString text = QGuiApplication::clipboard()->text();
    if (state.desktopTextIsOurs && text == state.textPutOnDesktop) {
        return;
    }
    // Another program owns the clipboard now: what was held here is gone.
    FreeBlocks();
    state.owner = 0;
    state.desktopTextIsOurs = false;
}

QClipboard* Desktop() {
    PlatformApplication();
    ClipboardState& state = State();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!state.watching) {
        QObject::connect(clipboard, &QClipboard::changed, clipboard, [](QClipboard::Mode mode) {
            if (mode == QClipboard::Clipboard) {
                DesktopChanged();
            }
        });
        state.watching = true;
    }
    return clipboard;
}

void PutOnDesktop(const QString* text) {
    ClipboardState& state = State();
    QClipboard* clipboard = Desktop();
    state.puttingOnDesktop = true;
    if (text != nullptr) {
        clipboard->setText(*text);
        state.textPutOnDesktop = *text;
    } else {
        clipboard->clear();
        state.textPutOnDesktop.clear();
    }
    state.desktopTextIsOurs = true;
    state.puttingOnDesktop = false;
}

// The Unicode text of a CF_TEXT block: its bytes up to the first zero, never past its end.
QString TextOfBlock(HGLOBAL block) {
    const DWORD size = GlobalSize(block);
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    if (bytes == nullptr) {
        return QString();
    }
    const void* zero = std::memchr(bytes, 0, size);
    const DWORD length = zero ? static_cast<DWORD>(static_cast<const char*>(zero) - bytes) : size;
    const QString text = AnsiToQString(bytes, static_cast<int>(length));
    GlobalUnlock(block);
    return text;
}

// ANSI bytes of desktop text: under 1252 one byte per character (a character outside the
// Basic Multilingual Plane included), '?' for one 1252 lacks; under UTF-8 the characters'
// sequences. The text ends at a zero character. A line feed
// without a carriage return (the desktop's line end) becomes CR LF, the line end
// Windows programs expect in CF_TEXT.
std::string AnsiOfDesktopText(const QString& text) {
    std::string bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        if (character.unicode() == 0) {
            break;
        }
        if (character == u'\n' && (i == 0 || text[i - 1] != u'\r')) {
            bytes.push_back('\r');
        }
        const bool pair = character.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (GetACP() == CP_UTF8) {
            bytes += QStringToAnsi(text.mid(i, pair ? 2 : 1));
        } else {
            BYTE byte = 0;
            bytes.push_back(UnicodeToAnsi(character, &byte) ? static_cast<char>(byte) : '?');
        }
        if (pair) {
            ++i;
        }
    }
    return bytes;
}

// A block holding the desktop's text as CF_TEXT, kept by the clipboard; 0 when the
// desktop has no text or memory ran out.
HGLOBAL BlockFromDesktop() {
    const QMimeData* data = Desktop()->mimeData();
    if (data == nullptr || !data->hasText()) {
        return 0;
    }
    const std::string bytes = AnsiOfDesktopText(data->text());
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size() + 1));
    char* address = static_cast<char*>(GlobalLock(block));
    if (address == nullptr) {
        GlobalFree(block);
        return 0;
    }
    std::memcpy(address, bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(block);
    State().blocks[CF_TEXT] = block;
    return block;
}

// The window that has the clipboard open still exists (or it was opened for the task).
bool HeldOpenByAnother(HWND window) {
    const ClipboardState& state = State();
    if (!state.open) {
        return false;
    }
    const bool openerAlive = state.openWindow == 0 || FindWindowRecord(state.openWindow) != nullptr;
    return openerAlive && state.openWindow != window;
}

} // namespace

// OpenClipboard (USER)
// Opens the clipboard for the window (0: for the task). Fails while another window has it
// open; a window destroyed while holding it open holds nothing, so the clipboard is not
// locked for good. Opening it again from the window that has it open succeeds.
BOOL WINAPI OpenClipboard(HWND window) {
    if (window != 0 && FindWindowRecord(window) == nullptr) {
        return FALSE;
    }
    if (HeldOpenByAnother(window)) {
        return FALSE;
    }
    ClipboardState& state = State();
    state.open = true;
    state.openWindow = window;
    return TRUE;
}

// CloseClipboard (USER)
BOOL WINAPI CloseClipboard(void) {
    ClipboardState& state = State();
    if (!state.open) {
        return FALSE;
    }
    state.open = false;
    state.openWindow = 0;
    return TRUE;
}

// EmptyClipboard (USER)
// Frees every block held, clears the desktop's clipboard and makes the window that opened
// the clipboard its owner. Differs from Windows: the previous owner is not sent
// WM_DESTROYCLIPBOARD.
BOOL WINAPI EmptyClipboard(void) {
    ClipboardState& state = State();
    if (!state.open) {
        return FALSE;
    }
    FreeBlocks();
    PutOnDesktop(nullptr);
    state.owner = state.openWindow;
    return TRUE;
}

// SetClipboardData (USER)
// Takes the block for the format (freeing the one it replaces) and, for CF_TEXT, puts its
// text on the desktop's clipboard at once. Returns the block; 0 when the clipboard is not
// open or the handle names no block, and the block then stays the caller's.
// Known limitation: delayed rendering (a null block, WM_RENDERFORMAT) is not offered.
HANDLE WINAPI SetClipboardData(UINT format, HANDLE block) {
    ClipboardState& state = State();
    if (!state.open || format == 0 || GlobalLock(block) == nullptr) {
        return 0;
    }
    GlobalUnlock(block);
    const auto held = state.blocks.find(format);
    if (held != state.blocks.end() && held->second != block) {
        GlobalFree(held->second);
    }
    if (format == CF_TEXT) {
        const QString text = TextOfBlock(block);
        PutOnDesktop(&text);
    }
    // The desktop may have reported the change by now; the block is held from here on.
    state.blocks[format] = block;
    return block;
}

// GetClipboardData (USER)
// The block of the format while the clipboard is open; it stays the clipboard's. CF_TEXT
// comes from the desktop when another program put text there.
HANDLE WINAPI GetClipboardData(UINT format) {
    ClipboardState& state = State();
    if (!state.open) {
        return 0;
    }
    Desktop();
    if (const auto held = state.blocks.find(format); held != state.blocks.end()) {
        return held->second;
    }
    return format == CF_TEXT ? BlockFromDesktop() : 0;
}

// IsClipboardFormatAvailable (USER)
// Needs no open clipboard. CF_TEXT is there when a block is held or the desktop has text.
BOOL WINAPI IsClipboardFormatAvailable(UINT format) {
    ClipboardState& state = State();
    Desktop();
    if (state.blocks.count(format) != 0) {
        return TRUE;
    }
    if (format != CF_TEXT) {
        return FALSE;
    }
    const QMimeData* data = Desktop()->mimeData();
    return data != nullptr && data->hasText() ? TRUE : FALSE;
}

// GetClipboardOwner (USER)
// The window that last emptied the clipboard; 0 when it is gone or another program owns
// the desktop's clipboard.
HWND WINAPI GetClipboardOwner(void) {
    const HWND owner = State().owner;
    return FindWindowRecord(owner) != nullptr ? owner : 0;
}

// GetOpenClipboardWindow (USER)
HWND WINAPI GetOpenClipboardWindow(void) {
    const ClipboardState& state = State();
    return state.open && FindWindowRecord(state.openWindow) != nullptr ? state.openWindow : 0;
}

BOOL WINAPI SetPrimarySelectionText(LPCSTR text) {
    if (text == nullptr) {
        return FALSE;
    }
    QClipboard* clipboard = Desktop();
    State().primaryOffered = AnsiToQString(text);
    if (!clipboard->supportsSelection()) {
        return FALSE;
    }
    clipboard->setText(State().primaryOffered, QClipboard::Selection);
    return TRUE;
}

std::string TestOfferedPrimarySelectionText() {
    return State().primaryOffered.toStdString();
}

std::string TestDesktopClipboardText() {
    return Desktop()->text().toStdString();
}

void TestSetDesktopClipboardText(const std::string& utf8) {
    // The desktop's change notice frees what was held, as for any other program's copy.
    Desktop()->setText(QString::fromStdString(utf8));
    QCoreApplication::processEvents();
}

void TestResetClipboard() {
    ClipboardState& state = State();
    FreeBlocks();
    PutOnDesktop(nullptr);
    state.open = false;
    state.openWindow = 0;
    state.owner = 0;
    state.desktopTextIsOurs = false;
    state.primaryOffered.clear();
}
