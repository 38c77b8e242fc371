// The task's one message queue, as the rest of the layer posts into it.
#pragma once

#include <QString>
#include <functional>

#include <windows.h>

struct QueuedMessage {
    MSG msg{};
    // For key messages from the keyboard: the text Qt gave the key (for WM_CHAR), and the
    // key whose state changes when the message is retrieved.
    QString text;
    int stateKey = 0;
    bool stateDown = false;
};

// time and pt are filled in when zero.
void PostQueuedMessage(QueuedMessage message);
// A mouse move replaces a mouse move for the same window still at the end of the queue,
// as Windows keeps only the latest position.
void PostMouseMove(QueuedMessage message);
// Ahead of everything already queued (WM_CHAR from TranslateMessage).
void PostQueuedMessageFirst(QueuedMessage message);
// True while a key or mouse message waits in the queue: the program is about to act on
// more input.
bool InputWaiting();
// Drops every queued message and the quit request.
void ResetMessageQueue();
// Makes a loop that sleeps in Qt's event processing look at the queue again.
void WakeMessageLoop();

// Posts a WM_NULL to the task so a loop that waits in GetMessage looks at its condition
// again (for whoever ends a modal loop from a Qt signal).
void PostWakeUpMessage();

// A nested modal loop (message boxes, dialogs): GetMessage, TranslateMessage and
// DispatchMessage until finished() holds. A WM_QUIT ends it early and is posted again for
// the outer loop; returns false then.
bool RunModalLoop(const std::function<bool()>& finished);

// The cursor position in screen coordinates, for MSG.pt.
POINT CursorPosition();
