// Help file folders: beside the program, then the installed program's data folder.
#include "help/help_file_folders.h"

#ifndef PROGRAM_DATA_FROM_PROGRAM_FOLDER
#error "the build names the data folder relative to the program's folder"
#endif

std::vector<std::string> HelpFileFolders(const std::string& programFile) {
    const size_t slash = programFile.rfind('/');
    const std::string programFolder =
        slash == std::string::npos ? std::string(".") : programFile.substr(0, slash);
    return {programFolder, programFolder + "/" + PROGRAM_DATA_FROM_PROGRAM_FOLDER};
}
