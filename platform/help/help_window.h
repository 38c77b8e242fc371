// The help window: a top-level window that shows the topics of one help file.
//
// It shows one topic at a time (help_file.h describes the file's form), with the buttons
// Contents, Search and Back above it: links lead from topic to topic, Back retraces the
// way taken, and Search lists the topics a typed word leads to. One window per help file,
// shared by every window that asked for it and closed when the last of them quits help.
#pragma once

#include <cstdint>
#include <string>

#include "help/help_file.h"
#include "win/types.h"

// Where a help request leads.
enum class HelpJump {
    Contents,  // the first topic
    Context,   // the topic of a context number; the contents when no topic has it
    Keyword,   // the one topic with that keyword; otherwise Search with the word typed
    ForceFile, // the contents when the window is new; otherwise the window as it is
};

struct HelpRequest {
    HelpJump jump = HelpJump::Contents;
    uint32_t context = 0;
    std::string keyword; // ANSI
};

// Shows the help file (already read) for the requesting window, raising the window that
// shows it when there is one. The file replaces what the window showed before; the way
// back stays.
void ShowHelpWindow(const std::string& path, HelpFile file, HWND requester,
                    const HelpRequest& request);
// The requester no longer needs the file's help; the window closes when no one does.
// An empty path stands for every help file the requester asked for.
void QuitHelpWindow(const std::string& path, HWND requester);
