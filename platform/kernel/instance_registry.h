// The per-user runtime folder of the layer, where running programs make themselves known.
#pragma once

#include <string>

// The folder, created with mode 0700 on first use: $LISKET_RUNTIME_DIR when set (tests),
// else $XDG_RUNTIME_DIR/lisket, else ${TMPDIR:-/tmp}/lisket-<uid>. It must be a real
// directory (not a symbolic link) owned by this user that group and others cannot write;
// the mode of an existing folder is never changed. A folder that fails this is refused for
// ${TMPDIR:-/tmp}/lisket-<uid>, and when that fails too, for a new private folder of a
// name of its own. Empty when no such folder can be had.
std::string PlatformRuntimeDirectory();
