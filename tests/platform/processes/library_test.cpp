// LoadLibrary, FreeLibrary and GetProcAddress on shared objects: LibMain on the first
// load, one handle counted up and down, WEP on the last free, the library's own exports
// only, and each kind of failure with its error.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "support/temp_dir.h"

namespace {

// Loads real shared objects and calls their exports to see what happened inside them. The sample
// library keeps its LibMain count, its instance and its path in its own static data, and adds to a
// counter of the test when its WEP runs. Each load that succeeds is paired with a FreeLibrary,
// because the handle is counted across the whole process and a load left over would disturb the
// LibMain count of a later test. Handles of 32 and above mean success; smaller values are error
// codes.
typedef HINSTANCE (*InstanceEntry)();
typedef int (*CountEntry)();
typedef const char* (*PathEntry)();
typedef void (*CountWepEntry)(int*);

template <typename Entry>
Entry Export(HINSTANCE library, const char* name) {
    // Entry cannot be deduced, so the caller names it, and nothing checks that it fits the real
    // function. An export that is not found comes back as a null pointer, which must not be
    // called.
    return reinterpret_cast<Entry>(GetProcAddress(library, name));
}

std::string RealPath(const std::string& path) {
    // Resolves symbolic links and dots so that paths can be compared as text; canonical throws if
    // the file does not exist.
    return std::filesystem::canonical(path).string();
}

TEST(Library, LoadsOnceCountsAndFreesWithWep) {
    const HINSTANCE library = LoadLibrary(SAMPLE_LIBRARY);
    ASSERT_GE(library, 32);
    ASSERT_NE(Export<CountEntry>(library, "SampleLibMainCalls"), nullptr);
    EXPECT_EQ(Export<CountEntry>(library, "SampleLibMainCalls")(), 1);
    EXPECT_EQ(Export<InstanceEntry>(library, "SampleInstance")(), library);
    EXPECT_EQ(std::string(Export<PathEntry>(library, "SampleOwnPath")()), RealPath(SAMPLE_LIBRARY))
        << "GetModuleFileName works for the library inside its LibMain";

    // The library keeps the address of this local, so the last FreeLibrary has to come before the
    // test returns.
    int wepCalls = 0;
    Export<CountWepEntry>(library, "SampleCountWep")(&wepCalls);
    EXPECT_EQ(LoadLibrary(SAMPLE_LIBRARY), library) << "the same file gives the same handle";
    EXPECT_EQ(Export<CountEntry>(library, "SampleLibMainCalls")(), 1) << "LibMain runs on the first load only";

    // Two loads need two frees: this one only lowers the count, and the handle still has a file
    // name.
    FreeLibrary(library);
    EXPECT_EQ(wepCalls, 0) << "still loaded once";
    char path[PATH_MAX];
    EXPECT_GT(GetModuleFileName(library, path, sizeof path), 0);
    FreeLibrary(library);
    EXPECT_EQ(wepCalls, 1);
    EXPECT_EQ(GetModuleFileName(library, path, sizeof path), 0) << "an unloaded library is no module";
    EXPECT_EQ(GetProcAddress(library, "SampleInstance"), nullptr);
    FreeLibrary(library); // nothing left to free: nothing happens
    EXPECT_EQ(wepCalls, 1);
}

TEST(Library, OnlyItsOwnExportsByNameAreFound) {
    const HINSTANCE library = LoadLibrary(SAMPLE_LIBRARY);
    ASSERT_GE(library, 32);
    EXPECT_NE(GetProcAddress(library, "WEP"), nullptr);
    EXPECT_EQ(GetProcAddress(library, "NoSuchExport"), nullptr);
    EXPECT_EQ(GetProcAddress(library, "GetModuleFileName"), nullptr) << "an export of a library it depends on";
    EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCE(1)), nullptr) << "ordinals find nothing";
    EXPECT_EQ(GetProcAddress(library, nullptr), nullptr);
    EXPECT_EQ(GetProcAddress(1, "WinMain"), nullptr);
    FreeLibrary(library);
}

TEST(Library, ALibMainThatRefusesUnloadsIt) {
    // A second attempt would give something else if the first had left the library loaded or
    // counted.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(LoadLibrary(REFUSING_LIBRARY), LIBRARY_INIT_FAILED) << "refused again: nothing was kept";
    }
}

TEST(Library, FilesThatCannotLoadGiveTheirError) {
    TempDir folder;
    const std::string text = folder.Write("text.so", "not an ELF file\n");
    const std::string subfolder = folder.Path() + "/folder.so";
    std::filesystem::create_directory(subfolder);
    // The name without an extension finds text.so, which exists but is no library. LIBRARY_INVALID
    // instead of LIBRARY_FILE_NOT_FOUND is what shows that the extension was added.
    const struct {
        std::string name;
        HINSTANCE expected;
    } cases[] = {
        {folder.Path() + "/missing.so", LIBRARY_FILE_NOT_FOUND},
        {folder.Path() + "/no folder/missing.so", LIBRARY_PATH_NOT_FOUND},
        {text, LIBRARY_INVALID},
        {subfolder, LIBRARY_INVALID},
        {folder.Path() + "/text", LIBRARY_INVALID}, // ".so" is added to a name without an extension
        {"", LIBRARY_FILE_NOT_FOUND},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(LoadLibrary(test.name.c_str()), test.expected);
    }
    EXPECT_EQ(LoadLibrary(nullptr), LIBRARY_FILE_NOT_FOUND);
}

TEST(Library, ABareNameIsLookedForInTheWindowsDirectoryNotTheCurrentOne) {
    TempDir windows;
    TempDir current;
    std::filesystem::copy_file(SAMPLE_LIBRARY, windows.Path() + "/sample.so");
    // This copy lies only in the current directory and would load if that directory were searched,
    // so LIBRARY_FILE_NOT_FOUND below shows that it is not.
    std::filesystem::copy_file(SAMPLE_LIBRARY, current.Path() + "/planted.so");
    setenv("LISKET_WINDOWS_DIR", windows.Path().c_str(), 1);
    const std::string previous = std::filesystem::current_path().string();
    std::filesystem::current_path(current.Path());

    const HINSTANCE found = LoadLibrary("sample"); // ".so" is added
    const HINSTANCE planted = LoadLibrary("planted.so");

    // The directory and the variable are put back before the first ASSERT, which would leave the
    // test at once and let later tests run with them changed.
    std::filesystem::current_path(previous);
    unsetenv("LISKET_WINDOWS_DIR");
    ASSERT_GE(found, 32);
    char path[PATH_MAX];
    GetModuleFileName(found, path, sizeof path);
    EXPECT_EQ(std::string(path), RealPath(windows.Path() + "/sample.so"));
    EXPECT_EQ(planted, LIBRARY_FILE_NOT_FOUND);
    FreeLibrary(found);
}

} // namespace
