// Cursors: the wait cursor over the whole program while it is set, and back.
#include <gtest/gtest.h>

#include <win/testing.h>
#include <windows.h>

namespace {

class CursorTest : public ::testing::Test {
  protected:
    void SetUp() override { TestResetWindows(); }
    void TearDown() override { TestResetWindows(); }
};

TEST_F(CursorTest, WaitCursorCoversTheProgramUntilTheArrowComesBack) {
    const HCURSOR wait = LoadCursor(0, IDC_WAIT);
    const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    EXPECT_EQ(TestProgramWideCursor(), 0);
    SetCursor(wait);
    EXPECT_EQ(TestProgramWideCursor(), 32514);
    EXPECT_EQ(SetCursor(wait), wait); // set twice, still one to take back
    EXPECT_EQ(SetCursor(arrow), wait);
    EXPECT_EQ(TestProgramWideCursor(), 0);
}

TEST_F(CursorTest, NoCursorHidesItAndTheArrowShowsItAgain) {
    SetCursor(0);
    EXPECT_EQ(TestProgramWideCursor(), 0xFFFF);
    EXPECT_EQ(SetCursor(LoadCursor(0, IDC_WAIT)), 0);
    EXPECT_EQ(TestProgramWideCursor(), 32514);
    SetCursor(LoadCursor(0, IDC_ARROW));
    EXPECT_EQ(TestProgramWideCursor(), 0);
}

TEST_F(CursorTest, AResetTakesTheWaitCursorAway) {
    SetCursor(LoadCursor(0, IDC_WAIT));
    TestResetWindows();
    EXPECT_EQ(TestProgramWideCursor(), 0);
}

TEST_F(CursorTest, AHandleThatIsNoCursorChangesNothing) {
    SetCursor(LoadCursor(0, IDC_WAIT));
    EXPECT_EQ(SetCursor(0x7FFF), LoadCursor(0, IDC_WAIT));
    EXPECT_EQ(TestProgramWideCursor(), 32514);
}

// The hourglass's images are read at the first idle moment after it is loaded, out of
// sight: nothing shows it before SetCursor, and SetCursor then shows it and takes it back
// as ever.
TEST_F(CursorTest, TheLoadedHourglassIsPreparedWhenIdleWithoutBeingShown) {
    const HCURSOR wait = LoadCursor(0, IDC_WAIT);
    MSG msg{};
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE)); // idle: the hourglass is prepared
    EXPECT_EQ(TestProgramWideCursor(), 0);
    EXPECT_EQ(SetCursor(wait), 0);
    EXPECT_EQ(TestProgramWideCursor(), 32514);
    EXPECT_EQ(SetCursor(LoadCursor(0, IDC_ARROW)), wait);
    EXPECT_EQ(TestProgramWideCursor(), 0);
}

} // namespace
