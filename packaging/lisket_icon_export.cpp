// Build tool: renders the program's "MainIcon" into an icon theme folder for installing.
//   lisket_icon_export THEME_FOLDER
#include <cstdio>
#include <string>

#include "resources/viewer_resources.h"
#include "tools/icon_export.h"
#include "win/resources.h"

// Exits with 2 on a wrong argument count, 1 when the icon is missing or the export fails, and 0
// once the export succeeds.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s THEME_FOLDER\n", argv[0]);
        return 2;
    }
    constexpr HINSTANCE ProgramInstance = 1;
    // The lookup below goes by instance, so registration has to come first and use the same
    // ProgramInstance.
    RegisterViewerResources(ProgramInstance);
    const IconResource* icon = FindIconResource(ProgramInstance, "MainIcon");
    if (icon == nullptr) {
        std::fprintf(stderr, "%s: the program has no icon \"MainIcon\"\n", argv[0]);
        return 1;
    }
    std::string error;
    if (!ExportDesktopIcons(icon->picture, DesktopIconSizes, argv[1], "lisket", &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    return 0;
}
