/*
 * Gives each test private folders through environment variables, puts the host's frame on one of
 * them and reads the result back with list box messages. SetUp sets the variables before Start
 * creates the window. Start keeps the frame in frame_, which MenuTitles queries and TearDown
 * destroys. ProbeLog carries its place in the log from call to call in logLinesSeen_.
 */
#include "file_manager_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "extensions.h"
#include "file_manager.h"

void FileManagerTest::SetUp() {
    setenv("LISKET_WINDOWS_DIR", windows_.Path().c_str(), 1);
    setenv("LISKET_RUNTIME_DIR", runtime_.Path().c_str(), 1);
    setenv("LISKET_PROBE_LOG", (logFolder_.Path() + "/probe.log").c_str(), 1);
    TestForgetWindowRegistry();
    listed_.Write("b.txt", "b\n");
    listed_.Write("A.txt", "a\n");
    listed_.Write(".hidden", "h\n");
    std::filesystem::create_directory(listed_.Path() + "/Sub");
    listed_.Write("Sub/inner.txt", "i\n");
}

void FileManagerTest::TearDown() {
    // A test may not have called Start, or the frame may already be gone; frame_ is then 0 or
    // stale, and IsWindow skips it.
    if (IsWindow(frame_)) {
        DestroyWindow(frame_);
    }
    TestResetWindows();
    ResetFileManagerState();
    TestForgetWindowRegistry();
    for (const char* name : {"LISKET_WINDOWS_DIR", "LISKET_RUNTIME_DIR", "LISKET_PROBE_LOG"}) {
        unsetenv(name);
    }
}

void FileManagerTest::SetAddOns(const std::vector<std::pair<std::string, std::string>>& addOns) {
    // A null key deletes the whole section, so add-ons from an earlier call do not linger.
    WritePrivateProfileString(ExtensionsSection, nullptr, nullptr, ExtensionsProfile);
    for (const auto& [key, path] : addOns) {
        WritePrivateProfileString(ExtensionsSection, key.c_str(), path.c_str(), ExtensionsProfile);
    }
}

HWND FileManagerTest::Start(const std::string& folder) {
    if (!RegisterFileManagerClass(1)) {
        return 0;
    }
    frame_ = CreateFileManagerWindow(1, folder.empty() ? listed_.Path() : folder, SW_SHOW);
    TestPumpMessages();
    return frame_;
}

std::vector<std::string> FileManagerTest::ProbeLog() {
    std::istringstream text(ReadWholeFile(logFolder_.Path() + "/probe.log"));
    std::vector<std::string> lines;
    std::string line;
    // The whole file is read again and lines already returned are skipped: with 3 seen and 5 in
    // the file, numbers 3 and 4 are kept and the count becomes 5.
    for (size_t number = 0; std::getline(text, line); ++number) {
        if (number >= logLinesSeen_) {
            lines.push_back(line);
        }
    }
    logLinesSeen_ += lines.size();
    return lines;
}

std::vector<std::string> FileManagerTest::MenuTitles() const {
    std::vector<std::string> titles;
    for (const TestMenuBarEntry& entry : TestMenuBarEntries(frame_)) {
        titles.push_back(entry.label);
    }
    return titles;
}

std::vector<std::string> FileManagerTest::ListLines() const {
    std::vector<std::string> lines;
    const HWND list = FileManager().list;
    const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char line[512];
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line));
        lines.push_back(line);
    }
    return lines;
}

void FileManagerTest::SelectRows(const std::vector<int>& rows) const {
    const HWND list = FileManager().list;
    // Index -1 addresses the whole list, so the old selection is cleared before the given rows are
    // set.
    SendMessage(list, LB_SETSEL, FALSE, -1);
    for (int row : rows) {
        SendMessage(list, LB_SETSEL, TRUE, row);
    }
}
