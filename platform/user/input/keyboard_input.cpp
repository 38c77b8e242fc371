// Keyboard input: Qt key events to WM_KEYDOWN / WM_SYSKEYDOWN and their ups, the key
// state tables, and TranslateMessage.
//
// A key goes to the focus window, or, when no window has the focus, to the active window
// as a WM_SYS* message, as on Windows. The state GetKeyState reports changes when a key
// message is retrieved, so it matches the message being handled; GetAsyncKeyState
// follows Qt's events at once. Keys that an open menu takes change both at once, and a
// Shift, Ctrl or Alt whose release the layer never saw (it went to another program, or
// to a widget outside the layer) is up again at the next key that says so.
#include <QKeyEvent>
#include <array>
#include <string>

#include "gdi/ansi_codepage.h"
#include "user/input/input.h"
#include "user/messages/message_queue.h"
#include "user/windows/window_store.h"
#include "win/codepage.h"

namespace {

struct KeyState {
    bool down = false;
    bool toggled = false;
};

struct KeyboardState {
    std::array<KeyState, 256> queued{};
    std::array<bool, 256> async{};
    MSG lastKeyDown{};
    QString lastKeyText;
    // Another key went down while Alt was held: Alt's release is then a plain WM_KEYUP
    // (a lone Alt's release is WM_SYSKEYUP, which enters the menu bar).
    bool altCombination = false;
};

KeyboardState& State() {
    static KeyboardState state;
    return state;
}

// The VK_OEM_* codes of the punctuation keys on a US keyboard.
constexpr int VkSemicolon = 0xBA, VkEquals = 0xBB, VkComma = 0xBC, VkMinus = 0xBD, VkPeriod = 0xBE,
              VkSlash = 0xBF, VkBackquote = 0xC0, VkOpenBracket = 0xDB, VkBackslash = 0xDC,
              VkCloseBracket = 0xDD, VkQuote = 0xDE;
// A printable key that has no code of its own still makes its character.
constexpr int VkOtherCharacter = 0xDF;

int VirtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = (event.modifiers() & Qt::KeypadModifier) != 0;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return key;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return keypad ? VK_NUMPAD0 + (key - Qt::Key_0) : key;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16) {
        return VK_F1 + (key - Qt::Key_F1);
    }
    switch (key) {
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Clear: return VK_CLEAR;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return VK_MENU;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Select: return VK_SELECT;
    case Qt::Key_Execute: return VK_EXECUTE;
    case Qt::Key_Asterisk: return keypad ? VK_MULTIPLY : '8';
    case Qt::Key_Plus: return keypad ? VK_ADD : VkEquals;
    case Qt::Key_Minus: return keypad ? VK_SUBTRACT : VkMinus;
    case Qt::Key_Period: return keypad ? VK_DECIMAL : VkPeriod;
    case Qt::Key_Slash: return keypad ? VK_DIVIDE : VkSlash;
    // Shifted digits of a US keyboard name their digit key.
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return VkSemicolon;
    case Qt::Key_Equal: return VkEquals;
    case Qt::Key_Comma:
    case Qt::Key_Less: return VkComma;
    case Qt::Key_Underscore: return VkMinus;
    case Qt::Key_Greater: return VkPeriod;
    case Qt::Key_Question: return VkSlash;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return VkBackquote;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return VkOpenBracket;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return VkBackslash;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return VkCloseBracket;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return VkQuote;
    default: return event.text().isEmpty() ? 0 : VkOtherCharacter;
    }
}

// The PC keyboard's scan code of a key (bits 16-23 of lParam), 0 where unknown.
int ScanCodeOf(int vk) {
    static const char* const rows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static const int rowStarts[] = {0x02, 0x10, 0x1E, 0x2C};
    for (int row = 0; row < 4; ++row) {
        for (int i = 0; rows[row][i] != '\0'; ++i) {
            if (rows[row][i] == vk) {
                return rowStarts[row] + i;
            }
        }
    }
    if (vk >= VK_F1 && vk <= VK_F10) {
        return 0x3B + (vk - VK_F1);
    }
    switch (vk) {
    case VK_ESCAPE: return 0x01;
    case VK_BACK: return 0x0E;
    case VK_TAB: return 0x0F;
    case VK_RETURN: return 0x1C;
    case VK_CONTROL: return 0x1D;
    case VK_SHIFT: return 0x2A;
    case VK_MENU: return 0x38;
    case VK_SPACE: return 0x39;
    case VK_CAPITAL: return 0x3A;
    case VK_NUMLOCK: return 0x45;
    case VK_SCROLL: return 0x46;
    case VK_HOME: return 0x47;
    case VK_UP: return 0x48;
    case VK_PRIOR: return 0x49;
    case VK_LEFT: return 0x4B;
    case VK_RIGHT: return 0x4D;
    case VK_END: return 0x4F;
    case VK_DOWN: return 0x50;
    case VK_NEXT: return 0x51;
    case VK_INSERT: return 0x52;
    case VK_DELETE: return 0x53;
    case VK_F11: return 0x57;
    case VK_F12: return 0x58;
    default: return 0;
    }
}

bool IsExtendedKey(int vk, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::KeypadModifier) {
        return vk == VK_RETURN || vk == VK_DIVIDE;
    }
    switch (vk) {
    case VK_INSERT: case VK_DELETE: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: case VK_NUMLOCK: return true;
    default: return false;
    }
}

// The character of a key message posted without Qt's text (by a program, or a test):
// what a US keyboard gives for it with the current Shift, Ctrl and Caps Lock state.
QString CharacterOfVirtualKey(int vk) {
    const KeyboardState& state = State();
    const bool shift = state.queued[VK_SHIFT].down;
    const bool control = state.queued[VK_CONTROL].down;
    if (vk >= 'A' && vk <= 'Z') {
        if (control) {
            return QString(QChar(vk - 'A' + 1));
        }
        const bool upper = shift != state.queued[VK_CAPITAL].toggled;
        return QString(QChar(upper ? vk : vk - 'A' + 'a'));
    }
    if (vk >= '0' && vk <= '9' && !shift && !control) {
        return QString(QChar(vk));
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        return QString(QChar('0' + vk - VK_NUMPAD0));
    }
    switch (vk) {
    case VK_SPACE: return QStringLiteral(" ");
    case VK_RETURN: return QStringLiteral("\r");
    case VK_BACK: return QStringLiteral("\b");
    case VK_TAB: return QStringLiteral("\t");
    case VK_ESCAPE: return QStringLiteral("\x1b");
    default: return QString();
    }
}

struct ModifierKey {
    int virtualKey;
    Qt::KeyboardModifier modifier;
};
constexpr ModifierKey ModifierKeys[] = {
    {VK_SHIFT, Qt::ShiftModifier}, {VK_CONTROL, Qt::ControlModifier}, {VK_MENU, Qt::AltModifier}};

// Every key event carries the modifiers held as it happened. A modifier the tables hold
// down that the event says is up was released where the layer could not see it (another
// program or a grab had the keyboard): it is up from now on. Alt's release is then no
// lone Alt any more, since this key came between.
void ForgetUnseenModifierReleases(const QKeyEvent& event, int vk) {
    KeyboardState& state = State();
    for (const ModifierKey& modifier : ModifierKeys) {
        const auto index = static_cast<size_t>(modifier.virtualKey);
        if (vk == modifier.virtualKey || !state.async[index] || (event.modifiers() & modifier.modifier)) {
            continue;
        }
        state.async[index] = false;
        ApplyQueuedKeyState(modifier.virtualKey, false);
        if (modifier.virtualKey == VK_MENU) {
            state.altCombination = true;
        }
    }
}

struct KeyChange {
    int virtualKey = 0;          // 0: the event is no key of ours (or a repeat's release)
    bool loneAltRelease = false; // Alt released with no other key pressed since it went down
};

// Records a key event in the asynchronous table and in Alt's combination flag.
KeyChange TrackKey(const QKeyEvent& event, bool press) {
    KeyboardState& state = State();
    KeyChange change;
    const int vk = VirtualKeyOf(event);
    // Qt marks a held key with release-press pairs; Windows repeats the key-down only.
    if (vk == 0 || (!press && event.isAutoRepeat())) {
        return change;
    }
    ForgetUnseenModifierReleases(event, vk);
    change.virtualKey = vk;
    state.async[static_cast<size_t>(vk)] = press;
    if (vk == VK_MENU && press) {
        // AltGr stands for Ctrl+Alt, as on Windows: pressed alone it is no menu key.
        state.altCombination = event.key() == Qt::Key_AltGr;
    } else if (vk == VK_MENU) {
        change.loneAltRelease = !state.altCombination;
    } else if (press && (state.async[VK_MENU] || (event.modifiers() & Qt::AltModifier))) {
        state.altCombination = true;
    }
    return change;
}

} // namespace

void KeyFromQt(HWND window, const QKeyEvent& event, bool press) {
    KeyboardState& state = State();
    const KeyChange change = TrackKey(event, press);
    const int vk = change.virtualKey;
    if (vk == 0) {
        return;
    }
    HWND target = GetFocus();
    bool forceSystem = false;
    if (target == 0) {
        target = GetActiveWindow() != 0 ? GetActiveWindow() : TopLevelOf(window);
        forceSystem = true;
    }
    const WindowRecord* record = FindWindowRecord(target);
    if (record == nullptr || (record->style & WS_DISABLED)) {
        return;
    }
    const bool alt = state.async[VK_MENU] || (event.modifiers() & Qt::AltModifier);
    const bool control = state.async[VK_CONTROL] || (event.modifiers() & Qt::ControlModifier);
    bool system = forceSystem || (alt && !control) || vk == VK_F10 || vk == VK_MENU;
    if (vk == VK_MENU && !press) {
        system = forceSystem || change.loneAltRelease;
    }
    UINT message = press ? WM_KEYDOWN : WM_KEYUP;
    if (system) {
        message = press ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    }
    DWORD flags = 1u | (static_cast<DWORD>(ScanCodeOf(vk)) << 16);
    if (IsExtendedKey(vk, event.modifiers())) {
        flags |= 1u << 24;
    }
    if (system ? (alt || vk == VK_MENU) : (alt && vk != VK_MENU)) {
        flags |= 1u << 29; // context code: Alt is down
    }
    // Qt tells a held key's repeats from a new press, even when the layer never saw the
    // key's last release.
    if (!press || event.isAutoRepeat()) {
        flags |= 1u << 30; // previous state: the key was down
    }
    if (!press) {
        flags |= 1u << 31;
    }
    QueuedMessage queued;
    queued.msg = MSG{target, message, static_cast<WPARAM>(vk), static_cast<LPARAM>(flags), 0, {0, 0}};
    queued.text = press ? event.text() : QString();
    queued.stateKey = vk;
    queued.stateDown = press;
    PostQueuedMessage(queued);
}

bool KeyStateFromQt(const QKeyEvent& event, bool press) {
    const KeyChange change = TrackKey(event, press);
    if (change.virtualKey != 0) {
        ApplyQueuedKeyState(change.virtualKey, press);
    }
    return change.loneAltRelease;
}

void ApplyQueuedKeyState(int virtualKey, bool down) {
    KeyState& key = State().queued[static_cast<size_t>(virtualKey & 0xFF)];
    if (down && !key.down) {
        key.toggled = !key.toggled;
    }
    key.down = down;
}

void RememberKeyText(const MSG& msg, const QString& text) {
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        State().lastKeyDown = msg;
        State().lastKeyText = text;
    }
}

void ForgetKeyText() {
    State().lastKeyDown = MSG{};
    State().lastKeyText.clear();
}

void ResetKeyboardState() {
    State() = KeyboardState{};
}

// GetKeyState (USER)
// The key's state as of the message being handled: high bit (negative) while down, low
// bit toggled at each press (Caps Lock and friends).
int16_t WINAPI GetKeyState(int virtualKey) {
    const KeyState& key = State().queued[static_cast<size_t>(virtualKey & 0xFF)];
    return static_cast<int16_t>((key.down ? 0x8000 : 0) | (key.toggled ? 1 : 0));
}

// GetAsyncKeyState (USER)
// The key's state now, as Qt last reported it; high bit while down.
int16_t WINAPI GetAsyncKeyState(int virtualKey) {
    return State().async[static_cast<size_t>(virtualKey & 0xFF)] ? static_cast<int16_t>(0x8000) : 0;
}

// TranslateMessage (USER)
// Posts WM_CHAR (WM_SYSCHAR for a WM_SYSKEYDOWN) ahead of the queue for the characters a
// key-down makes: the text Qt gave the key, or for a key message a program posted, the
// character of a US keyboard. Under 1252 characters that 1252 lacks make none; under UTF-8
// a character makes one message for each byte of its sequence, in order, as Windows sends
// the bytes of a double-byte character. Delete makes none, as on Windows. TRUE for the
// four key messages.
BOOL WINAPI TranslateMessage(const MSG* msg) {
    if (msg == nullptr) {
        return FALSE;
    }
    if (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP) {
        return TRUE;
    }
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) {
        return FALSE;
    }
    const KeyboardState& state = State();
    const MSG& last = state.lastKeyDown;
    const bool fromQt = last.hwnd == msg->hwnd && last.message == msg->message && last.wParam == msg->wParam &&
                        last.lParam == msg->lParam && last.time == msg->time;
    const QString text = fromQt ? state.lastKeyText : CharacterOfVirtualKey(msg->wParam);
    const UINT charMessage = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    if (msg->wParam == VK_DELETE) {
        return TRUE;
    }
    std::string bytes;
    if (GetACP() == CP_UTF8) {
        bytes = QStringToAnsi(text);
    } else {
        for (const QChar character : text) {
            BYTE byte = 0;
            if (UnicodeToAnsi(character, &byte)) {
                bytes.push_back(static_cast<char>(byte));
            }
        }
    }
    for (size_t i = bytes.size(); i-- > 0;) {
        const auto byte = static_cast<BYTE>(bytes[i]);
        QueuedMessage character;
        character.msg = MSG{msg->hwnd, charMessage, static_cast<WPARAM>(byte), msg->lParam, msg->time, msg->pt};
        PostQueuedMessageFirst(character);
    }
    return TRUE;
}
