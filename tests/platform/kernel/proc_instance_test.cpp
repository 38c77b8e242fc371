// MakeProcInstance and FreeProcInstance.
#include <gtest/gtest.h>
#include <windows.h>

#include "win/testing.h"

namespace {

// Checks that a thunk calls through to the procedure it was made for, and that the count from
// TestLiveProcInstances follows each make and free. The dialog procedure returns 7, which is
// neither TRUE nor FALSE, so a result of 7 shows that the call reached it. Each test compares with
// the count it read at its start, so thunks alive before it do not matter.
BOOL CALLBACK SomeDialogProcedure(HWND, UINT, WPARAM, LPARAM) {
    return 7;
}

FARPROC AsFarProc(DLGPROC procedure) {
    return reinterpret_cast<FARPROC>(procedure);
}

TEST(ProcInstances, ThunkCallsTheProcedureAndIsCountedUntilFreed) {
    const unsigned long before = TestLiveProcInstances();
    const FARPROC first = MakeProcInstance(AsFarProc(SomeDialogProcedure), 1);
    // The same procedure and instance again must still count as a thunk of its own, to be freed
    // separately.
    const FARPROC second = MakeProcInstance(AsFarProc(SomeDialogProcedure), 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reinterpret_cast<DLGPROC>(first)(0, 0, 0, 0), 7);
    EXPECT_EQ(TestLiveProcInstances(), before + 2);
    FreeProcInstance(first);
    EXPECT_EQ(TestLiveProcInstances(), before + 1);
    FreeProcInstance(second);
    EXPECT_EQ(TestLiveProcInstances(), before);
    // Freeing once more, or a thunk never made, changes nothing.
    FreeProcInstance(second);
    FreeProcInstance(nullptr);
    EXPECT_EQ(TestLiveProcInstances(), before);
}

TEST(ProcInstances, NullProcedureOrUnknownInstanceGivesNoThunk) {
    const unsigned long before = TestLiveProcInstances();
    EXPECT_EQ(MakeProcInstance(nullptr, 1), nullptr);
    EXPECT_EQ(MakeProcInstance(AsFarProc(SomeDialogProcedure), 0), nullptr);
    EXPECT_EQ(MakeProcInstance(AsFarProc(SomeDialogProcedure), 0x7777), nullptr);
    EXPECT_EQ(TestLiveProcInstances(), before);
}

} // namespace
