// A Windows directory of its own for each test, and short forms of the profile calls on
// the profile TEST.INI in it.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

class ProfileTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The value as GetPrivateProfileString gives it, with "(default)" as the default.
    std::string Get(const char* section, const char* key, int size = 200) const;
    // The content of TEST.INI after flushing this program's writes to it, and writing it
    // directly (the way a user's editor or another program would).
    std::string Profile() const;
    void SetProfile(const std::string& content) const;
    // The names in the Windows directory after the flush of TEST.INI, sorted.
    std::string Listing() const;

    const std::string& WindowsDir() const { return dir_.Path(); }
    std::string ProfilePath() const { return dir_.Path() + "/TEST.INI"; }

    static constexpr const char* File = "TEST.INI";

  private:
    TempDir dir_;
};
