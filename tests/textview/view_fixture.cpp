// The text view test fixture.
#include "view_fixture.h"

#include <win/testing.h>

#include "linestore/document.h"
#include "linestore/line_cache.h"
#include "linestore/line_index.h"
#include "settings/settings.h"
#include "shell/application.h"
#include "shell/status_bar.h"
#include "textview/scrolling.h"
#include "textview/selection.h"
#include "textview/text_view.h"

namespace {

constexpr char ParentClassName[] = "LisketTestParent";
constexpr int ParentWidth = 1400;
constexpr int ParentHeight = 1000;

LRESULT CALLBACK TestParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

void RegisterParentClass() {
    WNDCLASS parentClass = {};
    parentClass.lpfnWndProc = TestParentProc;
    parentClass.hInstance = App.Instance;
    parentClass.hCursor = LoadCursor(0, IDC_ARROW);
    parentClass.hbrBackground = CreateSolidBrush(GetSysColor(COLOR_APPWORKSPACE));
    parentClass.lpszClassName = ParentClassName;
    ASSERT_NE(RegisterClass(&parentClass), 0);
}

} // namespace

// The live block count is taken before anything else, so whatever the fixture creates later counts
// as a leak unless TearDown gives it back. Window classes are registered before the windows that
// use them, and the parent exists before its two children.
void ViewTest::SetUp() {
    liveBlocksAtStart = TestLiveAllocations();
    ResetSettings();
    ResetApplication();
    lstrcpy(App.AppName, "Lisket");
    App.Instance = 1;
    Settings.Points = 10;
    lstrcpy(Settings.ViewLogFont.lfFaceName, "Courier New");

    RegisterParentClass();
    ASSERT_TRUE(RegisterTextViewClass());
    ASSERT_TRUE(RegisterStatusBarClass());
    // Clipping the children keeps the parent's own paints out of the view's pixels.
    parent = CreateWindow(ParentClassName, "View test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                          ParentWidth, ParentHeight, 0, 0, App.Instance, nullptr);
    ASSERT_NE(parent, 0);
    ShowWindow(parent, SW_SHOW);
    ASSERT_TRUE(CreateStatusBar(parent, 11, 7, 40));
    ASSERT_TRUE(CreateTextView(parent));
    view = ViewState.ViewWindow;

    RECT client;
    GetClientRect(parent, &client);
    const int barHeight = StatusBar.StatusBarHeight;
    MoveWindow(StatusBar.Window, 0, client.bottom - barHeight, client.right, barHeight, TRUE);
    SizeClient(640, 400);
    TestPumpMessages();
}

// The block count is compared last, after the windows, the document and the other shared state are
// reset, since a block still held by one of them would fail the check.
void ViewTest::TearDown() {
    TestResetWindows();
    ResetDocument();
    ResetViewState();
    ResetStatusBar();
    ResetScrollState();
    ResetSelection();
    ResetSettings();
    ResetApplication();
    Document = DocumentRecord{};
    EXPECT_EQ(TestLiveAllocations(), liveBlocksAtStart) << "blocks were not given back";
}

// The counter gives each load in a test its own file, document1.txt, then document2.txt, so a
// second load does not overwrite the first one's file.
void ViewTest::Load(const std::string& bytes) {
    const std::string path = dir.Write("document" + std::to_string(++documents) + ".txt", bytes);
    lstrcpyn(Document.CurrentPath, path.c_str(), sizeof Document.CurrentPath);
    ASSERT_TRUE(AllocLineTables());
    ASSERT_TRUE(OpenDocFile());
    ASSERT_TRUE(BuildLineIndex());
    ASSERT_TRUE(LoadLineCache(0));
    CloseDocFile();
    // LineCount holds this document's count only once the index is built, so the vertical range is
    // set after the load steps.
    SetScrollRange(view, SB_VERT, 0, LineStore.LineCount, FALSE);
    SetScrollRange(view, SB_HORZ, 0, 254, FALSE);
    ResetScrollState();
    ResetSelection();
    SetScrollPos(view, SB_VERT, 0, TRUE);
    SetScrollPos(view, SB_HORZ, 0, TRUE);
    RepaintView();
}

void ViewTest::LoadLines(int n, int width) {
    std::string all;
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            all += '\n';
        }
        all.append(static_cast<size_t>(width - 1), static_cast<char>('a' + i % 26));
    }
    Load(all);
}

void ViewTest::Drop() {
    ResetDocument();
    SetScrollRange(view, SB_VERT, 0, 100, FALSE);
    SetScrollRange(view, SB_HORZ, 0, 100, FALSE);
    ResetScrollState();
    RepaintView();
}

void ViewTest::SizeClient(int width, int height) {
    MoveWindow(view, 0, 0, width, height, TRUE);
    RECT client;
    GetClientRect(view, &client);
    // The first move made the outer size width, so width - client.right is what the frame takes.
    // Adding that to width gives 2 * width - client.right: for 640 wanted and a client of 620, the
    // outer width becomes 660.
    MoveWindow(view, 0, 0, 2 * width - client.right, 2 * height - client.bottom, TRUE);
    GetClientRect(view, &client);
    ASSERT_EQ(client.right, width);
    ASSERT_EQ(client.bottom, height);
    ASSERT_EQ(ViewState.ClientWidth, width);
    ASSERT_EQ(ViewState.ClientHeight, height);
    TestPumpMessages();
}

// The scroll bar sizes are added to the client area itself, on top of the cells, and the asserts
// check that the view then counts exactly these rows and columns. CharWidth and LineHeight are
// read here, so a font change has to come first.
void ViewTest::SizeForRowsAndColumns(int rows, int columns) {
    SizeClient(columns * ViewState.CharWidth + GetSystemMetrics(SM_CXVSCROLL),
               rows * ViewState.LineHeight + GetSystemMetrics(SM_CYHSCROLL));
    ASSERT_EQ(ViewState.VisibleRows, rows);
    ASSERT_EQ(ViewState.VisibleColumns, columns);
}

void ViewTest::RepaintView() {
    InvalidateRect(view, nullptr, TRUE);
    // UpdateWindow paints before it returns, so pixels read next show the new picture.
    UpdateWindow(view);
}

void ViewTest::RepaintRect(int left, int top, int right, int bottom) {
    RECT rect;
    SetRect(&rect, left, top, right, bottom);
    InvalidateRect(view, &rect, TRUE);
    UpdateWindow(view);
}

COLORREF ViewTest::Pixel(int x, int y) const {
    return TestGetPixel(view, x, y);
}

// Pixel (x, y) is at index y * client.right + x: in a client 640 wide, index 1285 is x 5, y 2.
std::vector<COLORREF> ViewTest::Image() const {
    RECT client;
    GetClientRect(view, &client);
    std::vector<COLORREF> pixels;
    pixels.reserve(static_cast<size_t>(client.right) * static_cast<size_t>(client.bottom));
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            pixels.push_back(Pixel(x, y));
        }
    }
    return pixels;
}

bool ViewTest::AnyPixel(int left, int top, int right, int bottom, COLORREF colour) const {
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (Pixel(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

// Text starts half a character in from the left edge. With CharWidth 8 and LineHeight 16, row 1,
// column 2 spans x 20 to 28 and y 16 to 32, right and bottom excluded. LeftColumn is not applied,
// so in a scrolled view the column counts from the view's left edge.
RECT ViewTest::Cell(int row, int column) const {
    const int width = ViewState.CharWidth;
    const int height = ViewState.LineHeight;
    RECT cell;
    SetRect(&cell, width / 2 + column * width, row * height, width / 2 + (column + 1) * width, (row + 1) * height);
    return cell;
}

bool ViewTest::CellHasColour(int row, int column, COLORREF colour) const {
    const RECT cell = Cell(row, column);
    return AnyPixel(cell.left, cell.top, cell.right, cell.bottom, colour);
}

int ViewTest::LeftmostInk(int row, COLORREF background) const {
    RECT client;
    GetClientRect(view, &client);
    const int top = row * ViewState.LineHeight;
    // The outer loop runs over x, so the first differing pixel is the leftmost one at whatever
    // height in the row.
    for (int x = 0; x < client.right; ++x) {
        for (int y = top; y < top + ViewState.LineHeight; ++y) {
            if (Pixel(x, y) != background) {
                return x;
            }
        }
    }
    return -1;
}

void ViewTest::PutMarker(int x, int y) {
    // Drawing straight to the window's DC invalidates nothing, so the marker itself causes no
    // repaint that would erase it.
    const HDC dc = GetDC(view);
    SetPixel(dc, x, y, MarkerColour);
    ReleaseDC(view, dc);
    ASSERT_EQ(Pixel(x, y), MarkerColour);
}

bool ViewTest::MarkerSurvived(int x, int y) const {
    return Pixel(x, y) == MarkerColour;
}

std::string ViewTest::Pane(int pane) const {
    const char* text = StatusBar.PaneText[pane];
    // A pane without text reads as an empty string, since a std::string must not be built from a
    // null pointer.
    return text ? std::string(text) : std::string();
}

void ViewTest::MarkPanes() {
    SetStatusText(PositionPane, "mark");
    SetStatusText(PercentPane, "mark");
    UpdateWindow(StatusBar.Window);
}
