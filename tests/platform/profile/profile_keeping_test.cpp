// Profiles kept in memory: a file is read once and kept while it is unchanged, a change
// on disk is seen at the next call, and writes are gathered and go out in one replace at
// the flush, when the message loop goes idle and when the program ends.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <win/testing.h>
#include <windows.h>

#include "profile_fixture.h"

namespace {

// Sets the file's times an hour back, as for a profile written in an earlier session.
void MakeOld(const std::string& path) {
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Counts the replaces of every flush while it lives.
class ReplaceCounter {
  public:
    ReplaceCounter() {
        TestSetProfileFlushHook([this](TestProfileFlushStep step) {
            replaces_ += step == TestProfileFlushStep::Renamed ? 1 : 0;
            locks_ += step == TestProfileFlushStep::Locked ? 1 : 0;
        });
    }
    ~ReplaceCounter() { TestSetProfileFlushHook(nullptr); }
    int Replaces() const { return replaces_; }
    int Locks() const { return locks_; }

  private:
    int replaces_ = 0;
    int locks_ = 0;
};

TEST_F(ProfileTest, AnUnchangedFileIsReadOnce) {
    SetProfile("[S]\nA=1\nB=2\n");
    MakeOld(ProfilePath());
    const unsigned long before = TestProfileFileReads();
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(Get("S", i % 2 == 0 ? "A" : "B"), i % 2 == 0 ? "1" : "2");
    }
    EXPECT_EQ(TestProfileFileReads() - before, 1u);
}

// A user's editor that rewrites the file in place with as many bytes, within the same
// tick of the file system's clock, leaves size and time stamps as they were: the read
// that could not tell is not trusted, and the change is seen.
TEST_F(ProfileTest, AChangeOnDiskIsSeenAtTheNextCall) {
    SetProfile("[S]\nKey=old\n");
    EXPECT_EQ(Get("S", "Key"), "old");
    SetProfile("[S]\nKey=new\n");
    EXPECT_EQ(Get("S", "Key"), "new") << "rewritten in place";

    const std::string written = ProfilePath() + ".new";
    FILE* out = fopen(written.c_str(), "w");
    ASSERT_NE(out, nullptr);
    fputs("[S]\nKey=renamed\n", out);
    fclose(out);
    MakeOld(written);
    ASSERT_EQ(rename(written.c_str(), ProfilePath().c_str()), 0);
    EXPECT_EQ(Get("S", "Key"), "renamed") << "replaced by a rename, with old time stamps";

    ASSERT_EQ(unlink(ProfilePath().c_str()), 0);
    EXPECT_EQ(Get("S", "Key"), "(default)") << "deleted";
}

TEST_F(ProfileTest, WritesAreGatheredAndReplaceTheFileOnceAtTheFlush) {
    SetProfile("[S]\nA=1\n");
    ReplaceCounter counter;
    for (int i = 0; i < 18; ++i) {
        const std::string key = "K" + std::to_string(i);
        ASSERT_TRUE(WritePrivateProfileString("S", key.c_str(), "v", File));
    }
    ASSERT_TRUE(WritePrivateProfileString("S", "A", "2", File));
    EXPECT_EQ(ReadWholeFile(ProfilePath()), "[S]\nA=1\n") << "nothing on disk yet";
    EXPECT_EQ(Get("S", "A"), "2") << "the program reads its own writes";
    EXPECT_EQ(Get("S", "K17"), "v");
    EXPECT_EQ(counter.Replaces(), 0);

    ASSERT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, File));
    EXPECT_EQ(counter.Replaces(), 1);
    const std::string written = ReadWholeFile(ProfilePath());
    EXPECT_EQ(written.rfind("[S]\nA=2\nK0=v\nK1=v\n", 0), 0u) << written;
    EXPECT_NE(written.find("\nK17=v\n"), std::string::npos) << written;
    ASSERT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, File));
    EXPECT_EQ(counter.Locks(), 1) << "a flush with nothing gathered does nothing";
}

TEST_F(ProfileTest, TheMessageLoopFlushesWhenIdleAfterAWrite) {
    SetProfile("[S]\nA=1\n");
    ReplaceCounter counter;
    TestPumpMessages();
    EXPECT_EQ(counter.Locks(), 0) << "no write, nothing to flush";
    ASSERT_TRUE(WritePrivateProfileString("S", "A", "2", File));
    PostMessage(0, WM_NULL, 0, 0);
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(ReadWholeFile(ProfilePath()), "[S]\nA=1\n") << "not idle while a message waits";
    TestPumpMessages();
    EXPECT_EQ(ReadWholeFile(ProfilePath()), "[S]\nA=2\n");
    TestPumpMessages();
    EXPECT_EQ(counter.Locks(), 1) << "once per write";
}

TEST_F(ProfileTest, TheProgramsEndFlushes) {
    SetProfile("[S]\nA=1\n");
    EXPECT_EXIT(
        {
            WritePrivateProfileString("S", "A", "2", File);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadWholeFile(ProfilePath()), "[S]\nA=2\n");
}

TEST_F(ProfileTest, AnotherProgramsChangesMadeInBetweenAreKept) {
    SetProfile("[S]\nA=1\nB=1\n");
    ASSERT_TRUE(WritePrivateProfileString("S", "A", "mine", File));
    SetProfile("[S]\nA=1\nB=theirs\n[T]\nC=theirs\n");
    EXPECT_EQ(Get("S", "A"), "mine") << "the gathered write stands on the new content";
    EXPECT_EQ(Get("S", "B"), "theirs");
    EXPECT_EQ(Profile(), "[S]\nA=mine\nB=theirs\n[T]\nC=theirs\n");
}

TEST_F(ProfileTest, AFailedFlushKeepsTheChangesForTheNextOne) {
    SetProfile("[S]\nA=1\n");
    ASSERT_TRUE(WritePrivateProfileString("S", "A", "2", File));
    ASSERT_EQ(chmod(ProfilePath().c_str(), 0444), 0);
    EXPECT_FALSE(WritePrivateProfileString(nullptr, nullptr, nullptr, File))
        << "made read-only before the flush";
    EXPECT_EQ(ReadWholeFile(ProfilePath()), "[S]\nA=1\n");
    EXPECT_EQ(Get("S", "A"), "2");
    ASSERT_EQ(chmod(ProfilePath().c_str(), 0644), 0);
    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, File));
    EXPECT_EQ(ReadWholeFile(ProfilePath()), "[S]\nA=2\n");
}

TEST_F(ProfileTest, ManyWritesWithoutIdleGoOutBeforeTheyPileUp) {
    ReplaceCounter counter;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(WritePrivateProfileString("S", "Counter", std::to_string(i).c_str(), File));
    }
    EXPECT_GE(counter.Replaces(), 1);
    EXPECT_LE(counter.Replaces(), 4);
    EXPECT_EQ(Profile(), "[S]\r\nCounter=999\r\n");
}

} // namespace
