// Test hooks of the layer: not part of Windows. They let a test stand in for the user
// (answer message boxes), and make rare failures happen on purpose.
#pragma once

#include <functional>
#include <string>

#include "win/types.h"

// --- Message boxes ----------------------------------------------------------------------

struct MessageBoxCall {
    HWND owner;
    std::string text;
    std::string caption;
    UINT style;
};

// While a handler is set, MessageBox shows nothing: it passes each call to the handler
// and returns the handler's answer (IDOK to press OK). Pass nullptr to show boxes again.
using MessageBoxHandler = std::function<int(const MessageBoxCall&)>;
void TestSetMessageBoxHandler(MessageBoxHandler handler);

// --- Memory -----------------------------------------------------------------------------

// Makes the n-th GlobalAlloc from now fail (1 = the next one); 0 cancels. Only one
// failure is armed at a time.
void TestFailAllocation(unsigned nth);
// GlobalAlloc calls made since the program started.
unsigned long TestAllocationCount();
// Blocks allocated by GlobalAlloc and not yet freed.
unsigned long TestLiveAllocations();
