// Resources: the records a module defines in place of a compiled .RC file, and their registration.
//
// A module (the program, a library) describes its string table, menus, accelerator tables,
// icons, bitmaps and dialog templates as static C++ tables and hands them to the layer once
// with RegisterModuleResources. The USER and GDI calls that load resources (LoadString,
// LoadMenu, LoadAccelerators, LoadIcon, ...) then find them by the module's instance handle
// and by name ("MainMenu") or integer id (MAKEINTRESOURCE(7)), as Windows finds them in the
// module's executable file.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "win/types.h"

// A resource name is either a text or a 16-bit integer id carried in the pointer's low word.
#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE(id) ((LPCSTR)(uintptr_t)(WORD)(id))
#endif
#define IS_INTRESOURCE(name) ((((uintptr_t)(name)) >> 16) == 0)

// --- String table -----------------------------------------------------------------------

struct StringResource {
    UINT id;
    const char* text; // Windows-1252 bytes
};

// --- Menus ------------------------------------------------------------------------------

// One item of a menu template, read in order as Windows reads a Win16 menu template: an
// item with MF_POPUP opens a popup whose items follow it; MF_END marks the last item of
// its level (of the popup it belongs to, or of the menu bar). A popup item has no id. A
// separator is MF_SEPARATOR (or id 0 with no text, as the resource compiler writes it).
// The text may hold '&' before a mnemonic and 0x08 before a right-aligned shortcut text; a
// top-level title starting with 0x08 goes to the right end of the menu bar.
struct MenuTemplateItem {
    UINT flags; // MF_POPUP, MF_END, MF_SEPARATOR, MF_GRAYED, MF_CHECKED, ...
    UINT id;
    const char* text;
};

// The template's flag that ends a level. It shares its value with MF_HILITE, as in Windows.
#define MF_END 0x0080

struct MenuResource {
    LPCSTR name;
    std::span<const MenuTemplateItem> items;
};

// --- Accelerator tables -----------------------------------------------------------------

#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

// One accelerator: with FVIRTKEY, key is a virtual-key code matched against WM_KEYDOWN
// and WM_SYSKEYDOWN with exactly the Shift, Ctrl and Alt states the flags ask for;
// without it, key is a character code matched against WM_CHAR (WM_SYSCHAR with FALT).
typedef struct tagACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
} ACCEL;

struct AcceleratorResource {
    LPCSTR name;
    std::span<const ACCEL> entries; // in the table's order; the first match wins
};

// --- Icons and bitmaps ------------------------------------------------------------------

// A picture in the 16 colours of the Windows system palette, one text row per pixel row and
// one character per pixel: '0'-'9' and 'A'-'F' (or 'a'-'f') select palette entries 0-15,
// '.' is transparent (an icon's mask).
//
// Palette: 0 black, 1 dark red, 2 dark green, 3 dark yellow, 4 dark blue, 5 dark magenta,
// 6 dark cyan, 7 light grey, 8 dark grey, 9 red, A green, B yellow, C blue, D magenta,
// E cyan, F white (the order of a 16-colour Windows bitmap palette).
struct PixelRows {
    int width;
    int height;
    const char* const* rows; // height rows of width characters each
};

// An icon: a 32 by 32 picture, the size of a Windows 3.1 icon on a VGA screen.
struct IconResource {
    LPCSTR name;
    PixelRows picture;
};

// A bitmap as a resource file holds it: a packed device-independent bitmap (header,
// colour table, pixels; see BITMAPINFOHEADER in win/gdi.h), uncompressed or run-length
// encoded (BI_RLE4, BI_RLE8).
struct BitmapResource {
    LPCSTR name;
    std::span<const BYTE> dib;
};

// --- Dialog templates -------------------------------------------------------------------

// One control of a dialog template. Position and size are in dialog units. The class is
// one of the predefined control classes ("button", "static", "edit", "scrollbar",
// "listbox", "combobox") or a registered window class. The id is 16 bits; -1 is the id of
// controls the program never addresses.
struct DialogItemTemplate {
    LPCSTR className;
    LPCSTR text;
    int16_t id;
    DWORD style; // WS_* and the control's own style bits
    int16_t x;
    int16_t y;
    int16_t cx;
    int16_t cy;
};

// A dialog template: style, position and size in dialog units, caption, and the font whose
// base units convert dialog units to pixels (no face: the system font, as without
// DS_SETFONT).
struct DialogResource {
    LPCSTR name;
    DWORD style; // WS_*, DS_*
    int16_t x;
    int16_t y;
    int16_t cx;
    int16_t cy;
    LPCSTR caption;
    LPCSTR fontFace;    // nullptr: the system font
    WORD fontPointSize; // used with fontFace
    std::span<const DialogItemTemplate> items;
};

#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L

// --- A module's resources ---------------------------------------------------------------

struct ModuleResources {
    std::span<const StringResource> strings;
    std::span<const MenuResource> menus;
    std::span<const AcceleratorResource> accelerators;
    std::span<const IconResource> icons;
    std::span<const BitmapResource> bitmaps;
    std::span<const DialogResource> dialogs;
};

// Hands a module's resources to the layer for its instance handle (the program's instance
// is 1). The tables are not copied: they must live as long as the module, as static tables
// do. Registering again for the same instance replaces the tables; nullptr removes them.
// Returns FALSE for instance 0 (the system's resources are the layer's own); TRUE otherwise.
BOOL RegisterModuleResources(HINSTANCE instance, const ModuleResources* resources);

// Names are compared without regard to case, as Windows compares them; a text "#123"
// names the integer id 123. Each returns nullptr when the module has no such resource.
const StringResource* FindStringResource(HINSTANCE instance, UINT id);
const MenuResource* FindMenuResource(HINSTANCE instance, LPCSTR name);
const AcceleratorResource* FindAcceleratorResource(HINSTANCE instance, LPCSTR name);
const IconResource* FindIconResource(HINSTANCE instance, LPCSTR name);
const BitmapResource* FindBitmapResource(HINSTANCE instance, LPCSTR name);
const DialogResource* FindDialogResource(HINSTANCE instance, LPCSTR name);

// --- Test hooks of menus, the menu bar and help (not Windows) ---------------------------

// What a menu bar widget shows for one item, read back from the widget (not from the
// menu's state in the layer), so a test sees what the user sees.
struct TestMenuBarEntry {
    std::string label;        // the text with its '&' mnemonic marks, as Windows-1252 bytes
    std::string shortcutText; // the right-aligned text after 0x08 (or a tab); empty if none
    UINT id;                  // the command id; 0 for a popup or a separator
    bool separator;
    bool enabled;
    bool checked;
    bool rightAligned;                      // top level only: shown at the right end of the bar
    bool highlighted; // a title drawn highlighted (keyboard, mouse or its open popup); an open popup's active item
    bool open;        // a popup (title or item) showing now
    std::vector<TestMenuBarEntry> children; // a popup's items
};

// Builds a free-standing menu bar widget for the owner's menu, as the window code does for
// a window with a menu, and makes it the owner's menu (GetMenu). Returns false when the
// menu is not a valid menu handle.
bool TestCreateMenuBar(HWND owner, HMENU menu);
// The owner's menu bar as shown; empty when the owner has no menu bar widget.
std::vector<TestMenuBarEntry> TestMenuBarEntries(HWND owner);
// Opens the top-level popup whose label is given (with its '&'), as the user clicking its
// title: the popup's "about to show" runs (WM_INITMENU, WM_INITMENUPOPUP) and the popup is
// left closed again. False when the bar has no such popup.
bool TestOpenMenuBarPopup(HWND owner, const std::string& label);
// Chooses the item with that command id in the owner's menu bar widget, as the user
// clicking it (the widget's action is triggered). False when no enabled item has that id.
bool TestChooseMenuBarItem(HWND owner, UINT id);

// The help window WinHelp opened for a help file (the path as WinHelp resolved it):
// whether one is open, its title, the topic shown (its plain text, its name and the links
// it shows, each "#name"), whether Back leads somewhere, and the search page: whether it
// is shown and the titles of the topics it lists.
struct TestHelpWindowState {
    bool open = false;
    std::string title;
    std::string text;
    std::string topic;
    std::vector<std::string> links;
    bool canGoBack = false;
    bool searchShown = false;
    std::vector<std::string> searchResults;
    RECT frame{}; // on the screen, the desktop's decorations included as far as told
};
TestHelpWindowState TestHelpWindow(const std::string& helpFilePath);
// The user in that help window: pressing a button (false when it is disabled or not
// shown), clicking a link of the topic shown (false when the topic shows no such link),
// typing into the search field and choosing a row of the results (false while the search
// page is not shown or the row does not exist).
enum class TestHelpButton { Contents, Search, Back, GoTo };
bool TestPressHelpButton(const std::string& helpFilePath, TestHelpButton button);
bool TestFollowHelpLink(const std::string& helpFilePath, const std::string& href);
bool TestTypeHelpSearch(const std::string& helpFilePath, const std::string& text);
bool TestChooseHelpSearchResult(const std::string& helpFilePath, int row);
// Closes that help window as the desktop's close button does. False when none is open.
bool TestCloseHelpWindowFromDesktop(const std::string& helpFilePath);
// Closes every help window without WinHelp (between tests).
void TestCloseHelpWindows();
