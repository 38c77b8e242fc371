// A shared object for the LoadLibrary tests: it records what its LibMain was given and
// tells a counter of the test when its WEP runs. Built a second time with
// SAMPLE_LIBRARY_REFUSES, its LibMain refuses the load.
#include <windows.h>

namespace {

HINSTANCE OwnInstance = 0;
int LibMainCalls = 0;
int* WepCounter = nullptr;
char OwnPath[PATH_MAX] = {};

} // namespace

extern "C" {

__attribute__((visibility("default"))) int LibMain(HINSTANCE instance, WORD, WORD, LPSTR) {
    ++LibMainCalls;
    OwnInstance = instance;
    GetModuleFileName(instance, OwnPath, sizeof OwnPath);
#ifdef SAMPLE_LIBRARY_REFUSES
    return 0;
#else
    return 1;
#endif
}

__attribute__((visibility("default"))) int WEP(int) {
    if (WepCounter != nullptr) {
        ++*WepCounter;
    }
    return 1;
}

__attribute__((visibility("default"))) HINSTANCE SampleInstance() {
    return OwnInstance;
}

__attribute__((visibility("default"))) int SampleLibMainCalls() {
    return LibMainCalls;
}

__attribute__((visibility("default"))) const char* SampleOwnPath() {
    return OwnPath;
}

__attribute__((visibility("default"))) void SampleCountWep(int* counter) {
    WepCounter = counter;
}
}
