// Where WinHelp looks for a help file named without a folder.
#pragma once

#include <string>
#include <vector>

// The folders to search, in order: the program's own folder (a build tree keeps the help
// file beside the program) and then the data folder of an installed program, reached from
// the program's folder by the path the build gives (usually "../../share/lisket").
std::vector<std::string> HelpFileFolders(const std::string& programFile);
