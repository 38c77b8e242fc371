// The message queue and loop: posting, sending, retrieving and dispatching messages.
//
// One task, one thread, one queue. GetMessage takes posted messages first (input from Qt
// is posted too, in arrival order), then the quit request, then WM_PAINT for a window
// with a non-empty update region, then WM_TIMER for a due timer; with nothing to take it
// sleeps in Qt's event processing, where Qt input, resizes and scroll bar actions arrive.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCursor>
#include <QTimer>
#include <deque>
#include <optional>

#include "base/device_pixels.h"
#include "kernel/profile_store.h"
#include "user/system_state.h"
#include "user/input/input.h"
#include "user/messages/message_queue.h"
#include "user/windows/window_registry.h"
#include "user/windows/painting.h"
#include "base/qt_application.h"
#include "user/messages/timers.h"
#include "user/windows/window_store.h"

namespace {

struct MessageQueue {
    std::deque<QueuedMessage> posted;
    bool quitPending = false;
    int quitCode = 0;
    DWORD lastMessageTime = 0;
};

MessageQueue& Queue() {
    static MessageQueue queue;
    return queue;
}

bool InRange(UINT message, UINT first, UINT last) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool PassesWindowFilter(HWND window, HWND filter) {
    return filter == 0 || window == filter || IsDescendantOf(window, filter);
}

void Complete(QueuedMessage& message) {
    if (message.msg.time == 0) {
        message.msg.time = ClockNow();
    }
    if (message.msg.pt.x == 0 && message.msg.pt.y == 0) {
        message.msg.pt = CursorPosition();
    }
}

bool Retrieve(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    MessageQueue& queue = Queue();
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        if (!PassesWindowFilter(it->msg.hwnd, filter) || !InRange(it->msg.message, first, last)) {
            continue;
        }
        *msg = it->msg;
        if (remove) {
            const QueuedMessage taken = *it;
            queue.posted.erase(it);
            if (taken.stateKey != 0) {
                ApplyQueuedKeyState(taken.stateKey, taken.stateDown);
                RememberKeyText(taken.msg, taken.text);
            } else {
                ForgetKeyText();
            }
        }
        queue.lastMessageTime = msg->time;
        return true;
    }
    if (queue.quitPending && InRange(WM_QUIT, first, last)) {
        *msg = MSG{0, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, ClockNow(), CursorPosition()};
        if (remove) {
            queue.quitPending = false;
        }
        return true;
    }
    if (InRange(WM_PAINT, first, last)) {
        if (const HWND window = FindWindowNeedingPaint(filter)) {
            *msg = MSG{window, WM_PAINT, 0, 0, ClockNow(), CursorPosition()};
            return true;
        }
    }
    if (TakeDueTimer(filter, first, last, remove, msg)) {
        queue.lastMessageTime = msg->time;
        return true;
    }
    return false;
}

// While Qt delivers a batch of events, the messages they post share one reading of the
// cursor position: they arrived together, and each reading is a round trip to the X
// server (300 keys sent at once cost 300 of them). Outside a batch every reading is fresh.
struct BatchCursor {
    bool inBatch = false;
    std::optional<POINT> position;
};

BatchCursor& Batch() {
    static BatchCursor batch;
    return batch;
}

class EventBatch {
public:
    EventBatch() { Batch() = BatchCursor{true, std::nullopt}; }
    ~EventBatch() { Batch() = BatchCursor{}; }
    EventBatch(const EventBatch&) = delete;
    EventBatch& operator=(const EventBatch&) = delete;
};

// Lets Qt deliver what has arrived (input, resizes, closes) without waiting.
void TakeInQtEvents() {
    PlatformApplication();
    {
        const EventBatch batch;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    CollectRetiredWindows();
}

// Sleeps in Qt's event processing until something arrives or the next timer falls due.
void WaitForEvents() {
    QTimer wakeUp;
    const std::optional<DWORD> due = EarliestTimerDue();
    if (due && !ClockIsManual()) {
        const int32_t wait = static_cast<int32_t>(*due - ClockNow());
        wakeUp.setSingleShot(true);
        wakeUp.start(wait > 0 ? wait : 0);
    }
    {
        const EventBatch batch;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    CollectRetiredWindows();
}

} // namespace

void PostQueuedMessage(QueuedMessage message) {
    Complete(message);
    Queue().posted.push_back(std::move(message));
    WakeMessageLoop();
}

void PostMouseMove(QueuedMessage message) {
    auto& posted = Queue().posted;
    if (!posted.empty() && posted.back().msg.message == WM_MOUSEMOVE && posted.back().msg.hwnd == message.msg.hwnd) {
        posted.pop_back();
    }
    PostQueuedMessage(std::move(message));
}

void PostQueuedMessageFirst(QueuedMessage message) {
    Complete(message);
    Queue().posted.push_front(std::move(message));
    WakeMessageLoop();
}

bool InputWaiting() {
    for (const QueuedMessage& message : Queue().posted) {
        const UINT kind = message.msg.message;
        if ((kind >= WM_KEYFIRST && kind <= WM_KEYLAST) || (kind >= WM_MOUSEFIRST && kind <= WM_MOUSELAST)) {
            return true;
        }
    }
    return false;
}

void ResetMessageQueue() {
    MessageQueue& queue = Queue();
    queue.posted.clear();
    queue.quitPending = false;
    queue.quitCode = 0;
}

void WakeMessageLoop() {
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        dispatcher->wakeUp();
    }
}

void PostWakeUpMessage() {
    QueuedMessage wake;
    wake.msg.message = WM_NULL;
    PostQueuedMessage(wake);
}

bool RunModalLoop(const std::function<bool()>& finished) {
    MSG msg{};
    while (!finished()) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return true;
}

POINT CursorPosition() {
    BatchCursor& batch = Batch();
    if (batch.inBatch && batch.position) {
        return *batch.position;
    }
    PlatformApplication();
    const QPoint position = ToDevice(QCursor::pos());
    const POINT point{static_cast<int16_t>(position.x()), static_cast<int16_t>(position.y())};
    if (batch.inBatch) {
        batch.position = point;
    }
    return point;
}

// GetMessage (USER)
// Waits for the next message of the task (posted, quit, paint, timer, in that order) that
// passes the filter (a window filter also takes its children's messages); FALSE for
// WM_QUIT. While it waits, Qt events are processed.
BOOL WINAPI GetMessage(MSG* msg, HWND window, UINT first, UINT last) {
    if (msg == nullptr) {
        return FALSE;
    }
    TakeInQtEvents();
    while (!Retrieve(msg, window, first, last, true)) {
        FlushProfilesWhenIdle();
        PublishTopLevelWindowsWhenIdle();
        PrepareWaitCursorWhenIdle();
        WaitForEvents();
    }
    if (msg->message == WM_QUIT) {
        FlushProfilesWhenIdle(); // the program is ending: its profile writes go out first
        return FALSE;
    }
    return TRUE;
}

// PeekMessage (USER)
// GetMessage without waiting: TRUE when a message was there. With PM_REMOVE it is taken
// (a WM_PAINT stays until the window is validated, as on Windows).
BOOL WINAPI PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT flags) {
    if (msg == nullptr) {
        return FALSE;
    }
    TakeInQtEvents();
    if (Retrieve(msg, window, first, last, (flags & PM_REMOVE) != 0)) {
        return TRUE;
    }
    FlushProfilesWhenIdle(); // nothing to do: gathered profile writes go out now
    PublishTopLevelWindowsWhenIdle();
    PrepareWaitCursorWhenIdle();
    return FALSE;
}

// WaitMessage (USER)
// Returns once a message can be retrieved.
void WINAPI WaitMessage(void) {
    MSG msg{};
    TakeInQtEvents();
    while (!Retrieve(&msg, 0, 0, 0, false)) {
        WaitForEvents();
    }
}

// PostMessage (USER)
// Queues the message for the window (0: for the task, as PostAppMessage; HWND_BROADCAST:
// for every top-level window of the task). Another program's window (from FindWindow) gets
// it through the window registry, without waiting. FALSE for a window that does not exist.
BOOL WINAPI PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window == HWND_BROADCAST) {
        for (HWND topLevel : TopLevelWindows()) {
            PostMessage(topLevel, message, wParam, lParam);
        }
        return TRUE;
    }
    if (window != 0 && FindWindowRecord(window) == nullptr) {
        return PostRemoteMessage(window, message, wParam, lParam) ? TRUE : FALSE;
    }
    QueuedMessage queued;
    queued.msg = MSG{window, message, wParam, lParam, 0, {0, 0}};
    PostQueuedMessage(queued);
    return TRUE;
}

// PostAppMessage (USER)
// Queues a message with window 0 for the task; GetMessage with a window filter of 0 takes
// it. FALSE for a task other than this program's.
BOOL WINAPI PostAppMessage(HTASK task, UINT message, WPARAM wParam, LPARAM lParam) {
    if (task != GetCurrentTask()) {
        return FALSE;
    }
    QueuedMessage queued;
    queued.msg = MSG{0, message, wParam, lParam, 0, {0, 0}};
    PostQueuedMessage(queued);
    return TRUE;
}

// PostQuitMessage (USER)
// Asks the loop to end: GetMessage returns WM_QUIT (FALSE) with the code once no posted
// message is left before it.
void WINAPI PostQuitMessage(int exitCode) {
    MessageQueue& queue = Queue();
    queue.quitPending = true;
    queue.quitCode = exitCode;
    WakeMessageLoop();
}

// SendMessage (USER)
// Calls the window procedure at once and returns its result; 0 for a window that does not
// exist. HWND_BROADCAST sends to every top-level window and returns 0.
LRESULT WINAPI SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window == HWND_BROADCAST) {
        for (HWND topLevel : TopLevelWindows()) {
            SendMessage(topLevel, message, wParam, lParam);
        }
        return 0;
    }
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || record->procedure == nullptr) {
        return 0;
    }
    const WNDPROC procedure = record->procedure;
    ProcedureScope scope;
    return procedure(window, message, wParam, lParam);
}

// DispatchMessage (USER)
// Passes a retrieved message to its window procedure; a WM_TIMER that carries a timer
// procedure goes to that procedure instead, but only when it is a live timer's.
LRESULT WINAPI DispatchMessage(const MSG* msg) {
    if (msg == nullptr) {
        return 0;
    }
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        if (IsLiveTimerProcedure(msg->hwnd, static_cast<UINT>(msg->wParam), msg->lParam)) {
            const auto procedure = reinterpret_cast<TIMERPROC>(msg->lParam);
            ProcedureScope scope;
            procedure(msg->hwnd, WM_TIMER, static_cast<UINT>(msg->wParam), ClockNow());
        }
        return 0;
    }
    if (msg->hwnd == 0 || msg->hwnd == HWND_BROADCAST) {
        return 0;
    }
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// CallWindowProc (USER)
LRESULT WINAPI CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (procedure == nullptr) {
        return 0;
    }
    ProcedureScope scope;
    return procedure(window, message, wParam, lParam);
}

// GetMessageTime (USER)
LONG WINAPI GetMessageTime(void) {
    return static_cast<LONG>(Queue().lastMessageTime);
}
