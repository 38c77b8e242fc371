// The key state when the layer does not see every key: a modifier released while another
// program (or a grab) had the keyboard is up again at the next key, and a key pressed
// anew after such a release is a new press, not a repeat.
#include "window_fixture.h"

namespace {

class KeyStateTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        window = MakeTopLevel(200, 100);
        SetFocus(window);
        TestPumpMessages();
        ClearLog();
    }

    std::vector<std::pair<UINT, WPARAM>> KeyMessages() const { return KeyMessagesOf(window); }

    HWND window = 0;
};

struct UnseenReleaseCase {
    const char* modifier; // pressed where the window sees it, released where it does not
    int virtualKey;
};

class UnseenReleaseTest : public KeyStateTest, public ::testing::WithParamInterface<UnseenReleaseCase> {};

TEST_P(UnseenReleaseTest, TheModifierIsUpAtTheNextKey) {
    ASSERT_TRUE(TestKeyDown(GetParam().modifier, false));
    TestPumpMessages();
    ASSERT_LT(GetAsyncKeyState(GetParam().virtualKey), 0) << "held as far as the layer saw";
    ClearLog();
    int16_t stateDuringPageDown = 0;
    answer = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && wParam == VK_NEXT) {
            stateDuringPageDown = GetKeyState(GetParam().virtualKey);
        }
        return std::nullopt;
    };
    // The key's event says no modifier is held: the release happened out of sight.
    ASSERT_TRUE(TestPressKey("PgDown"));
    TestPumpMessages();
    answer = nullptr;
    const std::vector<std::pair<UINT, WPARAM>> expected = {{WM_KEYDOWN, VK_NEXT}, {WM_KEYUP, VK_NEXT}};
    EXPECT_EQ(KeyMessages(), expected) << "a plain key, not a system key";
    EXPECT_GE(stateDuringPageDown, 0) << "GetKeyState while the key is handled";
    EXPECT_EQ(GetAsyncKeyState(GetParam().virtualKey), 0);
}

INSTANTIATE_TEST_SUITE_P(Modifiers, UnseenReleaseTest,
                         ::testing::Values(UnseenReleaseCase{"Alt", VK_MENU}, UnseenReleaseCase{"Shift", VK_SHIFT}),
                         [](const ::testing::TestParamInfo<UnseenReleaseCase>& info) {
                             return std::string(info.param.modifier);
                         });

TEST_F(KeyStateTest, APressAfterAnUnseenReleaseIsANewPress) {
    ASSERT_TRUE(TestKeyDown("Alt", false));
    ASSERT_TRUE(TestPressKey("Alt")); // its release went elsewhere; now it is pressed again
    TestPumpMessages();
    std::vector<LPARAM> presses;
    for (const RecordedMessage& message : Log(window)) {
        if (message.message == WM_SYSKEYDOWN && message.wParam == VK_MENU) {
            presses.push_back(message.lParam);
        }
    }
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_FALSE(presses[1] & (1 << 30)) << "the previous-state bit of a new press is clear";
}

} // namespace
