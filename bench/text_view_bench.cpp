// Painting and scrolling the text view: a full repaint of a view of 50 rows by 160 columns
// of a document of the maximum size (16300 lines of 254 characters and a line feed), and a
// one-line scroll (LineDown) with the repaint of the strip it frees, and the full repaint
// with its pixels read at once (FullRepaintShown). The full repaint is
// printed beside a baseline of the same run: the same 50 lines drawn straight into the
// view's context, so the ratio shows what the view adds to the platform's text drawing.
// The same full repaint of a UTF-8 document of the same size (Latin, Greek, Cyrillic and
// CJK letters among ASCII) under the UTF-8 code page is printed beside the 1252 one.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <win/testing.h>
#include <windows.h>

#include "bench_support.h"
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

constexpr int Rows = 50;
constexpr int Columns = 160;
// Scrolling stays inside the first cache window, so a step costs no file access.
constexpr uint16_t LastScrolledTop = 150;

LRESULT CALLBACK BenchParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// The document of the largest size in UTF-8: 16300 lines of 254 bytes, each a run of
// mixed text cut at a character's end and filled up with spaces, and a line feed.
const std::string& MaxSizeUtf8DocumentPath() {
    static const MaxSizeDocument document("lisket-bench-utf8", [] {
        const std::string pattern = "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln, \xC3\xB1" "and\xC3\xBA, caf\xC3\xA9: "
                                    "\xE4\xB8\xAD\xE6\x96\x87 \xD1\x82\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82 "
                                    "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1. ";
        std::string line;
        while (line.size() + pattern.size() <= 254) {
            line += pattern;
        }
        line.append(254 - line.size(), ' ');
        return line;
    }());
    return document.Path();
}

// Makes the document at path the one shown, from its first line.
bool ShowDocument(const std::string& path) {
    lstrcpyn(Document.CurrentPath, path.c_str(), sizeof Document.CurrentPath);
    FlushLineCache();
    const bool loaded = OpenDocFile() && BuildLineIndex() && LoadLineCache(0);
    CloseDocFile();
    return loaded && LineStore.LineCount == 16300;
}

// The view and its status bar in a parent window, with the document loaded; made once.
bool SetUpView() {
    static bool ready = false;
    if (ready) {
        return true;
    }
    // The 16300th line feed brings the message about the line limit; the load goes on.
    TestSetMessageBoxHandler([](const MessageBoxCall&) { return IDOK; });
    lstrcpy(App.AppName, "Lisket");
    App.Instance = 1;
    Settings.Points = 10;
    lstrcpy(Settings.ViewLogFont.lfFaceName, "Courier New");

    WNDCLASS parentClass = {};
    parentClass.lpfnWndProc = BenchParentProc;
    parentClass.hInstance = App.Instance;
    parentClass.hbrBackground = CreateSolidBrush(GetSysColor(COLOR_APPWORKSPACE));
    parentClass.lpszClassName = "LisketBenchParent";
    if (!RegisterClass(&parentClass) || !RegisterTextViewClass() || !RegisterStatusBarClass()) {
        return false;
    }
    const HWND parent = CreateWindow("LisketBenchParent", "Bench", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                                     2000, 1200, 0, 0, App.Instance, nullptr);
    ShowWindow(parent, SW_SHOW);
    if (!CreateStatusBar(parent, 11, 7, 40) || !CreateTextView(parent)) {
        return false;
    }
    const HWND view = ViewState.ViewWindow;

    const std::string& path = MaxSizeDocumentPath();
    lstrcpyn(Document.CurrentPath, path.c_str(), sizeof Document.CurrentPath);
    const bool loaded = AllocLineTables() && OpenDocFile() && BuildLineIndex() && LoadLineCache(0);
    CloseDocFile();
    if (!loaded || LineStore.LineCount != 16300) {
        return false;
    }
    SetScrollRange(view, SB_VERT, 0, LineStore.LineCount, FALSE);
    SetScrollRange(view, SB_HORZ, 0, 254, FALSE);

    const int width = Columns * ViewState.CharWidth + GetSystemMetrics(SM_CXVSCROLL);
    const int height = Rows * ViewState.LineHeight + GetSystemMetrics(SM_CYHSCROLL);
    MoveWindow(view, 0, 0, width, height, TRUE);
    RECT client;
    GetClientRect(view, &client);
    MoveWindow(view, 0, 0, 2 * width - client.right, 2 * height - client.bottom, TRUE);
    TestPumpMessages();
    if (ViewState.VisibleRows != Rows || ViewState.VisibleColumns != Columns) {
        return false;
    }
    ready = true;
    return true;
}

void RepaintWholeView() {
    InvalidateRect(ViewState.ViewWindow, nullptr, TRUE);
    UpdateWindow(ViewState.ViewWindow);
}

// Each iteration repaints the view from its first line, without a selection, and reads a
// pixel, so every write the layer holds back is done, as the desktop's next picture does.
void RepaintFromTopAndReadEach(benchmark::State& state) {
    ResetSelection();
    SetTopLine(0);
    for (auto _ : state) {
        RepaintWholeView();
        benchmark::DoNotOptimize(TestGetPixel(ViewState.ViewWindow, 0, 0));
    }
}

void BM_FullRepaint(benchmark::State& state) {
    if (!SetUpView()) {
        state.SkipWithError("the view could not be set up");
        return;
    }
    ResetSelection();
    SetTopLine(0);
    for (auto _ : state) {
        RepaintWholeView();
    }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

// The same with the pixels needed at once: a read of the image has every write that the
// layer holds back done, as the desktop's next picture does. FullRepaint alone leaves
// them waiting, to be taken over by the next repaint, as when keys come faster than frames.
void BM_FullRepaintShown(benchmark::State& state) {
    if (!SetUpView()) {
        state.SkipWithError("the view could not be set up");
        return;
    }
    RepaintFromTopAndReadEach(state);
}
BENCHMARK(BM_FullRepaintShown)->Unit(benchmark::kMicrosecond);

// FullRepaintShown of a UTF-8 document under the UTF-8 code page.
void BM_FullRepaintUtf8(benchmark::State& state) {
    if (!SetUpView() || !ShowDocument(MaxSizeUtf8DocumentPath())) {
        state.SkipWithError("the view could not be set up");
        return;
    }
    TestSetAnsiCodePage(CP_UTF8);
    RepaintFromTopAndReadEach(state);
    TestSetAnsiCodePage(1252);
    if (!ShowDocument(MaxSizeDocumentPath())) {
        state.SkipWithError("the 1252 document could not be shown again");
    }
}
BENCHMARK(BM_FullRepaintUtf8)->Unit(benchmark::kMicrosecond);

// Every visible line drawn twice: once whole in highlight colours, then its prefix.
void BM_FullRepaintWithSelection(benchmark::State& state) {
    if (!SetUpView()) {
        state.SkipWithError("the view could not be set up");
        return;
    }
    SetTopLine(0);
    Selection.Start = {0, 10};
    Selection.End = {Rows + 1, 0};
    for (auto _ : state) {
        RepaintWholeView();
    }
    ResetSelection();
}
BENCHMARK(BM_FullRepaintWithSelection)->Unit(benchmark::kMicrosecond);

// The baseline: each visible line drawn once with TabbedTextOut into the private context,
// without erasing, invalidation or the window procedure.
void BM_DrawLinesDirectly(benchmark::State& state) {
    if (!SetUpView()) {
        state.SkipWithError("the view could not be set up");
        return;
    }
    const HWND view = ViewState.ViewWindow;
    const int16_t x = int16_t(ViewState.CharWidth / 2);
    for (auto _ : state) {
        const HDC dc = GetDC(view);
        for (uint16_t row = 0; row < Rows; ++row) {
            const char* text = GetLine(row);
            TabbedTextOut(dc, x, row * ViewState.LineHeight, text, lstrlen(text), 0, nullptr, x);
        }
        ReleaseDC(view, dc);
    }
}
BENCHMARK(BM_DrawLinesDirectly)->Unit(benchmark::kMicrosecond);

void BM_LineDown(benchmark::State& state) {
    if (!SetUpView()) {
        state.SkipWithError("the view could not be set up");
        return;
    }
    ResetSelection();
    SetTopLine(0);
    for (auto _ : state) {
        LineDown();
        if (ScrollState.TopLine >= LastScrolledTop) {
            state.PauseTiming();
            SetTopLine(0);
            TestPumpMessages();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_LineDown)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv, {{"BM_FullRepaint", "BM_DrawLinesDirectly"}, {"BM_FullRepaintUtf8", "BM_FullRepaintShown"}});
}
