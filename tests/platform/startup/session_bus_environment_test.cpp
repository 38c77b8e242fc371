// The program's environment around the Qt application's start: the session bus address
// the layer sets for a moment where there is no session bus is taken away again, and an
// address the program was given stays as it was. Each case means something only while the
// application is not yet made, so it is run in a process of its own, as CTest runs every
// case; in a process shared with an earlier case it holds trivially.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "support/temp_dir.h"

namespace {

constexpr const char* SessionBusVariable = "DBUS_SESSION_BUS_ADDRESS";

void MakeApplication() {
    GetSysColor(COLOR_WINDOW); // the layer's first call makes the Qt application
}

TEST(SessionBusEnvironment, WithoutASessionBusTheAddressIsNotLeftSet) {
    const TempDir runtime; // a runtime folder without the per-user bus socket
    unsetenv(SessionBusVariable);
    unsetenv("AT_SPI_BUS_ADDRESS");
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    MakeApplication();
    EXPECT_EQ(std::getenv(SessionBusVariable), nullptr);
}

TEST(SessionBusEnvironment, AGivenAddressStaysAsItWas) {
    const std::string address = "unix:path=/nonexistent/lisket-test-bus";
    setenv(SessionBusVariable, address.c_str(), 1);
    MakeApplication();
    const char* after = std::getenv(SessionBusVariable);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(std::string(after), address);
}

} // namespace
