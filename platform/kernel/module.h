// Modules of the task: the program and the libraries loaded into it, with their files.
#pragma once

#include "win/types.h"

// The program is the only module of its task that is not a library: its instance is 1.
constexpr HINSTANCE ProgramInstance = 1;

// Makes GetModuleFileName know a library's instance: the library is the shared object that
// holds the given address (any function of it). FALSE when the address lies in no loaded
// shared object. The loader of libraries calls this when it gives out the instance.
BOOL RegisterLibraryModule(HINSTANCE instance, const void* addressInLibrary);
// The same for a library known by its file (the loader's own libraries).
BOOL RegisterLibraryFile(HINSTANCE instance, const char* file);
// Forgets the library's instance when it is unloaded.
void UnregisterLibraryModule(HINSTANCE instance);
// TRUE for the program's instance and for every library instance registered above.
bool IsTaskInstance(HINSTANCE instance);
