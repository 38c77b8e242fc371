// SetPrimarySelectionText: Windows-1252 text offered as the desktop's primary selection,
// the clipboard untouched. The test desktop has none, so the call says FALSE there.
#include <gtest/gtest.h>

#include <string>

#include <win/testing.h>
#include <windows.h>

namespace {

class PrimarySelectionTest : public ::testing::Test {
  protected:
    void SetUp() override { TestResetClipboard(); }
    void TearDown() override { TestResetClipboard(); }
};

TEST_F(PrimarySelectionTest, OffersTheTextInUnicodeAndLeavesTheClipboardAlone) {
    TestSetDesktopClipboardText("on the clipboard");
    struct Case {
        const char* ansi;
        const char* utf8;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xE9\r\n\x80 5", "caf\xC3\xA9\r\n\xE2\x82\xAC 5"}, // é and the euro sign of 1252
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetPrimarySelectionText(c.ansi), FALSE) << "the test desktop has no primary selection";
        EXPECT_EQ(TestOfferedPrimarySelectionText(), c.utf8) << c.ansi;
        EXPECT_EQ(TestDesktopClipboardText(), "on the clipboard") << c.ansi;
    }
}

TEST_F(PrimarySelectionTest, NoTextOffersNothing) {
    SetPrimarySelectionText("kept");
    EXPECT_EQ(SetPrimarySelectionText(nullptr), FALSE);
    EXPECT_EQ(TestOfferedPrimarySelectionText(), "kept");
}

} // namespace
