// ShowWindow activates a top-level window at once for the commands that activate on
// Windows, before the desktop answers: the focus is in it when ShowWindow returns, so a
// message box shown right after it (as at start-up) has an owner to come back to.
#include "window_fixture.h"

#include <string>

namespace {

struct ShowCase {
    const char* name;
    int command;
    bool activates;
};

void PrintTo(const ShowCase& c, std::ostream* out) {
    *out << c.name;
}

const ShowCase ShowCases[] = {
    {"ShowNormal", SW_SHOWNORMAL, true},
    {"Show", SW_SHOW, true},
    {"ShowMaximized", SW_SHOWMAXIMIZED, true},
    {"Restore", SW_RESTORE, true},
    {"ShowNoActivate", SW_SHOWNOACTIVATE, false},
    {"ShowNA", SW_SHOWNA, false},
    {"ShowMinNoActive", SW_SHOWMINNOACTIVE, false},
};

class ShowActivationTest : public WindowTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowActivationTest, TheFocusIsInTheShownWindowWhenShowWindowReturns) {
    const ShowCase& c = GetParam();
    const HWND before = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 200, 150);
    SetFocus(before);
    TestPumpMessages();
    ASSERT_EQ(GetActiveWindow(), before);
    const HWND shown = MakeWindow(WS_OVERLAPPEDWINDOW, 60, 60, 200, 150);
    ClearLog();
    ShowWindow(shown, c.command);
    EXPECT_EQ(GetActiveWindow(), c.activates ? shown : before);
    EXPECT_EQ(GetFocus(), c.activates ? shown : before);
    std::vector<UINT> activations;
    for (const RecordedMessage& message : Log(shown)) {
        if (message.message == WM_ACTIVATE) {
            activations.push_back(LOWORD(message.wParam));
        }
    }
    EXPECT_EQ(activations, c.activates ? std::vector<UINT>{WA_ACTIVE} : std::vector<UINT>{});
}

TEST_F(ShowActivationTest, ADisabledWindowIsShownWithoutTheActivation) {
    const HWND before = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 200, 150);
    SetFocus(before);
    TestPumpMessages();
    const HWND shown = MakeWindow(WS_OVERLAPPEDWINDOW | WS_DISABLED, 60, 60, 200, 150);
    ShowWindow(shown, SW_SHOWNORMAL);
    EXPECT_TRUE(IsWindowVisible(shown));
    EXPECT_EQ(GetActiveWindow(), before);
    EXPECT_EQ(GetFocus(), before);
}

INSTANTIATE_TEST_SUITE_P(, ShowActivationTest, ::testing::ValuesIn(ShowCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
