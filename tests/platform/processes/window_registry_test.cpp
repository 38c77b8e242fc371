// FindWindow and PostMessage across programs: another program's top-level window is found
// by class and title through the per-user registry, receives only the messages it let in,
// and is forgotten, with its entry, once that program ends; a killed program's entry also
// goes when the next program registers.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>
#include <win/testing.h>

#include "support/temp_dir.h"

// Runs a second program with a window of its own and checks what this program can see of it and
// send to it. A Peer starts that program and reads its output line by line; the tests wait for a
// line such as "ready" or "renamed" before they look, so no check depends on timing. Both programs
// find each other through LISKET_RUNTIME_DIR, which the fixture points at a fresh folder and the
// peer inherits, so a Peer must be created after SetUp has run. Entries in that folder are named
// after process ids, which lets the tests check when they appear and go.
extern char** environ;

namespace {

// These numbers have to match those in window_peer.cpp, as they are all that the two programs
// agree on. The peer lets in the first three but not PeerShut.
constexpr UINT PeerEcho = WM_USER + 1;
constexpr UINT PeerRename = WM_USER + 2;
constexpr UINT PeerDestroy = WM_USER + 3;
constexpr UINT PeerShut = WM_USER + 4;

// The peer program (tests/platform/processes/peer/window_peer.cpp) and its output lines.
class Peer {
public:
    // Starts the program with its standard output connected to a pipe. A null option ends the
    // argument list early, so the peer sees two arguments and settles before it says "ready". If
    // the pipe or the start fails, pid_ stays or becomes -1 and NextLine returns an empty string,
    // so the first check for "ready" fails.
    Peer(const std::string& className, const std::string& title, const char* option = nullptr) {
        int output[2];
        if (pipe2(output, O_CLOEXEC) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The copy made by dup2 does not carry the close-on-exec flag of the pipe, so the peer
        // keeps its standard output and neither of the original ends.
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        char* argv[] = {const_cast<char*>(WINDOW_PEER), const_cast<char*>(className.c_str()),
                        const_cast<char*>(title.c_str()), const_cast<char*>(option), nullptr};
        if (posix_spawn(&pid_, WINDOW_PEER, &actions, nullptr, argv, environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        // While this program held the writing end open, reading would never report the end of the
        // output after the peer had gone.
        close(output[1]);
        output_ = output[0];
    }
    ~Peer() { Kill(); close(output_); }

    // The next line it writes; empty when it writes none within 20 s (a bound against a
    // hang) or has ended.
    std::string NextLine() {
        while (buffered_.find('\n') == std::string::npos) {
            pollfd ready{output_, POLLIN, 0};
            char chunk[256];
            // A timeout is turned into 0, the same value as the end of the output, so both leave
            // the loop the same way.
            const ssize_t got = poll(&ready, 1, 20000) == 1 ? read(output_, chunk, sizeof chunk) : 0;
            if (got <= 0) {
                return std::string();
            }
            // One read may bring part of a line or several lines. What follows the first newline
            // stays in buffered_ for the next call, so no line is lost.
            buffered_.append(chunk, static_cast<size_t>(got));
        }
        const size_t newline = buffered_.find('\n');
        const std::string line = buffered_.substr(0, newline);
        buffered_.erase(0, newline + 1);
        return line;
    }
    // Ends it as a crash would: no chance to clean anything.
    void Kill() {
        // The check matters because kill with -1 would signal every process this user may signal.
        // It also lets the destructor call Kill again after a test has done so.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            // Waits until the process has really ended and removes the zombie, so that checks
            // right after Kill see a program that is gone.
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    // Gives -1 once Kill has run, so a test that needs the id afterwards has to save it first.
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string buffered_;
};

class WindowRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LISKET_RUNTIME_DIR", runtime_.Path().c_str(), 1);
        // Drops what this process remembers of the registry, so that nothing from an earlier
        // test's folder carries over into the new one.
        TestForgetWindowRegistry();
    }
    void TearDown() override {
        // Windows made by the test are reset while the runtime folder is still set, and the
        // variable is removed last.
        TestResetWindows();
        TestForgetWindowRegistry();
        unsetenv("LISKET_RUNTIME_DIR");
    }
    bool EntryExists(pid_t pid, const char* suffix) const {
        // For process 1234 and ".lock" this looks for windows.1234.lock in the runtime folder.
        return std::filesystem::exists(runtime_.Path() + "/windows." + std::to_string(pid) + suffix);
    }
    TempDir runtime_;
};

TEST_F(WindowRegistryTest, AnotherProgramsWindowIsFoundByClassAndTitle) {
    Peer peer("PeerFrame", "Peer Title");
    ASSERT_EQ(peer.NextLine(), "ready");
    const HWND window = FindWindow("peerframe", nullptr);
    ASSERT_NE(window, 0) << "classes compare without case";
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(FindWindow("PeerFrame", "PEER TITLE"), window) << "the same window, the same handle";
    EXPECT_EQ(FindWindow("PeerFrame", "Other Title"), 0);
    EXPECT_EQ(FindWindow("OtherFrame", nullptr), 0);

    PostMessage(window, PeerRename, 0, 0);
    // The peer lets its loop go idle before it says this, so the registry already holds the new
    // title when the line arrives.
    ASSERT_EQ(peer.NextLine(), "renamed");
    EXPECT_EQ(FindWindow("PeerFrame", "Peer Title"), 0) << "the registry follows the title";
    EXPECT_EQ(FindWindow(nullptr, "renamed"), window);

    PostMessage(window, PeerDestroy, 0, 0);
    ASSERT_EQ(peer.NextLine(), "destroyed");
    EXPECT_EQ(FindWindow("PeerFrame", nullptr), 0);
    EXPECT_FALSE(IsWindow(window)) << "its program runs on, the window is gone";
}

TEST_F(WindowRegistryTest, AProgramsFirstWindowIsFoundBeforeItsLoopRuns) {
    Peer peer("EarlyFrame", "Early", "unsettled");
    ASSERT_EQ(peer.NextLine(), "ready");
    EXPECT_NE(FindWindow("EarlyFrame", nullptr), 0);
}

TEST_F(WindowRegistryTest, OwnWindowsComeFirstAndAreNeverRemote) {
    Peer peer("SharedFrame", "theirs");
    ASSERT_EQ(peer.NextLine(), "ready");
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.hInstance = 1;
    windowClass.lpszClassName = "SharedFrame";
    ASSERT_NE(RegisterClass(&windowClass), 0);
    // Same class as the peer's window but another title, so a search by class alone fits both and
    // shows which is preferred.
    const HWND own = CreateWindow("SharedFrame", "ours", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, 0, 0, 1, nullptr);
    ASSERT_NE(own, 0);
    EXPECT_EQ(FindWindow("SharedFrame", nullptr), own);
    const HWND theirs = FindWindow("SharedFrame", "theirs");
    EXPECT_NE(theirs, 0);
    EXPECT_NE(theirs, own);
}

TEST_F(WindowRegistryTest, OnlyMessagesLetInArriveWithTheirParameters) {
    Peer peer("PeerFrame", "Peer");
    ASSERT_EQ(peer.NextLine(), "ready");
    const HWND window = FindWindow("PeerFrame", nullptr);
    ASSERT_NE(window, 0);

    // A message it did not let in, and a datagram that is no posted message at all, then
    // the ones it takes: the queue keeps the order, so the first line tells.
    EXPECT_TRUE(PostMessage(window, PeerShut, 1, 2)) << "posting never waits to learn the outcome";
    // Writes to the peer's socket directly, past PostMessage, to deliver bytes that PostMessage
    // would not send.
    const int raw = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = runtime_.Path() + "/windows." + std::to_string(peer.Pid()) + ".sock";
    // The structure was zeroed and one byte is held back, so the path stays terminated.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    const char junk[] = "not a message";
    EXPECT_EQ(sendto(raw, junk, sizeof junk, 0, reinterpret_cast<sockaddr*>(&address), sizeof address),
              static_cast<ssize_t>(sizeof junk));
    close(raw);
    ASSERT_TRUE(PostMessage(window, PeerEcho, 7, -5));
    // 0x123456789 is 4886718345 and does not fit in 32 bits, so a shortened lParam would show in
    // the line read below.
    ASSERT_TRUE(PostMessage(window, PeerEcho, 0xFFFF, static_cast<LPARAM>(0x123456789LL)));
    // Had PeerShut been delivered, the first line would be "unexpected 1028", since WM_USER is
    // 1024.
    EXPECT_EQ(peer.NextLine(), "got 7 -5");
    EXPECT_EQ(peer.NextLine(), "got 65535 4886718345");
    EXPECT_EQ(SendMessage(window, PeerEcho, 1, 1), 0) << "SendMessage does not cross";
}

TEST_F(WindowRegistryTest, AnEndedProgramIsForgottenAndItsEntryRemoved) {
    Peer peer("PeerFrame", "Peer");
    ASSERT_EQ(peer.NextLine(), "ready");
    const HWND window = FindWindow("PeerFrame", nullptr);
    ASSERT_NE(window, 0);
    const pid_t pid = peer.Pid();
    ASSERT_TRUE(EntryExists(pid, ".lock"));
    ASSERT_TRUE(EntryExists(pid, ".list"));

    peer.Kill();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(PostMessage(window, PeerEcho, 0, 0));
    EXPECT_EQ(FindWindow("PeerFrame", nullptr), 0);
    // The calls above are what noticed the end of the peer; no cleanup was asked for, yet all
    // three of its files must be gone.
    for (const char* suffix : {".lock", ".list", ".sock"}) {
        EXPECT_FALSE(EntryExists(pid, suffix)) << suffix;
    }
}

TEST_F(WindowRegistryTest, AKilledProgramsEntryGoesWhenTheNextProgramRegisters) {
    Peer killed("KilledFrame", "Killed");
    Peer living("LivingFrame", "Living");
    ASSERT_EQ(killed.NextLine(), "ready");
    ASSERT_EQ(living.NextLine(), "ready");
    const pid_t killedPid = killed.Pid();
    killed.Kill();
    // This must stay ahead of any FindWindow or window creation here, because either could remove
    // the entry and leave the next step nothing to show.
    ASSERT_TRUE(EntryExists(killedPid, ".lock")) << "nothing has read the registry yet";

    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.hInstance = 1;
    windowClass.lpszClassName = "OwnFrame";
    ASSERT_NE(RegisterClass(&windowClass), 0);
    ASSERT_NE(CreateWindow("OwnFrame", "own", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, 0, 0, 1, nullptr), 0);

    ASSERT_TRUE(EntryExists(getpid(), ".lock")) << "this program registered with its first window";
    for (const char* suffix : {".lock", ".list", ".sock"}) {
        EXPECT_FALSE(EntryExists(killedPid, suffix)) << suffix;
        // The running peer's files must survive, so the cleanup has to tell an ended program from
        // a living one.
        EXPECT_TRUE(EntryExists(living.Pid(), suffix)) << suffix;
    }
}

TEST_F(WindowRegistryTest, GatheredProfileWritesAreOnDiskBeforeTheMessageLeaves) {
    TempDir windows;
    setenv("LISKET_WINDOWS_DIR", windows.Path().c_str(), 1);
    Peer peer("PeerFrame", "Peer");
    ASSERT_EQ(peer.NextLine(), "ready");
    const HWND window = FindWindow("PeerFrame", nullptr);
    ASSERT_NE(window, 0);
    ASSERT_TRUE(WritePrivateProfileString("AddOns", "Key", "Value", "WINFILE.INI"));
    const std::string file = windows.Path() + "/WINFILE.INI";
    // Read before the post, because only a value still missing here proves that the post wrote it.
    const bool onDiskBefore = ReadWholeFile(file).find("Key=Value") != std::string::npos;
    ASSERT_TRUE(PostMessage(window, PeerEcho, 1, 2));
    // Read as soon as PostMessage has returned, without waiting for the peer's line, so the write
    // cannot owe anything to later work.
    const std::string onDiskAfter = ReadWholeFile(file);
    unsetenv("LISKET_WINDOWS_DIR");
    EXPECT_FALSE(onDiskBefore) << "the write was gathered, so the post is what flushed it";
    EXPECT_NE(onDiskAfter.find("Key=Value"), std::string::npos);
    EXPECT_EQ(peer.NextLine(), "got 1 2");
}

TEST_F(WindowRegistryTest, WithNoOtherProgramNothingIsFound) {
    // No Peer was started, so the runtime folder holds no entry of another program.
    EXPECT_EQ(FindWindow("WFS_Frame", nullptr), 0);
    EXPECT_FALSE(PostMessage(0x7FFF, WM_USER, 0, 0)) << "a handle that names nothing";
}

} // namespace
