// The program's resources, defined as the resource file of the program would define them.
//
// The string table, the main menu with its shortcut texts, the accelerator table, the
// program's icon, the About box's template and its picture (about_picture.cpp).
// RegisterViewerResources hands them to the platform for the program's instance. In menu
// texts "\b" is the byte 0x08: it separates the label from a shortcut text shown
// right-aligned, and in front of a top-level title it puts that menu at the right end of
// the menu bar.
#include "resources/viewer_resources.h"

#include "resources/about_picture.h"
#include "resources/resource_ids.h"
#include "resources/settings_dialogs.h"

const char ModuleDescription[] = "Lisket --- File viewer for Windows";

namespace {

const StringResource Strings[] = {
    {AppNameString, "Lisket"},
    {AppTitleString, "File Viewer"},
};

// MENUITEM SEPARATOR of a resource file.
constexpr MenuTemplateItem Separator = {MF_SEPARATOR, 0, ""};

// clang-format off
const MenuTemplateItem MainMenuTemplate[] = {
    {MF_POPUP, 0, "&File"},
        {MF_STRING, CommandOpen, "&Open"},
        {MF_STRING, CommandReopen, "&Reopen"},
        {MF_STRING, CommandClose, "&Close"},
        Separator,
        {MF_STRING | MF_END, CommandExit, "E&xit\bAlt+F4"},
    {MF_POPUP, 0, "&Edit"},
        {MF_STRING | MF_END, CommandCopy, "&Copy\bCtrl+Ins"},
    {MF_POPUP, 0, "&Search"},
        {MF_STRING, CommandFind, "&Find ...\bF7"},
        {MF_STRING | MF_END, CommandSearchAgain, "&Search Again\bF3"},
    {MF_POPUP, 0, "&Options"},
        {MF_STRING, CommandConfiguration, "&Configuration ..."},
        Separator,
        {MF_STRING, CommandSaveOnExit, "Save Settings on &Exit"},
        {MF_STRING, CommandSaveNow, "Save Settings &Now"},
        Separator,
        {MF_STRING, CommandInstallExtension, "&Install File Manager Extension"},
        {MF_STRING | MF_END, CommandRemoveExtension, "&Remove File Manager Extension"},
    {MF_POPUP | MF_END, 0, "\b&Help"},
        {MF_STRING, CommandHelpContents, "&Contents"},
        Separator,
        {MF_STRING | MF_END, CommandAbout, "&About Lisket..."},
};
// clang-format on

const MenuResource Menus[] = {
    {"MainMenu", MainMenuTemplate},
};

// Virtual-key entries; "Alt+F4" has none, being the platform's own close command. The
// Ctrl+letter keys after the menu's own shortcuts are the ones Linux desktop programs use
// for the same commands; the menu keeps showing only the classic texts.
const ACCEL MenuAcceleratorEntries[] = {
    {FVIRTKEY, VK_F1, CommandHelpContents},
    {FVIRTKEY, VK_F3, CommandSearchAgain},
    {FVIRTKEY, VK_F7, CommandFind},
    {FVIRTKEY | FCONTROL, VK_INSERT, CommandCopy},
    {FVIRTKEY | FCONTROL, 'C', CommandCopy},
    {FVIRTKEY | FCONTROL, 'F', CommandFind},
    {FVIRTKEY | FCONTROL, 'O', CommandOpen},
    {FVIRTKEY | FCONTROL, 'Q', CommandExit},
    {FVIRTKEY | FCONTROL, 'W', CommandClose},
};

const AcceleratorResource Accelerators[] = {
    {"MenuAccelerators", MenuAcceleratorEntries},
};

// A page of text under a magnifying glass (palette digits as in PixelRows; '.' clear).
// clang-format off
const char* const MainIconRows[32] = {
    "................................",
    "....00000000000000..............",
    "....0FFFFFFFFFFFF00.............",
    "....0FFFFFFFFFFFF070............",
    "....0FFFFFFFFFFFF0770...........",
    "....0FF44444444FF07770..........",
    "....0FFFFFFFFFFFF077770.........",
    "....0FFFFFFFFFFFF0000000........",
    "....0FF888888888888FFFF0........",
    "....0FFFFFFFFFFFFFFFFFF0........",
    "....0FFFFFFFFFFFFFFFFFF0........",
    "....0FF4444444444444FFF0........",
    "....0FFFFFFFFFFFFFFFFFF0........",
    "....0FFFFFFFFFFF000000F0........",
    "....0FF88888888088EE8800........",
    "....0FFFFFFFFF0FFEEEFE80........",
    "....0FFFFFFFF08FEEEFEEE80.......",
    "....0FF44444408EEEFEEEE80.......",
    "....0FFFFFFFF0EEEFEEEEEE0.......",
    "....0FFFFFFFF0EEFEEEEEEF0.......",
    "....0FF88888808FEEEEEEF80.......",
    "....0FFFFFFFF08EEEEEEFE80.......",
    "....0FFFFFFFFF08EEEEFE800.......",
    "....0FF44444444088EF880330......",
    "....0FFFFFFFFFFF00000003330.....",
    "....0FFFFFFFFFFFFFFFFFF03330....",
    "....0FF88888888FFFFFFFF003330...",
    "....0FFFFFFFFFFFFFFFFFF0.03330..",
    "....0FFFFFFFFFFFFFFFFFF0..03330.",
    "....00000000000000000000...0333.",
    "............................033.",
    "................................",
};
// clang-format on

const IconResource Icons[] = {
    {"MainIcon", {32, 32, MainIconRows}},
};

const BitmapResource Bitmaps[] = {
    {"BMap", AboutPictureDib},
};

// The styles a resource file's LTEXT, CTEXT and DEFPUSHBUTTON statements give.
constexpr DWORD LeftText = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;
constexpr DWORD CentredText = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER;
constexpr DWORD DefaultButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;

// Control 1099 holds no text: the picture is drawn from its upper-left corner, over the
// dialog's left part, which holds no other control.
// clang-format off
const DialogItemTemplate AboutBoxItems[] = {
    {"static", "", 1099, LeftText, 4, 4, 40, 13},
    {"static", "Lisket", -1, LeftText, 100, 4, 70, 8},
    {"static", "Version " LISKET_VERSION, -1, LeftText, 100, 12, 70, 8},
    {"static", "A read-only", -1, LeftText, 100, 24, 70, 8},
    {"static", "text-file viewer", -1, LeftText, 100, 32, 70, 8},
    {"static", "with search and", -1, LeftText, 100, 40, 70, 8},
    {"static", "change watching", -1, LeftText, 100, 48, 70, 8},
    {"static", "Lisket --- File viewer for Windows", -1, CentredText, 0, 64, 220, 8},
    {"button", "OK", IDOK, DefaultButton, 176, 4, 40, 14},
};
// clang-format on

// The dialog templates; the settings dialogs are defined beside the ids their procedures
// address.
const DialogResource Dialogs[] = {
    OptionsDlgTemplate,
    GetColorDlgTemplate,
    {"AboutBox", DS_MODALFRAME | WS_CAPTION | WS_SYSMENU, 13, 22, 220, 76, "Lisket", nullptr, 0, AboutBoxItems},
};

const ModuleResources ViewerResources = {
    Strings, Menus, Accelerators, Icons, Bitmaps, Dialogs,
};

} // namespace

BOOL RegisterViewerResources(HINSTANCE instance) {
    return RegisterModuleResources(instance, &ViewerResources);
}
