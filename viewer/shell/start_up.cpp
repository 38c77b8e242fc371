// Start-up and the message loop of the program: WinMain loads the program's names and
// settings, registers the window classes, creates the main window, opens the file named
// on the command line, starts the file-change timer and runs the one message loop until
// the quit message.
#include "linestore/document.h"
#include "resources/viewer_resources.h"
#include "settings/profile.h"
#include "shell/application.h"
#include "shell/command_line.h"
#include "shell/main_window.h"
#include "shell/messages.h"
#include "textview/search.h"

namespace {

constexpr UINT AppNameString = 0;
constexpr UINT AppTitleString = 1;

// Copies the command line whole into CurrentPath and opens it; a line longer than a host
// path can be is refused with a message instead of being cut.
void OpenCommandLineFile(LPCSTR commandLine) {
    if (lstrlen(commandLine) >= static_cast<int>(sizeof Document.CurrentPath)) {
        Error("The path named on the command line is longer than %d characters.\nNo file is opened.",
              static_cast<int>(sizeof Document.CurrentPath) - 1);
        return;
    }
    lstrcpy(Document.CurrentPath, commandLine);
    OpenDocument(); // a failure is reported there; the viewer runs on with no document
}

int RunMessageLoop(HACCEL accelerators) {
    MSG message;
    while (GetMessage(&message, 0, 0, 0)) {
        // The modeless Find dialog takes its own keys first (FindDialog is 0 while it is
        // closed, and then takes nothing).
        if (IsDialogMessage(FindState.FindDialog, &message)) {
            continue;
        }
        if (TranslateAccelerator(App.MainWindow, accelerators, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return message.wParam;
}

} // namespace

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    // --help and --version are answered in the terminal, before anything else happens.
    switch (CommandLineOptionOf(commandLine)) {
    case CommandLineOption::Help: PrintUsage(stdout); return 0;
    case CommandLineOption::Version: PrintVersion(stdout); return 0;
    case CommandLineOption::None: break;
    }
    App.Instance = instance;
    RegisterViewerResources(instance);
    LoadString(instance, AppNameString, App.AppName, sizeof App.AppName);
    LoadString(instance, AppTitleString, App.AppTitle, sizeof App.AppTitle);
    wsprintf(App.HelpFile, "%s.HLP", App.AppName);
    LoadSettings();
    App.FindMessageId = RegisterWindowMessage("commdlg_FindReplace");
    // Windows registers a class once for every running copy, and a later copy uses the
    // classes of the first. Here every copy is a process of its own with classes of its
    // own, so each registers them; previous still decides where a later copy opens.
    if (!RegisterClasses(instance)) {
        return 0;
    }
    if (!CreateMainWindow(instance, previous, showCommand)) {
        return 0;
    }
    const HACCEL accelerators = LoadAccelerators(instance, "MenuAccelerators");
    if (lstrlen(commandLine) != 0) {
        OpenCommandLineFile(commandLine);
    }
    RestartChangeTimer();
    const int exitCode = RunMessageLoop(accelerators);
    KillTimer(App.MainWindow, ChangeTimer);
    return exitCode;
}
