// The Open dialog's request: the four filters in their order, the flags, the last
// directory and the last filter (widened with its sign), the hook, an emptied file buffer.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "settings/settings.h"
#include "shell/application.h"
#include "shell/open_dialog.h"

namespace {

// The filter list up to and with its closing empty pair.
std::string FilterBytes(LPCSTR filter) {
    // Collects the items with their zeros, since a plain string copy would stop after the first
    // item.
    std::string bytes;
    while (*filter != '\0') {
        const std::string item = filter;
        bytes += item;
        bytes += '\0';
        // Steps over the item and its zero: "Ini (*.INI)" has 11 characters, so the pointer moves
        // 12. An empty item ends the loop.
        filter += item.size() + 1;
    }
    return bytes + '\0';
}

// Settings and App are globals, so both are put back after each test. The window handle is a
// made-up value that is only compared with the request's owner.
class OpenRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        App.MainWindow = static_cast<HWND>(0x1234);
    }
    void TearDown() override {
        ResetSettings();
        ResetApplication();
    }

    // Filled beforehand so that the check for an empty first character proves the buffer was
    // cleared.
    char file[PATH_MAX] = "left over";
    OPENFILENAME request{};
};

TEST_F(OpenRequestTest, HoldsTheFiltersFlagsDirectoryAndHook) {
    lstrcpy(Settings.LastDir, "/home/reader/notes");
    FillOpenRequest(request, file, sizeof file);

    // The literal's own terminating zero closes the list with the second zero.
    constexpr char Filters[] = "All files (*.*)\0*.*\0"
                               "Text (*.TXT;*.DOC;READ*.*)\0*.TXT;*.DOC;READ*.*\0"
                               "Ini (*.INI)\0*.INI\0"
                               "Programs (*.C;*.CPP;*.H;*.PAS;*.BAS)\0*.C;*.CPP;*.H;*.PAS;*.BAS\0";
    // The explicit length keeps the embedded zeros, and sizeof counts the literal's terminating
    // one.
    EXPECT_EQ(FilterBytes(request.lpstrFilter), std::string(Filters, sizeof Filters));
    EXPECT_EQ(request.lStructSize, 72u);
    EXPECT_EQ(request.Flags, 0x102Cu);
    EXPECT_EQ(request.hwndOwner, App.MainWindow);
    EXPECT_EQ(request.hInstance, 0);
    EXPECT_EQ(request.lpstrCustomFilter, nullptr);
    EXPECT_EQ(request.nMaxCustFilter, 0u);
    // The request points at the caller's buffer, so that buffer must outlive the request.
    EXPECT_EQ(request.lpstrFile, file);
    EXPECT_EQ(file[0], '\0');
    EXPECT_EQ(request.nMaxFile, sizeof file);
    EXPECT_EQ(request.lpstrFileTitle, nullptr);
    EXPECT_EQ(request.nMaxFileTitle, 0u);
    EXPECT_STREQ(request.lpstrInitialDir, "/home/reader/notes");
    EXPECT_EQ(request.lpstrTitle, nullptr);
    EXPECT_EQ(request.lpstrDefExt, nullptr);
    EXPECT_EQ(request.lCustData, 0);
    EXPECT_EQ(request.lpfnHook, &OpenDialogHook);
    EXPECT_EQ(request.lpTemplateName, nullptr);
}

struct IndexCase {
    WORD stored;
    DWORD requested;
};

class FilterIndexTest : public OpenRequestTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(FilterIndexTest, IsWidenedWithItsSign) {
    // Stored as an unsigned WORD but read as signed: 0x8000 is -32768 and becomes 0xFFFF8000, not
    // 0x00008000.
    Settings.FileNameFilterIndex = GetParam().stored;
    FillOpenRequest(request, file, sizeof file);
    EXPECT_EQ(request.nFilterIndex, GetParam().requested);
}

// 0x7FFF and 0x8000 lie on either side of the sign change; 0xFFFF is -1 and fills all 32 bits.
INSTANTIATE_TEST_SUITE_P(Indexes, FilterIndexTest,
                         ::testing::Values(IndexCase{0, 0}, IndexCase{1, 1}, IndexCase{4, 4},
                                           IndexCase{0x7FFF, 0x7FFF},
                                           IndexCase{0x8000, 0xFFFF8000u},
                                           IndexCase{0xFFFF, 0xFFFFFFFFu}));

} // namespace
