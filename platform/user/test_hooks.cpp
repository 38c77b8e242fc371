// Test hooks of the window core: pumping, the test clock, pixels, reset and user input
// delivered the way Qt delivers it.
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QWindow>

#include "base/device_pixels.h"
#include "gdi/deferred_writes.h"
#include "gdi/gdi_objects.h"
#include "user/controls/system_classes.h"
#include "user/dialogs/dialogs.h"
#include "user/input/focus.h"
#include "user/input/input.h"
#include "user/messages/message_queue.h"
#include "base/qt_application.h"
#include "user/system_state.h"
#include "user/windows/window_geometry.h"
#include "user/messages/timers.h"
#include "user/windows/window_store.h"
#include "user/windows/window_widgets.h"
#include "win/testing.h"

namespace {

// Enough for any real burst; a window that never validates its update region would
// otherwise keep a pump busy for ever.
constexpr unsigned PumpLimit = 100000;

// What the hooks keep between calls: a quit that a pump took from the queue, held until
// TestTakeQuit collects it, and whether the left button is down, so that a later move counts as a
// drag. TestResetWindows puts all of it back to these defaults.
struct HookState {
    bool quitTaken = false;
    int quitCode = 0;
    bool leftButtonDown = false;
};

HookState& State() {
    static HookState state;
    return state;
}

// Sends an event to the window (QWindow) holding the widget, as the platform delivers it,
// so Qt's own routing (focus widget, mouse grab, child under the point) decides.
void Deliver(QWidget* widget, QEvent* event) {
    QWidget* top = widget->window();
    // A widget has no window handle until its native window is created; the event then goes
    // straight to the widget, without Qt's window routing.
    if (QWindow* handle = top->windowHandle()) {
        QCoreApplication::sendEvent(handle, event);
    } else {
        QCoreApplication::sendEvent(widget, event);
    }
}

// Looks for the receiver of keys in a fixed order: the client of the focus window, then the frame
// of the active window, then the first visible top-level window. Null when none of them exists,
// which makes the key hooks return false without sending anything.
QWidget* KeyboardTarget() {
    if (const WindowRecord* record = FindWindowRecord(GetFocus())) {
        return record->client;
    }
    if (const WindowRecord* record = FindWindowRecord(GetActiveWindow())) {
        return record->frame;
    }
    for (HWND window : TopLevelWindows()) {
        const WindowRecord* record = FindWindowRecord(window);
        if (record->frame->isVisible()) {
            return record->frame;
        }
    }
    return nullptr;
}

// Gives the text a key event carries, since an event built by hand gets none from a keyboard
// layout. The order of the tests matters: letters with Control are settled before the general
// Control case, and that one before the switch, so Ctrl+Return carries no text.
QString TextOfKey(int key, Qt::KeyboardModifiers modifiers) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        if (modifiers & Qt::ControlModifier) {
            // Control with a letter types a control character counted from A = 1: Ctrl+C gives 3.
            return QString(QChar(key - Qt::Key_A + 1));
        }
        // Qt's key codes for letters are the capitals, so without Shift the offset from A is added
        // to 'a': Key_B gives 'b'. Caps Lock is not considered.
        return QString(QChar((modifiers & Qt::ShiftModifier) ? key : key - Qt::Key_A + 'a'));
    }
    if (modifiers & Qt::ControlModifier) {
        return QString();
    }
    // Shift changes nothing here: the key code already names the character, so Shift+1 still types
    // "1".
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
        return QString(QChar(key));
    }
    // A key of a letter beyond ASCII ("é", "ß", "ф") types it, as a keyboard with that key
    // does: Qt names the key by the capital letter.
    if (key > Qt::Key_AsciiTilde && key < Qt::Key_Escape && key != Qt::Key_unknown) {
        const char32_t code = static_cast<char32_t>(key);
        // Built from a full code point, so a letter above U+FFFF becomes a surrogate pair instead
        // of being cut to 16 bits.
        const QString letter = QString::fromUcs4(&code, 1);
        return (modifiers & Qt::ShiftModifier) ? letter.toUpper() : letter.toLower();
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    case Qt::Key_Delete: return QStringLiteral("\x7f");
    default: return QString();
    }
}

// Accepts exactly one key with its modifiers. An empty string (count 0), a sequence such as
// "Ctrl+K, Ctrl+C" (count 2) and an unknown key give false, and the outputs are written only on
// success.
bool ParseKey(const std::string& keys, int* key, Qt::KeyboardModifiers* modifiers) {
    // Qt's key-sequence notation has no name for AltGr.
    if (keys == "AltGr") {
        *key = Qt::Key_AltGr;
        *modifiers = Qt::NoModifier;
        return true;
    }
    const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(keys), QKeySequence::PortableText);
    // The count has to be tested first, because sequence[0] exists only when the sequence is not
    // empty.
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) {
        return false;
    }
    *key = sequence[0].key();
    *modifiers = sequence[0].keyboardModifiers();
    return true;
}

// The event lives on the stack, which works because sendEvent is synchronous: its handlers have
// run by the time this returns.
void SendKey(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text,
             bool autoRepeat) {
    QKeyEvent event(type, key, modifiers, text, autoRepeat);
    Deliver(target, &event);
}

struct ModifierKey {
    Qt::KeyboardModifier modifier;
    Qt::Key key;
};
// TestPressKey presses these from first to last and releases them from last to first. A modifier
// not listed here, such as Meta, still travels in the flags of the main key but gets no events of
// its own.
constexpr ModifierKey ModifierKeys[] = {
    {Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control}, {Qt::AltModifier, Qt::Key_Alt}};

// Finds a scroll bar that is there to be used, or null. SB_CTL means the window is itself a scroll
// bar control, which must be enabled as well as not hidden; the window's own bars are only tested
// for being hidden. Any other value of bar gives null.
WindowScrollBar* BarOf(HWND window, int bar) {
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || !record->frame) {
        return nullptr;
    }
    if (bar == SB_CTL) {
        // The cast also gives null for a control of another kind, so asking for SB_CTL on a
        // button, say, finds no bar.
        auto* control = dynamic_cast<WindowScrollBar*>(ControlWidget(window));
        return control != nullptr && !control->isHidden() && control->isEnabled() ? control : nullptr;
    }
    WindowScrollBar* scrollBar = bar == SB_VERT ? record->frame->VerticalBar()
                                 : bar == SB_HORZ ? record->frame->HorizontalBar()
                                                  : nullptr;
    return scrollBar && !scrollBar->isHidden() ? scrollBar : nullptr;
}

// Clicks the centre of a part by sending press and release straight to the bar, not through its
// window as Deliver does. The point is worked out once, so the release comes where the press did
// even if the press moved the thumb.
void ClickBarPart(WindowScrollBar* bar, QStyle::SubControl part) {
    const QPoint at = bar->PartRect(part).center();
    const QPoint global = bar->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &press);
    // Qt's buttons argument is the state after the event: the left button is in it for the press
    // and gone for the release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &release);
}

} // namespace

// Runs the queue until it is empty, a WM_QUIT comes out or the limit is reached, and never waits
// for a message. The quit itself is neither dispatched nor counted, and messages behind it stay
// queued for the next pump.
unsigned TestPumpMessages() {
    PlatformApplication();
    unsigned dispatched = 0;
    MSG msg{};
    while (dispatched < PumpLimit && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // PM_REMOVE has taken the quit out of the queue, so it is noted here or lost.
            State().quitTaken = true;
            State().quitCode = static_cast<int>(msg.wParam);
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        ++dispatched;
    }
    return dispatched;
}

void TestUseManualClock() {
    UseManualClock();
}

// Moves the clock from one due timer to the next instead of jumping to the end, so handlers read
// the time at which their timer was due. With timers due after 30, 60 and 90 ms, an advance of 100
// stops at 30, 60, 90 and then 100, pumping at each. Returns the messages dispatched over all the
// pumps.
unsigned TestAdvanceTime(DWORD milliseconds) {
    UseManualClock();
    // The sum may wrap, so times are compared by signed difference. From 0xFFFFFFF0 an advance of
    // 0x20 gives target 0x10; a timer due at 0xFFFFFFF8 differs from it by -24 and rightly counts
    // as earlier. This holds for advances below 2^31 ms.
    const DWORD target = ClockNow() + milliseconds;
    // A quit that an earlier pump left untaken must not stop this advance; one that arrives during
    // it ends the walk through the timers.
    const bool quitBefore = State().quitTaken;
    // Pumping before the first look at the timers lets waiting messages start or stop timers, and
    // delivers those already due, before the clock moves.
    unsigned dispatched = TestPumpMessages();
    for (;;) {
        const std::optional<DWORD> due = EarliestTimerDue();
        if (!due || static_cast<int32_t>(*due - target) > 0 || (State().quitTaken && !quitBefore)) {
            break;
        }
        if (static_cast<int32_t>(*due - ClockNow()) <= 0) {
            break; // due now and still not delivered: nothing more will move it
        }
        SetManualClock(*due);
        dispatched += TestPumpMessages();
    }
    // The clock may already stand at the target, when a timer was due exactly then, and it is not
    // set back if a handler moved it further.
    if (static_cast<int32_t>(target - ClockNow()) > 0) {
        SetManualClock(target);
    }
    return dispatched + TestPumpMessages();
}

// Taking the quit clears it, so a second call returns false until another WM_QUIT is pumped.
// Without a quit, exitCode is left as it was.
bool TestTakeQuit(int* exitCode) {
    HookState& state = State();
    const bool taken = state.quitTaken;
    if (taken && exitCode != nullptr) {
        *exitCode = state.quitCode;
    }
    state.quitTaken = false;
    state.quitCode = 0;
    return taken;
}

COLORREF TestGetPixel(HWND window, int x, int y) {
    const WindowRecord* record = FindWindowRecord(window);
    // An unknown window and a point outside the image both give -1 (CLR_INVALID), which no real
    // colour equals.
    if (record == nullptr || !record->image.rect().contains(x, y)) {
        return static_cast<COLORREF>(-1);
    }
    // Drawing still held back for this image has to reach it before the pixel is read.
    FlushDeferredWrites(&record->image);
    return FromQColor(QColor(record->image.pixel(x, y)));
}

bool TestSaveWindowImage(HWND window, const std::string& path) {
    const WindowRecord* record = FindWindowRecord(window);
    if (record != nullptr) {
        FlushDeferredWrites(&record->image);
    }
    // The format is always PNG, whatever extension the path has. False for an unknown window or
    // when Qt cannot write the file.
    return record != nullptr && record->image.save(QString::fromStdString(path), "PNG");
}

std::string TestDesktopWindowTitle(HWND window) {
    const WindowRecord* record = FindWindowRecord(window);
    return record != nullptr && record->frame != nullptr ? record->frame->windowTitle().toStdString()
                                                         : std::string();
}

// Brings the window core back to its starting state between tests. Windows go first, while their
// classes and the queue still exist for the messages that destruction sends; the state those
// messages could touch is reset after that.
void TestResetWindows() {
    PlatformApplication();
    for (HWND window : TopLevelWindows()) {
        DestroyWindow(window);
    }
    // The list is fetched again: destroying the top-level windows takes their children along, and
    // this pass gets whatever is left.
    for (HWND window : AllWindows()) {
        DestroyWindow(window);
    }
    // Qt events left over from the destruction run before the retired windows are collected, and
    // before the queue is emptied, so messages they post are dropped too.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    CollectRetiredWindows();
    ResetMessageQueue();
    ResetTimers();
    ResetFocusAndCapture();
    ResetKeyboardState();
    ResetMouseState();
    ResetSystemColours();
    ResetCursor();
    UnregisterAllClasses();
    // The system classes went with all the others, and the next test needs them to create
    // controls.
    RegisterSystemClasses();
    TestDrawThroughPainter(false);
    State() = HookState{};
}

// Types a whole chord as a keyboard would. Ctrl+Shift+A sends Shift down, Control down, A down, A
// up, Control up, Shift up. The target is chosen once, before the first event. False, with nothing
// sent, when the text does not parse or no window can take keys.
bool TestPressKey(const std::string& keys) {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QWidget* target = KeyboardTarget();
    if (!ParseKey(keys, &key, &modifiers) || target == nullptr) {
        return false;
    }
    Qt::KeyboardModifiers held;
    for (const ModifierKey& modifier : ModifierKeys) {
        if (modifiers & modifier.modifier) {
            // A modifier's press carries only those already down, while its release below still
            // includes itself: for Ctrl+Shift, Shift goes down with none and Control with Shift;
            // Control comes up with both and Shift with Shift.
            SendKey(target, QEvent::KeyPress, modifier.key, held, QString(), false);
            held |= modifier.modifier;
        }
    }
    const QString text = TextOfKey(key, modifiers);
    SendKey(target, QEvent::KeyPress, key, modifiers, text, false);
    SendKey(target, QEvent::KeyRelease, key, modifiers, text, false);
    for (int i = static_cast<int>(std::size(ModifierKeys)) - 1; i >= 0; --i) {
        if (modifiers & ModifierKeys[i].modifier) {
            SendKey(target, QEvent::KeyRelease, ModifierKeys[i].key, held, QString(), false);
            held &= ~Qt::KeyboardModifiers(ModifierKeys[i].modifier);
        }
    }
    return true;
}

// Sends only the key's own press. Modifiers in the text travel as flags, with no presses of their
// own, and the key counts as held until TestKeyUp sends its release.
bool TestKeyDown(const std::string& keys, bool autoRepeat) {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QWidget* target = KeyboardTarget();
    if (!ParseKey(keys, &key, &modifiers) || target == nullptr) {
        return false;
    }
    SendKey(target, QEvent::KeyPress, key, modifiers, TextOfKey(key, modifiers), autoRepeat);
    return true;
}

bool TestKeyUp(const std::string& keys) {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QWidget* target = KeyboardTarget();
    if (!ParseKey(keys, &key, &modifiers) || target == nullptr) {
        return false;
    }
    SendKey(target, QEvent::KeyRelease, key, modifiers, TextOfKey(key, modifiers), false);
    return true;
}

// Sends a left-button or move event to the top-level window, and Qt then picks the child under the
// point or the one that has the mouse grabbed. The button state outlasts the call: Press, Move,
// Release in three calls make a drag. DoubleClick leaves the button down, so a Release has to
// follow.
void TestMouse(HWND window, TestMouseAction action, int x, int y) {
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return;
    }
    HookState& state = State();
    QWidget* top = record->client->window();
    // (x, y) is a device pixel of the client area: the event comes at its centre in Qt's
    // logical coordinates, which the layer maps back to that pixel.
    const QPointF global = LogicalCentreOf(ClientOriginOnScreen(*record) + QPoint(x, y));
    const QPointF inWindow = top->mapFromGlobal(global);
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    switch (action) {
    case TestMouseAction::Press: type = QEvent::MouseButtonPress; button = Qt::LeftButton; state.leftButtonDown = true; break;
    case TestMouseAction::DoubleClick: type = QEvent::MouseButtonDblClick; button = Qt::LeftButton; state.leftButtonDown = true; break;
    case TestMouseAction::Release: type = QEvent::MouseButtonRelease; button = Qt::LeftButton; state.leftButtonDown = false; break;
    case TestMouseAction::Move: break;
    }
    // Read after the switch has updated the state, so a press includes its own button and a
    // release does not.
    const Qt::MouseButtons buttons = state.leftButtonDown ? Qt::LeftButton : Qt::NoButton;
    // Qt sends a press before its double-click event; the timestamps run on the test clock.
    if (action == TestMouseAction::DoubleClick) {
        QMouseEvent press(QEvent::MouseButtonPress, inWindow, inWindow, global, button, buttons, Qt::NoModifier);
        press.setTimestamp(ClockNow());
        Deliver(top, &press);
    }
    QMouseEvent event(type, inWindow, inWindow, global, button, buttons, Qt::NoModifier);
    event.setTimestamp(ClockNow());
    Deliver(top, &event);
}

// Line and page steps are real clicks on the bar's parts, so they take the path of a user's click;
// the jumps to either end have no part to click and use the slider's actions. False when BarOf
// finds no usable bar.
bool TestScrollBarAction(HWND window, int bar, TestScrollAction action) {
    WindowScrollBar* scrollBar = BarOf(window, bar);
    if (scrollBar == nullptr) {
        return false;
    }
    QtCallbackScope scope;
    switch (action) {
    case TestScrollAction::LineUp: ClickBarPart(scrollBar, QStyle::SC_ScrollBarSubLine); break;
    case TestScrollAction::LineDown: ClickBarPart(scrollBar, QStyle::SC_ScrollBarAddLine); break;
    case TestScrollAction::PageUp: ClickBarPart(scrollBar, QStyle::SC_ScrollBarSubPage); break;
    case TestScrollAction::PageDown: ClickBarPart(scrollBar, QStyle::SC_ScrollBarAddPage); break;
    case TestScrollAction::ToMinimum: scrollBar->triggerAction(QAbstractSlider::SliderToMinimum); break;
    case TestScrollAction::ToMaximum: scrollBar->triggerAction(QAbstractSlider::SliderToMaximum); break;
    }
    return true;
}

// Drags the thumb through the given positions in the bar's own units, and Qt keeps each within the
// bar's range. A count of 0 is a press and release without a move.
bool TestDragScrollThumb(HWND window, int bar, const int* positions, int count) {
    WindowScrollBar* scrollBar = BarOf(window, bar);
    if (scrollBar == nullptr || positions == nullptr) {
        return false;
    }
    QtCallbackScope scope;
    scrollBar->ApplyWaitingState(); // a drag starts from the bar the application set
    // The slider must be down before it moves, because Qt reports a position as a drag only then;
    // letting go afterwards marks the end of the drag.
    scrollBar->setSliderDown(true);
    for (int i = 0; i < count; ++i) {
        scrollBar->setSliderPosition(positions[i]);
    }
    scrollBar->setSliderDown(false);
    return true;
}

// Closes the window as its title bar would: close() sends a close event that can be refused, so
// the window may still exist afterwards. Child windows are left alone.
void TestCloseFromDesktop(HWND window) {
    const WindowRecord* record = FindWindowRecord(window);
    if (record != nullptr && record->frame && record->frame->isWindow()) {
        record->frame->close();
    }
}
