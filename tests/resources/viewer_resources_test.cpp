// The program's resources: string table, menu, accelerators, icon, the About box and its
// picture as the program defines them, read back through the platform calls the program uses.
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "resources/about_picture.h"
#include "resources/viewer_resources.h"

namespace {

// The same handle is passed to the registration and to every lookup below, because resources are
// filed by module and a name alone does not find them.
constexpr HINSTANCE Program = 1;

// Puts the whole resource table in place before each test and takes it away afterwards, so no test
// depends on what another one loaded. The ASSERT in SetUp matters: when registration fails, the
// test body does not run against missing resources.
class ViewerResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(RegisterViewerResources(Program)); }
    // A null table withdraws the module's resources.
    void TearDown() override { RegisterModuleResources(Program, nullptr); }
};

TEST_F(ViewerResourcesTest, StringTable) {
    char appName[11];
    char appTitle[47];
    // LoadString returns the characters copied without the terminating null, so the count is
    // checked beside the text: 6 for "Lisket", 11 for "File Viewer". Both buffers leave room for
    // the terminator.
    EXPECT_EQ(LoadString(Program, 0, appName, sizeof appName), 6);
    EXPECT_STREQ(appName, "Lisket");
    EXPECT_EQ(LoadString(Program, 1, appTitle, sizeof appTitle), 11);
    EXPECT_STREQ(appTitle, "File Viewer");
}

TEST_F(ViewerResourcesTest, ModuleDescription) {
    EXPECT_STREQ(ModuleDescription, "Lisket --- File viewer for Windows");
}

// One row of the main menu's table: the popup's title, then its items in order.
struct MenuRow {
    const char* title; // a popup's title (its items follow), or nullptr for an item
    UINT id;           // 0 for a separator
    // Null in title rows as well as in separators, so a reader of the table has to test title
    // first and only then take a null text for a separator.
    const char* text;  // label, then 0x08 and the shortcut text
};

// clang-format off
const MenuRow MainMenuTable[] = {
    {"&File", 0, nullptr},
        {nullptr, 100, "&Open"},
        {nullptr, 101, "&Reopen"},
        {nullptr, 102, "&Close"},
        {nullptr, 0, nullptr},
        {nullptr, 199, "E&xit\x08" "Alt+F4"},
    {"&Edit", 0, nullptr},
        {nullptr, 200, "&Copy\x08" "Ctrl+Ins"},
    {"&Search", 0, nullptr},
        {nullptr, 300, "&Find ...\x08" "F7"},
        {nullptr, 301, "&Search Again\x08" "F3"},
    {"&Options", 0, nullptr},
        {nullptr, 400, "&Configuration ..."},
        {nullptr, 0, nullptr},
        {nullptr, 410, "Save Settings on &Exit"},
        {nullptr, 411, "Save Settings &Now"},
        {nullptr, 0, nullptr},
        {nullptr, 420, "&Install File Manager Extension"},
        {nullptr, 421, "&Remove File Manager Extension"},
    {"\x08&Help", 0, nullptr},
        {nullptr, 500, "&Contents"},
        {nullptr, 0, nullptr},
        {nullptr, 599, "&About Lisket..."},
};
// clang-format on

std::string MenuText(HMENU menu, int position) {
    char text[80];
    // The returned length excludes the terminator. It is 0 when there is no such position, which
    // gives an empty string and so a mismatch in the caller's comparison.
    const int length =
        GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return std::string(text, static_cast<size_t>(length));
}

// Walks the table once beside the loaded menu. A title row moves on to the next popup and starts
// its positions at 0; any other row is compared with the item at the current position. The counts
// catch extra items that the row by row comparison would not reach.
TEST_F(ViewerResourcesTest, MainMenuIsTheTableExactly) {
    const HMENU menu = LoadMenu(Program, "MainMenu");
    ASSERT_NE(menu, 0);
    // Starts before the first popup, since each title row steps forward before it reads: "&File"
    // becomes position 0.
    int popupPosition = -1;
    HMENU popup = 0;
    int itemPosition = 0;
    int popupsSeen = 0;
    for (const MenuRow& row : MainMenuTable) {
        if (row.title != nullptr) {
            // The expected length of a popup is known only when the next title arrives, so the
            // check looks back. When "&Edit" comes up, itemPosition is 5 for the File popup,
            // separator included. The first title has nothing before it, and the last popup is
            // checked after the loop.
            if (popup != 0) {
                EXPECT_EQ(GetMenuItemCount(popup), itemPosition)
                    << "items of " << MenuText(menu, popupPosition);
            }
            ++popupPosition;
            ++popupsSeen;
            EXPECT_EQ(MenuText(menu, popupPosition), row.title);
            popup = GetSubMenu(menu, popupPosition);
            ASSERT_NE(popup, 0) << row.title;
            itemPosition = 0;
            continue;
        }
        const std::string where =
            MenuText(menu, popupPosition) + " position " + std::to_string(itemPosition);
        // The state is compared whole, not by single bits, so any additional flag fails. A
        // position that does not exist gives all bits set, which matches neither expected value.
        const UINT state = GetMenuState(popup, static_cast<UINT>(itemPosition), MF_BYPOSITION);
        if (row.text == nullptr) {
            EXPECT_EQ(state, static_cast<UINT>(MF_SEPARATOR)) << where;
        } else {
            EXPECT_EQ(state, static_cast<UINT>(MF_ENABLED))
                << where << ": nothing starts grayed or checked";
            EXPECT_EQ(GetMenuItemID(popup, itemPosition), row.id) << where;
            EXPECT_EQ(MenuText(popup, itemPosition), row.text) << where;
        }
        // Separators take a position too: the one in the File popup is at 3, which puts Exit at 4.
        ++itemPosition;
    }
    EXPECT_EQ(GetMenuItemCount(popup), itemPosition);
    EXPECT_EQ(GetMenuItemCount(menu), popupsSeen);
    // A loaded menu that is not attached to a window belongs to the caller; destroying it also
    // destroys its popups.
    DestroyMenu(menu);
}

TEST_F(ViewerResourcesTest, MenuAcceleratorsAreTheTableExactly) {
    const AcceleratorResource* table = FindAcceleratorResource(Program, "MenuAccelerators");
    ASSERT_NE(table, nullptr);
    // Order is part of the expectation, as entries are compared index by index. With FVIRTKEY the
    // key is a virtual key code, and for letters that code is the capital's character code, so 'C'
    // can stand as it is. The last number is a menu id, and two keys may share one: both
    // Ctrl+Insert and Ctrl+C send 200.
    const ACCEL expected[] = {
        {FVIRTKEY, 0x70, 500},            // F1
        {FVIRTKEY, 0x72, 301},            // F3
        {FVIRTKEY, 0x76, 300},            // F7
        {FVIRTKEY | FCONTROL, 0x2D, 200}, // Ctrl+Insert
        {FVIRTKEY | FCONTROL, 'C', 200},  // the desktop's keys, after the menu's own
        {FVIRTKEY | FCONTROL, 'F', 300},
        {FVIRTKEY | FCONTROL, 'O', 100},
        {FVIRTKEY | FCONTROL, 'Q', 199},
        {FVIRTKEY | FCONTROL, 'W', 102},
    };
    // Equal sizes are required first, because the loop indexes both tables with one counter.
    ASSERT_EQ(table->entries.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(table->entries[i].fVirt, expected[i].fVirt) << "entry " << i;
        EXPECT_EQ(table->entries[i].key, expected[i].key) << "entry " << i;
        EXPECT_EQ(table->entries[i].cmd, expected[i].cmd) << "entry " << i;
    }
    const HACCEL handle = LoadAccelerators(Program, "MenuAccelerators");
    EXPECT_NE(handle, 0);
    // Loading the table a second time has to return the existing handle, not make another table.
    EXPECT_EQ(LoadAccelerators(Program, "MenuAccelerators"), handle);
}

TEST_F(ViewerResourcesTest, MainIconIsA32By32PictureInSixteenColours) {
    const IconResource* icon = FindIconResource(Program, "MainIcon");
    ASSERT_NE(icon, nullptr);
    // The dimensions must hold before the loops below index the rows by fixed limits.
    ASSERT_EQ(icon->picture.width, 32);
    ASSERT_EQ(icon->picture.height, 32);
    std::set<char> colours;
    for (int y = 0; y < 32; ++y) {
        const std::string row = icon->picture.rows[y];
        ASSERT_EQ(row.size(), 32u) << "row " << y;
        for (char pixel : row) {
            // A dot is not counted as a colour, so a picture made of dots alone leaves the set
            // empty.
            if (pixel != '.') {
                colours.insert(pixel);
            }
        }
    }
    EXPECT_GE(colours.size(), 4u) << "a picture, not a blank";
    EXPECT_NE(LoadIcon(Program, "MainIcon"), 0) << "the platform takes the picture";
}

// A file that cannot be opened yields an empty string, which the title check in the test then
// reports.
std::string ReadManual() {
    std::ifstream file(std::string(LISKET_TEST_DIR) + "/../../viewer/resources/Lisket.HLP");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The manual names every command of the menu by its label.
TEST_F(ViewerResourcesTest, TheManualCoversEveryMenuCommand) {
    const std::string manual = ReadManual();
    // Searching backwards from position 0 can match only at the very start, so this is a "begins
    // with" test.
    ASSERT_EQ(manual.rfind("# Lisket Help\n", 0), 0u) << "the manual's title comes first";
    for (const MenuRow& row : MainMenuTable) {
        if (row.title != nullptr || row.text == nullptr) {
            continue;
        }
        std::string label;
        // Reduces the menu text to the words a reader would look for: the copy stops at 0x08,
        // drops the mnemonic marks, and then loses trailing dots and spaces. "&Find ...\x08F7"
        // becomes "Find ..." and then "Find"; "&About Lisket..." becomes "About Lisket".
        for (const char* c = row.text; *c != '\0' && *c != '\x08'; ++c) {
            if (*c != '&') {
                label += *c;
            }
        }
        while (!label.empty() && (label.back() == '.' || label.back() == ' ')) {
            label.pop_back();
        }
        EXPECT_NE(manual.find(label), std::string::npos) << label;
    }
}

} // namespace

namespace {

// What the user sees of the main menu in the menu bar: labels with their mnemonics, the
// shortcut texts in their column, and Help at the right end.
TEST_F(ViewerResourcesTest, TheMenuBarShowsShortcutsAndHelpAtTheRight) {
    // Just a number under which the menu bar is created and then read back; no window is made for
    // it here.
    constexpr HWND Owner = 0x0777;
    const HMENU menu = LoadMenu(Program, "MainMenu");
    ASSERT_TRUE(TestCreateMenuBar(Owner, menu));
    const std::vector<TestMenuBarEntry> bar = TestMenuBarEntries(Owner);
    ASSERT_EQ(bar.size(), 5u);
    const char* const titles[] = {"&File", "&Edit", "&Search", "&Options", "&Help"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(bar[i].label, titles[i]);
        // Only the last title starts with 0x08 in the menu's table. In the bar that character
        // turns into right alignment and is no longer part of the label.
        EXPECT_EQ(bar[i].rightAligned, i == 4) << titles[i];
    }
    struct Shortcut {
        size_t popup;
        size_t item;
        const char* label;
        const char* shortcut;
    };
    // Item indexes count separators, so Exit is item 4 of the first popup and About is item 2 of
    // the last. An empty shortcut means the text has no 0x08 part.
    const Shortcut shortcuts[] = {
        {0, 0, "&Open", ""},       {0, 4, "E&xit", "Alt+F4"},     {1, 0, "&Copy", "Ctrl+Ins"},
        {2, 0, "&Find ...", "F7"}, {2, 1, "&Search Again", "F3"}, {4, 2, "&About Lisket...", ""},
    };
    for (const Shortcut& s : shortcuts) {
        ASSERT_LT(s.item, bar[s.popup].children.size());
        const TestMenuBarEntry& entry = bar[s.popup].children[s.item];
        EXPECT_EQ(entry.label, s.label);
        EXPECT_EQ(entry.shortcutText, s.shortcut) << s.label;
    }
    DestroyMenu(menu);
}

// The picture is stored as a 160 by 100 DIB at 4 bits per pixel, run-length encoded
// with 16 colours, and decodes to exactly the pixel rows it is drawn as.
TEST_F(ViewerResourcesTest, TheAboutPictureIsARunLengthEncodedDibOfItsRows) {
    const BitmapResource* resource = FindBitmapResource(Program, "BMap");
    ASSERT_NE(resource, nullptr);
    ASSERT_GE(resource->dib.size(), 40u);
    // Assembles a little-endian 32-bit header field from its bytes, so the byte offset needs no
    // particular alignment.
    auto dword = [&](size_t at) {
        return static_cast<DWORD>(resource->dib[at] | resource->dib[at + 1] << 8 | resource->dib[at + 2] << 16 |
                                  resource->dib[at + 3] << 24);
    };
    EXPECT_EQ(dword(4), 160u);
    // A positive height means the DIB stores its rows from the bottom up, while GetPixel below
    // counts from the top.
    EXPECT_EQ(dword(8), 100u);
    EXPECT_EQ(resource->dib[14], 4) << "bits per pixel";
    EXPECT_EQ(dword(16), static_cast<DWORD>(BI_RLE4));
    EXPECT_EQ(dword(32), 16u) << "colours";
    // What remains after the 40-byte header and 16 palette entries of 4 bytes each, 104 bytes in
    // all, is the encoded picture.
    EXPECT_EQ(dword(20), resource->dib.size() - 40 - 16 * 4) << "the image size names the encoded bytes";
    // Two pixels share a byte at this depth, so the limit is 8000 bytes, and the header and
    // palette count against it.
    EXPECT_LT(resource->dib.size(), 160u * 100 / 2) << "smaller than the pixels uncompressed";

    const COLORREF palette[16] = {
        RGB(0x00, 0x00, 0x00), RGB(0x80, 0x00, 0x00), RGB(0x00, 0x80, 0x00), RGB(0x80, 0x80, 0x00),
        RGB(0x00, 0x00, 0x80), RGB(0x80, 0x00, 0x80), RGB(0x00, 0x80, 0x80), RGB(0xC0, 0xC0, 0xC0),
        RGB(0x80, 0x80, 0x80), RGB(0xFF, 0x00, 0x00), RGB(0x00, 0xFF, 0x00), RGB(0xFF, 0xFF, 0x00),
        RGB(0x00, 0x00, 0xFF), RGB(0xFF, 0x00, 0xFF), RGB(0x00, 0xFF, 0xFF), RGB(0xFF, 0xFF, 0xFF),
    };
    const HBITMAP picture = LoadBitmap(Program, "BMap");
    ASSERT_NE(picture, 0);
    const HDC memory = CreateCompatibleDC(0);
    const HGDIOBJ initial = SelectObject(memory, picture);
    // Mismatches are counted and reported once, since a check per pixel could print 16000
    // failures.
    int wrong = 0;
    for (int y = 0; y < AboutPictureRows.height; ++y) {
        for (int x = 0; x < AboutPictureRows.width; ++x) {
            const char digit = AboutPictureRows.rows[y][x];
            // Each character of a row is a hexadecimal palette index: '7' gives 7, and 'C' gives 2
            // + 10 = 12, which is pure blue.
            const COLORREF expected = palette[digit <= '9' ? digit - '0' : digit - 'A' + 10];
            wrong += GetPixel(memory, x, y) != expected;
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels that differ from the rows";
    // The bitmap has to leave the device context before it is deleted, as GDI does not delete a
    // bitmap that is still selected.
    SelectObject(memory, initial);
    DeleteDC(memory);
    EXPECT_TRUE(DeleteObject(picture));
}

// The About box's template, as the dialog engine takes it.
TEST_F(ViewerResourcesTest, AboutBoxTemplate) {
    const DialogResource* about = FindDialogResource(Program, "AboutBox");
    ASSERT_NE(about, nullptr);
    EXPECT_STREQ(about->caption, "Lisket");
    EXPECT_EQ(about->style, static_cast<DWORD>(DS_MODALFRAME | WS_CAPTION | WS_SYSMENU));
    EXPECT_EQ(about->x, 13);
    EXPECT_EQ(about->y, 22);
    EXPECT_EQ(about->cx, 220);
    EXPECT_EQ(about->cy, 76);
    ASSERT_EQ(about->items.size(), 9u);
    const DialogItemTemplate& placeholder = about->items[0];
    EXPECT_EQ(placeholder.id, 1099);
    EXPECT_STREQ(placeholder.text, "");
    // The low four bits hold the kind of control; masking them out leaves other style flags free
    // to vary.
    EXPECT_EQ(placeholder.style & 0x0F, static_cast<DWORD>(SS_LEFT));
    EXPECT_EQ((std::vector<int16_t>{placeholder.x, placeholder.y, placeholder.cx, placeholder.cy}),
              (std::vector<int16_t>{4, 4, 40, 13}));
    EXPECT_STREQ(about->items[1].text, "Lisket");
    EXPECT_STREQ(about->items[2].text, "Version 0.2");
    for (size_t line = 3; line < 7; ++line) {
        EXPECT_EQ(about->items[line].x, 100);
        // The four lines are 8 units apart, at 24, 32, 40 and 48.
        EXPECT_EQ(about->items[line].y, static_cast<int16_t>(24 + 8 * (line - 3)));
    }
    EXPECT_EQ(about->items[7].style & 0x0F, static_cast<DWORD>(SS_CENTER));
    // Starting at 0 with the dialog's full width of 220 makes the centred text centred in the box.
    EXPECT_EQ((std::vector<int16_t>{about->items[7].x, about->items[7].y, about->items[7].cx}),
              (std::vector<int16_t>{0, 64, 220}));
    const DialogItemTemplate& ok = about->items[8];
    EXPECT_EQ(ok.id, IDOK);
    EXPECT_STREQ(ok.text, "OK");
    EXPECT_EQ(ok.style & (0x0F | WS_TABSTOP), static_cast<DWORD>(BS_DEFPUSHBUTTON | WS_TABSTOP));
    // The right edge is 176 + 40 = 216, which leaves the same margin of 4 as at the top.
    EXPECT_EQ((std::vector<int16_t>{ok.x, ok.y, ok.cx, ok.cy}), (std::vector<int16_t>{176, 4, 40, 14}));
}

} // namespace
