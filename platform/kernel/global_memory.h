// The global heap as the rest of the layer sees it: when it exists.
#pragma once

// Makes the global heap now, if it is not made yet. A program-wide record of the layer
// that frees global blocks when the program ends calls this while it is being made, so
// the heap is destroyed after that record and the blocks can still be freed.
void EnsureGlobalHeap();
