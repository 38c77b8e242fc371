// LoadIcon: module icons from their pixel rows, and the system icons.
#include <gtest/gtest.h>
#include <windows.h>

namespace {

// Registers one module whose icon table mixes well-formed and malformed entries, then checks which
// of them LoadIcon turns into a handle. The fixture registers the constant table before each
// module test and withdraws it afterwards. The system icon tests ask instance 0 instead and need
// no registration.
constexpr HINSTANCE TestModule = 7;

// The bad arrays below differ from this 3 by 2 picture in their second row only, so a refusal can
// come from nothing but that row.
const char* const Good[2] = {"0F.", "9AC"};
const char* const ShortRow[2] = {"0F.", "9A"};
const char* const LongRow[2] = {"0F.", "9ACD"};
const char* const BadCharacter[2] = {"0F.", "9G0"};
const char* const MissingRow[2] = {"0F.", nullptr};

// The first two entries share the same rows, so unequal handles show that sharing goes by
// resource, not by picture.
const IconResource Icons[] = {
    {"Good", {3, 2, Good}},
    {MAKEINTRESOURCE(5), {3, 2, Good}},
    {"ShortRow", {3, 2, ShortRow}},
    {"LongRow", {3, 2, LongRow}},
    {"BadCharacter", {3, 2, BadCharacter}},
    {"MissingRow", {3, 2, MissingRow}},
    {"NoRows", {3, 2, nullptr}},
    {"NoSize", {0, 0, Good}},
};
const ModuleResources Module = {{}, {}, {}, Icons, {}, {}};

class IconsTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(RegisterModuleResources(TestModule, &Module)); }
    void TearDown() override { RegisterModuleResources(TestModule, nullptr); }
};

TEST_F(IconsTest, AModuleIconIsLoadedOnceAndShared) {
    const HICON icon = LoadIcon(TestModule, "Good");
    ASSERT_NE(icon, 0);
    EXPECT_EQ(LoadIcon(TestModule, "GOOD"), icon);
    const HICON byId = LoadIcon(TestModule, MAKEINTRESOURCE(5));
    EXPECT_NE(byId, 0);
    EXPECT_NE(byId, icon) << "another resource, another icon";
}

TEST_F(IconsTest, MalformedOrMissingIconsLoadNothing) {
    for (const char* name :
         {"ShortRow", "LongRow", "BadCharacter", "MissingRow", "NoRows", "NoSize", "Missing"}) {
        EXPECT_EQ(LoadIcon(TestModule, name), 0) << name;
    }
    EXPECT_EQ(LoadIcon(99, "Good"), 0) << "another module";
}

TEST(SystemIcons, TheSystemHasItsFiveIcons) {
    for (LPCSTR name : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
        const HICON icon = LoadIcon(0, name);
        EXPECT_NE(icon, 0);
        EXPECT_EQ(LoadIcon(0, name), icon) << "shared";
    }
    EXPECT_NE(LoadIcon(0, IDI_APPLICATION), LoadIcon(0, IDI_HAND));
    // IDI_ASTERISK is 32516, so this is the first number past the five.
    EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(32517)), 0);
    EXPECT_EQ(LoadIcon(0, "MainIcon"), 0) << "the system has no named icons";
}

} // namespace
