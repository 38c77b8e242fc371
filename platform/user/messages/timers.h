// Timers and the clock they run by, as the message queue reads them.
#pragma once

#include <optional>

#include <windows.h>

// Milliseconds on the timer clock (real time, or the test's clock once it took over).
DWORD ClockNow();
bool ClockIsManual();
void UseManualClock();
void SetManualClock(DWORD now);
// The earliest due time among the timers, on the timer clock.
std::optional<DWORD> EarliestTimerDue();

// A WM_TIMER for the first due timer that passes the filter. With remove, the timer's next
// due time is set a period from now.
bool TakeDueTimer(HWND filter, UINT first, UINT last, bool remove, MSG* msg);
// True when a WM_TIMER carrying this procedure comes from a live timer (DispatchMessage
// calls no other procedure).
bool IsLiveTimerProcedure(HWND window, UINT id, LPARAM procedure);
void KillTimersOf(HWND window);
void ResetTimers();
