// A File Manager extension for the host's tests. It appends one line per event to the
// file $LISKET_PROBE_LOG:
//   "load <wMenuDelta>"       FMEVENT_LOAD (answered with the menu "&Probe" holding
//                             "&Run", id 1; refused when built with PROBE_REFUSES; an
//                             empty menu "&Empty" when built with PROBE_EMPTY_MENU);
//   "initmenu <count>" and "file <szName>" per selected item, as FM_GETFILESEL gave it;
//   "selchange", "refresh", "unload", "command <id>".
#include <cstdio>
#include <cstdlib>

#include <windows.h>

#include "win/wfext.h"

namespace {

void Log(const char* format, long value, const char* text = "") {
    const char* path = std::getenv("LISKET_PROBE_LOG");
    if (path == nullptr) {
        return;
    }
    if (FILE* log = std::fopen(path, "a")) {
        std::fprintf(log, format, value, text);
        std::fputc('\n', log);
        std::fclose(log);
    }
}

DWORD Load(FMS_LOAD* load) {
    Log("load %ld%s", load->wMenuDelta);
#ifdef PROBE_REFUSES
    return 0;
#else
    load->dwSize = sizeof(FMS_LOAD);
    load->hMenu = CreateMenu();
#ifdef PROBE_EMPTY_MENU
    lstrcpy(load->szMenuName, "&Empty");
#else
    lstrcpy(load->szMenuName, "&Probe");
    AppendMenu(load->hMenu, MF_STRING, 1, "&Run");
#endif
    return load->hMenu;
#endif
}

void InitMenu(HWND fileManager) {
    const int count = static_cast<int16_t>(SendMessage(fileManager, FM_GETSELCOUNT, 1, 0));
    Log("initmenu %ld%s", count);
    for (int i = 0; i < count; ++i) {
        static FMS_GETFILESEL selection;
        SendMessage(fileManager, FM_GETFILESEL, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&selection));
        Log("file%.0ld %s", 0, selection.szName);
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) DWORD FMEXTENSIONPROC(HWND fileManager, WORD event, LPARAM lParam) {
    switch (event) {
    case FMEVENT_LOAD:
        return Load(reinterpret_cast<FMS_LOAD*>(lParam));
    case FMEVENT_INITMENU:
        InitMenu(fileManager);
        return 0;
    case FMEVENT_SELCHANGE:
        Log("selchange%.0ld%s", 0);
        return 0;
    case FMEVENT_USER_REFRESH:
        Log("refresh%.0ld%s", 0);
        return 0;
    case FMEVENT_UNLOAD:
        Log("unload%.0ld%s", 0);
        return 0;
    default:
        Log("command %ld%s", event);
        return 0;
    }
}
