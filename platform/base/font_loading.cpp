// Fontconfig's configuration, read ahead on a thread of its own.
//
// The first font the program looks up makes fontconfig read its configuration files and
// its font caches: 10 to 15 ms here, all of it before the first window can be drawn.
// None of it needs Qt or the display, so the program entry starts that reading on a
// thread while the main thread registers the running copy, connects to the display and
// makes the Qt application; the application, once made, waits for the thread before the
// first font is looked up. Fontconfig is thread-safe and keeps what it read as its current
// configuration, so Qt finds exactly what it would have read itself, only sooner.
//
// The thread reads in a C locale of its own: Qt sets the program's locale meanwhile, and
// fontconfig reads the locale when it parses numbers. It takes no signals (they stay the
// main thread's). Its stack is a mapping of the layer's own, with a guard page, unmapped
// when the thread has been joined: a stack the C library made would be kept for reuse,
// in memory, for the rest of the run. After the join, the free pages the parse left in
// the thread's own malloc arena are given back too (malloc_trim).
#include "base/font_loading.h"

#include <fontconfig/fontconfig.h>
#include <csignal>
#include <locale.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Fontconfig's parser touches some 64 kB of stack; only the pages touched take memory.
constexpr size_t StackSize = size_t(1) << 20;

struct Loading {
    pthread_t thread{};
    void* mapping = nullptr; // guard page and stack; set while a thread is to be joined
    size_t mappingSize = 0;
};

Loading& State() {
    static Loading loading;
    return loading;
}

void* LoadConfiguration(void*) {
    const locale_t plain = newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (plain != locale_t(0)) {
        uselocale(plain);
    }
    FcInit();
    if (plain != locale_t(0)) {
        uselocale(LC_GLOBAL_LOCALE);
        freelocale(plain);
    }
    return nullptr;
}

} // namespace

void PlatformStartLoadingFonts() {
    Loading& loading = State();
    if (loading.mapping != nullptr) {
        return;
    }
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t size = StackSize + page;
    void* mapping = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (mapping == MAP_FAILED) {
        return; // the first font looked up reads the configuration instead
    }
    if (mprotect(mapping, page, PROT_NONE) != 0) {
        munmap(mapping, size);
        return;
    }
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, static_cast<char*>(mapping) + page, StackSize);
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    const bool started = pthread_create(&loading.thread, &attributes, LoadConfiguration, nullptr) == 0;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    pthread_attr_destroy(&attributes);
    if (!started) {
        munmap(mapping, size);
        return;
    }
    loading.mapping = mapping;
    loading.mappingSize = size;
}

void PlatformWaitForFonts() {
    Loading& loading = State();
    if (loading.mapping == nullptr) {
        return;
    }
    pthread_join(loading.thread, nullptr);
    munmap(loading.mapping, loading.mappingSize);
    malloc_trim(0);
    loading = Loading{};
}
