// The lstr functions.
#include <gtest/gtest.h>
#include <windows.h>

namespace {

// Checks the lstr functions on short literals, comparing both the buffer and the returned value or
// sign.
TEST(Strings, LstrcpynCopiesAtMostCountMinusOneAndTerminates) {
    struct Case {
        int count;
        const char* expected;
    };
    for (const Case& c : {Case{1, ""}, Case{4, "abc"}, Case{6, "abcde"}, Case{20, "abcdef"}}) {
        char buffer[20];
        // Without a terminator in the filled buffer, the string comparison can only succeed if
        // lstrcpyn wrote its own: a count of 4 gives "abc" and a NUL in the fourth byte.
        std::fill(std::begin(buffer), std::end(buffer), '#');
        EXPECT_EQ(lstrcpyn(buffer, "abcdef", c.count), buffer);
        EXPECT_STREQ(buffer, c.expected) << c.count;
    }
    char untouched[2] = {'#', '#'};
    // A count of 0 leaves no room even for the terminator, so nothing may be written.
    lstrcpyn(untouched, "abc", 0);
    EXPECT_EQ(untouched[0], '#');
}

TEST(Strings, LengthCopyAndConcatenation) {
    char buffer[16];
    lstrcpy(buffer, "File");
    lstrcat(buffer, " Viewer");
    EXPECT_STREQ(buffer, "File Viewer");
    EXPECT_EQ(lstrlen(buffer), 11);
    EXPECT_EQ(lstrlen(nullptr), 0);
}

TEST(Strings, ComparisonsWithAndWithoutCase) {
    EXPECT_EQ(lstrcmp("abc", "abc"), 0);
    EXPECT_LT(lstrcmp("abc", "abd"), 0);
    EXPECT_NE(lstrcmp("ABC", "abc"), 0);
    EXPECT_EQ(lstrcmpi("Lisket.INI", "LISKET.ini"), 0);
    EXPECT_GT(lstrcmpi("b", "A"), 0);
    EXPECT_LT(lstrcmpi("ab", "ABC"), 0);
}

} // namespace
