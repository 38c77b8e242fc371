// The per-user runtime folder of the layer, where running programs make themselves known.
#pragma once

#include <string>

// The folder, created on first use: $LISKET_RUNTIME_DIR when set (tests), else
// $XDG_RUNTIME_DIR/lisket, else /tmp/lisket-<uid>. It must be a real directory (not a
// symbolic link) owned by this user; a folder of ours with wider rights is narrowed to
// 0700. Empty when no such folder can be had.
std::string PlatformRuntimeDirectory();
