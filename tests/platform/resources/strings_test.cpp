// LoadString and the lookup of resources by name and integer id.
#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

namespace {

// The tests register a table of strings and menus for one module handle and look entries up by id
// or name. The fixture registers it before each test and removes it afterwards, so a test may
// replace or drop the registration in between. Buffers are filled with known text first, which
// shows both what a call wrote and what it left alone.
constexpr HINSTANCE TestModule = 7;

// Entries are found by their id, not by their place in the array; id 3 is absent on purpose of the
// tests, while id 2 exists with no text.
const StringResource Strings[] = {
    {0, "Lisket"},
    {1, "File Viewer"},
    {2, ""},
    {40, "caf\xE9 \x80"}, // Windows-1252 bytes pass through untouched
};

const MenuTemplateItem OneItem[] = {{MF_STRING | MF_END, 1, "&One"}};
// One menu has a text name and the other an integer id, so that both kinds of lookup have
// something to find.
const MenuResource Menus[] = {
    {"MainMenu", OneItem},
    {MAKEINTRESOURCE(12), OneItem},
};

const ModuleResources Module = {Strings, Menus, {}, {}, {}, {}};

class StringsTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(RegisterModuleResources(TestModule, &Module)); }
    void TearDown() override { RegisterModuleResources(TestModule, nullptr); }
};

struct LoadCase {
    UINT id;
    int size;
    const char* expected;
};

TEST_F(StringsTest, LoadStringCutsToSizeMinusOne) {
    const LoadCase cases[] = {
        {0, 11, "Lisket"},      // AppName's 11-byte buffer
        {1, 47, "File Viewer"}, // AppTitle's 47-byte buffer
        {1, 5, "File"},         // cut to 4 characters and terminated
        {1, 12, "File Viewer"}, // exactly fits with its zero
        {1, 11, "File Viewe"},  // one short
        {1, 1, ""},             // room for the zero only
        {40, 20, "caf\xE9 \x80"},
    };
    for (const LoadCase& c : cases) {
        char buffer[64];
        // The filler makes a missing terminator or a write beyond the given size visible.
        std::memset(buffer, 'X', sizeof buffer);
        const int length = LoadString(TestModule, c.id, buffer, c.size);
        EXPECT_STREQ(buffer, c.expected) << "id " << c.id << " size " << c.size;
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.expected)))
            << "id " << c.id << " size " << c.size;
        // The first byte past the stated size; every size in the table is below 64, so the index
        // stays inside the array.
        EXPECT_EQ(buffer[c.size], 'X') << "wrote past the buffer for size " << c.size;
    }
}

TEST_F(StringsTest, MissingOrEmptyStringGivesZeroAndAnEmptyBuffer) {
    char buffer[16] = "untouched";
    EXPECT_EQ(LoadString(TestModule, 3, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    std::strcpy(buffer, "untouched");
    // An existing empty string gives the same result as the missing id 3 above, so callers cannot
    // tell them apart.
    EXPECT_EQ(LoadString(TestModule, 2, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    std::strcpy(buffer, "untouched");
    EXPECT_EQ(LoadString(99, 0, buffer, sizeof buffer), 0) << "a module without resources";
    EXPECT_STREQ(buffer, "");
}

TEST_F(StringsTest, NoRoomWritesNothing) {
    char buffer[4] = "abc";
    // With size 0 or less there is no room even for the zero, so the old text must survive.
    EXPECT_EQ(LoadString(TestModule, 0, buffer, 0), 0);
    EXPECT_EQ(LoadString(TestModule, 0, buffer, -5), 0);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(LoadString(TestModule, 0, nullptr, 10), 0);
}

TEST_F(StringsTest, RegistrationIsPerInstanceAndReplaceable) {
    char buffer[16];
    EXPECT_FALSE(RegisterModuleResources(0, &Module)) << "instance 0 holds the system's resources";
    const StringResource other[] = {{0, "Other"}};
    const ModuleResources otherModule = {other, {}, {}, {}, {}, {}};
    // Replaces the fixture's table without removing it first. The new table is local to this test,
    // so it is unregistered before the test returns.
    ASSERT_TRUE(RegisterModuleResources(TestModule, &otherModule));
    LoadString(TestModule, 0, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Other");
    ASSERT_TRUE(RegisterModuleResources(TestModule, nullptr));
    EXPECT_EQ(LoadString(TestModule, 0, buffer, sizeof buffer), 0);
}

TEST_F(StringsTest, NamesMatchWithoutCaseAndIdsOnlyIds) {
    struct NameCase {
        LPCSTR name;
        bool found;
    };
    // Text after "#" must be a whole decimal number of at most 65535: "#012" reads as 12, while
    // "#1x" and "#70000" match nothing.
    const NameCase cases[] = {
        {"MainMenu", true},
        {"MAINMENU", true},
        {"mainmenu", true},
        {"MainMen", false},
        {"MainMenuX", false},
        {MAKEINTRESOURCE(12), true},
        {"#12", true}, // the text form of an integer id
        {"#012", true},
        {"12", false}, // a plain text is a name, not an id
        {MAKEINTRESOURCE(13), false},
        {"#", false},
        {"#1x", false},
        {"#70000", false}, // beyond 16 bits
    };
    for (const NameCase& c : cases) {
        const bool found = FindMenuResource(TestModule, c.name) != nullptr;
        // An integer id is a small number in a pointer's place, so printing it as text would read
        // from address 12 or 13.
        EXPECT_EQ(found, c.found) << (IS_INTRESOURCE(c.name) ? "an integer id" : c.name);
    }
    EXPECT_EQ(FindMenuResource(TestModule, nullptr), nullptr);
    EXPECT_EQ(FindMenuResource(8, "MainMenu"), nullptr) << "another module";
}

} // namespace
