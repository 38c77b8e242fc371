// Start-up of the real program as a process, on the document of the largest size the
// viewer indexes, beside a bare Qt 6 window (bare_qt_window) started the same way as its
// floor. Two moments are timed from the fork, as the desktop timing tools time them:
// "title", when a top-level window titled "File Viewer ..." is mapped, and "quiet", when
// the program has used no CPU for QuietMilliseconds (the time reported is that of its
// last CPU use before the quiet, found from its threads' run times). The viewer also
// shows the line-limit box on that document; the box does not change either moment.
//
// It needs an X display (DISPLAY), best a private Xvfb without a window manager; without
// one every benchmark is skipped. Each run has its own emptied HOME and XDG_CONFIG_HOME.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dirent.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "bench_support.h"

namespace {

constexpr double QuietMilliseconds = 300;
constexpr double GiveUpMilliseconds = 15000;
constexpr const char* TitlePattern = "File Viewer";

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The run time of all the process's threads so far, in nanoseconds; threads that ended
// keep what they had, so the sum never drops.
class ProcessCpu {
public:
    explicit ProcessCpu(pid_t pid) : pid_(pid) {}
    unsigned long long Total() {
        const std::string folder = "/proc/" + std::to_string(pid_) + "/task";
        if (DIR* tasks = opendir(folder.c_str())) {
            while (const dirent* entry = readdir(tasks)) {
                if (entry->d_name[0] == '.') {
                    continue;
                }
                std::ifstream stat(folder + "/" + entry->d_name + "/schedstat");
                unsigned long long ns = 0;
                if (stat >> ns) {
                    threads_[entry->d_name] = ns;
                }
            }
            closedir(tasks);
        }
        unsigned long long total = 0;
        for (const auto& [thread, ns] : threads_) {
            total += ns;
        }
        return total;
    }

private:
    pid_t pid_;
    std::map<std::string, unsigned long long> threads_;
};

std::string NameOf(Display* display, Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr) {
        name.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    if (name.empty()) {
        char* plain = nullptr;
        if (XFetchName(display, window, &plain) && plain != nullptr) {
            name = plain;
            XFree(plain);
        }
    }
    return name;
}

int IgnoreErrors(Display*, XErrorEvent*) {
    return 0; // windows that go before they are asked about
}

struct Times {
    double title = -1;
    double quiet = -1;
};

// Starts the program on the file with an emptied home, times both moments, ends it.
Times StartOnce(const std::string& program, const std::string& file) {
    Times times;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return times;
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("lisket-process-start-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / "config");

    const double start = Now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        unsetenv("QT_QPA_PLATFORM");
        execl(program.c_str(), program.c_str(), file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ProcessCpu cpu(pid);
    const int connection = ConnectionNumber(display);
    while (times.title < 0 && Now() - start < GiveUpMilliseconds) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            Window window = 0;
            if (event.type == CreateNotify) {
                XSelectInput(display, event.xcreatewindow.window, PropertyChangeMask | StructureNotifyMask);
            } else if (event.type == MapNotify) {
                window = event.xmap.window;
            } else if (event.type == PropertyNotify) {
                window = event.xproperty.window;
            }
            XWindowAttributes attributes{};
            if (window != 0 && XGetWindowAttributes(display, window, &attributes) &&
                attributes.map_state == IsViewable && NameOf(display, window).find(TitlePattern) != std::string::npos) {
                times.title = Now() - start;
                break;
            }
        }
        if (times.title < 0) {
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(connection, &readable);
            timeval wait{0, 2000};
            select(connection + 1, &readable, nullptr, nullptr, &wait);
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            XCloseDisplay(display);
            return Times{};
        }
    }
    // Quiet: no CPU for QuietMilliseconds; the moment is the last CPU use seen.
    unsigned long long used = cpu.Total();
    double lastBusy = Now();
    while (times.title >= 0 && Now() - start < GiveUpMilliseconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const unsigned long long now = cpu.Total();
        if (now != used) {
            used = now;
            lastBusy = Now();
        } else if (Now() - lastBusy >= QuietMilliseconds) {
            times.quiet = lastBusy - start;
            break;
        }
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    std::filesystem::remove_all(home);
    return times;
}

void Start(benchmark::State& state, const char* program, bool toQuiet) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no X display (DISPLAY): run it under Xvfb");
        return;
    }
    const std::string& file = MaxSizeDocumentPath();
    for (auto _ : state) {
        const Times times = StartOnce(program, file);
        const double moment = toQuiet ? times.quiet : times.title;
        if (moment < 0) {
            state.SkipWithError("the program showed no window titled \"File Viewer\" or did not go quiet");
            return;
        }
        state.SetIterationTime(moment / 1e3);
    }
}

void BM_LisketToTitle(benchmark::State& state) {
    Start(state, LISKET_PROGRAM, false);
}
void BM_BareWindowToTitle(benchmark::State& state) {
    Start(state, BARE_WINDOW_PROGRAM, false);
}
void BM_LisketToQuiet(benchmark::State& state) {
    Start(state, LISKET_PROGRAM, true);
}
void BM_BareWindowToQuiet(benchmark::State& state) {
    Start(state, BARE_WINDOW_PROGRAM, true);
}
BENCHMARK(BM_LisketToTitle)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWindowToTitle)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LisketToQuiet)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWindowToQuiet)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const std::string suffix = "/iterations:1/manual_time";
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_LisketToTitle" + suffix, "BM_BareWindowToTitle" + suffix},
                                    {"BM_LisketToQuiet" + suffix, "BM_BareWindowToQuiet" + suffix}});
}
