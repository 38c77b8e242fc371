// A line store test: fixture files in a temporary folder, every message box recorded,
// and at the end the document dropped and every block of memory given back.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "support/message_box_recorder.h"
#include "support/temp_dir.h"

class LineStoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes path the document's path.
    void Name(const std::string& path);
    // Loads the document as a whole load does: tables, one open, scan, first window, close.
    bool Load(const std::string& path);
    // The LineOffsetTable entries 0 .. LineCount - 1.
    std::vector<uint32_t> Offsets() const;

    TempDir dir;
    MessageBoxRecorder boxes;
    unsigned long liveBlocksAtStart = 0;
};

// n lines, each of width - 1 letters and a line feed.
std::string Lines(int n, int width);
