// Profiles shared by running programs: two programs flushing at once both keep their
// keys, and a program killed at any point of its flush leaves the old file or the new
// one, never a mix, with no temporary file left after the next start.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <random>
#include <string>

#include <gtest/gtest.h>
#include <win/testing.h>
#include <windows.h>

#include "profile_fixture.h"

namespace {

// Every key a program writes in one go, as SaveSettings writes its eighteen.
constexpr int KeysPerSave = 18;

bool WriteKeys(const char* section, const std::string& value, const char* file) {
    bool ok = true;
    for (int i = 0; i < KeysPerSave; ++i) {
        const std::string key = "Key" + std::to_string(i);
        ok = WritePrivateProfileString(section, key.c_str(), value.c_str(), file) && ok;
    }
    return WritePrivateProfileString("Shared", "LastSaver", section, file) && ok;
}

// The child starts as a new program would and waits at the gate, so that both children
// flush at the same moment.
pid_t StartSaver(const char* section, int gate, const char* file) {
    const pid_t pid = fork();
    if (pid == 0) {
        TestForgetProfiles();
        char go = 0;
        const bool opened = read(gate, &go, 1) == 1;
        const bool ok = opened && WriteKeys(section, section, file) &&
                        WritePrivateProfileString(nullptr, nullptr, nullptr, file);
        _exit(ok ? 0 : 1);
    }
    return pid;
}

int ExitCodeOf(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ProfileTest, TwoProgramsFlushingAtOnceKeepEveryKey) {
    for (int trial = 0; trial < 15; ++trial) {
        SetProfile("[Shared]\nLastSaver=none\n");
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        const pid_t first = StartSaver("First", gate[0], File);
        const pid_t second = StartSaver("Second", gate[0], File);
        ASSERT_EQ(write(gate[1], "gg", 2), 2);
        close(gate[0]);
        close(gate[1]);
        EXPECT_EQ(ExitCodeOf(first), 0);
        EXPECT_EQ(ExitCodeOf(second), 0);

        TestForgetProfiles();
        for (const char* section : {"First", "Second"}) {
            for (int i = 0; i < KeysPerSave; ++i) {
                const std::string key = "Key" + std::to_string(i);
                EXPECT_EQ(Get(section, key.c_str()), section) << "trial " << trial << " " << key;
            }
        }
        const std::string last = Get("Shared", "LastSaver");
        EXPECT_TRUE(last == "First" || last == "Second") << last;
        EXPECT_EQ(Listing(), "TEST.INI");
    }
}

const char* const OldContent = "; the old file\n[Shared]\nLastSaver=none\n";

std::string NewContent() {
    std::string content = OldContent;
    content += "[Child]\n";
    for (int i = 0; i < KeysPerSave; ++i) {
        content += "Key" + std::to_string(i) + "=Child\n";
    }
    content.replace(content.find("LastSaver=none"), 14, "LastSaver=Child");
    return content;
}

class ProfileKilledAt : public ProfileTest,
                        public ::testing::WithParamInterface<TestProfileFlushStep> {};

TEST_P(ProfileKilledAt, LeavesTheOldOrTheNewFileAndTheNextStartClearsUp) {
    SetProfile(OldContent);
    const pid_t child = fork();
    if (child == 0) {
        TestSetProfileFlushHook([stop = GetParam()](TestProfileFlushStep step) {
            if (step == stop) {
                kill(getpid(), SIGKILL);
            }
        });
        WriteKeys("Child", "Child", File);
        WritePrivateProfileString(nullptr, nullptr, nullptr, File);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the hook reached its step";
    const bool renamed = GetParam() == TestProfileFlushStep::Renamed;
    EXPECT_EQ(ReadWholeFile(ProfilePath()), renamed ? NewContent() : std::string(OldContent));

    TestForgetProfiles(); // the next start
    EXPECT_EQ(Get("Shared", "LastSaver"), renamed ? "Child" : "none");
    EXPECT_EQ(Listing(), "TEST.INI") << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ProfileKilledAt,
    ::testing::Values(TestProfileFlushStep::Locked, TestProfileFlushStep::Reread,
                      TestProfileFlushStep::TemporaryCreated, TestProfileFlushStep::PartWritten,
                      TestProfileFlushStep::Synced, TestProfileFlushStep::Renamed));

// Waits without sleeping: the point of the kill, not the test's result, depends on it.
void SpinFor(long microseconds) {
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long spent =
            (now.tv_sec - start.tv_sec) * 1000000L + (now.tv_nsec - start.tv_nsec) / 1000;
        if (spent >= microseconds) {
            return;
        }
    }
}

// A program that saves over and over, large files in several parts, is killed at
// random moments: the file is always one whole save.
TEST_F(ProfileTest, KilledAtRandomMomentsLeavesAWholeFile) {
    const std::string padding(300 * 1024, 'p');
    auto content = [&](char value) {
        return std::string("[S]\nPadding=") + padding + "\nValue=" + value + "\n";
    };
    std::mt19937 random(9);
    std::uniform_int_distribution<long> delay(0, 4000);
    for (int trial = 0; trial < 30; ++trial) {
        SetProfile(content('0'));
        const pid_t child = fork();
        if (child == 0) {
            for (int i = 0;; ++i) {
                const std::string value(1, i % 2 == 0 ? 'A' : 'B');
                WritePrivateProfileString("S", "Value", value.c_str(), File);
                WritePrivateProfileString(nullptr, nullptr, nullptr, File);
            }
        }
        SpinFor(delay(random));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const std::string found = ReadWholeFile(ProfilePath());
        EXPECT_TRUE(found == content('0') || found == content('A') || found == content('B'))
            << "trial " << trial << ": " << found.size() << " bytes";
        TestForgetProfiles();
        EXPECT_EQ(Get("S", "Padding", 4), "ppp");
        EXPECT_EQ(Listing(), "TEST.INI") << "trial " << trial;
    }
}

} // namespace
