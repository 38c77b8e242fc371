// GetModuleFileName: the real path of the running program and of a loaded library.
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

// The layer's own registry of library modules (not a Windows header).
#include "../platform/kernel/module.h"

namespace {

// The cases ask for a path by instance number and check both the returned length and the buffer.
// Instance 1 stands for the program without registration, while a library's number works only
// between RegisterLibraryModule and UnregisterLibraryModule. Here the path is compared with
// /proc/self/exe as a file, not as text, so a different spelling would still match.
TEST(ModuleFile, TheProgramInstanceNamesTheRunningExecutable) {
    char path[PATH_MAX];
    const int length = GetModuleFileName(1, path, sizeof path);
    ASSERT_GT(length, 0);
    EXPECT_EQ(length, static_cast<int>(std::strlen(path)));
    EXPECT_EQ(path[0], '/') << "a full path";
    EXPECT_TRUE(std::filesystem::equivalent(path, "/proc/self/exe"));
}

TEST(ModuleFile, ASmallBufferGetsTheCutPath) {
    char full[PATH_MAX];
    const int fullLength = GetModuleFileName(1, full, sizeof full);
    ASSERT_GT(fullLength, 4);
    char small[6];
    std::memset(small, 'X', sizeof small);
    // A size of 5 holds four characters and the zero, so the sixth byte must keep its marker.
    EXPECT_EQ(GetModuleFileName(1, small, 5), 4);
    EXPECT_EQ(std::string(small), std::string(full, 4));
    EXPECT_EQ(small[5], 'X');
    EXPECT_EQ(GetModuleFileName(1, small, 0), 0);
}

TEST(ModuleFile, AnUnknownInstanceHasNoFile) {
    char path[16] = "untouched";
    EXPECT_EQ(GetModuleFileName(0, path, sizeof path), 0);
    EXPECT_STREQ(path, "");
    // Refilled so that the empty string checked next can only come from the second call.
    std::strcpy(path, "untouched");
    EXPECT_EQ(GetModuleFileName(77, path, sizeof path), 0);
    EXPECT_STREQ(path, "");
}

} // namespace

namespace {

// The loader of libraries tells the layer which shared object an instance stands for.
TEST(ModuleFile, ALibraryInstanceNamesItsSharedObject) {
    constexpr HINSTANCE Library = 5;
    // The address selects the shared object that contains it; this function lies in the layer's
    // own library, whose name is expected below.
    ASSERT_TRUE(RegisterLibraryModule(Library, reinterpret_cast<const void*>(&GetModuleFileName)));
    char path[PATH_MAX];
    ASSERT_GT(GetModuleFileName(Library, path, sizeof path), 0);
    EXPECT_EQ(std::filesystem::path(path).filename(), "liblisketplatform.so");
    EXPECT_TRUE(std::filesystem::path(path).is_absolute());
    EXPECT_TRUE(std::filesystem::exists(path));
    UnregisterLibraryModule(Library);
    EXPECT_EQ(GetModuleFileName(Library, path, sizeof path), 0);
}

TEST(ModuleFile, NoLibraryForAnAddressOutsideAnyOrForTheProgram) {
    // A null address belongs to no library. The next two calls pass a usable address, so their
    // refusal depends on the instance number.
    EXPECT_FALSE(RegisterLibraryModule(6, nullptr));
    EXPECT_FALSE(RegisterLibraryModule(1, reinterpret_cast<const void*>(&GetModuleFileName)))
        << "instance 1 is the program";
    EXPECT_FALSE(RegisterLibraryModule(0, reinterpret_cast<const void*>(&GetModuleFileName)));
}

} // namespace
