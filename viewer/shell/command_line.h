// The options the program answers on the command line instead of opening a window.
#pragma once

#include <cstdio>

#include <windows.h>

enum class CommandLineOption { None, Help, Version };

// The option the whole command line names: "--help" or "-h", or "--version", each alone.
// Anything else, an option with more after it included, is a path to open, so a file
// named --help still opens as ./--help.
CommandLineOption CommandLineOptionOf(LPCSTR commandLine);

// Writes the usage text, or the version line, to out.
void PrintUsage(std::FILE* out);
void PrintVersion(std::FILE* out);
