// The edit control counts bytes under either code page: text, limit, caret and selection;
// under UTF-8 a character's sequence is never cut, and bytes read by the 1252 fallback
// come back exactly.
#include <cstring>
#include <random>

#include "dialog_fixture.h"

namespace {

// Each test sets the code page before it builds the dialog, puts bytes in through messages or
// keys, and reads the control back with Text and Selection, which both speak in bytes.
class EditBytesTest : public DialogTest {
protected:
    // The code page is reset here and not at the end of each test, so it goes back to 1252 even
    // when an ASSERT ends a test early. A test under UTF-8 would otherwise hand its code page to
    // the next one.
    void TearDown() override {
        TestSetAnsiCodePage(1252);
        DialogTest::TearDown();
    }
    HWND Edit() const { return GetDlgItem(dialog, NameEdit); }
    // The result ends at the first zero byte, so this suits only texts without one. 512 bytes
    // leave ample room for the longest text here, 60 random bytes.
    std::string Text() const {
        char buffer[512] = {};
        GetDlgItemText(dialog, NameEdit, buffer, sizeof buffer);
        return buffer;
    }
    // EM_GETSEL packs the start into the low word and the end into the high word. Equal halves
    // mean a bare caret with nothing selected.
    std::pair<WORD, WORD> Selection() const {
        const LRESULT range = SendMessage(Edit(), EM_GETSEL, 0, 0);
        return {LOWORD(range), HIWORD(range)};
    }
    // Looks through everything recorded since commands was last cleared, so a caller clears it
    // just before the action it wants to judge.
    bool MaxTextSent() const {
        for (const CommandSeen& command : commands) {
            if (command.id == NameEdit && command.code == EN_MAXTEXT) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(EditBytesTest, RandomBytesComeBackExactlyUnderBothCodePages) {
    // The fixed seed repeats the same strings on every run of a build, so the round number in a
    // failure message leads back to the same bytes.
    std::mt19937 random(16);
    // Starting at 0x20 leaves out zero, which would end the string early, and line breaks. Going
    // up to 0xFF brings in lead and continuation bytes in orders that are not valid UTF-8.
    std::uniform_int_distribution<int> byte(0x20, 0xFF);
    std::uniform_int_distribution<int> length(1, 60);
    for (const UINT codePage : {UINT{1252}, CP_UTF8}) {
        TestSetAnsiCodePage(codePage);
        MakeDialog();
        for (int round = 0; round < 300; ++round) {
            std::string bytes(static_cast<size_t>(length(random)), ' ');
            for (char& c : bytes) {
                c = static_cast<char>(byte(random));
            }
            SetDlgItemText(dialog, NameEdit, bytes.c_str());
            ASSERT_EQ(Text(), bytes) << codePage << " round " << round;
            ASSERT_EQ(GetWindowTextLength(Edit()), static_cast<int>(bytes.size())) << codePage;
        }
        DestroyWindow(dialog);
    }
}

TEST_F(EditBytesTest, AnEditKeepsTheBytesOfWhatItLeftUnchanged) {
    TestSetAnsiCodePage(CP_UTF8);
    MakeDialog();
    SetDlgItemText(dialog, NameEdit, "caf\xE9 X \xE9t\xE9");
    // Bytes 0 to 4 are "caf", E9 and a space, so 5 to 6 selects just the X. Its two-byte
    // replacement puts the caret at 5 + 2 = 7. Each E9 is followed by no continuation byte, so it
    // must survive as the single byte it was.
    SendMessage(Edit(), EM_SETSEL, 0, MAKELPARAM(5, 6));
    SendMessage(Edit(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("\xD1\x84"));
    EXPECT_EQ(Text(), "caf\xE9 \xD1\x84 \xE9t\xE9");
    EXPECT_EQ(Selection(), std::make_pair(WORD{7}, WORD{7})) << "the caret after the new character, in bytes";
}

TEST_F(EditBytesTest, TypedCharactersAreInsertedAsUtf8) {
    TestSetAnsiCodePage(CP_UTF8);
    MakeDialog();
    SetFocus(Edit());
    Type("Stra");
    Press("\xC3\x9F"); // ß
    Type("e ");
    Press("\xD1\x84"); // ф
    // The literal is split after \x9F because the "e" that follows is a hex digit and would be
    // read as part of the escape. The length is 4 + 2 + 2 + 2 = 10 bytes, where the caret stands.
    EXPECT_EQ(Text(), "Stra\xC3\x9F" "e \xD1\x84");
    EXPECT_EQ(Selection(), std::make_pair(WORD{10}, WORD{10}));

    // A program's WM_CHAR bytes make one character once its sequence is whole.
    SendMessage(Edit(), WM_CHAR, 0xE4, 0);
    SendMessage(Edit(), WM_CHAR, 0xB8, 0);
    EXPECT_EQ(Text(), "Stra\xC3\x9F" "e \xD1\x84") << "nothing shows before the last byte";
    SendMessage(Edit(), WM_CHAR, 0xAD, 0);
    EXPECT_EQ(Text(), "Stra\xC3\x9F" "e \xD1\x84\xE4\xB8\xAD");
    // A byte that cannot go on lets the waiting one in as its 1252 character, which the
    // text then holds as typed text: in UTF-8.
    SendMessage(Edit(), WM_CHAR, 0xE9, 0);
    SendMessage(Edit(), WM_CHAR, 't', 0);
    // The typed é comes back as C3 A9, whereas an E9 placed by SetDlgItemText comes back as E9.
    EXPECT_EQ(Text(), "Stra\xC3\x9F" "e \xD1\x84\xE4\xB8\xAD\xC3\xA9t");
}

TEST_F(EditBytesTest, TheLimitCountsBytesAndRefusesACharacterThatDoesNotFitWhole) {
    struct Case {
        UINT codePage;
        const char* typed;
        const char* expected;
        bool maxText;
    };
    // "abc" under a limit of 5 leaves 2 bytes. In the third case the first é takes both and stays,
    // and only the second is refused, so text is inserted and EN_MAXTEXT is sent as well.
    const Case cases[] = {
        {CP_UTF8, "\xC3\xA9", "abc\xC3\xA9", false},  // 2 bytes fit exactly
        {CP_UTF8, "\xE4\xB8\xAD", "abc", true},       // 3 bytes do not: refused whole
        {CP_UTF8, "\xC3\xA9\xC3\xA9", "abc\xC3\xA9", true},
        {1252, "\xE9\xE9", "abc\xE9\xE9", false},
        {1252, "\xE9\xE9\xE9", "abc\xE9\xE9", true},
    };
    for (const Case& c : cases) {
        TestSetAnsiCodePage(c.codePage);
        MakeDialog();
        SendMessage(Edit(), EM_LIMITTEXT, 5, 0);
        SetDlgItemText(dialog, NameEdit, "abc");
        SendMessage(Edit(), EM_SETSEL, 0, MAKELPARAM(3, 3));
        // Filling the field may have sent notifications of its own; only those of the replacement
        // below are to count.
        commands.clear();
        SendMessage(Edit(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(c.typed));
        EXPECT_EQ(Text(), c.expected) << c.codePage << " " << c.typed;
        EXPECT_EQ(MaxTextSent(), c.maxText) << c.codePage << " " << c.typed;
        DestroyWindow(dialog);
    }
}

TEST_F(EditBytesTest, SelectionAndCaretAreBytesThatNeverFallInsideASequence) {
    TestSetAnsiCodePage(CP_UTF8);
    MakeDialog();
    SetDlgItemText(dialog, NameEdit, "\xC3\xA9\xE4\xB8\xAD" "a"); // é 中 a: bytes 0, 2, 5
    struct Case {
        WORD start;
        WORD end;
        WORD expectedStart;
        WORD expectedEnd;
    };
    // An end inside a sequence moves back to that sequence's first byte: in {1, 4}, 1 lies in é
    // and becomes 0, 4 lies in 中 and becomes 2. An end past the text, 0xFFFF, stops at its length,
    // 6.
    const Case cases[] = {
        {0, 6, 0, 6}, {0, 0xFFFF, 0, 6}, {2, 5, 2, 5}, {1, 4, 0, 2}, {3, 6, 2, 6}, {5, 6, 5, 6},
    };
    for (const Case& c : cases) {
        SendMessage(Edit(), EM_SETSEL, 0, MAKELPARAM(c.start, c.end));
        EXPECT_EQ(Selection(), std::make_pair(c.expectedStart, c.expectedEnd)) << c.start << "-" << c.end;
    }
    SendMessage(Edit(), EM_SETSEL, 0, MAKELPARAM(2, 5));
    SendMessage(Edit(), WM_COPY, 0, 0);
    EXPECT_EQ(TestDesktopClipboardText(), "中");

    // A buffer too small for the text takes the whole characters that fit.
    char small[5];
    // Five bytes hold four of text and the terminator. After é takes 2, the 3 bytes of 中 would
    // make 5, so the copy stops at 2.
    EXPECT_EQ(GetDlgItemText(dialog, NameEdit, small, sizeof small), 2);
    EXPECT_STREQ(small, "\xC3\xA9");
}

} // namespace
