// GetWindowsDirectory: the override for tests, the XDG configuration directory, and the
// size rule.
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

namespace {

// Sets or clears the environment variables for one test and puts them back after it.
class Environment : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"LISKET_WINDOWS_DIR", "XDG_CONFIG_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // An unset variable is kept apart from an empty one. The value is copied, because the
            // pointer from getenv may not survive the setenv calls of the test.
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
    }
    // GoogleTest runs this after a failed assertion too, so changed variables do not reach the
    // next test.
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name, value->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }
    // Null removes the variable, while "" sets it to an empty value; the cases need both.
    static void Set(const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    static std::string CurrentWindowsDirectory() {
        char buffer[PATH_MAX];
        const UINT length = GetWindowsDirectory(buffer, sizeof buffer);
        // The returned length leaves out the final zero.
        EXPECT_EQ(length, std::string(buffer).size());
        return buffer;
    }

  private:
    // The names point to string literals, which outlive the fixture.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

struct DirectoryCase {
    const char* override;
    const char* config;
    const char* home;
    const char* expected;
};

void PrintTo(const DirectoryCase& c, std::ostream* out) {
    *out << c.expected;
}

// The override is used as it stands, while the other two get "/lisket" or "/.config/lisket" added.
// An empty override counts as unset, and so does an empty or relative XDG_CONFIG_HOME. A slash at
// the end is dropped, except where it is the whole path.
const DirectoryCase DirectoryCases[] = {
    {"/tmp/windows", "/home/u/.cfg", "/home/u", "/tmp/windows"},
    {"/tmp/windows/", nullptr, "/home/u", "/tmp/windows"},
    {"", "/home/u/.cfg", "/home/u", "/home/u/.cfg/lisket"},
    {nullptr, "/home/u/.cfg/", "/home/u", "/home/u/.cfg/lisket"},
    {nullptr, nullptr, "/home/u", "/home/u/.config/lisket"},
    {nullptr, "relative/cfg", "/home/u", "/home/u/.config/lisket"},
    {nullptr, "", "/home/u", "/home/u/.config/lisket"},
    {"/", nullptr, "/home/u", "/"},
};

class WindowsDirectory : public Environment, public ::testing::WithParamInterface<DirectoryCase> {};

TEST_P(WindowsDirectory, FollowsTheEnvironment) {
    Set("LISKET_WINDOWS_DIR", GetParam().override);
    Set("XDG_CONFIG_HOME", GetParam().config);
    Set("HOME", GetParam().home);
    EXPECT_EQ(CurrentWindowsDirectory(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsDirectory, ::testing::ValuesIn(DirectoryCases));

TEST_F(Environment, TooSmallBufferGetsNothingAndTheSizeNeeded) {
    Set("LISKET_WINDOWS_DIR", "/tmp/windows");
    // The marker text fills all 8 bytes with its zero, so any write shows.
    char buffer[8] = "untouch";
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), 13u) << "12 characters and the zero";
    EXPECT_STREQ(buffer, "untouch");
    // The smallest size that fits; the result is now 12, without the zero.
    char exact[13];
    EXPECT_EQ(GetWindowsDirectory(exact, sizeof exact), 12u);
    EXPECT_STREQ(exact, "/tmp/windows");
}

} // namespace
