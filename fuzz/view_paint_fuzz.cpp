// The view's painting and selection over arbitrary documents, view sizes, fonts and
// colours: the input sets the starting place and then drives the view as a user does,
// with mouse drags (auto-scroll included), scroll keys, selections set by a caller and
// partial repaints. After every step the Selection and the scroll position stay within
// the document, and every paint reads only lines that exist.
#include <string>

#include <fuzzer/FuzzedDataProvider.h>
#include <windows.h>

#include "fuzz_support.h"
#include "linestore/line_store.h"
#include "settings/settings.h"
#include "textview/scrolling.h"
#include "textview/selection.h"
#include "textview/text_view.h"

namespace {

const char* const ScrollKeys[] = {"Up", "Down", "PgUp", "PgDown", "Home", "End", "Left", "Right"};

// The column decides only on the same line, so {3, 200} is not after {4, 0}. Equal positions pass
// too, which lets an empty selection through.
bool NotAfter(const TextPos& a, const TextPos& b) {
    return a.line < b.line || (a.line == b.line && a.column <= b.column);
}

// {lines, 0}, just past the last line, is the furthest place allowed: a Selection may end on line
// LineCount only at column 0. TopLine may equal LineCount as well.
void CheckPlace() {
    const uint16_t lines = LineStore.LineCount;
    FUZZ_CHECK(NotAfter(Selection.Start, Selection.End));
    FUZZ_CHECK(NotAfter(Selection.End, TextPos{lines, 0}));
    FUZZ_CHECK(Selection.Start.column <= MaxLineLength && Selection.End.column <= MaxLineLength);
    FUZZ_CHECK(ScrollState.TopLine <= lines);
    FUZZ_CHECK(ScrollState.LeftColumn <= 255);
}

} // namespace

// Runs once per process, so every input drives the same view. TestPressKey names no window, unlike
// TestMouse, so the keys rely on the focus set here.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CreateFuzzView();
    TestUseManualClock();
    SetFocus(ViewState.ViewWindow);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const HWND view = ViewState.ViewWindow;
    const int width = input.ConsumeIntegralInRange<int>(1, 1600);
    const int height = input.ConsumeIntegralInRange<int>(1, 1200);
    // A font of its own for one input in four; the others keep the last one.
    if (input.ConsumeIntegralInRange<int>(0, 3) == 0) {
        Settings.Points = input.ConsumeIntegralInRange<WORD>(1, 72);
        Settings.AdjustWidth = input.ConsumeBool();
        Settings.WidthPercent = input.ConsumeIntegralInRange<WORD>(1, 300);
        Settings.CustomColors = input.ConsumeBool();
        // The mask keeps the three colour bytes of a COLORREF and clears the high one: 0x12345678
        // becomes 0x345678.
        Settings.TextBg = input.ConsumeIntegral<uint32_t>() & 0xFFFFFF;
        Settings.HighLightBg = input.ConsumeIntegral<uint32_t>() & 0xFFFFFF;
        CreateViewFont();
    }
    const uint16_t top = input.ConsumeIntegral<uint16_t>();
    const uint16_t left = input.ConsumeIntegralInRange<uint16_t>(0, 255);
    const int steps = input.ConsumeIntegralInRange<int>(0, 24);
    // Eight bytes are set aside for each step, at most 192, before the rest becomes the document.
    // A short input gives fewer and leaves the document empty.
    std::string steering = input.ConsumeBytesAsString(size_t(steps) * 8);
    const std::string document = input.ConsumeRemainingBytesAsString();

    SizeFuzzView(width, height);
    const std::string path =
        WriteFuzzFile("document.txt", reinterpret_cast<const uint8_t*>(document.data()), document.size());
    FUZZ_CHECK(LoadFuzzDocument(path));
    const uint16_t lines = LineStore.LineCount;
    // The remainder runs from 0 to lines, the range CheckPlace accepts: with 10 lines, 25 gives 25
    // % 11 = 3.
    SetTopLine(uint16_t(top % (lines + 1)));
    SetLeftColumn(left);
    CheckPlace();

    FuzzedDataProvider steering_(reinterpret_cast<const uint8_t*>(steering.data()), steering.size());
    bool buttonDown = false;
    // A full step uses 5 to 10 bytes, so a run with many repaints can end before steps is reached.
    // Values drawn after the bytes run out take the low end of their range.
    for (int i = 0; i < steps && steering_.remaining_bytes() > 0; ++i) {
        const int x = steering_.ConsumeIntegralInRange<int>(-2000, 3000);
        const int y = steering_.ConsumeIntegralInRange<int>(-2000, 3000);
        switch (steering_.ConsumeIntegralInRange<int>(0, 7)) {
        case 0:
            TestMouse(view, TestMouseAction::Press, x, y);
            buttonDown = true;
            break;
        case 1:
            TestMouse(view, TestMouseAction::Move, x, y);
            break;
        case 2:
            TestMouse(view, TestMouseAction::Release, x, y);
            buttonDown = false;
            break;
        case 3:
            TestMouse(view, TestMouseAction::DoubleClick, x, y);
            break;
        case 4:
            TestAdvanceTime(steering_.ConsumeIntegralInRange<DWORD>(1, 400)); // the drag's auto-scroll
            break;
        case 5:
            TestPressKey(ScrollKeys[steering_.ConsumeIntegralInRange<size_t>(0, 7)]);
            break;
        case 6:
        {
            // The casts wrap negative coordinates (-1 becomes 65535), and ValidTextPos turns them
            // into a settable position. a may lie after b, so CheckPlace also tests that Start and
            // End come out ordered.
            const TextPos a = ValidTextPos(uint16_t(x), uint16_t(y));
            const TextPos b = ValidTextPos(steering_.ConsumeIntegral<uint16_t>(), steering_.ConsumeIntegral<uint8_t>());
            SetSelection(a.line, a.column, b.line, b.column);
            break;
        }
        default: {
            RECT rect;
            SetRect(&rect, x, y, x + steering_.ConsumeIntegralInRange<int>(0, 2000),
                    y + steering_.ConsumeIntegralInRange<int>(0, 2000));
            InvalidateRect(view, &rect, steering_.ConsumeBool());
            break;
        }
        }
        // Queued messages go first, then UpdateWindow paints what is still invalid, so CheckPlace
        // sees the step's full effect.
        TestPumpMessages();
        UpdateWindow(view);
        CheckPlace();
    }
    // The view outlives this input, so a drag left open would carry over into the next one.
    if (buttonDown) {
        TestMouse(view, TestMouseAction::Release, 0, 0);
        TestPumpMessages();
    }

    DropFuzzDocument();
    return 0;
}
