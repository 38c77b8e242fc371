// A Windows directory of its own for each settings profile test, the program name
// "Lisket" (so the profile is Lisket.INI there) and the Settings at their starting values.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

class SettingsProfileTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::string ProfilePath() const { return dir_.Path() + "/Lisket.INI"; }
    // A profile's bytes on disk once the program's gathered writes to it are flushed.
    std::string FlushedContent(const char* file) const;
    std::string ProfileContent() const { return FlushedContent("Lisket.INI"); }
    void SetProfile(const std::string& content) const { dir_.Write("Lisket.INI", content); }
    const std::string& WindowsDir() const { return dir_.Path(); }

  private:
    TempDir dir_;
};

// The profile with every default and a window at 20, 20 of 600 by 400 pixels in the
// normal state, with no directory remembered, as a person or an older program would have
// written it: LF line ends and a blank line before each section after the first.
extern const char* const DefaultProfile;
// The same settings as SaveSettings writes them into a new file: CR LF line ends, as
// Windows writes a new profile, and no blank lines between the sections.
std::string NewProfile();
// The profile's bytes without its blank lines, as the profile calls write sections into
// a file that does not separate its sections by blank lines.
std::string WithoutBlankLines(const std::string& profile);
