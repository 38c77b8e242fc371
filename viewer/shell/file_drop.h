// Files dropped on the main window: the first is opened in this viewer as File > Open
// opens a file, and each of the others in one more viewer, started as the File Manager
// extension starts one. Called by the main window on WM_DROPFILES.
#pragma once

#include <windows.h>
#include <win/shellapi.h>

// Reads the names and frees the drop, then opens the first name (CurrentPath, then
// OpenDocument, whose failure is reported there) and starts a viewer for each other name
// in the drop's order. A name longer than a host path, and a viewer that cannot be
// started, are reported; the other names go on.
void OpenDroppedFiles(HDROP drop);
