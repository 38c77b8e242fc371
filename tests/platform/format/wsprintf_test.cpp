// wsprintf and its bounded form, with the directives the viewer uses and their widths.
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

namespace {

// The buffer needs no length check because wvsprintf stops at WSPRINTF_LIMIT, terminator included.
// Callers must match each directive with its argument, since the compiler gets no help to check
// them.
std::string Format(const char* format, ...) {
    char buffer[WSPRINTF_LIMIT];
    va_list arguments;
    va_start(arguments, format);
    wvsprintf(buffer, format, arguments);
    va_end(arguments);
    return buffer;
}

TEST(Wsprintf, DirectivesOfTheViewer) {
    EXPECT_EQ(Format("Unable to open %s", "/tmp/a b"), "Unable to open /tmp/a b");
    EXPECT_EQ(Format("%u:%u", 16300, 256), "16300:256");
    EXPECT_EQ(Format("%d%%", 100), "100%");
    EXPECT_EQ(Format("%d", -4), "-4");
    // Needs the 'l': 8421504 is 0x808080, and a plain %d would keep only 0x8080 and print -32640.
    EXPECT_EQ(Format("%ld", 8421504), "8421504");
    EXPECT_EQ(Format("%ld", -1), "-1");
    EXPECT_EQ(Format("%sList", "Lisket"), "LisketList");
    EXPECT_EQ(Format("%u %u %u %u %u", 65532, 20, 600, 400, 1), "65532 20 600 400 1");
}

TEST(Wsprintf, SixteenBitDirectivesCutTheirArgument) {
    // Only the low 16 bits are kept: -4 becomes 0xFFFC, which is 65532, 70000 becomes 70000 -
    // 65536 = 4464, and 40000 read as signed is 40000 - 65536 = -25536.
    EXPECT_EQ(Format("%u", -4), "65532") << "a negative coordinate as its two's complement";
    EXPECT_EQ(Format("%u", 70000), "4464");
    EXPECT_EQ(Format("%d", 40000), "-25536");
    EXPECT_EQ(Format("%lu", 4000000000u), "4000000000");
}

TEST(Wsprintf, FlagsWidthsAndOtherTypes) {
    EXPECT_EQ(Format("[%5d]", 42), "[   42]");
    EXPECT_EQ(Format("[%-5d]", 42), "[42   ]");
    // The sign counts towards the width and comes before the zeros, so two digits get two zeros.
    EXPECT_EQ(Format("[%05d]", -42), "[-0042]");
    EXPECT_EQ(Format("%x %X %#x", 255, 255, 255), "ff FF 0xff");
    EXPECT_EQ(Format("%lx", 0x12345678), "12345678");
    EXPECT_EQ(Format("%c%c", 'o', 'k'), "ok");
    EXPECT_EQ(Format("%.3s|%5s", "abcdef", "ab"), "abc|   ab");
    EXPECT_EQ(Format("%s", static_cast<const char*>(nullptr)), "(null)");
    EXPECT_EQ(Format("end%"), "end%") << "a directive cut short by the end stands as written";
}

// Where Windows differs from the C library; each case says what Windows does.
struct WindowsCase {
    const char* format;
    int argument; // the one value passed (a format may leave it unused)
    const char* text;
    int result;
    const char* why;
};

// In "%q%d" the unknown conversion takes no argument, so the 5 is still there for the %d.
const WindowsCase WindowsCases[] = {
    {"a%cb", 0, "ab", 2, "a %c of 0 writes nothing and is not counted"},
    {"[%3c]", 0, "[   ]", 5, "a %c of 0 is an empty text in its field"},
    {"%q%d", 5, "q5", 2, "an unknown conversion is printed as itself, without the '%'"},
    {"100%-5q!", 0, "100q!", 5, "flags and width of an unknown conversion go with the '%'"},
};

TEST(Wsprintf, AsWindowsHasIt) {
    for (const WindowsCase& c : WindowsCases) {
        char buffer[WSPRINTF_LIMIT];
        const int result = wsprintf(buffer, c.format, c.argument);
        EXPECT_EQ(std::string(buffer), c.text) << c.why;
        EXPECT_EQ(result, c.result) << c.why;
    }
}

TEST(Wsprintf, BoundedFormNeverWritesPastItsBuffer) {
    char buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    // The size is passed apart from the real buffer of 8, so a write beyond the stated size lands
    // on a '#' and can be seen.
    auto bounded = [&](int size, const char* format, ...) {
        va_list arguments;
        va_start(arguments, format);
        const int n = wvnsprintf(buffer, size, format, arguments);
        va_end(arguments);
        return n;
    };
    // The size counts the terminator: 5 leaves four characters and a zero at index 4, and index 5
    // must be untouched. The result is what was written, not the full length of 8.
    EXPECT_EQ(bounded(5, "%s", "abcdefgh"), 4);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(buffer[5], '#');
    EXPECT_EQ(bounded(5, "%lu", 123456), 4);
    EXPECT_STREQ(buffer, "1234");
}

TEST(Wsprintf, StopsAtTheWindowsLimit) {
    std::string big(3000, 'x');
    char buffer[WSPRINTF_LIMIT];
    EXPECT_EQ(wsprintf(buffer, "%s", big.c_str()), WSPRINTF_LIMIT - 1);
    EXPECT_EQ(std::string(buffer), big.substr(0, WSPRINTF_LIMIT - 1));
}

// Found by fuzzing: a width or precision of more digits than an int holds overflowed, and
// a huge width padded far past the buffer's end, one character at a time.
TEST(Wsprintf, WidthsBeyondAnyBufferFillItAndStop) {
    // The bracket and the padding make WSPRINTF_LIMIT - 1 characters, so the digit and the closing
    // bracket no longer fit.
    const std::string filled = "[" + std::string(WSPRINTF_LIMIT - 2, ' ');
    EXPECT_EQ(Format("[%4480991448d]", 7), filled);
    // The width is 2 to the power of 32, plus 7, so an unsigned 32-bit counter would wrap to 7.
    EXPECT_EQ(Format("[%4294967303d]", 7), filled) << "not a width of 7 after 32 bits wrapped";
    EXPECT_EQ(Format("[%2147483647d]", 7), filled);
    EXPECT_EQ(Format("[%-99999999999s]", "ab"), "[ab" + std::string(WSPRINTF_LIMIT - 4, ' '));
    // A precision only sets an upper limit, so a huge one leaves the text whole and adds no
    // padding.
    EXPECT_EQ(Format("[%.99999999999s]", "abc"), "[abc]");
}

} // namespace
