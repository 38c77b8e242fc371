// Procedure instances: MakeProcInstance and FreeProcInstance.
//
// On Win16 a thunk loads the instance's data segment before it jumps to the procedure.
// Here every instance shares the one address space, so the thunk is the procedure itself;
// the layer still counts each one made and not yet freed, so that a caller that forgets
// FreeProcInstance shows in tests as it would leak a thunk on Windows.
#include <map>

#include "kernel/module.h"
#include "win/kernel.h"
#include "win/testing.h"

namespace {

// Thunks made and not yet freed, by procedure: one procedure may have several.
std::map<FARPROC, unsigned long>& LiveThunks() {
    static std::map<FARPROC, unsigned long> thunks;
    return thunks;
}

} // namespace

// MakeProcInstance (KERNEL)
// Returns the procedure itself for an instance of this task, NULL for a null procedure or
// an unknown instance (where Win16 would have made a thunk that crashes when called).
FARPROC WINAPI MakeProcInstance(FARPROC procedure, HINSTANCE instance) {
    if (procedure == nullptr || !IsTaskInstance(instance)) {
        return nullptr;
    }
    ++LiveThunks()[procedure];
    return procedure;
}

// FreeProcInstance (KERNEL)
// Frees one thunk of the procedure. Windows does not check the address; here a thunk
// that was never made, or is already freed, is simply ignored.
void WINAPI FreeProcInstance(FARPROC procedure) {
    auto found = LiveThunks().find(procedure);
    if (found == LiveThunks().end()) {
        return;
    }
    if (--found->second == 0) {
        LiveThunks().erase(found);
    }
}

unsigned long TestLiveProcInstances() {
    unsigned long live = 0;
    for (const auto& [procedure, count] : LiveThunks()) {
        live += count;
    }
    return live;
}
