// Answers every message box with OK while it lives and keeps what each box said.
#pragma once

#include <vector>

#include <win/testing.h>

class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<MessageBoxCall>& Calls() const { return calls_; }
    void Clear() { calls_.clear(); }

private:
    std::vector<MessageBoxCall> calls_;
};
