// Ids of the program's resources: its strings and the commands of its menu and accelerators.
#pragma once

#include <windows.h>

// String table.
constexpr UINT AppNameString = 0;  // "Lisket"
constexpr UINT AppTitleString = 1; // "File Viewer"

// Menu and accelerator commands (wParam of WM_COMMAND).
constexpr WORD CommandOpen = 100;
constexpr WORD CommandReopen = 101;
constexpr WORD CommandClose = 102;
constexpr WORD CommandExit = 199;
constexpr WORD CommandCopy = 200;
constexpr WORD CommandFind = 300;
constexpr WORD CommandSearchAgain = 301;
constexpr WORD CommandConfiguration = 400;
constexpr WORD CommandSaveOnExit = 410;
constexpr WORD CommandSaveNow = 411;
constexpr WORD CommandInstallExtension = 420;
constexpr WORD CommandRemoveExtension = 421;
constexpr WORD CommandHelpContents = 500;
constexpr WORD CommandAbout = 599;
