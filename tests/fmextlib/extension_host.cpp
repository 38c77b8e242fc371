// The tests' File Manager: its window procedure and the loading of the library.
#include "fmextlib/extension_host.h"

#include <cstring>
#include <filesystem>

#include <win/testing.h>

// The window procedure is static and has no object, so it reaches the running test through this
// pointer. It is set before the window is created and cleared after the windows are gone.
ExtensionHostTest* ExtensionHostTest::current_ = nullptr;

namespace {

constexpr char HostClass[] = "TestFileManager";

} // namespace

void ExtensionHostTest::SetUp() {
    TestResetWindows();
    current_ = this;
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = FileManagerProc;
    windowClass.hInstance = 1;
    windowClass.lpszClassName = HostClass;
    ASSERT_NE(RegisterClass(&windowClass), 0);
    fileManager = CreateWindow(HostClass, "File Manager", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0,
                               0, 1, nullptr);
    ASSERT_NE(fileManager, 0);
}

void ExtensionHostTest::TearDown() {
    // The library goes first, while the File Manager window it was given still exists.
    UnloadExtension();
    TestResetWindows();
    current_ = nullptr;
}

bool ExtensionHostTest::LoadExtension(const std::string& into, bool withViewer) {
    std::filesystem::create_directories(into);
    const std::string copy = into + "/lisketfm.so";
    std::filesystem::copy_file(LISKETFM_LIBRARY, copy, std::filesystem::copy_options::overwrite_existing);
    if (withViewer) {
        viewer.InstallAt(into + "/lisket");
    }
    const HINSTANCE loaded = LoadLibrary(copy.c_str());
    // Values below 32 are error codes, so library keeps its old value. If the entry point is
    // missing instead, library stays set and TearDown still frees it.
    if (loaded < 32) {
        return false;
    }
    library = loaded;
    extensionProc = reinterpret_cast<FM_EXT_PROC>(
        reinterpret_cast<void*>(GetProcAddress(library, "FMEXTENSIONPROC")));
    return extensionProc != nullptr;
}

void ExtensionHostTest::UnloadExtension() {
    if (library != 0) {
        FreeLibrary(library);
    }
    library = 0;
    extensionProc = nullptr;
}

DWORD ExtensionHostTest::SendEvent(WORD event, LPARAM lParam) {
    // Needs a LoadExtension that returned true; before that and after UnloadExtension the pointer
    // is null.
    return extensionProc(fileManager, event, lParam);
}

DWORD ExtensionHostTest::LoadEvent(FMS_LOAD& record) {
    std::memset(&record, 0xCD, sizeof record);
    return SendEvent(FMEVENT_LOAD, reinterpret_cast<LPARAM>(&record));
}

std::string ExtensionHostTest::RealPath(const std::string& path) {
    return std::filesystem::canonical(path).string();
}

LRESULT CALLBACK ExtensionHostTest::FileManagerProc(HWND window, UINT message, WPARAM wParam,
                                                    LPARAM lParam) {
    if ((message == FM_GETSELCOUNT || message == FM_GETFILESEL) && current_ != nullptr) {
        return current_->Answer(message, wParam, lParam);
    }
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT ExtensionHostTest::Answer(UINT message, WPARAM wParam, LPARAM lParam) {
    queries.push_back({message, wParam});
    if (message == FM_GETSELCOUNT) {
        // A set selectionCount may disagree with the names: with 3 set and one name, requests for
        // items 1 and 2 are answered but leave the record untouched.
        return selectionCount ? *selectionCount : static_cast<WORD>(selection.size());
    }
    // Item 0 has no start before it. With three items, the requests for items 1 and 2 collect two
    // starts; the last one is left for the test to fetch from viewer.
    if (awaitEachStart && wParam > 0) {
        if (const auto start = viewer.NextStart()) {
            starts.push_back(*start);
        }
    }
    auto* item = reinterpret_cast<FMS_GETFILESEL*>(lParam);
    if (wParam < selection.size()) {
        const std::string& name = selection[wParam];
        // A name as long as szName or longer fills it without a terminating zero; a shorter one
        // gets its zero below.
        const size_t length = std::min(name.size(), sizeof item->szName);
        std::memcpy(item->szName, name.data(), length);
        if (length < sizeof item->szName) {
            item->szName[length] = '\0';
        }
    }
    return 0;
}
