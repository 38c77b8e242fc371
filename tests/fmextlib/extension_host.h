// A small File Manager for the extension's tests: a top-level window that answers
// FM_GETSELCOUNT and FM_GETFILESEL from a list of names and records what the library asks,
// and the library loaded through the layer from a folder of its own, optionally with the
// fake viewer beside it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>
#include <win/wfext.h>

#include "fmextlib/fake_viewer.h"
#include "support/message_box_recorder.h"
#include "support/temp_dir.h"

struct HostQuery {
    UINT message;
    WPARAM wParam;
};

class ExtensionHostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies the library into the folder (made when missing), and the fake viewer beside
    // it when asked, and loads it. False when LoadLibrary or GetProcAddress failed.
    bool LoadExtension(const std::string& folder, bool withViewer);
    void UnloadExtension();
    DWORD SendEvent(WORD event, LPARAM lParam);
    // FMEVENT_LOAD with a record filled with 0xCD first, as memory the host did not clear.
    DWORD LoadEvent(FMS_LOAD& record);
    // The user opens the extension's menu.
    void OpenMenu() { SendEvent(FMEVENT_INITMENU, 0); }
    // The folder's real path, as the library learns its own.
    static std::string RealPath(const std::string& path);

    // The selected items, as the File Manager gives them: OEM bytes, at most the size of
    // szName (a name that fills it has no terminating zero).
    std::vector<std::string> selection;
    // When set, FM_GETSELCOUNT answers this instead of the number of names.
    std::optional<WORD> selectionCount;
    // When set, FM_GETFILESEL for an item after the first answers only once the viewer
    // started for the item before it has reported, so starts arrive in the order made.
    bool awaitEachStart = false;
    std::vector<ViewerStart> starts;
    std::vector<HostQuery> queries;

    TempDir folder;
    FakeViewer viewer;
    MessageBoxRecorder boxes;
    HWND fileManager = 0;
    HINSTANCE library = 0;
    FM_EXT_PROC extensionProc = nullptr;

private:
    static LRESULT CALLBACK FileManagerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Answer(UINT message, WPARAM wParam, LPARAM lParam);
    static ExtensionHostTest* current_;
};
