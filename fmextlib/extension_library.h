// LISKETFM, the File Manager extension library: adds the item "F&ileView!" to the File
// Manager's menu bar, and each opening of it starts the viewer beside the library once for
// every selected item, with that item's full path as the viewer's command line. Loaded by
// the File Manager; nothing else calls it.
//
// Host paths: the viewer's path and each item's path have the host's limits (PATH_MAX)
// where DOS had 80 and 260 bytes, and the command line is sized to hold both whole, so no
// path is ever cut. An item that cannot be passed whole is reported and skipped.
#pragma once

#include <windows.h>
#include <win/wfext.h>

#define LISKETFM_EXPORT extern "C" __attribute__((visibility("default")))

// Called by the layer's loader at the library's first load: keeps the instance and puts
// the viewer's path (the library's folder followed by the viewer's file name) into
// ViewerPath. Always 1: loading goes on, and a missing viewer is found at FMEVENT_LOAD.
LISKETFM_EXPORT int LibMain(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPSTR commandLine);
// The File Manager's entry. FMEVENT_LOAD: 0 (with a message box) when the viewer is
// missing, else the filled record and a non-zero result whose low word is the new menu.
// FMEVENT_INITMENU starts the viewers; every event gives 0 but FMEVENT_LOAD.
LISKETFM_EXPORT DWORD FMEXTENSIONPROC(HWND fileManager, WORD event, LPARAM lParam);
// Called by the loader when the library is unloaded; nothing to release. Always 1.
LISKETFM_EXPORT int WEP(int parameter);
