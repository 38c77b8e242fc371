// The clipboard under the UTF-8 code page: CF_TEXT bytes to desktop text and back.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "win/testing.h"

namespace {

// Runs the same copy and paste paths with the ANSI code page set to UTF-8, where CF_TEXT bytes are
// read as UTF-8 and bytes that do not form a valid sequence fall back to Windows-1252. The code
// page belongs to the whole process, so TearDown puts 1252 back for the tests that follow.
class ClipboardUtf8Test : public ::testing::Test {
protected:
    void SetUp() override {
        TestResetWindows();
        TestResetClipboard();
        TestSetAnsiCodePage(CP_UTF8);
        owner = CreateWindow("static", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    }
    void TearDown() override {
        TestSetAnsiCodePage(1252);
        TestResetClipboard();
        TestResetWindows();
    }

    void Copy(const std::string& bytes) {
        // The extra byte carries the terminating zero, at which Paste stops reading.
        const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size() + 1));
        std::memcpy(GlobalLock(block), bytes.c_str(), bytes.size() + 1);
        GlobalUnlock(block);
        ASSERT_TRUE(OpenClipboard(owner));
        EmptyClipboard();
        ASSERT_NE(SetClipboardData(CF_TEXT, block), 0);
        CloseClipboard();
    }
    std::string Paste() {
        EXPECT_TRUE(OpenClipboard(owner));
        const HANDLE block = GetClipboardData(CF_TEXT);
        const char* text = static_cast<const char*>(GlobalLock(block));
        // With no text to lock, the result is an empty string.
        const std::string result = text != nullptr ? text : "";
        GlobalUnlock(block);
        CloseClipboard();
        return result;
    }

    HWND owner = 0;
};

TEST_F(ClipboardUtf8Test, CopiedBytesReachTheDesktopByTheFallbackRule) {
    struct Case {
        const char* bytes;
        const char* desktop;
    };
    // "cut \xE2\x82" lacks the third byte of its sequence, so each byte is read alone in 1252. A
    // literal is split where the next letter, such as e, would be taken as one more hex digit.
    const Case cases[] = {
        {"Caf\xC3\xA9 cr\xC3\xA8me", "Café crème"},
        {"Stra\xC3\x9F" "e \xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB", "Straße файл"},
        {"\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80", "中文 😀"},
        {"Latin-1 caf\xE9", "Latin-1 café"},
        {"cut \xE2\x82", "cut â‚"},
        {"lone \x80\x93", "lone €“"},
        {"line\r\nend", "line\r\nend"},
    };
    for (const Case& c : cases) {
        Copy(c.bytes);
        EXPECT_EQ(TestDesktopClipboardText(), c.desktop) << c.bytes;
    }
}

TEST_F(ClipboardUtf8Test, DesktopTextComesInAsUtf8) {
    struct Case {
        const char* desktop;
        const char* bytes;
    };
    const Case cases[] = {
        {"Café crème", "Caf\xC3\xA9 cr\xC3\xA8me"},
        {"snow ☃, smile 😀, Ā.", "snow \xE2\x98\x83, smile \xF0\x9F\x98\x80, \xC4\x80."},
        {"one\ntwo", "one\r\ntwo"},
    };
    for (const Case& c : cases) {
        TestSetDesktopClipboardText(c.desktop);
        EXPECT_EQ(Paste(), c.bytes) << c.desktop;
    }
}

TEST_F(ClipboardUtf8Test, ValidTextGoesOutAndComesBackAsTheSameBytes) {
    const std::string bytes = "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\xD1\x84 ok";
    Copy(bytes);
    const std::string desktop = TestDesktopClipboardText();
    // Drops the copied block, so that Paste must convert the desktop's text again and cannot
    // return the original bytes.
    TestResetClipboard();
    TestSetDesktopClipboardText(desktop);
    EXPECT_EQ(Paste(), bytes);
}

TEST_F(ClipboardUtf8Test, ThePrimarySelectionIsOfferedByTheSameRule) {
    // Valid sequences and a stray 0xE9 share one text: the fallback applies to the stray byte
    // alone, not to the whole string.
    SetPrimarySelectionText("Caf\xC3\xA9 \xE4\xB8\xAD caf\xE9");
    EXPECT_EQ(TestOfferedPrimarySelectionText(), "Café 中 café");
}

} // namespace
