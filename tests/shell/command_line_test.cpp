// Which command lines are options, and what the options print.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "shell/command_line.h"

namespace {

// The match is exact, case included: one trailing blank, as in "--version ", or a second word
// already gives None.
TEST(CommandLineTest, OnlyAWholeOptionIsAnOption) {
    const struct {
        const char* commandLine;
        CommandLineOption option;
    } cases[] = {
        {"--help", CommandLineOption::Help},
        {"-h", CommandLineOption::Help},
        {"--version", CommandLineOption::Version},
        {"", CommandLineOption::None},
        {"./--help", CommandLineOption::None},
        {"--help notes.txt", CommandLineOption::None},
        {"--HELP", CommandLineOption::None},
        {"-help", CommandLineOption::None},
        {"--version ", CommandLineOption::None},
        {"notes.txt", CommandLineOption::None},
    };
    // The quotes in the failure message make the empty line and the trailing blank visible.
    for (const auto& c : cases) {
        EXPECT_EQ(CommandLineOptionOf(c.commandLine), c.option) << "'" << c.commandLine << "'";
    }
}

// Collects what a print function writes by handing it a temporary file, which the closing fclose
// also deletes.
std::string Printed(void (*print)(std::FILE*)) {
    std::FILE* file = std::tmpfile();
    print(file);
    // A stream must be repositioned between writing and reading; without this the read would not
    // start at the first byte.
    std::rewind(file);
    std::string text;
    // An int keeps EOF distinct from a byte 0xFF.
    for (int c; (c = std::fgetc(file)) != EOF;) {
        text += static_cast<char>(c);
    }
    std::fclose(file);
    return text;
}

TEST(CommandLineTest, UsageNamesTheOptionsAndVersionIsTheAboutBoxs) {
    const std::string usage = Printed(PrintUsage);
    // Searching backwards from position 0 can match only there, so this checks how the text
    // begins.
    EXPECT_EQ(usage.rfind("Usage: lisket [FILE]\n", 0), 0u) << usage;
    EXPECT_NE(usage.find("--help"), std::string::npos);
    EXPECT_NE(usage.find("--version"), std::string::npos);
    EXPECT_EQ(Printed(PrintVersion), "lisket 0.2\n");
}

} // namespace
