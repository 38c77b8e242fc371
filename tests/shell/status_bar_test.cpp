// The status bar: pane layout, the cutting of texts, single-pane repaints and the picture.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <win/testing.h>
#include <windows.h>

#include "settings/settings.h"
#include "shell/application.h"
#include "shell/status_bar.h"
#include "support/message_box_recorder.h"

// RECT lives in the global namespace, where GoogleTest finds these.
static bool operator==(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != 0;
}

static std::ostream& operator<<(std::ostream& out, const RECT& r) {
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

constexpr char ParentClassName[] = "LisketTestParent";
constexpr COLORREF MarkerColour = RGB(255, 0, 255);

LRESULT CALLBACK TestParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// Every WM_PAINT the bar receives, with its update rectangle, recorded in front of
// STATWNDPROC once recording is on.
std::vector<RECT> Paints;
bool Recording = false;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT && Recording) {
        RECT update = {};
        GetUpdateRect(window, &update, FALSE);
        Paints.push_back(update);
    }
    return STATWNDPROC(window, message, wParam, lParam);
}

class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        liveBlocksAtStart = TestLiveAllocations();
        ResetSettings();
        ResetApplication();
        lstrcpy(App.AppName, "Lisket");
        App.Instance = 1;
        WNDCLASS parentClass = {};
        parentClass.lpfnWndProc = TestParentProc;
        parentClass.hInstance = App.Instance;
        parentClass.hCursor = LoadCursor(0, IDC_ARROW);
        parentClass.hbrBackground = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
        parentClass.lpszClassName = ParentClassName;
        ASSERT_NE(RegisterClass(&parentClass), 0);
        ASSERT_TRUE(RegisterStatusBarClass());
        // The same class with the recording procedure in front of STATWNDPROC.
        WNDCLASS barClass = {};
        ASSERT_TRUE(GetClassInfo(App.Instance, "LisketStat", &barClass));
        ASSERT_EQ(barClass.lpfnWndProc, STATWNDPROC);
        ASSERT_TRUE(UnregisterClass("LisketStat", App.Instance));
        barClass.lpfnWndProc = RecordingProc;
        barClass.lpszClassName = "LisketStat"; // the record's own name went with the class
        barClass.lpszMenuName = nullptr;
        ASSERT_NE(RegisterClass(&barClass), 0);
        parent = CreateWindow(ParentClassName, "Status bar test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                              700, 300, 0, 0, App.Instance, nullptr);
        ASSERT_NE(parent, 0);
        ShowWindow(parent, SW_SHOW);
    }

    void TearDown() override {
        TestFailAllocation(0);
        TestResetWindows();
        ResetStatusBar();
        ResetApplication();
        ResetSettings();
        Paints.clear();
        Recording = false;
        EXPECT_EQ(TestLiveAllocations(), liveBlocksAtStart) << "blocks were not given back";
    }

    // Creates the bar with the main window's widths, places it along the parent's bottom
    // edge as the main window does, paints it, and starts recording its paints.
    void MakeBar() {
        ASSERT_TRUE(CreateStatusBar(parent, 11, 7, 40));
        bar = StatusBar.Window;
        RECT client;
        GetClientRect(parent, &client);
        width = client.right;
        MoveWindow(bar, 0, client.bottom - StatusBar.StatusBarHeight, width, StatusBar.StatusBarHeight, TRUE);
        UpdateWindow(bar);
        TestPumpMessages();
        Paints.clear();
        Recording = true;
    }

    std::string Pane(int pane) const {
        const char* text = StatusBar.PaneText[pane];
        return text ? std::string(text) : std::string();
    }

    COLORREF Pixel(int x, int y) const { return TestGetPixel(bar, x, y); }

    std::vector<COLORREF> Image() const {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < StatusBar.StatusBarHeight; ++y) {
            for (int x = 0; x < width; ++x) {
                pixels.push_back(Pixel(x, y));
            }
        }
        return pixels;
    }

    void RepaintWholeBar() {
        InvalidateRect(bar, nullptr, TRUE);
        UpdateWindow(bar);
    }

    // True when some pixel of the rectangle is nearer black (the default text colour) than
    // the bar's face colour: text was drawn there.
    bool HasText(const RECT& r) const {
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                const COLORREF p = Pixel(x, y);
                const int dark = GetRValue(p) + GetGValue(p) + GetBValue(p);
                const int faceSum = GetRValue(face) + GetGValue(face) + GetBValue(face);
                if (dark < faceSum / 2) {
                    return true;
                }
            }
        }
        return false;
    }

    HWND parent = 0;
    HWND bar = 0;
    int width = 0;
    MessageBoxRecorder boxes;
    unsigned long liveBlocksAtStart = 0;
};

TEST(StatusPaneLayout, WorkedExample) {
    ResetStatusBar();
    StatusBar.PaneWidth[0] = 11;
    StatusBar.PaneWidth[1] = 7;
    StatusBar.PaneWidth[2] = 40;
    StatusBar.AveCharWidth = 5;
    StatusBar.StatusBarHeight = 19;
    LayOutStatusPanes();
    const RECT expected[] = {{11, 4, 65, 16}, {71, 4, 105, 16}, {111, 4, 310, 16}};
    for (int pane = 0; pane < 3; ++pane) {
        EXPECT_EQ(StatusBar.PaneRect[pane], expected[pane]) << "pane " << pane;
    }
}

TEST_F(StatusBarTest, CreationMeasuresTheVariablePitchSystemFont) {
    MakeBar();
    const HDC dc = GetDC(parent);
    const HGDIOBJ previous = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    TEXTMETRIC metrics = {};
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(parent, dc);
    const int w = metrics.tmAveCharWidth;
    EXPECT_EQ(StatusBar.AveCharWidth, w);
    EXPECT_EQ(StatusBar.StatusBarHeight, GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER));
    EXPECT_EQ(StatusBar.PaneRect[0].left, 2 * w + 1);
    EXPECT_EQ(StatusBar.PaneRect[0].right, 2 * w + 11 * w);
    EXPECT_EQ(StatusBar.PaneRect[1].left, 14 * w + 1);
    EXPECT_EQ(StatusBar.PaneRect[2].right, 22 * w + 40 * w);
    EXPECT_EQ(StatusBar.PaneRect[2].bottom, StatusBar.StatusBarHeight - 3);
    for (int pane = 0; pane < 3; ++pane) {
        EXPECT_EQ(Pane(pane), "") << "pane " << pane;
    }
}

// On a desktop whose font is taller or smaller, every pane still holds a whole line of the
// variable-pitch system font.
class StatusBarFontTest : public StatusBarTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        TestSetDesktopFont("DejaVu Sans", GetParam());
        StatusBarTest::SetUp();
    }
    void TearDown() override {
        StatusBarTest::TearDown();
        TestSetDesktopFont("", 0);
    }
};

TEST_P(StatusBarFontTest, EveryPaneHoldsALineOfTheVariablePitchSystemFont) {
    MakeBar();
    const HDC dc = GetDC(parent);
    const HGDIOBJ previous = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    TEXTMETRIC metrics = {};
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(parent, dc);
    for (int pane = 0; pane < 3; ++pane) {
        const RECT& r = StatusBar.PaneRect[pane];
        EXPECT_GE(r.bottom - r.top, metrics.tmHeight) << "pane " << pane;
    }
}

INSTANTIATE_TEST_SUITE_P(DesktopFonts, StatusBarFontTest, ::testing::Values(7, 9, 14, 22));

TEST_F(StatusBarTest, TheClassIsNamedAfterTheProgram) {
    MakeBar();
    char name[32];
    GetClassName(bar, name, sizeof name);
    EXPECT_STREQ(name, "LisketStat");
    EXPECT_EQ(GetClassWord(bar, GCW_STYLE), CS_OWNDC | CS_HREDRAW | CS_VREDRAW);
    EXPECT_FALSE(RegisterStatusBarClass());
}

struct CutCase {
    StatusPane pane;
    const char* text;
    const char* stored;
};

const CutCase CutCases[] = {
    {PositionPane, "16300:255", "16300:255"},   // five-digit line, three-digit column: whole
    {PositionPane, "1234567890", "1234567890"}, // 10 characters fit
    {PositionPane, "12345678901", "1234567890"},
    {PercentPane, "100%", "100%"},
    {PercentPane, "123456", "123456"},
    {PercentPane, "1234567", "123456"},
    {StatePane, "The file is currently in use", "The file is currently in use"},
    {StatePane, "0123456789012345678901234567890123456789", "012345678901234567890123456789012345678"},
    {StatePane, "", ""},
};

TEST_F(StatusBarTest, TextsAreCutToTenSixAndThirtyNineCharacters) {
    MakeBar();
    for (const CutCase& c : CutCases) {
        SetStatusText(c.pane, c.text);
        EXPECT_EQ(Pane(c.pane), c.stored) << "pane " << c.pane << ": " << c.text;
    }
}

TEST_F(StatusBarTest, AnUnknownPaneIsLeftAlone) {
    MakeBar();
    SetStatusText(PositionPane, "1:1");
    UpdateWindow(bar);
    Paints.clear();
    SetStatusText(3, "xyz");
    SetStatusText(0xFFFF, "xyz");
    UpdateWindow(bar);
    EXPECT_TRUE(Paints.empty());
    EXPECT_EQ(Pane(0), "1:1");
}

// Setting a text invalidates exactly its pane: the paint that follows has that rectangle,
// draws the text and leaves everything outside alone.
TEST_F(StatusBarTest, SettingATextRepaintsThatPaneOnly) {
    MakeBar();
    const int w = StatusBar.AveCharWidth;
    const HDC dc = GetDC(bar);
    SetPixel(dc, w, StatusBar.StatusBarHeight / 2, MarkerColour); // left of pane 0
    ReleaseDC(bar, dc);
    SetStatusText(PositionPane, "476:1");
    RECT update;
    ASSERT_TRUE(GetUpdateRect(bar, &update, FALSE));
    EXPECT_EQ(update, StatusBar.PaneRect[0]);
    UpdateWindow(bar);
    ASSERT_EQ(Paints.size(), 1u);
    EXPECT_EQ(Paints[0], StatusBar.PaneRect[0]);
    EXPECT_TRUE(HasText(StatusBar.PaneRect[0]));
    EXPECT_FALSE(HasText(StatusBar.PaneRect[1]));
    EXPECT_EQ(Pixel(w, StatusBar.StatusBarHeight / 2), MarkerColour);
}

TEST_F(StatusBarTest, SettingTheSameTextTwiceRepaintsTwice) {
    MakeBar();
    SetStatusText(StatePane, "File modified");
    UpdateWindow(bar);
    SetStatusText(StatePane, "File modified");
    UpdateWindow(bar);
    ASSERT_EQ(Paints.size(), 2u);
    EXPECT_EQ(Paints[1], StatusBar.PaneRect[2]);
}

// Two panes set with no paint between give one paint of their union, which equals no
// pane, so the whole bar is painted (clipped to the two panes); with a paint between they
// give two single-pane paints. The picture is the same either way.
TEST_F(StatusBarTest, TwoPanesBeforeOnePaintOrWithAPaintBetween) {
    MakeBar();
    SetStatusText(PositionPane, "26:1");
    SetStatusText(PercentPane, "5%");
    UpdateWindow(bar);
    ASSERT_EQ(Paints.size(), 1u);
    RECT both;
    UnionRect(&both, &StatusBar.PaneRect[0], &StatusBar.PaneRect[1]);
    EXPECT_EQ(Paints[0], both);
    const std::vector<COLORREF> together = Image();

    Paints.clear();
    SetStatusText(PositionPane, "");
    SetStatusText(PercentPane, "");
    UpdateWindow(bar);
    Paints.clear();
    SetStatusText(PositionPane, "26:1");
    UpdateWindow(bar);
    SetStatusText(PercentPane, "5%");
    UpdateWindow(bar);
    ASSERT_EQ(Paints.size(), 2u);
    EXPECT_EQ(Paints[0], StatusBar.PaneRect[0]);
    EXPECT_EQ(Paints[1], StatusBar.PaneRect[1]);
    EXPECT_EQ(Image(), together);
    RepaintWholeBar();
    EXPECT_EQ(Image(), together);
}

// Uncovering exactly one pane redraws only its text on the erased pane, which gives the
// picture a full paint gives.
TEST_F(StatusBarTest, UncoveringOnePaneRedrawsItsText) {
    MakeBar();
    SetStatusText(StatePane, "No file");
    UpdateWindow(bar);
    const std::vector<COLORREF> before = Image();
    Paints.clear();
    InvalidateRect(bar, &StatusBar.PaneRect[2], TRUE);
    UpdateWindow(bar);
    ASSERT_EQ(Paints.size(), 1u);
    EXPECT_EQ(Image(), before);
    EXPECT_TRUE(HasText(StatusBar.PaneRect[2]));
}

// The top edge is a black line over a light one; each pane is framed one pixel outside its
// rectangle, light at the bottom and right, shadowed at the left and top. Lines exclude
// their end points, so the top right corner of a frame keeps the face colour.
TEST_F(StatusBarTest, TheWholeBarPicture) {
    MakeBar();
    RepaintWholeBar();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    for (int x = 0; x < width; x += 7) {
        EXPECT_EQ(Pixel(x, 0), RGB(0, 0, 0)) << x;
        EXPECT_EQ(Pixel(x, 1), light) << x;
    }
    EXPECT_EQ(Pixel(width - 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(0, 3), face);
    for (int pane = 0; pane < 3; ++pane) {
        const RECT& r = StatusBar.PaneRect[pane];
        EXPECT_EQ(Pixel(r.left - 1, r.top), shadow) << pane;        // left edge
        EXPECT_EQ(Pixel(r.left - 1, r.bottom + 1), shadow) << pane; // drawn over by the left edge
        EXPECT_EQ(Pixel(r.left - 1, r.top - 1), shadow) << pane;    // top edge
        EXPECT_EQ(Pixel(r.right, r.top - 1), shadow) << pane;
        EXPECT_EQ(Pixel(r.right + 1, r.top - 1), face) << pane;     // end point of both paths
        EXPECT_EQ(Pixel(r.left, r.bottom + 1), light) << pane;      // bottom edge
        EXPECT_EQ(Pixel(r.right, r.bottom + 1), light) << pane;
        EXPECT_EQ(Pixel(r.right + 1, r.bottom + 1), light) << pane; // right edge
        EXPECT_EQ(Pixel(r.right + 1, r.top), light) << pane;
        EXPECT_EQ(Pixel(r.left, r.top), face) << pane;              // the empty pane
        EXPECT_EQ(Pixel(r.right - 1, r.bottom - 1), face) << pane;
        EXPECT_EQ(Pixel(r.right + 2, r.top), face) << pane;         // the gap between panes
    }
}

// The text is centred both ways in its pane.
TEST_F(StatusBarTest, APaneTextIsCentred) {
    MakeBar();
    SetStatusText(StatePane, "File modified");
    UpdateWindow(bar);
    const RECT& r = StatusBar.PaneRect[2];
    int left = r.right;
    int right = r.left;
    int top = r.bottom;
    int bottom = r.top;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const RECT one = {int16_t(x), int16_t(y), int16_t(x + 1), int16_t(y + 1)};
            if (HasText(one)) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    ASSERT_LT(left, right) << "no text drawn";
    EXPECT_NEAR(left - r.left, r.right - right, StatusBar.AveCharWidth);
    EXPECT_NEAR(top - r.top, r.bottom - bottom, 3);
}

// A failed buffer is a fatal "Out of memory"; the other panes and the window are still
// made, and the pane without a buffer is neither written nor drawn.
TEST_F(StatusBarTest, APaneWhoseBufferFailsIsNeitherWrittenNorDrawn) {
    TestFailAllocation(2);
    MakeBar();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, "Fatal error");
    EXPECT_EQ(boxes.Calls()[0].text, "Out of memory");
    EXPECT_EQ(StatusBar.PaneText[1], nullptr);
    EXPECT_NE(StatusBar.PaneText[0], nullptr);
    EXPECT_NE(StatusBar.PaneText[2], nullptr);
    SetStatusText(PercentPane, "50%");
    UpdateWindow(bar);
    EXPECT_TRUE(Paints.empty());
    SetStatusText(PositionPane, "1:1");
    SetStatusText(StatePane, "No file");
    RepaintWholeBar();
    EXPECT_EQ(Pane(0), "1:1");
    EXPECT_EQ(Pane(2), "No file");
    EXPECT_FALSE(HasText(StatusBar.PaneRect[1]));
    EXPECT_TRUE(HasText(StatusBar.PaneRect[2]));
    TestPumpMessages();
    EXPECT_TRUE(TestTakeQuit(nullptr)) << "a fatal error ends the program";
}

// Without a bar window the texts are still kept; there is nothing to repaint.
TEST_F(StatusBarTest, WithoutAWindowTheTextsAreKept) {
    lstrcpy(App.AppName, "Nobody"); // no class of that name is registered
    EXPECT_FALSE(CreateStatusBar(parent, 11, 7, 40));
    EXPECT_EQ(StatusBar.Window, 0);
    EXPECT_EQ(StatusBar.StatusBarHeight, 0);
    SetStatusText(PositionPane, "12:1");
    EXPECT_EQ(Pane(0), "12:1");
}

TEST_F(StatusBarTest, DestroyingTheBarFreesItsBuffers) {
    const unsigned long before = TestLiveAllocations();
    MakeBar();
    EXPECT_EQ(TestLiveAllocations(), before + 3);
    DestroyWindow(bar);
    EXPECT_EQ(TestLiveAllocations(), before);
    EXPECT_EQ(StatusBar.Window, 0);
    SetStatusText(PositionPane, "gone");
    EXPECT_EQ(Pane(0), "");
}

} // namespace
