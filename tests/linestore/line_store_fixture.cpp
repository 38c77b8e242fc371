// The line store test fixture.
#include "line_store_fixture.h"

#include "linestore/document.h"
#include "linestore/line_cache.h"
#include "linestore/line_index.h"
#include "settings/settings.h"

// Wraps each line store test in a count of live memory blocks, so a block that is not given back
// fails the test that took it. Load drives tables, scan and cache through the shared LineStore and
// Document globals, which TearDown clears for the next test.
void LineStoreTest::SetUp() {
    ResetSettings();
    liveBlocksAtStart = TestLiveAllocations();
}

void LineStoreTest::TearDown() {
    TestFailAllocation(0);
    ResetDocument();
    EXPECT_EQ(LineStore.OpenCount, 0);
    EXPECT_EQ(LineStore.DocFile, HFILE_ERROR) << "the document file was left open";
    EXPECT_EQ(TestLiveAllocations(), liveBlocksAtStart) << "blocks were not given back";
    // Cleared after the checks above, which must see the state ResetDocument left.
    ResetLineStore();
    Document = DocumentRecord{};
    ResetSettings();
}

void LineStoreTest::Name(const std::string& path) {
    lstrcpyn(Document.CurrentPath, path.c_str(), sizeof Document.CurrentPath);
}

bool LineStoreTest::Load(const std::string& path) {
    Name(path);
    if (!AllocLineTables() || !OpenDocFile()) {
        return false;
    }
    const bool indexed = BuildLineIndex();
    if (indexed) {
        LoadLineCache(0);
    }
    // Reached after a failed scan too, so the file is closed either way.
    CloseDocFile();
    return indexed;
}

std::vector<uint32_t> LineStoreTest::Offsets() const {
    return std::vector<uint32_t>(LineStore.LineOffsetTable, LineStore.LineOffsetTable + LineStore.LineCount);
}

std::string Lines(int n, int width) {
    // Lines(2, 4) gives "xxx\nxxx\n". The width must be at least 1, because width - 1 becomes an
    // unsigned count.
    std::string line(static_cast<size_t>(width - 1), 'x');
    line += '\n';
    std::string all;
    all.reserve(static_cast<size_t>(n) * line.size());
    for (int i = 0; i < n; ++i) {
        all += line;
    }
    return all;
}
