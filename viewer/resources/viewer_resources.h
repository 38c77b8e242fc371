// The program's resources: string table, menu "MainMenu", accelerators "MenuAccelerators",
// icon "MainIcon", dialog "AboutBox" and bitmap "BMap", handed to the platform at start-up.
#pragma once

#include <windows.h>

// The program's version, as the About box shows it and --version prints it.
#define LISKET_VERSION "0.2"

// The program's module description.
extern const char ModuleDescription[];

// Registers the program's resources for its instance; WinMain calls it before it loads
// any resource. TRUE when the platform took them (FALSE only for instance 0).
BOOL RegisterViewerResources(HINSTANCE instance);
