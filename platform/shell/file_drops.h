// The records behind drop handles, made by the drop target and read by DragQueryFile.
#pragma once

#include <string>
#include <vector>

#include "win/shellapi.h"

struct FileDrop {
    std::vector<std::string> names; // ANSI bytes, each a whole local path shorter than 0xFFFF bytes
    POINT point{};                  // client coordinates of the receiving window
    bool inClientArea = false;
};

// A new drop handle holding the record; 0 when no handle is left.
HDROP CreateFileDrop(FileDrop drop);
