// Timers: SetTimer, KillTimer, the due-time bookkeeping and the clock they run by.
//
// A timer is not a queued message: when it is due, GetMessage makes a WM_TIMER for it
// after posted messages and paints, and the next one falls due a period after that
// delivery. A slow program therefore sees one WM_TIMER, not a backlog, as on Windows.
#include <QElapsedTimer>
#include <algorithm>
#include <vector>

#include "user/messages/message_queue.h"
#include "user/messages/timers.h"
#include "user/windows/window_store.h"

namespace {

struct TimerRecord {
    HWND window = 0;
    UINT id = 0;
    DWORD period = 0;
    DWORD due = 0;
    TIMERPROC procedure = nullptr;
};

struct TimerTable {
    std::vector<TimerRecord> timers;
    bool manualClock = false;
    DWORD manualNow = 0;
    UINT nextWindowlessId = 1;
    unsigned failuresArmed = 0;
};

TimerTable& Table() {
    static TimerTable table;
    return table;
}

QElapsedTimer& RealClock() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock;
}

// Due times compare through the signed difference, so the 32-bit clock may wrap.
bool IsDue(DWORD due, DWORD now) {
    return static_cast<int32_t>(now - due) >= 0;
}

bool PassesFilter(const TimerRecord& timer, HWND filter) {
    return filter == 0 || timer.window == filter || IsDescendantOf(timer.window, filter);
}

} // namespace

DWORD ClockNow() {
    const TimerTable& table = Table();
    return table.manualClock ? table.manualNow : static_cast<DWORD>(RealClock().elapsed());
}

bool ClockIsManual() {
    return Table().manualClock;
}

void UseManualClock() {
    TimerTable& table = Table();
    if (!table.manualClock) {
        table.manualNow = ClockNow();
        table.manualClock = true;
    }
}

void SetManualClock(DWORD now) {
    Table().manualNow = now;
}

std::optional<DWORD> EarliestTimerDue() {
    std::optional<DWORD> earliest;
    const DWORD now = ClockNow();
    for (const TimerRecord& timer : Table().timers) {
        if (!earliest || static_cast<int32_t>(timer.due - now) < static_cast<int32_t>(*earliest - now)) {
            earliest = timer.due;
        }
    }
    return earliest;
}

bool TakeDueTimer(HWND filter, UINT first, UINT last, bool remove, MSG* msg) {
    if (!(first == 0 && last == 0) && (WM_TIMER < first || WM_TIMER > last)) {
        return false;
    }
    const DWORD now = ClockNow();
    TimerRecord* chosen = nullptr;
    for (TimerRecord& timer : Table().timers) {
        if (IsDue(timer.due, now) && PassesFilter(timer, filter) &&
            (chosen == nullptr || static_cast<int32_t>(timer.due - chosen->due) < 0)) {
            chosen = &timer;
        }
    }
    if (chosen == nullptr) {
        return false;
    }
    *msg = MSG{chosen->window, WM_TIMER, static_cast<WPARAM>(chosen->id),
               reinterpret_cast<LPARAM>(chosen->procedure), now, CursorPosition()};
    if (remove) {
        chosen->due = now + chosen->period;
    }
    return true;
}

bool IsLiveTimerProcedure(HWND window, UINT id, LPARAM procedure) {
    for (const TimerRecord& timer : Table().timers) {
        if (timer.window == window && timer.id == id && reinterpret_cast<LPARAM>(timer.procedure) == procedure) {
            return true;
        }
    }
    return false;
}

void KillTimersOf(HWND window) {
    auto& timers = Table().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [window](const TimerRecord& timer) { return timer.window == window; }),
                 timers.end());
}

void ResetTimers() {
    TimerTable& table = Table();
    table.timers.clear();
    table.manualClock = false;
    table.nextWindowlessId = 1;
    table.failuresArmed = 0;
}

void TestFailTimers(unsigned count) {
    Table().failuresArmed = count;
}

// SetTimer (USER)
// Starts or restarts the timer (window, id) with a period of milliseconds (a DWORD here,
// wider than Win16's UINT; 0 counts as 1). Window 0 gets a fresh id, which is returned.
// Returns the id, or 0 for an unknown window or when a test made timers fail.
UINT WINAPI SetTimer(HWND window, UINT id, DWORD milliseconds, TIMERPROC procedure) {
    TimerTable& table = Table();
    if (window != 0 && FindWindowRecord(window) == nullptr) {
        return 0;
    }
    if (table.failuresArmed > 0) {
        --table.failuresArmed;
        return 0;
    }
    const DWORD period = std::max<DWORD>(milliseconds, 1);
    if (window == 0) {
        const auto inUse = [&table](UINT candidate) {
            return std::any_of(table.timers.begin(), table.timers.end(), [candidate](const TimerRecord& timer) {
                return timer.window == 0 && timer.id == candidate;
            });
        };
        do {
            id = table.nextWindowlessId++;
        } while (id == 0 || inUse(id));
    } else if (id == 0) {
        // Windows accepts id 0 for a window timer but returns it, which reads as failure.
        return 0;
    }
    for (TimerRecord& timer : table.timers) {
        if (timer.window == window && timer.id == id) {
            timer.period = period;
            timer.due = ClockNow() + period;
            timer.procedure = procedure;
            return id;
        }
    }
    table.timers.push_back(TimerRecord{window, id, period, ClockNow() + period, procedure});
    WakeMessageLoop();
    return id;
}

// KillTimer (USER)
// Stops the timer; a WM_TIMER for it is not made any more. FALSE when there was none.
BOOL WINAPI KillTimer(HWND window, UINT id) {
    auto& timers = Table().timers;
    const auto found = std::find_if(timers.begin(), timers.end(), [&](const TimerRecord& timer) {
        return timer.window == window && timer.id == id;
    });
    if (found == timers.end()) {
        return FALSE;
    }
    timers.erase(found);
    return TRUE;
}

// GetTickCount (USER)
// Milliseconds since the layer started, on the timer clock (the test's clock once a test
// has taken it over).
DWORD WINAPI GetTickCount(void) {
    return ClockNow();
}

// GetCurrentTime (USER)
DWORD WINAPI GetCurrentTime(void) {
    return ClockNow();
}
