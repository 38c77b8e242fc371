// SetSelection and InvalidateLines: the ends put in order, the Anchor left alone, exactly
// the rows whose highlight can have changed repainted, clipped to the visible rows, every
// row shown repainted whatever the font size, and the highlight painted before
// SetSelection returns.
#include <algorithm>
#include <set>
#include <string>

#include "settings/settings.h"
#include "textview/scrolling.h"
#include "textview/selection.h"
#include "textview/text_view.h"
#include "view_fixture.h"

namespace {

constexpr int Rows = 20;

class SetSelectionTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        LoadLines(100, 20);
        SizeForRowsAndColumns(Rows, 60);
    }

    // The rows of the client area, partly shown ones included.
    int RowsInClient() const { return (ViewState.ClientHeight + ViewState.LineHeight - 1) / ViewState.LineHeight; }
    // A background point of each row, right of the 19-letter lines.
    int MarkX() const { return 40 * ViewState.CharWidth; }
    int MarkY(int row) const { return row * ViewState.LineHeight + ViewState.LineHeight / 2; }

    void MarkEveryRow() {
        for (int row = 0; row < RowsInClient(); ++row) {
            PutMarker(MarkX(), MarkY(row));
        }
    }
    // The rows whose marker was painted over.
    std::set<int> RepaintedRows() const {
        std::set<int> rows;
        for (int row = 0; row < RowsInClient(); ++row) {
            if (!MarkerSurvived(MarkX(), MarkY(row))) {
                rows.insert(row);
            }
        }
        return rows;
    }
    bool PaintPending() const {
        RECT update;
        return GetUpdateRect(view, &update, FALSE);
    }
};

std::set<int> Range(int first, int last) {
    std::set<int> rows;
    for (int row = first; row <= last; ++row) {
        rows.insert(row);
    }
    return rows;
}

std::set<int> Union(std::set<int> a, const std::set<int>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

std::string Describe(const std::set<int>& rows) {
    std::string text;
    for (const int row : rows) {
        text += std::to_string(row) + " ";
    }
    return text;
}

struct OrderCase {
    const char* name;
    TextPos first;
    TextPos second;
    TextPos start;
    TextPos end;
};

const OrderCase OrderCases[] = {
    {"InOrder", {2, 5}, {4, 1}, {2, 5}, {4, 1}},
    {"LaterLineFirst", {4, 1}, {2, 5}, {2, 5}, {4, 1}},
    {"SameLineHigherColumnFirst", {3, 9}, {3, 2}, {3, 2}, {3, 9}},
    {"SameLineInOrder", {3, 2}, {3, 9}, {3, 2}, {3, 9}},
    {"EqualPositionsAreEmpty", {6, 4}, {6, 4}, {6, 4}, {6, 4}},
    // Lines decide before columns: a lower column on a later line still comes second.
    {"LowerColumnOnALaterLine", {5, 0}, {2, 18}, {2, 18}, {5, 0}},
};

class SetSelectionOrderTest : public SetSelectionTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SetSelectionOrderTest, StoresStartBeforeEndAndKeepsTheAnchor) {
    const OrderCase& c = GetParam();
    Selection.Anchor = {7, 3};
    SetSelection(c.first.line, c.first.column, c.second.line, c.second.column);
    EXPECT_EQ(Selection.Start.line, c.start.line);
    EXPECT_EQ(Selection.Start.column, c.start.column);
    EXPECT_EQ(Selection.End.line, c.end.line);
    EXPECT_EQ(Selection.End.column, c.end.column);
    EXPECT_EQ(Selection.Anchor.line, 7);
    EXPECT_EQ(Selection.Anchor.column, 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetSelectionOrderTest, ::testing::ValuesIn(OrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A change from one selection to another with the view at some top line, and the rows
// that must be repainted.
struct RepaintCase {
    const char* name;
    uint16_t top;
    TextPos oldStart;
    TextPos oldEnd;
    TextPos first; // the arguments, in the order given
    TextPos second;
    std::set<int> rows;
};

const RepaintCase RepaintCases[] = {
    {"UnchangedRepaintsNothing", 0, {2, 3}, {5, 4}, {2, 3}, {5, 4}, {}},
    {"UnchangedGivenBackwardsRepaintsNothing", 0, {2, 3}, {5, 4}, {5, 4}, {2, 3}, {}},
    {"EndMovedWithinItsLine", 0, {2, 3}, {5, 4}, {2, 3}, {5, 9}, Range(5, 5)},
    {"EndMovedDown", 0, {2, 3}, {5, 4}, {2, 3}, {8, 1}, Range(5, 8)},
    {"EndMovedUp", 0, {2, 3}, {8, 1}, {2, 3}, {5, 4}, Range(5, 8)},
    {"EndMovedGivenFirst", 0, {2, 3}, {5, 4}, {8, 1}, {2, 3}, Range(5, 8)},
    {"StartMovedDown", 0, {2, 3}, {8, 1}, {4, 0}, {8, 1}, Range(2, 4)},
    {"StartMovedWithinItsLine", 0, {2, 3}, {8, 1}, {2, 0}, {8, 1}, Range(2, 2)},
    // Both ends moved: the old range and the new one, not the lines between them.
    {"BothMovedApart", 0, {2, 3}, {4, 1}, {10, 0}, {12, 5}, Union(Range(2, 4), Range(10, 12))},
    {"ClickElsewhere", 0, {2, 3}, {6, 0}, {9, 2}, {9, 2}, Union(Range(2, 6), Range(9, 9))},
    // Clipped to the view: lines above TopLine are not shown, nor lines below its rows.
    {"ClippedAtTheTopLine", 10, {2, 0}, {5, 0}, {2, 0}, {15, 0}, Range(0, 5)},
    {"BandAboveTheViewRepaintsNothing", 10, {1, 0}, {3, 0}, {1, 0}, {4, 0}, {}},
    {"BandBelowTheViewRepaintsNothing", 0, {1, 0}, {30, 0}, {1, 0}, {40, 0}, {}},
    // One row past VisibleRows may show partly; it is repainted too.
    {"BandPastTheBottomRowIncludesTheNextRow", 0, {1, 0}, {15, 0}, {1, 0}, {50, 0}, Range(15, Rows + 1)},
};

class SetSelectionRepaintTest : public SetSelectionTest, public ::testing::WithParamInterface<RepaintCase> {};

TEST_P(SetSelectionRepaintTest, RepaintsOnlyTheRowsWhoseHighlightChanged) {
    const RepaintCase& c = GetParam();
    SetTopLine(c.top);
    Selection.Start = c.oldStart;
    Selection.End = c.oldEnd;
    RepaintView();
    MarkEveryRow();
    SetSelection(c.first.line, c.first.column, c.second.line, c.second.column);
    EXPECT_FALSE(PaintPending()) << "SetSelection returned before the rows were painted";
    std::set<int> expected;
    for (const int row : c.rows) {
        if (row < RowsInClient()) {
            expected.insert(row);
        }
    }
    EXPECT_EQ(RepaintedRows(), expected) << "repainted: " << Describe(RepaintedRows()) << "expected: " << Describe(expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetSelectionRepaintTest, ::testing::ValuesIn(RepaintCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The rows are painted with the new Selection: the new range highlighted, the old one not.
TEST_F(SetSelectionTest, PaintsTheNewHighlightBeforeItReturns) {
    Settings.CustomColors = 1;
    Settings.TextFg = RGB(0, 0, 0);
    Settings.TextBg = RGB(255, 255, 255);
    Settings.HighLightFg = RGB(255, 255, 0);
    Settings.HighLightBg = RGB(0, 0, 200);
    CreateViewFont();
    RepaintView();
    SetSelection(1, 2, 1, 6);
    EXPECT_TRUE(CellHasColour(1, 3, RGB(0, 0, 200)));
    EXPECT_FALSE(CellHasColour(1, 1, RGB(0, 0, 200)));
    SetSelection(4, 0, 3, 5);
    EXPECT_FALSE(CellHasColour(1, 3, RGB(0, 0, 200))) << "the old range kept its highlight";
    EXPECT_TRUE(CellHasColour(3, 10, RGB(0, 0, 200)));
    EXPECT_FALSE(CellHasColour(4, 0, RGB(0, 0, 200))) << "the end column is not selected";
}

// The band InvalidateLines gives, read back as the update rectangle before any paint.
struct BandCase {
    const char* name;
    uint16_t top;
    uint16_t first;
    uint16_t last;
    int topRow; // -1: nothing is invalidated
    int bottomRow; // the band ends at the bottom of this row
};

const BandCase BandCases[] = {
    {"InsideTheView", 10, 12, 14, 2, 4},
    {"StartsAboveTheTopLine", 10, 5, 12, 0, 2},
    {"EndsOnTheTopLine", 10, 2, 10, 0, 0},
    {"EndsAboveTheTopLine", 10, 2, 9, -1, 0},
    {"CutOneRowPastTheVisibleRows", 10, 25, 40, 15, Rows + 1},
    {"StartsOnTheRowPastTheVisibleRows", 10, 30, 40, 20, Rows + 1},
    {"StartsBelowThat", 10, 31, 40, -1, 0},
    {"OneLine", 0, 7, 7, 7, 7},
};

class InvalidateLinesTest : public SetSelectionTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(InvalidateLinesTest, InvalidatesTheBandOfTheLines) {
    const BandCase& c = GetParam();
    SetTopLine(c.top);
    ASSERT_FALSE(PaintPending());
    InvalidateLines(c.first, c.last);
    RECT update;
    const bool pending = GetUpdateRect(view, &update, FALSE);
    if (c.topRow < 0) {
        EXPECT_FALSE(pending);
        return;
    }
    ASSERT_TRUE(pending);
    RECT band;
    SetRect(&band, 0, c.topRow * ViewState.LineHeight, ViewState.ClientWidth, (c.bottomRow + 1) * ViewState.LineHeight);
    RECT client;
    GetClientRect(view, &client);
    RECT expected;
    IntersectRect(&expected, &band, &client);
    EXPECT_EQ(update.left, expected.left);
    EXPECT_EQ(update.top, expected.top);
    EXPECT_EQ(update.right, expected.right);
    EXPECT_EQ(update.bottom, expected.bottom);
}

INSTANTIATE_TEST_SUITE_P(Cases, InvalidateLinesTest, ::testing::ValuesIn(BandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A selection change across font sizes, in a client area whose bottom row shows only in
// part. With tiny fonts the horizontal scroll bar is taller than two rows, so more rows
// show than VisibleRows counts; each of them, the partly shown bottom one included, must be
// repainted when its highlight changes.
class FontSizeRepaintTest : public ViewTest, public ::testing::WithParamInterface<int> {
protected:
    static constexpr COLORREF HighLightBg = RGB(0, 0, 200);

    void SetUp() override {
        ViewTest::SetUp();
        Settings.Points = WORD(GetParam());
        Settings.CustomColors = 1;
        Settings.TextFg = RGB(0, 0, 0);
        Settings.TextBg = RGB(255, 255, 255);
        Settings.HighLightFg = RGB(255, 255, 0);
        Settings.HighLightBg = HighLightBg;
        CreateViewFont();
        SizeClient(640, 400);
        ASSERT_NE(ViewState.ClientHeight % ViewState.LineHeight, 0) << "the bottom row shows whole";
        LoadLines(300, 20);
    }

    // The rows of the client area, the partly shown bottom one included.
    int RowsInClient() const { return (ViewState.ClientHeight + ViewState.LineHeight - 1) / ViewState.LineHeight; }
    int BottomRow() const { return RowsInClient() - 1; }
    // A background point right of the 19-letter lines, in the shown part of the row.
    int MarkX() const { return ViewState.ClientWidth - 2; }
    int MarkY(int row) const {
        const int top = row * ViewState.LineHeight;
        const int bottom = std::min(top + ViewState.LineHeight, int(ViewState.ClientHeight));
        return (top + bottom) / 2;
    }
    void MarkEveryRow() {
        for (int row = 0; row < RowsInClient(); ++row) {
            PutMarker(MarkX(), MarkY(row));
        }
    }
    std::set<int> RepaintedRows() const {
        std::set<int> rows;
        for (int row = 0; row < RowsInClient(); ++row) {
            if (!MarkerSurvived(MarkX(), MarkY(row))) {
                rows.insert(row);
            }
        }
        return rows;
    }
};

TEST_P(FontSizeRepaintTest, ASelectionChangeRepaintsEveryRowShown) {
    Selection.End = {250, 0};
    RepaintView();
    MarkEveryRow();
    SetSelection(0, 0, 0, 0);
    EXPECT_EQ(RepaintedRows(), Range(0, BottomRow())) << "repainted: " << Describe(RepaintedRows());
}

TEST_P(FontSizeRepaintTest, AChangeOnThePartlyShownBottomRowIsPainted) {
    SetTopLine(10);
    const uint16_t bottomLine = uint16_t(10 + BottomRow());
    MarkEveryRow();
    SetSelection(bottomLine, 2, bottomLine, 9);
    EXPECT_EQ(RepaintedRows().count(BottomRow()), 1u) << "the bottom row was not repainted";
    const int top = BottomRow() * ViewState.LineHeight;
    EXPECT_TRUE(AnyPixel(0, top, ViewState.ClientWidth, ViewState.ClientHeight, HighLightBg))
        << "the new highlight of the bottom row is not shown";
}

INSTANTIATE_TEST_SUITE_P(Points, FontSizeRepaintTest, ::testing::Values(4, 6, 8, 10, 28),
                         [](const auto& info) { return "Points" + std::to_string(info.param); });

} // namespace
