// The font configuration read ahead on a thread of its own: the caller's signal mask and
// locale are left as they were, starting twice or waiting without a start does no harm, and
// the fonts found afterwards are the desktop's, whether the application is made while the
// reading goes on or after it has ended. CTest runs every case in a process of its own, so
// each case starts before fontconfig has read anything.
#include <clocale>
#include <csignal>
#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

// The layer's own reading ahead at start-up (not a Windows header).
#include "../platform/base/font_loading.h"

namespace {

// The face of a stock font, as the program finds it; the first call makes the application.
std::string StockFace(int stockFont) {
    const HDC dc = GetDC(0);
    const HGDIOBJ before = SelectObject(dc, GetStockObject(stockFont));
    char face[LF_FACESIZE] = {};
    GetTextFace(dc, sizeof face, face);
    SelectObject(dc, before);
    ReleaseDC(0, dc);
    return face;
}

TEST(FontLoading, WaitingWithoutAStartReturnsAtOnce) {
    PlatformWaitForFonts();
    PlatformWaitForFonts();
    EXPECT_EQ(StockFace(ANSI_FIXED_FONT), "DejaVu Sans Mono");
}

TEST(FontLoading, TheCallerKeepsItsSignalMaskAndLocale) {
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGUSR2);
    ASSERT_EQ(pthread_sigmask(SIG_SETMASK, &mask, nullptr), 0);
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);

    PlatformStartLoadingFonts();

    sigset_t after;
    ASSERT_EQ(pthread_sigmask(SIG_SETMASK, nullptr, &after), 0);
    for (int signal = 1; signal < NSIG; ++signal) {
        EXPECT_EQ(sigismember(&after, signal), sigismember(&mask, signal)) << "signal " << signal;
    }
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C.UTF-8");
    PlatformWaitForFonts();
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C.UTF-8");
}

TEST(FontLoading, FontsMadeWhileTheReadingGoesOnAreTheDesktops) {
    PlatformStartLoadingFonts();
    PlatformStartLoadingFonts(); // a second start while the first reads does nothing
    EXPECT_EQ(StockFace(ANSI_FIXED_FONT), "DejaVu Sans Mono"); // makes the application, which waits
    EXPECT_EQ(StockFace(ANSI_VAR_FONT), "DejaVu Sans");
    PlatformWaitForFonts(); // nothing left to wait for
}

TEST(FontLoading, FontsMadeAfterTheReadingEndedAreTheDesktops) {
    PlatformStartLoadingFonts();
    PlatformWaitForFonts();
    PlatformWaitForFonts();
    PlatformStartLoadingFonts(); // once more after the end: fontconfig has it already
    EXPECT_EQ(StockFace(SYSTEM_FIXED_FONT), "DejaVu Sans Mono");
    EXPECT_EQ(StockFace(SYSTEM_FONT), "DejaVu Sans");
    PlatformWaitForFonts();
}

} // namespace
