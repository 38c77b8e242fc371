// The document changes on disk between every two operations while the viewer scrolls,
// paints, searches, selects, copies and runs its change check: truncated, shrunk, grown
// past the line limit, replaced by a rename, deleted, made unreadable, turned into a
// directory or a FIFO, or reached through a symbolic link whose target is swapped. After
// every operation the line store is whole and closed; every change check shows the state
// message the file's state calls for, and once it has reloaded, the lines shown are the
// lines of the file on disk now (an index and the lines read through it come from one
// file). The sanitizer build catches any read past a buffer.
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>
#include <win/testing.h>

#include "linestore/document.h"
#include "linestore/line_store.h"
#include "support/viewer_program.h"
#include "textview/selection.h"

namespace {

constexpr int BaseLines = 600;
constexpr int ShrunkLines = 90;
constexpr int GrownLines = 17000; // past the 16300-line limit
constexpr uid_t Nobody = 65534;
const std::string LimitMessage = "Can't handle more than 16300 lines.\nHope it's ok to skip what remains.";

// Line k of version v: a text of its own in every version, so that an old index read on a
// new file shows other texts; every seventh line holds the word searched for.
std::string Version(int v, int lines) {
    std::string bytes;
    for (int k = 0; k < lines; ++k) {
        bytes += "v" + std::to_string(v) + " line " + std::to_string(k);
        if (k % 7 == 3) {
            bytes += " needle";
        }
        bytes.append(static_cast<size_t>((k * 13 + v * 5) % 40), 'x');
        bytes += '\n';
    }
    return bytes;
}

enum class DiskKind { Regular, Missing, Directory, Fifo, Unreadable };

// What lies at the document's path, as the test made it.
struct Disk {
    DiskKind kind = DiskKind::Regular;
    std::string bytes; // the content of a regular file
};

enum class ChangeKind {
    TruncateToZero,
    Shrink,
    GrowPastLimit,
    ReplaceByRename,
    Delete,
    Chmod000,
    Directory,
    Fifo,
    SwapSymlinkTarget,
};

struct Operation {
    const char* name;
    std::function<void(ViewerProgramTest&)> run;
    bool isCheck = false;
};

// The operation sequences; the document changes between every two of their operations.
struct Sequence {
    const char* name;
    std::vector<Operation> operations;
};

Operation Check() {
    return {"check", [](ViewerProgramTest& t) { t.CheckNow(); }, true};
}

const std::vector<Sequence>& Sequences() {
    static const std::vector<Sequence> sequences = {
        {"ScrollPaintCheck",
         {{"end", [](ViewerProgramTest& t) { t.ScrollToEnd(); }},
          {"paint", [](ViewerProgramTest& t) { t.Paint(); }},
          Check(),
          {"thumb 300", [](ViewerProgramTest& t) { t.ScrollToThumb(300); }},
          Check(),
          {"home", [](ViewerProgramTest& t) { t.ScrollToStart(); }},
          {"paint", [](ViewerProgramTest& t) { t.Paint(); }},
          Check()}},
        {"SearchCopyCheck",
         {{"search", [](ViewerProgramTest& t) { t.Search("needle"); }},
          {"copy", [](ViewerProgramTest& t) { t.Copy(); }},
          Check(),
          {"search", [](ViewerProgramTest& t) { t.Search("needle"); }},
          {"drag", [](ViewerProgramTest& t) { t.Drag(0, 5); }},
          {"copy", [](ViewerProgramTest& t) { t.Copy(); }},
          Check()}},
        {"DragScrollCopyCheck",
         {{"drag", [](ViewerProgramTest& t) { t.Drag(1, 8); }},
          {"thumb 450", [](ViewerProgramTest& t) { t.ScrollToThumb(450); }},
          {"copy", [](ViewerProgramTest& t) { t.Copy(); }},
          {"paint", [](ViewerProgramTest& t) { t.Paint(); }},
          Check(),
          {"end", [](ViewerProgramTest& t) { t.ScrollToEnd(); }},
          {"copy", [](ViewerProgramTest& t) { t.Copy(); }},
          Check()}},
    };
    return sequences;
}

class ChangesUnderneathTest : public ViewerProgramTest,
                              public ::testing::WithParamInterface<std::tuple<ChangeKind, size_t>> {
protected:
    void SetUp() override {
        ViewerProgramTest::SetUp();
        path = files.Path() + "/document.txt";
    }

    void TearDown() override {
        RestoreFsUid();
        ViewerProgramTest::TearDown();
    }

    ChangeKind Change() const { return std::get<0>(GetParam()); }

    // The link's target for version v when the document is reached through a link.
    std::string TargetOf(int v) const { return files.Path() + "/target" + std::to_string(v) + ".txt"; }

    // Gives the file a last-write time of its own: the host's clock is coarse, and two
    // writes in one tick would keep one stamp.
    void Stamp(const std::string& file) {
        ++stamps;
        const timespec times[2] = {{1600000000 + stamps, 0}, {1600000000 + stamps, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
    }

    // Writes the bytes into the file in place (same file, truncated first) or anew.
    void WriteInPlace(const std::string& file, const std::string& bytes) {
        FILE* stream = std::fopen(file.c_str(), "wb");
        ASSERT_NE(stream, nullptr);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), stream), bytes.size());
        std::fclose(stream);
        Stamp(file);
    }

    void WriteByRename(const std::string& bytes) {
        const std::string temporary = files.Path() + "/saved.tmp";
        WriteInPlace(temporary, bytes);
        ASSERT_EQ(std::rename(temporary.c_str(), path.c_str()), 0);
    }

    void PointLinkAt(const std::string& target) {
        const std::string link = files.Path() + "/link.tmp";
        ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
        ASSERT_EQ(std::rename(link.c_str(), path.c_str()), 0);
    }

    // Makes whatever lies at the path a regular file of a new version.
    void PutRegular(int lines) {
        RestoreFsUid();
        ++version;
        disk = {DiskKind::Regular, Version(version, lines)};
        struct stat info {};
        if (lstat(path.c_str(), &info) == 0) {
            if (S_ISDIR(info.st_mode)) {
                ASSERT_EQ(rmdir(path.c_str()), 0);
            } else if (Change() == ChangeKind::SwapSymlinkTarget) {
                WriteInPlace(TargetOf(version), disk.bytes);
                PointLinkAt(TargetOf(version));
                return;
            } else if (!S_ISREG(info.st_mode)) {
                ASSERT_EQ(unlink(path.c_str()), 0);
            } else {
                chmod(path.c_str(), 0644);
            }
        }
        WriteInPlace(path, disk.bytes);
    }

    // The document's starting state: a regular file, through a link for the link case.
    void Create() {
        if (Change() == ChangeKind::SwapSymlinkTarget) {
            ++version;
            disk = {DiskKind::Regular, Version(version, BaseLines)};
            WriteInPlace(TargetOf(version), disk.bytes);
            ASSERT_EQ(symlink(TargetOf(version).c_str(), path.c_str()), 0);
            return;
        }
        PutRegular(BaseLines);
    }

    // The n-th change of the kind under test (n from 1). The kinds that take the file away
    // give it back at every other step, so that every step changes something.
    void ApplyChange(int n) {
        const bool away = n % 2 == 1;
        switch (Change()) {
        case ChangeKind::TruncateToZero:
            if (away) {
                ASSERT_EQ(truncate(path.c_str(), 0), 0);
                Stamp(path);
                disk.bytes.clear();
            } else {
                PutRegular(BaseLines);
            }
            break;
        case ChangeKind::Shrink:
            PutRegular(away ? ShrunkLines : BaseLines);
            break;
        case ChangeKind::GrowPastLimit:
            if (away) {
                const std::string more = Version(version, GrownLines).substr(disk.bytes.size());
                FILE* stream = std::fopen(path.c_str(), "ab");
                ASSERT_NE(stream, nullptr);
                ASSERT_EQ(std::fwrite(more.data(), 1, more.size(), stream), more.size());
                std::fclose(stream);
                Stamp(path);
                disk.bytes += more;
            } else {
                PutRegular(BaseLines);
            }
            break;
        case ChangeKind::ReplaceByRename:
            ++version;
            disk = {DiskKind::Regular, Version(version, away ? ShrunkLines : BaseLines)};
            WriteByRename(disk.bytes);
            break;
        case ChangeKind::Delete:
            if (away) {
                ASSERT_EQ(unlink(path.c_str()), 0);
                disk = {DiskKind::Missing, ""};
            } else {
                PutRegular(BaseLines);
            }
            break;
        case ChangeKind::Chmod000:
            if (away) {
                ASSERT_EQ(chmod(path.c_str(), 0), 0);
                DropFsUid();
                // A privileged reader reads a file of mode 000 all the same; where even the
                // drop of the file-system identity is refused, the file stays readable. Where
                // the unprivileged user cannot even look into the folders above the test's
                // own (a private TMPDIR), the file would seem removed rather than unreadable:
                // the identity goes back and the file is read as the privileged user reads it.
                struct stat seen {};
                if (fsUidDropped && stat(path.c_str(), &seen) != 0) {
                    RestoreFsUid();
                }
                const int probe = open(path.c_str(), O_RDONLY);
                if (probe >= 0) {
                    close(probe);
                } else {
                    disk.kind = DiskKind::Unreadable;
                }
            } else {
                PutRegular(BaseLines);
            }
            break;
        case ChangeKind::Directory:
            if (away) {
                ASSERT_EQ(unlink(path.c_str()), 0);
                ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
                Stamp(path);
                disk = {DiskKind::Directory, ""};
            } else {
                PutRegular(BaseLines);
            }
            break;
        case ChangeKind::Fifo:
            if (away) {
                ASSERT_EQ(unlink(path.c_str()), 0);
                ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
                Stamp(path);
                disk = {DiskKind::Fifo, ""};
            } else {
                PutRegular(BaseLines);
            }
            break;
        case ChangeKind::SwapSymlinkTarget:
            PutRegular(away ? ShrunkLines : BaseLines);
            break;
        }
    }

    // Under root a mode of 000 stops nobody: the file-system identity is dropped to an
    // unprivileged user while the file is unreadable, so that its open is refused as it is
    // for an ordinary user. The folder is opened for that user to look into.
    void DropFsUid() {
        if (geteuid() != 0) {
            return;
        }
        chmod(files.Path().c_str(), 0755);
        setfsuid(Nobody);
        fsUidDropped = setfsuid(static_cast<uid_t>(-1)) == Nobody;
    }

    void RestoreFsUid() {
        if (fsUidDropped) {
            setfsuid(0);
            fsUidDropped = false;
        }
    }

    // What the change check must have shown, and what the document must be afterwards.
    void ExpectCheckOutcome(const FILESTAMP& recordedBefore, uint16_t lineCountBefore, const std::string& where) {
        SCOPED_TRACE(where);
        const std::string pane = Pane(2);
        if (Document.CurrentPath[0] == '\0') {
            EXPECT_EQ(pane, "No file");
            return;
        }
        switch (disk.kind) {
        case DiskKind::Missing:
            EXPECT_EQ(pane, "The file is removed");
            EXPECT_EQ(LineStore.LineCount, lineCountBefore) << "the document stays on screen unchanged";
            return;
        case DiskKind::Directory:
        case DiskKind::Unreadable:
            EXPECT_EQ(pane, "The file is currently in use");
            EXPECT_EQ(LineStore.LineCount, lineCountBefore) << "the document stays on screen unchanged";
            return;
        case DiskKind::Fifo:
            // A FIFO is no file the viewer can read twice: the reload it leads to refuses
            // it with the open failure, which drops the document ("No file" above). A
            // check that still finds the document has not reloaded it.
            EXPECT_NE(pane, "File modified");
            EXPECT_EQ(LineStore.LineCount, lineCountBefore) << "the document stays on screen unchanged";
            return;
        case DiskKind::Regular: {
            struct stat info {};
            ASSERT_EQ(stat(path.c_str(), &info), 0);
            const bool changed = info.st_mtim.tv_sec != recordedBefore.seconds ||
                                 info.st_mtim.tv_nsec != recordedBefore.nanoseconds;
            EXPECT_EQ(pane, changed ? "File modified" : "");
            if (changed || LineStore.LineCount != 0) {
                EXPECT_TRUE(ShowsLines(ExpectedLines(disk.bytes)));
            }
            return;
        }
        }
    }

    // Every box is one the operations may show on a file that changes underneath.
    void ExpectOnlyKnownMessages() {
        for (const MessageBoxCall& call : boxes.Calls()) {
            const bool known = call.text == "Unable to open " + path || call.text == "File read error" ||
                               call.text == LimitMessage || call.text == "'needle' not found";
            EXPECT_TRUE(known) << call.text;
        }
    }

    std::string path;
    Disk disk;
    int version = 0;
    int stamps = 0;
    bool fsUidDropped = false;
};

TEST_P(ChangesUnderneathTest, EveryOperationLeavesTheStoreWholeAndEveryCheckTellsTheFileState) {
    const Sequence& sequence = Sequences()[std::get<1>(GetParam())];
    Create();
    ASSERT_TRUE(Open(path));
    ASSERT_TRUE(ShowsLines(ExpectedLines(disk.bytes)));

    int step = 0;
    for (const Operation& operation : sequence.operations) {
        ApplyChange(++step);
        const std::string where = "step " + std::to_string(step) + ", " + operation.name;
        const FILESTAMP recorded = Document.FileStamp;
        const uint16_t lineCount = LineStore.LineCount;
        operation.run(*this);
        ASSERT_TRUE(LineStoreIsWhole()) << where;
        if (operation.isCheck) {
            ExpectCheckOutcome(recorded, lineCount, where);
        }
    }

    // The file comes back as a regular file: the next check shows it whole, and the
    // program goes on (a search finds what it holds).
    PutRegular(BaseLines);
    const FILESTAMP recorded = Document.FileStamp;
    CheckNow();
    ASSERT_TRUE(LineStoreIsWhole());
    ExpectCheckOutcome(recorded, LineStore.LineCount, "back as a regular file");
    if (Document.CurrentPath[0] != '\0') {
        ScrollToStart();
        Search("needle");
        EXPECT_EQ(Selection.Start.line, 3);
    }
    ExpectOnlyKnownMessages();
}

std::string ChangeName(ChangeKind kind) {
    switch (kind) {
    case ChangeKind::TruncateToZero: return "TruncateToZero";
    case ChangeKind::Shrink: return "Shrink";
    case ChangeKind::GrowPastLimit: return "GrowPastLimit";
    case ChangeKind::ReplaceByRename: return "ReplaceByRename";
    case ChangeKind::Delete: return "Delete";
    case ChangeKind::Chmod000: return "Chmod000";
    case ChangeKind::Directory: return "Directory";
    case ChangeKind::Fifo: return "Fifo";
    case ChangeKind::SwapSymlinkTarget: return "SwapSymlinkTarget";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(
    ChangeTimesSequence, ChangesUnderneathTest,
    ::testing::Combine(::testing::Values(ChangeKind::TruncateToZero, ChangeKind::Shrink, ChangeKind::GrowPastLimit,
                                         ChangeKind::ReplaceByRename, ChangeKind::Delete, ChangeKind::Chmod000,
                                         ChangeKind::Directory, ChangeKind::Fifo, ChangeKind::SwapSymlinkTarget),
                       ::testing::Range<size_t>(0, 3)),
    [](const auto& info) {
        return ChangeName(std::get<0>(info.param)) + "_" + Sequences()[std::get<1>(info.param)].name;
    });

} // namespace
