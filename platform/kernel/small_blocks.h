// The host memory behind global blocks. Small blocks that are freed are kept, up to a
// bound, and handed out again for the next block of their size class: a program that
// replaces many small blocks at a time (the viewer's line cache frees and allocates 256
// per window it loads) would otherwise pay the host allocator's free and coalescing for
// each. Under AddressSanitizer nothing is kept, so a block used after GlobalFree is still
// caught.
#pragma once

#include "win/types.h"

// At least `bytes` bytes (one when 0), cleared when `zero`; nullptr when memory runs out.
void* TakeHostBlock(DWORD bytes, bool zero);
// Gives back a block taken for `bytes` bytes.
void GiveBackHostBlock(void* address, DWORD bytes);
