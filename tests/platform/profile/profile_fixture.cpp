// The profile tests' Windows directory and helpers.
#include "profile_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <win/testing.h>
#include <windows.h>

// Gives each test its own profile directory through LISKET_WINDOWS_DIR and has kept profiles
// forgotten at both ends, so that one test's state does not reach the next. Get reads through the
// profile call, while SetProfile writes the file directly. Profile and Listing flush gathered
// writes before they look at the disk.
void ProfileTest::SetUp() {
    TestForgetProfiles();
    setenv("LISKET_WINDOWS_DIR", dir_.Path().c_str(), 1);
}

void ProfileTest::TearDown() {
    TestForgetProfiles();
    unsetenv("LISKET_WINDOWS_DIR");
}

std::string ProfileTest::Get(const char* section, const char* key, int size) const {
    // The bytes from size on are guards: with size 4 and the value abcdef, buffer[3] is the zero
    // and buffer[4] must still be '#'.
    std::string buffer(static_cast<size_t>(size) + 8, '#');
    const int length =
        GetPrivateProfileString(section, key, "(default)", buffer.data(), size, File);
    EXPECT_EQ(buffer[static_cast<size_t>(length)], '\0') << "the result is terminated";
    EXPECT_EQ(buffer[static_cast<size_t>(size)], '#') << "nothing is written past the size";
    return buffer.substr(0, static_cast<size_t>(length));
}

std::string ProfileTest::Profile() const {
    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, File)) << "the flush";
    return ReadWholeFile(ProfilePath());
}

void ProfileTest::SetProfile(const std::string& content) const {
    dir_.Write(File, content);
}

std::string ProfileTest::Listing() const {
    WritePrivateProfileString(nullptr, nullptr, nullptr, File);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator promises no order, and tests compare the joined names with one string.
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const std::string& name : names) {
        listing += (listing.empty() ? "" : " ") + name;
    }
    return listing;
}
