// A fixture for the File Manager host's tests: private Windows and runtime folders, a
// folder to list, the probe extension's log, every message box recorded, and the host's
// frame window on that folder.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>
#include <win/testing.h>

#include "support/message_box_recorder.h"
#include "support/temp_dir.h"

class FileManagerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lists the extensions in WINFILE.INI's "AddOns" as (key, path) pairs, replacing what
    // was there.
    void SetAddOns(const std::vector<std::pair<std::string, std::string>>& addOns);
    // Starts the host on the folder (the fixture's listed folder by default); its frame.
    HWND Start(const std::string& folder = std::string());
    // The lines the probe extension logged since the last call.
    std::vector<std::string> ProbeLog();
    // The titles of the frame's menu bar, with their '&'.
    std::vector<std::string> MenuTitles() const;
    // The list box's lines.
    std::vector<std::string> ListLines() const;
    // Selects exactly these rows of the list, as the program would (no notification).
    void SelectRows(const std::vector<int>& rows) const;

    TempDir windows_;
    TempDir runtime_;
    TempDir listed_;
    TempDir logFolder_;
    MessageBoxRecorder boxes_;
    HWND frame_ = 0;
    size_t logLinesSeen_ = 0;
};
