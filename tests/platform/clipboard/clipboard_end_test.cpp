// The clipboard when the program ends: the blocks handed over belong to it, and it frees
// them as it goes, so nothing of the program's global memory is left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <win/testing.h>
#include <windows.h>

namespace {

// Runs at the very end of the program, after the clipboard is gone: exit status 0 when no
// global block is left, 1 when one is.
void ExitWithTheBlocksLeft() {
    _exit(TestLiveAllocations() == 0 ? 0 : 1);
}

// The program puts a block on the clipboard and ends. Run in a program of its own, so that
// the global heap exists before the end check is registered (it is then still there when
// the check runs) and the clipboard only after it (it is then gone by then).
void CopyAndEnd() {
    TestLiveAllocations();
    std::atexit(ExitWithTheBlocksLeft);
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 6);
    std::memcpy(GlobalLock(block), "hello", 6);
    GlobalUnlock(block);
    if (!OpenClipboard(0) || !EmptyClipboard() || SetClipboardData(CF_TEXT, block) != block) {
        _exit(2);
    }
    CloseClipboard();
    std::exit(0);
}

TEST(ClipboardEndTest, TheBlocksHandedOverAreFreedWhenTheProgramEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CopyAndEnd(), ::testing::ExitedWithCode(0), "");
}

} // namespace
