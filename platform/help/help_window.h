// The help window: a top-level window that shows one help file.
//
// A help file is a Markdown text in UTF-8 (CommonMark with GitHub's tables); its first
// "# " heading is the window's title. One window per help file, shared by every window
// that asked for it and closed when the last of them quits help.
#pragma once

#include <string>

#include "win/types.h"

// Shows the help file (already read) for the requesting window, raising the window that
// shows it when there is one. With a keyword, the first place it occurs is selected.
void ShowHelpWindow(const std::string& path, const std::string& markdown, HWND requester,
                    const std::string& keyword);
// The requester no longer needs the file's help; the window closes when no one does.
// An empty path stands for every help file the requester asked for.
void QuitHelpWindow(const std::string& path, HWND requester);
