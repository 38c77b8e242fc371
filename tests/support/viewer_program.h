// The whole viewer in the test process: the main window with its status bar and text view
// created as start-up creates them (without the message loop), the profile in a folder of
// its own, every message box answered and recorded, and the operations a user drives
// (scrolling, painting, searching, selecting, copying, the change check) as messages and
// commands of the program. Checks of the line store's invariants go with it.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "support/message_box_recorder.h"
#include "support/temp_dir.h"

class ViewerProgramTest : public ::testing::Test {
public:
    // Loads the program's names and settings and creates and shows the main window (640 by
    // 480), as WinMain does before its message loop. SetUp calls it.
    void StartUp();
    // Puts the path into CurrentPath and opens it as the Open command does.
    bool Open(const std::string& path);

    // The operations, each as the program receives it.
    void Paint();                    // the whole view repainted now
    void ScrollToEnd();              // the End key
    void ScrollToStart();            // the Home key
    void ScrollToThumb(int line);    // the thumb dragged toward a line
    void Search(const char* text);   // Search Again with that text to find
    void Drag(int fromRow, int toRow); // a mouse selection from one row to another
    void Copy();                     // the Copy command
    void CheckNow();                 // a tick of timer 1

    // The text of status pane 0, 1 or 2.
    static std::string Pane(int pane);

protected:
    void SetUp() override;
    void TearDown() override;
    // SetUp without StartUp: a fresh desktop and clipboard, the profile's folder.
    void SetUpWithoutProgram();

    TempDir windows;
    TempDir files;
    MessageBoxRecorder boxes;
    unsigned long liveBlocksAtStart = 0;
};

// The lines a document of these bytes shows, by the viewer's line rule: a line ends after a
// line feed or after its 255th character without one, its text loses the line feed and the
// carriage returns that end it, a NUL ends it, and only the first 16300 lines are kept.
std::vector<std::string> ExpectedLines(const std::string& bytes);

// The line store is whole and closed between operations: tables present with a LineCount
// of 1 to 16300 and offsets that rise by 1 to 255 bytes from 0, or no tables and LineCount 0;
// the file closed; the cache window within the document, each held text at most 255
// characters; TopLine and the Selection within the document.
::testing::AssertionResult LineStoreIsWhole();
// What must hold where an operation shows a message in its middle: nothing reads beyond
// what the tables hold. The file may be open, and a load may hold its fresh tables with a
// LineCount of 0 before its scan; TopLine and the Selection are not looked at.
::testing::AssertionResult LineStoreIsWholeMidOperation();

// Every line of the document as GetLine gives it equals the expected line: the index and
// the lines read through it belong to the same file.
::testing::AssertionResult ShowsLines(const std::vector<std::string>& expected);
