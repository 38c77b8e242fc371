// DestroyWindow called again while the focus leaves a window that is being destroyed: a
// window already being destroyed is not destroyed again, and the focus leaves it once.
#include "window_fixture.h"

#include <string>

namespace {

using DestroyReentryTest = WindowTest;

// The window that holds the focus is a child of the other one, or a top-level window it
// owns.
enum class Relation { Child, Owned };
enum class Role { Holder, Focused }; // the parent or owner, and the window with the focus

struct Step {
    Role role;
    UINT message;
    bool operator==(const Step&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Step& step) {
    const char* name = step.message == WM_KILLFOCUS  ? "WM_KILLFOCUS"
                       : step.message == WM_SETFOCUS ? "WM_SETFOCUS"
                       : step.message == WM_DESTROY  ? "WM_DESTROY"
                                                     : "WM_NCDESTROY";
    return out << (step.role == Role::Holder ? "holder " : "focused ") << name;
}

struct ReentryCase {
    const char* name;
    Relation relation;
    Role destroyed;      // DestroyWindow is called on this window
    Role destroyedAgain; // the focused window's WM_KILLFOCUS destroys this one
    bool againSucceeds;  // what that inner DestroyWindow returns
    bool holderSurvives;
    std::vector<Step> expected;
};

constexpr Role H = Role::Holder;
constexpr Role F = Role::Focused;

// One case to a block, its steps in the order they are sent.
// clang-format off
const ReentryCase ReentryCases[] = {
    {"ParentDestroyedAgainByItsChild", Relation::Child, H, H, false, false,
     {{F, WM_KILLFOCUS}, {H, WM_DESTROY}, {F, WM_DESTROY}, {F, WM_NCDESTROY}, {H, WM_NCDESTROY}}},
    {"ChildDestroysItselfWhileItsParentGoes", Relation::Child, H, F, true, false,
     {{F, WM_KILLFOCUS}, {F, WM_DESTROY}, {F, WM_NCDESTROY}, {H, WM_DESTROY}, {H, WM_NCDESTROY}}},
    {"ChildDestroysItsParentWhileItGoes", Relation::Child, F, H, true, false,
     {{F, WM_KILLFOCUS},
      {H, WM_KILLFOCUS},
      {H, WM_DESTROY},
      {F, WM_DESTROY},
      {F, WM_NCDESTROY},
      {H, WM_NCDESTROY}}},
    {"ChildDestroyedAgainByItself", Relation::Child, F, F, false, true,
     {{F, WM_KILLFOCUS}, {H, WM_SETFOCUS}, {F, WM_DESTROY}, {F, WM_NCDESTROY}}},
    {"OwnerDestroyedAgainByItsOwnedWindow", Relation::Owned, H, H, false, false,
     {{H, WM_DESTROY}, {F, WM_KILLFOCUS}, {F, WM_DESTROY}, {F, WM_NCDESTROY}, {H, WM_NCDESTROY}}},
    {"OwnedWindowDestroysItsOwnerWhileItGoes", Relation::Owned, F, H, true, false,
     {{F, WM_KILLFOCUS}, {H, WM_DESTROY}, {F, WM_DESTROY}, {F, WM_NCDESTROY}, {H, WM_NCDESTROY}}},
};
// clang-format on

void PrintTo(const ReentryCase& c, std::ostream* out) {
    *out << c.name;
}

class DestroyReentryCases : public DestroyReentryTest,
                            public ::testing::WithParamInterface<ReentryCase> {};

TEST_P(DestroyReentryCases, EachWindowIsDestroyedOnceAndLosesTheFocusOnce) {
    const ReentryCase& c = GetParam();
    const HWND holder = MakeTopLevel(200, 200);
    const HWND focused = c.relation == Relation::Child
                             ? MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, holder, 1)
                             : MakeWindow(WS_POPUP | WS_VISIBLE, 60, 60, 50, 50, holder);
    ASSERT_NE(focused, 0);
    SetFocus(focused);
    TestPumpMessages();
    ASSERT_EQ(GetFocus(), focused);

    const HWND again = c.destroyedAgain == H ? holder : focused;
    int innerCalls = 0;
    BOOL innerResult = FALSE;
    answer = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // A window that could not stop being destroyed would come here without end.
        if (message == WM_KILLFOCUS && window == focused && ++innerCalls <= 3) {
            innerResult = DestroyWindow(again);
        }
        return std::nullopt;
    };
    ClearLog();
    EXPECT_TRUE(DestroyWindow(c.destroyed == H ? holder : focused));

    std::vector<Step> steps;
    for (const RecordedMessage& message : Log()) {
        const bool tracked = message.message == WM_KILLFOCUS || message.message == WM_SETFOCUS ||
                             message.message == WM_DESTROY || message.message == WM_NCDESTROY;
        if (tracked && (message.window == holder || message.window == focused)) {
            steps.push_back(Step{message.window == holder ? H : F, message.message});
        }
    }
    EXPECT_EQ(steps, c.expected);
    EXPECT_EQ(innerCalls, 1);
    EXPECT_EQ(innerResult, c.againSucceeds ? TRUE : FALSE);
    EXPECT_FALSE(IsWindow(focused));
    EXPECT_EQ(IsWindow(holder), c.holderSurvives ? TRUE : FALSE);
    EXPECT_EQ(GetFocus(), c.holderSurvives ? holder : 0);
    TestPumpMessages();
}

INSTANTIATE_TEST_SUITE_P(, DestroyReentryCases, ::testing::ValuesIn(ReentryCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
