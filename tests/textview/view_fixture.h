// A text view test: a small parent window holding a status bar and a text view laid out as
// the main window lays them out, documents written into a temporary folder and loaded as a
// whole load does, every message box recorded, and a fresh desktop after each test.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "support/message_box_recorder.h"
#include "support/temp_dir.h"

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the bytes as the document: tables, scan, the first cache window, the scroll
    // ranges of an open document, TopLine and LeftColumn 0, the Selection at the start, and
    // a full repaint.
    void Load(const std::string& bytes);
    // n lines of width - 1 letters ('a', 'b', ... by line), separated by line feeds (a
    // final line feed would add an empty line).
    void LoadLines(int n, int width);
    // Drops the document as closing does: tables freed, LineCount 0, both scroll ranges
    // 0..100.
    void Drop();

    // Gives the view's client area exactly this size (its frame holds the scroll bars).
    void SizeClient(int width, int height);
    // A client area that makes VisibleRows and VisibleColumns exactly these.
    void SizeForRowsAndColumns(int rows, int columns);

    // Invalidates the whole view with erasing and paints it now.
    void RepaintView();
    // Invalidates one rectangle of the view with erasing and paints it now.
    void RepaintRect(int left, int top, int right, int bottom);

    COLORREF Pixel(int x, int y) const;
    // The whole client image, row by row.
    std::vector<COLORREF> Image() const;
    // True when some pixel of the rectangle (right and bottom excluded) has that colour.
    bool AnyPixel(int left, int top, int right, int bottom, COLORREF colour) const;
    // The client rectangle of display column `column` of row `row` at LeftColumn 0.
    RECT Cell(int row, int column) const;
    bool CellHasColour(int row, int column, COLORREF colour) const;
    // The leftmost x in row `row` whose pixel differs from `background`; -1 when none.
    int LeftmostInk(int row, COLORREF background) const;

    // Marks the view with one pixel of an unusual colour, as a trace of the current picture:
    // it survives only as long as nothing paints over that point.
    void PutMarker(int x, int y);
    bool MarkerSurvived(int x, int y) const;

    // The texts of status panes 0, 1 and 2.
    std::string Pane(int pane) const;
    // Writes a text into panes 0 and 1 and paints the bar, so a later change shows.
    void MarkPanes();

    HWND parent = 0;
    HWND view = 0;
    TempDir dir;
    MessageBoxRecorder boxes;
    int documents = 0;
    unsigned long liveBlocksAtStart = 0;
};

// The colour PutMarker draws.
constexpr COLORREF MarkerColour = RGB(255, 0, 255);
