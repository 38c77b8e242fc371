// Puts every program-wide record of the viewer back to its value at start, for tests that
// run the whole program (after TestResetWindows has destroyed its windows).
#pragma once

void ResetViewerState();
