// Answers every message box with OK and keeps what each box said.
#include "support/message_box_recorder.h"

#include <windows.h>

MessageBoxRecorder::MessageBoxRecorder() {
    TestSetMessageBoxHandler([this](const MessageBoxCall& call) {
        calls_.push_back(call);
        return IDOK;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    TestSetMessageBoxHandler(nullptr);
}
