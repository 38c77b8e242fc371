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

// Where a display command leads; false for a command that shows nothing.
bool RequestOf(UINT command, uintptr_t data, HelpRequest* request) {
    switch (command) {
    case HELP_CONTENTS:
    case HELP_HELPONHELP:
    case HELP_MULTIKEY: request->jump = HelpJump::Contents; return true;
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP:
        request->jump = HelpJump::Context;
        request->context = static_cast<uint32_t>(data);
        return true;
    case HELP_KEY:
    case HELP_PARTIALKEY:
        request->jump = HelpJump::Keyword;
        if (data != 0) {
            request->keyword = reinterpret_cast<const char*>(data);
        }
        return true;
    case HELP_FORCEFILE: request->jump = HelpJump::ForceFile; return true;
    default: return false;
    }
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// WinHelp (USER)
// Opens the help file in the layer's help window (help_file.h describes the file's form).
// HELP_CONTENTS shows the first topic; HELP_CONTEXT and HELP_CONTEXTPOPUP the topic of that
// context number (the contents when none has it; no pop-up window); HELP_KEY and
// HELP_PARTIALKEY the one topic with that keyword, else the search page with the word
// typed; HELP_FORCEFILE opens the file at its contents unless its window is open.
// HELP_HELPONHELP and HELP_MULTIKEY show the contents (there is no help on help, nor
// keyword tables). HELP_QUIT closes the window when no other window needs it.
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
    HelpRequest request;
    if (!RequestOf(command, data, &request) || helpFile == nullptr || helpFile[0] == '\0') {
        return FALSE;
    }
    const std::string path = ResolveHelpFile(helpFile);
    std::string text;
    if (!ReadHelpFile(path, &text)) {
        const std::string message = "Cannot find the file " + path + ".";
        MessageBox(window, message.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    ShowHelpWindow(path, ParseHelpFile(text, "Help - " + NameOf(path)), window, request);
    return TRUE;
}
