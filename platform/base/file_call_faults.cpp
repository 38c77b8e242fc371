// The fault-injection counter of the file calls.
#include "base/file_call_faults.h"

namespace {

struct FileCallFaults {
    unsigned long calls = 0;
    unsigned failCountdown = 0; // the call that fails when this reaches 1
};

FileCallFaults& Faults() {
    static FileCallFaults faults;
    return faults;
}

} // namespace

bool FileCallFails() {
    FileCallFaults& faults = Faults();
    ++faults.calls;
    if (faults.failCountdown == 0) {
        return false;
    }
    return --faults.failCountdown == 0;
}

void ArmFileCallFailure(unsigned nth) {
    Faults().failCountdown = nth;
}

unsigned long FileCallsMade() {
    return Faults().calls;
}
