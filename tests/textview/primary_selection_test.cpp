// The end of a mouse drag offers the selected text as the desktop's primary selection,
// exactly as Copy would put it on the clipboard, and leaves the clipboard itself alone.
// (The test desktop has no primary selection: what reaches X11 is checked on the desktop.)
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "shell/application.h"
#include "support/viewer_program.h"

namespace {

class PrimarySelectionTest : public ViewerProgramTest {
  protected:
    void SetUp() override {
        ViewerProgramTest::SetUp();
        ASSERT_TRUE(Open(files.Write("drag.txt", "alpha\tone\nbeta\ngamma line\n")));
        TestSetDesktopClipboardText("other");
    }
};

TEST_F(PrimarySelectionTest, ADragOffersWhatCopyWouldCopy) {
    Drag(0, 2);
    const std::string offered = TestOfferedPrimarySelectionText();
    EXPECT_EQ(TestDesktopClipboardText(), "other") << "a drag copies nothing to the clipboard";
    Copy();
    EXPECT_EQ(offered, TestDesktopClipboardText());
    EXPECT_EQ(offered, "ha\tone\r\nbeta\r\ngam");
}

TEST_F(PrimarySelectionTest, AClickWithoutSelectionOffersNothing) {
    SetPrimarySelectionText("before");
    Drag(1, 1); // button down and up on the same point: an empty selection
    EXPECT_EQ(TestOfferedPrimarySelectionText(), "before");
}

} // namespace
