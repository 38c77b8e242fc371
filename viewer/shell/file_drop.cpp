// Files dropped on the main window.
//
// The names are read and the drop is freed before anything else happens, since opening a
// file may show a message whose loop runs on. The first name then takes the way of a file
// chosen in the Open dialog: CurrentPath, then OpenDocument, which reports a failure and
// sets LastDir, the caption and the view. The other names each start one more viewer with
// WinExec, exactly as the File Manager extension starts one: the viewer program beside the
// program's own module (the program itself, as built and installed), quoted when its path holds a blank, one blank, and the name whole,
// so no shell reads it and blanks or shell characters in it reach the new viewer unchanged.
// Unlike the extension, a viewer that does not start is reported, since the user dropped
// the file and would otherwise see nothing happen.
#include "shell/file_drop.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "fmextlib/deliverable_names.h"
#include "linestore/document.h"
#include "shell/application.h"
#include "shell/messages.h"

namespace {

constexpr UINT CountQuery = 0xFFFF;
// WinExec's results below this are errors.
constexpr UINT FirstStartedResult = 32;
// The viewer's path, quoted (two more characters), one blank and a name as long as
// CurrentPath can hold.
constexpr size_t CommandLineSize = _MAX_PATH + 2 + 1 + sizeof Document.CurrentPath;

std::vector<std::string> TakeNames(HDROP drop) {
    std::vector<std::string> names;
    const UINT count = DragQueryFile(drop, CountQuery, nullptr, 0);
    for (UINT index = 0; index < count; ++index) {
        std::string name(DragQueryFile(drop, index, nullptr, 0), '\0');
        DragQueryFile(drop, index, name.data(), static_cast<UINT>(name.size() + 1));
        names.push_back(std::move(name));
    }
    DragFinish(drop);
    return names;
}

// The name fits CurrentPath whole; otherwise it is reported, with what is not done.
bool NameFits(const std::string& name, LPCSTR notDone) {
    if (name.size() < sizeof Document.CurrentPath) {
        return true;
    }
    Error("The dropped path is longer than %d characters.\n%s",
          static_cast<int>(sizeof Document.CurrentPath) - 1, notDone);
    return false;
}

void OpenHere(const std::string& name) {
    if (!NameFits(name, "No file is opened.")) {
        return;
    }
    lstrcpy(Document.CurrentPath, name.c_str());
    OpenDocument(); // a failure is reported there; the viewer runs on with no document
}

// The viewer program beside the program's module, as the extension finds it beside
// itself; empty when that path cannot be formed.
void FindViewer(char (&path)[_MAX_PATH]) {
    char module[_MAX_PATH];
    char directory[_MAX_DIR];
    char name[_MAX_FNAME];
    char extension[_MAX_EXT];
    if (GetModuleFileName(App.Instance, module, sizeof module) == 0 ||
        _splitpath(module, directory, nullptr, nullptr) != 0 ||
        _splitpath(ViewerFileName, nullptr, name, extension) != 0 ||
        _makepath(path, directory, name, extension) != 0) {
        path[0] = '\0';
    }
}

// A file (not a folder) exists at the path.
bool FileExists(LPCSTR path) {
    unsigned attributes = 0;
    return path[0] != '\0' && _dos_getfileattr(path, &attributes) == 0 && (attributes & _A_SUBDIR) == 0;
}

bool HoldsBlank(LPCSTR text) {
    return std::strchr(text, ' ') != nullptr;
}

// The viewer can be started: it exists, and WinExec can take its path, which is not the
// case when it holds both blanks and quotes. Reported otherwise, once for the whole drop.
bool ViewerCanStart(LPCSTR viewer) {
    if (!FileExists(viewer)) {
        Error("Unable to locate executable file\n%s", viewer[0] != '\0' ? viewer : ViewerFileName);
        return false;
    }
    if (HoldsBlank(viewer) && std::strchr(viewer, '"') != nullptr) {
        Error("The viewer's path holds both blanks and quotes, so it cannot be started:\n%s", viewer);
        return false;
    }
    return true;
}

// "viewer name", the viewer quoted when it holds a blank. Built by copying, not by
// wsprintf, which would cut at 1024 characters.
void BuildCommandLine(char (&commandLine)[CommandLineSize], LPCSTR viewer, const std::string& name) {
    const bool quoted = HoldsBlank(viewer);
    lstrcpy(commandLine, quoted ? "\"" : "");
    lstrcat(commandLine, viewer);
    lstrcat(commandLine, quoted ? "\" " : " ");
    lstrcat(commandLine, name.c_str());
}

void StartViewer(LPCSTR viewer, const std::string& name) {
    if (!NameFits(name, "No viewer is started for it.")) {
        return;
    }
    char commandLine[CommandLineSize];
    BuildCommandLine(commandLine, viewer, name);
    if (WinExec(commandLine, SW_SHOW) < FirstStartedResult) {
        Error("Unable to start a viewer for %s", name.c_str());
    }
}

} // namespace

void OpenDroppedFiles(HDROP drop) {
    const std::vector<std::string> names = TakeNames(drop);
    if (names.empty()) {
        return;
    }
    OpenHere(names[0]);
    if (names.size() == 1) {
        return;
    }
    char viewer[_MAX_PATH];
    FindViewer(viewer);
    if (!ViewerCanStart(viewer)) {
        return;
    }
    for (size_t index = 1; index < names.size(); ++index) {
        StartViewer(viewer, names[index]);
    }
}
