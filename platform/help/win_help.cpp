// Windows Help: WinHelp on the layer's own help files and help window.
#include <dirent.h>
#include <strings.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "help/help_file_folders.h"
#include "help/help_window.h"
#include "kernel/module.h"
#include "win/startup.h"
#include "win/user.h"

namespace {

bool FileExists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

// The help file's path: a name with a directory is taken as it is; a bare name is looked
// up in each folder of HelpFileFolders, its case ignored as DOS ignores it ("Lisket.HLP"
// finds "lisket.hlp"). The exact path in the program's folder when nothing is found.
std::string ResolveHelpFile(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        return name;
    }
    char program[PATH_MAX];
    GetModuleFileName(ProgramInstance, program, sizeof program);
    const std::vector<std::string> folders = HelpFileFolders(program);
    for (const std::string& directory : folders) {
        const std::string exact = directory + "/" + name;
        if (FileExists(exact)) {
            return exact;
        }
        if (DIR* folder = opendir(directory.c_str())) {
            std::string found;
            while (const dirent* entry = readdir(folder)) {
                if (strcasecmp(entry->d_name, name.c_str()) == 0) {
                    found = directory + "/" + entry->d_name;
                    break;
                }
            }
            closedir(folder);
            if (!found.empty()) {
                return found;
            }
        }
    }
    return folders.front() + "/" + name;
}

// False for anything but a readable regular file (a FIFO or a directory is never opened).
bool ReadHelpFile(const std::string& path, std::string* text) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) {
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    *text = content.str();
    return !file.bad();
}

bool ShowsHelp(UINT command) {
    switch (command) {
    case HELP_CONTEXT:
    case HELP_CONTENTS:
    case HELP_HELPONHELP:
    case HELP_CONTEXTPOPUP:
    case HELP_FORCEFILE:
    case HELP_KEY:
    case HELP_PARTIALKEY:
    case HELP_MULTIKEY:
        return true;
    default:
        return false;
    }
}

} // namespace

// WinHelp (USER)
// Opens the help file in the layer's help window (help_window.h describes the file's
// form). Our help files have one page and no context numbers, so HELP_CONTEXT and the
// other display commands show the contents; HELP_KEY and HELP_PARTIALKEY also select the
// keyword (data points to it). HELP_QUIT closes the window when no other window needs it.
// HELP_SETCONTENTS and HELP_SETWINPOS change nothing; HELP_COMMAND (help macros) is not
// offered. A missing help file is told in a message box and gives FALSE.
BOOL WINAPI WinHelp(HWND window, LPCSTR helpFile, UINT command, uintptr_t data) {
    if (command == HELP_QUIT) {
        QuitHelpWindow(helpFile == nullptr ? std::string() : ResolveHelpFile(helpFile), window);
        return TRUE;
    }
    if (command == HELP_SETCONTENTS || command == HELP_SETWINPOS) {
        return TRUE;
    }
    if (!ShowsHelp(command) || helpFile == nullptr || helpFile[0] == '\0') {
        return FALSE;
    }
    const std::string path = ResolveHelpFile(helpFile);
    std::string text;
    if (!ReadHelpFile(path, &text)) {
        const std::string message = "Cannot find the file " + path + ".";
        MessageBox(window, message.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    std::string keyword;
    if ((command == HELP_KEY || command == HELP_PARTIALKEY) && data != 0) {
        keyword = reinterpret_cast<const char*>(data);
    }
    ShowHelpWindow(path, text, window, keyword);
    return TRUE;
}
