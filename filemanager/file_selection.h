// The File Manager's answers about its selection: FM_GETSELCOUNT and FM_GETFILESEL.
#pragma once

#include <vector>

#include <windows.h>

#include "win/wfext.h"

// The entries selected in the list, in the list's order; ".." is never one of them.
std::vector<int> SelectedEntries();
// FM_GETSELCOUNT: the number of selected items (wParam is not looked at: the list shows
// one folder, so every way of counting gives the same).
LRESULT SelectionCount();
// FM_GETFILESEL: fills the record for the index-th selected item. TRUE when filled;
// FALSE, with the record's name empty, for an index out of range or a name that cannot
// cross in the OEM character set unchanged or does not fit (the user is told; a name is
// never cut or altered).
LRESULT FillFileSelection(HWND fileManager, int index, FMS_GETFILESEL* record);
