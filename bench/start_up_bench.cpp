// Start-up to the first painted view, in process, on a document of the largest size the
// viewer indexes (16300 lines of 254 characters and a line feed): the names and settings
// loaded, the classes registered, the main window created and shown, the file opened, and
// the first paint of the view and the status bar done. The QApplication is made once,
// before the first measurement, as it is once per run of the program.
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include <windows.h>
#include <win/testing.h>

#include "bench_support.h"
#include "linestore/document.h"
#include "resources/viewer_resources.h"
#include "settings/profile.h"
#include "settings/settings.h"
#include "shell/application.h"
#include "shell/main_window.h"

namespace {

// A Windows directory of the run's own, so no profile of the user's is read or written.
struct WindowsDirectory {
    WindowsDirectory() {
        folder = (std::filesystem::temp_directory_path() / ("lisket-start-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(folder);
        setenv("LISKET_WINDOWS_DIR", folder.c_str(), 1);
    }
    ~WindowsDirectory() { std::filesystem::remove_all(folder); }
    std::string folder;
};

void BM_StartUpToFirstPaint(benchmark::State& state) {
    static WindowsDirectory windows;
    TestSetMessageBoxHandler([](const MessageBoxCall&) { return IDOK; }); // the line limit
    for (auto _ : state) {
        App.Instance = 1;
        RegisterViewerResources(1);
        LoadString(1, 0, App.AppName, sizeof App.AppName);
        LoadString(1, 1, App.AppTitle, sizeof App.AppTitle);
        LoadSettings();
        RegisterClasses(1);
        CreateMainWindow(1, 0, SW_SHOWNORMAL);
        lstrcpy(Document.CurrentPath, MaxSizeDocumentPath().c_str());
        OpenDocument();
        TestPumpMessages(); // the first paint of the view and the status bar

        state.PauseTiming();
        TestResetWindows();
        ResetSettings();
        ResetApplication();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv, {});
}
