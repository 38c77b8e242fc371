// Second-instance detection: the registry of running copies behind hPrevInstance.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "support/temp_dir.h"

namespace {

// Checks how a program finds out that another copy of itself is already running, using lock files
// in a shared runtime folder. One fixture points the registry at a temporary folder and plays
// other copies through forked children or lock files held by hand. The other fixture checks which
// folder the registry accepts and where it falls back to. The registration and its answer last for
// the whole process, so tests call TestForgetRunningCopy to begin again, and the environment
// variables must be set before the first registering call.
std::string ProgramName() {
    char path[PATH_MAX];
    const int length = GetModuleFileName(1, path, sizeof path);
    return std::filesystem::path(std::string(path, static_cast<size_t>(length)))
        .filename()
        .string();
}

std::string LockFileName(pid_t pid) {
    return ProgramName() + "." + std::to_string(pid) + ".lock";
}

// A copy of this program in a child process: it registers, says so through a pipe, and
// then waits until the test lets it go (closes the other pipe) or kills it.
class ChildCopy {
  public:
    ChildCopy() {
        int ready[2];
        int release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) {
            return;
        }
        // The child inherits the environment, so it registers in the same folder as the test. Fork
        // before the test itself registers, or the child starts with the parent's registration
        // already in its memory.
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            // If the child kept this write end, its own read below would never see end of file
            // after the test closes its end.
            close(release[1]);
            const char registered = PlatformRegisterRunningCopy() ? 'y' : 'n';
            (void)!write(ready[1], &registered, 1);
            char ignored;
            (void)!read(release[0], &ignored, 1); // returns when the test closes its end
            // _exit skips atexit handlers, static destructors and the flushing of stdio buffers
            // copied from the parent, so the child cannot repeat the test program's own shutdown
            // or output.
            _exit(0);
        }
        // With the parent's write end closed, a child that dies before reporting makes the read
        // below return 0 instead of blocking, and registered_ stays false.
        close(ready[1]);
        close(release[0]);
        release_ = release[1];
        char registered = 'n';
        registered_ = read(ready[0], &registered, 1) == 1 && registered == 'y';
        close(ready[0]);
    }
    ~ChildCopy() { End(); }

    bool Registered() const { return registered_; }
    pid_t Pid() const { return pid_; }

    // Lets the child end normally and waits for it.
    void End() {
        // Setting release_ to -1 lets End run again from the destructor, also after Crash, which
        // leaves this pipe end open.
        if (release_ >= 0) {
            close(release_);
            release_ = -1;
        }
        Reap();
    }
    // Kills the child as a crash would (no clean-up of any kind runs) and waits for it.
    void Crash() {
        // The check matters beyond tidiness: kill with a pid of -1 would signal every process the
        // user may signal.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
        }
        Reap();
    }

  private:
    void Reap() {
        if (pid_ > 0) {
            // Once the wait returns, the child is gone and the kernel has closed its descriptors
            // and dropped its locks, so the next registry check does not race with its exit.
            // Clearing pid_ prevents a second wait or a signal to a reused pid.
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    pid_t pid_ = -1;
    int release_ = -1;
    bool registered_ = false;
};

class RunningCopyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("LISKET_RUNTIME_DIR", runtime_.Path().c_str(), 1);
        TestForgetRunningCopy();
    }
    void TearDown() override {
        TestForgetRunningCopy();
        unsetenv("LISKET_RUNTIME_DIR");
    }
    bool InRegistry(const std::string& name) const {
        return std::filesystem::exists(runtime_.Path() + "/" + name);
    }
    // Holds a lock file as a running copy would, from this process.
    int HoldLockFile(const std::string& name) const {
        // An flock lock belongs to the open file description, not to the process. The lock taken
        // here therefore conflicts with one tried through another open of the same file, even
        // within this process. The caller ends it by closing the returned descriptor.
        const int file =
            open((runtime_.Path() + "/" + name).c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        EXPECT_GE(file, 0);
        EXPECT_EQ(flock(file, LOCK_EX | LOCK_NB), 0);
        return file;
    }
    TempDir runtime_;
};

TEST_F(RunningCopyTest, TheOnlyCopyHasNoPreviousInstance) {
    EXPECT_EQ(PlatformPreviousInstance(), 0);
    // Asking for the previous instance also registers the asking copy: nothing else in this test
    // has created the file.
    EXPECT_TRUE(InRegistry(LockFileName(getpid())));
    EXPECT_EQ(PlatformPreviousInstance(), 0) << "the copy does not count itself";
}

TEST_F(RunningCopyTest, ACopyStartedWhileAnotherRunsSeesIt) {
    ChildCopy first;
    ASSERT_TRUE(first.Registered());
    EXPECT_EQ(PlatformPreviousInstance(), 1);
    first.End();
    EXPECT_EQ(PlatformPreviousInstance(), 1) << "the answer is the one of start-up";
}

TEST_F(RunningCopyTest, ACrashedCopyDoesNotCount) {
    ChildCopy first;
    ASSERT_TRUE(first.Registered());
    // The pid is saved first because Crash resets it to -1, and the lock file's name is built from
    // it.
    const pid_t crashed = first.Pid();
    first.Crash();
    ASSERT_TRUE(InRegistry(LockFileName(crashed))) << "a crash leaves its file behind";
    EXPECT_EQ(PlatformPreviousInstance(), 0);
    EXPECT_FALSE(InRegistry(LockFileName(crashed))) << "the stale file is cleared away";
}

TEST_F(RunningCopyTest, ACopyThatEndedDoesNotCount) {
    ChildCopy first;
    ASSERT_TRUE(first.Registered());
    first.End();
    EXPECT_EQ(PlatformPreviousInstance(), 0);
}

TEST_F(RunningCopyTest, TwoLiveCopiesAndOneCrashed) {
    ChildCopy crashed;
    ChildCopy live;
    ASSERT_TRUE(crashed.Registered());
    ASSERT_TRUE(live.Registered());
    crashed.Crash();
    EXPECT_EQ(PlatformPreviousInstance(), 1);
}

TEST_F(RunningCopyTest, OnlyCopiesOfTheSameProgramCount) {
    // Both files are really locked, so only their names can rule them out: one names another
    // program, and the other has "12ab" where a pid belongs.
    const int other = HoldLockFile("someotherprogram.4242.lock");
    const int oddName = HoldLockFile(ProgramName() + ".12ab.lock");
    EXPECT_EQ(PlatformPreviousInstance(), 0);
    close(other);
    close(oddName);
}

TEST_F(RunningCopyTest, AHeldLockFileOfTheProgramCounts) {
    // The name says pid 1 while this process holds the lock, so it is the lock that counts and not
    // who owns the pid.
    const int held = HoldLockFile(LockFileName(1));
    EXPECT_EQ(PlatformPreviousInstance(), 1);
    close(held);
}

TEST_F(RunningCopyTest, AnUnlockedLeftoverIsRemoved) {
    // This is the same name as in the test above but without a lock. That a process 1 exists does
    // not save the file.
    runtime_.Write(LockFileName(1), "");
    EXPECT_EQ(PlatformPreviousInstance(), 0);
    EXPECT_FALSE(InRegistry(LockFileName(1)));
}

TEST_F(RunningCopyTest, ForgettingEndsTheRegistration) {
    ASSERT_TRUE(PlatformRegisterRunningCopy());
    TestForgetRunningCopy();
    EXPECT_FALSE(InRegistry(LockFileName(getpid())));
}

// The fallback folder lies in TMPDIR, which each test points at a folder of its own.
class RuntimeFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TestForgetRunningCopy();
        const char* saved = std::getenv("TMPDIR");
        // The value is copied because a later setenv may invalidate the pointer from getenv.
        // hadTmp_ keeps an unset variable apart from an empty one, so that TearDown restores the
        // right state.
        savedTmp_ = saved == nullptr ? "" : saved;
        hadTmp_ = saved != nullptr;
        setenv("TMPDIR", tmp_.Path().c_str(), 1);
    }
    void TearDown() override {
        TestForgetRunningCopy();
        unsetenv("LISKET_RUNTIME_DIR");
        if (hadTmp_) {
            setenv("TMPDIR", savedTmp_.c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }
    // For effective user id 1000 the name ends in "/lisket-1000".
    std::string Fallback() const { return tmp_.Path() + "/lisket-" + std::to_string(geteuid()); }
    static unsigned ModeOf(const std::string& path) {
        struct stat info {};
        // lstat looks at the entry itself and does not follow a link. The mask drops the file type
        // and keeps the permission, set-id and sticky bits, so a directory's 040700 gives 0700.
        EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
        return info.st_mode & 07777;
    }
    // Named folders go in base_ and the fallback in tmp_, so a lock file's place shows which of
    // the two was chosen.
    TempDir base_;
    TempDir tmp_;

  private:
    std::string savedTmp_;
    bool hadTmp_ = false;
};

TEST_F(RuntimeFolderTest, AMissingFolderIsMadePrivate) {
    const std::string folder = base_.Path() + "/registry";
    setenv("LISKET_RUNTIME_DIR", folder.c_str(), 1);
    // Under this umask a plain mkdir with 0700 gives mode 0, so the expected 0700 has to be set
    // explicitly. The old umask is restored before the assertion, which may leave the test early,
    // because it applies to the whole process.
    const mode_t umaskBefore = umask(0777);
    const BOOL registered = PlatformRegisterRunningCopy();
    umask(umaskBefore);
    ASSERT_TRUE(registered);
    EXPECT_EQ(ModeOf(folder), 0700u) << "even under a umask that allows nothing";
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + LockFileName(getpid())));
}

struct FolderModeCase {
    unsigned mode;
    bool used; // else refused for the private fallback
};

void PrintTo(const FolderModeCase& c, std::ostream* out) {
    *out << std::oct << "mode 0" << c.mode;
}

// Only a folder that group and others cannot write is used; none has its mode changed.
const FolderModeCase FolderModeCases[] = {
    {01777, false}, {0777, false}, {0770, false}, {0720, false},
    {0702, false},  {0755, true},  {0700, true},  {01700, true},
};

class RuntimeFolderMode : public RuntimeFolderTest,
                          public ::testing::WithParamInterface<FolderModeCase> {};

TEST_P(RuntimeFolderMode, IsUsedOrRefusedButNeverChanged) {
    const std::string folder = base_.Path() + "/named";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // mkdir's mode is cut by the umask, for example 0770 to 0750 under 022, so chmod sets the
    // exact bits of the case.
    ASSERT_EQ(chmod(folder.c_str(), GetParam().mode), 0);
    setenv("LISKET_RUNTIME_DIR", folder.c_str(), 1);
    ASSERT_TRUE(PlatformRegisterRunningCopy());
    EXPECT_EQ(ModeOf(folder), GetParam().mode) << "the named folder keeps its mode";
    const std::string lock = "/" + LockFileName(getpid());
    // The two checks are opposites: the lock file must be in exactly one of the two folders. For
    // 0755 that is the named one, for 0770 the fallback.
    EXPECT_EQ(std::filesystem::exists(folder + lock), GetParam().used);
    EXPECT_EQ(std::filesystem::exists(Fallback() + lock), !GetParam().used);
    if (!GetParam().used) {
        EXPECT_EQ(ModeOf(Fallback()), 0700u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RuntimeFolderMode, ::testing::ValuesIn(FolderModeCases));

// As root a folder is given away to "nobody"; anyone else names "/", which root owns.
TEST_F(RuntimeFolderTest, AFolderOfAnotherUserIsRefused) {
    std::string folder = "/";
    if (geteuid() == 0) {
        folder = base_.Path() + "/theirs";
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
    }
    setenv("LISKET_RUNTIME_DIR", folder.c_str(), 1);
    // A refused folder does not make registration fail; it moves to the fallback.
    ASSERT_TRUE(PlatformRegisterRunningCopy());
    EXPECT_TRUE(std::filesystem::exists(Fallback() + "/" + LockFileName(getpid())));
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + LockFileName(getpid())));
}

TEST_F(RuntimeFolderTest, ASymbolicLinkOrAFileIsRefused) {
    const std::string target = base_.Path() + "/target";
    // The target would be acceptable if named directly, so the link itself is the reason for the
    // refusal.
    ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
    const std::string link = base_.Path() + "/link";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    const std::string file = base_.Write("plain", "");
    for (const std::string& path : {link, file}) {
        // Without this the registration from the first path would still stand in the second round,
        // and the plain file would never be tried.
        TestForgetRunningCopy();
        setenv("LISKET_RUNTIME_DIR", path.c_str(), 1);
        EXPECT_TRUE(PlatformRegisterRunningCopy()) << path;
        EXPECT_TRUE(std::filesystem::exists(Fallback() + "/" + LockFileName(getpid()))) << path;
    }
    EXPECT_TRUE(std::filesystem::is_empty(target)) << "nothing was put behind the link";
}

// When the usual fallback name is taken by something that is not a private folder of
// ours, a new private folder of a name of its own is used, and the taken one is left.
TEST_F(RuntimeFolderTest, ATakenFallbackGivesAFolderOfItsOwn) {
    ASSERT_EQ(mkdir(Fallback().c_str(), 0700), 0);
    ASSERT_EQ(chmod(Fallback().c_str(), 01777), 0);
    const std::string shared = base_.Path() + "/shared";
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    // Both the named folder and the usual fallback are now writable by everyone, so neither may be
    // used.
    setenv("LISKET_RUNTIME_DIR", shared.c_str(), 1);
    ASSERT_TRUE(PlatformRegisterRunningCopy());
    EXPECT_EQ(ModeOf(Fallback()), 01777u);
    EXPECT_EQ(ModeOf(shared), 01777u);
    std::string own;
    // tmp_ holds only the taken fallback and whatever registration added, so the other entry is
    // the new folder. If there is none, own stays empty and the prefix check below fails.
    for (const auto& entry : std::filesystem::directory_iterator(tmp_.Path())) {
        if (entry.path().string() != Fallback()) {
            own = entry.path().string();
        }
    }
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    ASSERT_EQ(own.rfind(Fallback() + "-", 0), 0u) << own;
    EXPECT_EQ(ModeOf(own), 0700u);
    EXPECT_TRUE(std::filesystem::exists(own + "/" + LockFileName(getpid())));
}

TEST_F(RuntimeFolderTest, TheDesktopRuntimeFolderIsUsedWithoutTheTestVariable) {
    unsetenv("LISKET_RUNTIME_DIR");
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedValue = saved == nullptr ? "" : saved;
    setenv("XDG_RUNTIME_DIR", base_.Path().c_str(), 1);
    ASSERT_TRUE(PlatformRegisterRunningCopy());
    // Here the registry is a "lisket" subfolder of the variable's folder, whereas
    // LISKET_RUNTIME_DIR names the registry folder itself.
    EXPECT_TRUE(std::filesystem::exists(base_.Path() + "/lisket/" + LockFileName(getpid())));
    TestForgetRunningCopy();
    if (saved == nullptr) {
        unsetenv("XDG_RUNTIME_DIR");
    } else {
        setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    }
}

} // namespace
