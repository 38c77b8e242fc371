// A message box's icons made without the icon theme search where the theme has none of
// them: the same pixels as with Qt's whole search, for every icon and set of buttons; and
// the search kept wherever the theme could have one (the desktop's icon then shows).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <windows.h>

#include "support/temp_dir.h"
#include "win/testing.h"

namespace {

namespace fs = std::filesystem;

// Builds a small icon theme on disk, points Qt at it and checks whether a message box's icons were
// made with or without the theme search. UseTheme does the building from a ThemeFixture, with
// IconCache supplying the bytes of the cache file, which a test may damage first through
// WithU32At. TestMakeMessageBoxIcons then returns the pixels together with themeSearchLeftOut, the
// flag that tells which way was taken. TearDown resets the theme setting after each test.
struct CachedIcon {
    std::string name;
    uint16_t folder; // index into the cache's folder list
};

// Writes the highest byte first, as the cache format requires on any machine: 0x00020000 becomes
// 00 02 00 00.
void PutU32(std::string& bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes += static_cast<char>((value >> shift) & 0xFF);
    }
}

void PutU16(std::string& bytes, uint16_t value) {
    bytes += static_cast<char>(value >> 8);
    bytes += static_cast<char>(value & 0xFF);
}

// A GTK icon cache (as gtk-update-icon-cache writes it) of one hash bucket holding
// `icons`, each with one PNG image in its folder.
std::string IconCache(const std::vector<std::string>& folders, const std::vector<CachedIcon>& icons) {
    // The header takes 12 bytes (two 16-bit versions, two 32-bit offsets), then the bucket count
    // and the one bucket take 8, so icons start at 20. With the two icons other-app and
    // another-app, images start at 44, names at 68, the folder list at 90 and folder names at 102.
    // The writes below must follow this order exactly.
    constexpr uint32_t HashAt = 12;
    constexpr uint32_t None = 0xFFFFFFFF;
    const auto iconsAt = static_cast<uint32_t>(HashAt + 8);
    const auto imagesAt = static_cast<uint32_t>(iconsAt + 12 * icons.size());
    auto namesAt = static_cast<uint32_t>(imagesAt + 12 * icons.size());
    std::string names;
    std::vector<uint32_t> nameOffsets;
    for (const CachedIcon& icon : icons) {
        // The offset is taken before the name is appended, so it points at the name's first byte.
        nameOffsets.push_back(namesAt + static_cast<uint32_t>(names.size()));
        names += icon.name + '\0';
    }
    const auto folderListAt = static_cast<uint32_t>(namesAt + names.size());
    const auto folderNamesAt = static_cast<uint32_t>(folderListAt + 4 + 4 * folders.size());
    std::string bytes;
    PutU16(bytes, 1);
    PutU16(bytes, 0);
    PutU32(bytes, HashAt);
    PutU32(bytes, folderListAt);
    PutU32(bytes, 1);
    PutU32(bytes, icons.empty() ? None : iconsAt);
    for (size_t i = 0; i < icons.size(); ++i) {
        // All icons share one bucket and so form a chain: with two icons the record at 20 links to
        // 32, and the last one ends the chain with None.
        PutU32(bytes, i + 1 < icons.size() ? static_cast<uint32_t>(iconsAt + 12 * (i + 1)) : None);
        PutU32(bytes, nameOffsets[i]);
        PutU32(bytes, static_cast<uint32_t>(imagesAt + 12 * i));
    }
    for (const CachedIcon& icon : icons) {
        // An image list of one entry: count, folder index, flags and a zero for the image data, 12
        // bytes in all, which is the step used for the image offsets above.
        PutU32(bytes, 1);
        PutU16(bytes, icon.folder);
        PutU16(bytes, 4); // a .png file
        PutU32(bytes, 0);
    }
    bytes += names;
    PutU32(bytes, static_cast<uint32_t>(folders.size()));
    std::string folderNames;
    for (const std::string& folder : folders) {
        PutU32(bytes, folderNamesAt + static_cast<uint32_t>(folderNames.size()));
        folderNames += folder + '\0';
    }
    return bytes + folderNames;
}

// Overwrites an existing file, which tests that call UseTheme several times on the same folder
// depend on.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

const std::string RedIcon = ReadWholeFile(LISKET_TEST_DIR "/icon_theme/red-32.png");

// What the hicolor folder of the fixture theme holds.
struct ThemeFixture {
    // Every member has a default, so a case states only what differs, in the order declared here
    // as designated initializers demand. The name serves SCOPED_TRACE alone; UseTheme does not
    // read it.
    const char* name = "";
    std::vector<CachedIcon> cached = {};
    std::vector<std::string> pngFiles = {}; // below the theme folder, each the red icon
    const char* indexExtra = "";
    bool cacheOlderThanAFolder = false;
    // The default keeps the whole cache, because substr stops at the end of the string.
    size_t cacheCutTo = std::string::npos;
    bool writeCache = true;
    // Changes only the name handed to Qt; the files still go into the hicolor folder.
    std::string themeName = "hicolor";
    std::string loosePng = {}; // a file at the top of the search path
    // Empty means the cache is built from `cached`, so an empty cache file has to be asked for
    // with cacheCutTo = 0.
    std::string rawCache = {}; // the cache's bytes, where not made from `cached`
};

class StandardIconsTest : public ::testing::Test {
protected:
    void TearDown() override { TestSetIconTheme({}, ""); }

    // Builds the fixture's theme under a search path of its own and points Qt at it.
    void UseTheme(const ThemeFixture& theme) {
        const fs::path folder = fs::path(dir.Path()) / "hicolor";
        // The order fixes the indices used by CachedIcon: 0 is apps and 1 is status.
        const std::vector<std::string> folders{"32x32/apps", "32x32/status"};
        // The extra text lands inside the [Icon Theme] group, ahead of Directories, so it must end
        // with its own newline.
        WriteFile(folder / "index.theme", std::string("[Icon Theme]\nName=Hicolor\n") + theme.indexExtra +
                                              "Directories=32x32/apps,32x32/status\n\n"
                                              "[32x32/apps]\nSize=32\nType=Fixed\n\n"
                                              "[32x32/status]\nSize=32\nType=Fixed\n");
        // Made even when no picture goes in them, since setting the time of a missing folder below
        // would throw.
        for (const std::string& sub : folders) {
            fs::create_directories(folder / sub);
        }
        for (const std::string& png : theme.pngFiles) {
            WriteFile(folder / png, RedIcon);
        }
        if (!theme.loosePng.empty()) {
            WriteFile(fs::path(dir.Path()) / theme.loosePng, RedIcon);
        }
        if (theme.writeCache) {
            const std::string cache = theme.rawCache.empty() ? IconCache(folders, theme.cached) : theme.rawCache;
            WriteFile(folder / "icon-theme.cache", cache.substr(0, theme.cacheCutTo));
        }
        // The folders as made before the cache, as gtk-update-icon-cache leaves them.
        const auto past = fs::file_time_type::clock::now() - std::chrono::seconds(60);
        // Times are set only after all files are written, because adding a file renews its
        // folder's time. The cache ends up 10 seconds newer than the folders.
        for (const std::string& sub : folders) {
            fs::last_write_time(folder / sub, past);
        }
        fs::last_write_time(folder, past);
        if (theme.writeCache) {
            fs::last_write_time(folder / "icon-theme.cache", past + std::chrono::seconds(10));
        }
        if (theme.cacheOlderThanAFolder) {
            // Puts this folder 10 seconds after the cache, as if an icon had been added since the
            // cache was written.
            fs::last_write_time(folder / "32x32/status", past + std::chrono::seconds(20));
        }
        TestSetIconTheme({dir.Path()}, theme.themeName);
    }

    TempDir dir;
};

// Covers the six button sets and the four icons, so exclamation and question each appear twice.
constexpr UINT BoxStyles[] = {MB_OK | MB_ICONINFORMATION, MB_OKCANCEL | MB_ICONEXCLAMATION,
                              MB_ABORTRETRYIGNORE | MB_ICONSTOP, MB_YESNOCANCEL | MB_ICONQUESTION,
                              MB_YESNO | MB_ICONQUESTION, MB_RETRYCANCEL | MB_ICONEXCLAMATION};

TEST_F(StandardIconsTest, ATheme_WithoutTheBoxesIcons_GivesTheSamePixelsWithoutTheSearch) {
    UseTheme({.name = "other icons only", .cached = {{"other-app", 0}}, .pngFiles = {"32x32/apps/other-app.png"}});
    for (const UINT style : BoxStyles) {
        SCOPED_TRACE(style);
        const TestMessageBoxIcons made = TestMakeMessageBoxIcons(style, false);
        // The second argument forces the whole search, giving the reference picture.
        const TestMessageBoxIcons searched = TestMakeMessageBoxIcons(style, true);
        EXPECT_TRUE(made.themeSearchLeftOut);
        // Without this, two empty pictures would pass as equal.
        ASSERT_GT(made.iconWidth, 0);
        EXPECT_EQ(made.iconWidth, searched.iconWidth);
        EXPECT_EQ(made.icon, searched.icon);
        // Buttons carry icons where the platform asks for them (X11 does, offscreen not).
        EXPECT_EQ(made.buttonIconWidth, searched.buttonIconWidth);
        EXPECT_EQ(made.buttonIcon, searched.buttonIcon);
    }
}

TEST_F(StandardIconsTest, AThemeThatMayHoldABoxIcon_IsSearched) {
    // Each case gives one reason to keep the search. The shortened name counts because an icon
    // lookup drops parts after a dash, from dialog-information to dialog. The cut at 30 falls
    // inside the first icon record, which spans bytes 20 to 31.
    const ThemeFixture themes[] = {
        {.name = "the cache names it",
         .cached = {{"dialog-information", 1}},
         .pngFiles = {"32x32/status/dialog-information.png"}},
        {.name = "the cache names the shortened name", .cached = {{"dialog", 1}}, .pngFiles = {"32x32/status/dialog.png"}},
        {.name = "the cache is older than a folder", .cacheOlderThanAFolder = true},
        {.name = "the cache is cut short", .cached = {{"other-app", 0}}, .cacheCutTo = 30},
        {.name = "no cache", .writeCache = false},
        {.name = "the index names a parent theme", .indexExtra = "Inherits=Adwaita\n"},
        {.name = "the desktop's own theme", .themeName = "Desk"},
        {.name = "a loose icon at the top of the search path", .loosePng = "dialog-information.png"},
    };
    for (const ThemeFixture& theme : themes) {
        SCOPED_TRACE(theme.name);
        UseTheme(theme);
        EXPECT_FALSE(TestMakeMessageBoxIcons(MB_OK | MB_ICONINFORMATION, false).themeSearchLeftOut);
    }
}

// Works on its own copy and replaces exactly four bytes, so `whole` stays intact and every other
// offset still holds.
std::string WithU32At(std::string bytes, size_t offset, uint32_t value) {
    std::string encoded;
    PutU32(encoded, value);
    return bytes.replace(offset, 4, encoded);
}

TEST_F(StandardIconsTest, ADamagedCacheIsNeverTrusted_AndItsReadingEnds) {
    const std::vector<std::string> folders{"32x32/apps", "32x32/status"};
    const std::string whole = IconCache(folders, {{"other-app", 0}, {"another-app", 1}});
    // These offsets repeat the layout in IconCache and must change with it. The first word of an
    // icon record is its link to the next, so writing IconsAt there makes the record follow
    // itself, and a reader without a limit would never finish.
    constexpr size_t FolderListAt = 8, Buckets = 12, FirstIcon = 16, IconsAt = 20;
    std::string unterminated = whole;
    unterminated.resize(unterminated.size() - 1); // the last folder name loses its NUL
    const struct {
        const char* name;
        std::string bytes;
    } damaged[] = {
        {"an icon that is its own successor", WithU32At(whole, IconsAt, IconsAt)},
        {"more buckets than the file holds", WithU32At(whole, Buckets, 0x00FFFFFF)},
        {"a first icon past the end", WithU32At(whole, FirstIcon, 0x7FFFFFF0)},
        {"a folder list past the end", WithU32At(whole, FolderListAt, 0x7FFFFFF0)},
        {"an unterminated folder name", unterminated},
        {"major version 2", WithU32At(whole, 0, 0x00020000)},
    };
    for (const auto& cache : damaged) {
        SCOPED_TRACE(cache.name);
        UseTheme({.name = cache.name, .rawCache = cache.bytes});
        EXPECT_FALSE(TestMakeMessageBoxIcons(MB_OK | MB_ICONINFORMATION, false).themeSearchLeftOut);
    }
    // Tries every shorter length of the 126-byte cache, from an empty file to one lacking only the
    // last NUL.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        UseTheme({.name = "cut short", .cacheCutTo = length, .rawCache = whole});
        EXPECT_FALSE(TestMakeMessageBoxIcons(MB_OK | MB_ICONINFORMATION, false).themeSearchLeftOut);
    }
    // The same bytes uncut do allow the search to be left out, which shows that the refusals above
    // come from the damage and not from the fixture.
    UseTheme({.name = "whole", .rawCache = whole});
    EXPECT_TRUE(TestMakeMessageBoxIcons(MB_OK | MB_ICONINFORMATION, false).themeSearchLeftOut);
}

TEST_F(StandardIconsTest, AThemeWithTheBoxIcon_GivesTheThemesPicture) {
    UseTheme({.name = "the cache names it",
              .cached = {{"dialog-information", 1}},
              .pngFiles = {"32x32/status/dialog-information.png"}});
    const TestMessageBoxIcons made = TestMakeMessageBoxIcons(MB_OK | MB_ICONINFORMATION, false);
    ASSERT_EQ(made.iconWidth, 32);
    // Each pixel is alpha, red, green, blue, so this is opaque red over the full 32 by 32 picture.
    EXPECT_EQ(made.icon, std::vector<uint32_t>(32 * 32, 0xFFFF0000)) << "the theme's red picture";
}

} // namespace
