// The fault-injection counter of the file calls.
#include "base/file_call_faults.h"

namespace {

struct FileCallFaults {
    unsigned long calls = 0;
    unsigned failCountdown = 0; // the call that fails when this reaches 1
    const char* failed = "";
};

FileCallFaults& Faults() {
    static FileCallFaults faults;
    return faults;
}

} // namespace

bool FileCallFails(const char* call) {
    FileCallFaults& faults = Faults();
    ++faults.calls;
    if (faults.failCountdown == 0 || --faults.failCountdown != 0) {
        return false;
    }
    faults.failed = call;
    return true;
}

void ArmFileCallFailure(unsigned nth) {
    Faults().failCountdown = nth;
    Faults().failed = "";
}

unsigned long FileCallsMade() {
    return Faults().calls;
}

const char* FailedFileCall() {
    return Faults().failed;
}
