// System metrics and colours, taken from the desktop's style, screen and palette.
#include <QApplication>
#include <QMenuBar>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>
#include <array>
#include <optional>

#include "base/device_pixels.h"
#include "gdi/gdi_objects.h"
#include "base/qt_application.h"
#include "user/system_state.h"
#include "user/windows/window_store.h"

namespace {

constexpr int SystemColourCount = COLOR_BTNHIGHLIGHT + 1;

std::array<std::optional<COLORREF>, SystemColourCount>& ColourOverrides() {
    static std::array<std::optional<COLORREF>, SystemColourCount> overrides;
    return overrides;
}

QColor PaletteColour(int index) {
    const QPalette palette = QApplication::palette();
    switch (index) {
    case COLOR_SCROLLBAR: return palette.color(QPalette::Button);
    case COLOR_BACKGROUND: return palette.color(QPalette::Dark);
    case COLOR_ACTIVECAPTION: return palette.color(QPalette::Active, QPalette::Highlight);
    case COLOR_INACTIVECAPTION: return palette.color(QPalette::Mid);
    case COLOR_MENU: return palette.color(QPalette::Window);
    case COLOR_WINDOW: return palette.color(QPalette::Base);
    case COLOR_WINDOWFRAME: return palette.color(QPalette::Shadow);
    case COLOR_MENUTEXT: return palette.color(QPalette::WindowText);
    case COLOR_WINDOWTEXT: return palette.color(QPalette::Text);
    case COLOR_CAPTIONTEXT: return palette.color(QPalette::Active, QPalette::HighlightedText);
    case COLOR_ACTIVEBORDER:
    case COLOR_INACTIVEBORDER: return palette.color(QPalette::Button);
    case COLOR_APPWORKSPACE: return palette.color(QPalette::Dark);
    case COLOR_HIGHLIGHT: return palette.color(QPalette::Active, QPalette::Highlight);
    case COLOR_HIGHLIGHTTEXT: return palette.color(QPalette::Active, QPalette::HighlightedText);
    case COLOR_BTNFACE: return palette.color(QPalette::Button);
    case COLOR_BTNSHADOW: return palette.color(QPalette::Dark);
    case COLOR_GRAYTEXT: return palette.color(QPalette::Disabled, QPalette::Text);
    case COLOR_BTNTEXT: return palette.color(QPalette::ButtonText);
    case COLOR_INACTIVECAPTIONTEXT: return palette.color(QPalette::Disabled, QPalette::WindowText);
    case COLOR_BTNHIGHLIGHT: return palette.color(QPalette::Light);
    default: return QColor(0, 0, 0);
    }
}

// A size of the desktop's style, in device pixels.
int Style(QStyle::PixelMetric metric) {
    return ToDevice(QApplication::style()->pixelMetric(metric));
}

// The cell height of the system fonts as realised (SYSTEM_FONT and ANSI_VAR_FONT).
int SystemFontHeight() {
    int height = 1;
    for (int stock : {SYSTEM_FONT, ANSI_VAR_FONT}) {
        height = std::max<int>(height, FontOfHandle(GetStockObject(stock)).metrics.tmHeight);
    }
    return height;
}

// Pixels between a caption's text and its top and bottom edges. Programs lay bars out
// like a caption (a status bar is the caption's height less a border, its text 4 pixels
// below the top and 3 above the bottom), so a line of the system font must fit a caption
// with these margins whatever face the desktop gave.
constexpr int CaptionTextMargin = 4;

// The title bar: the desktop style's, or taller when the system font needs more.
int CaptionHeight(int border) {
    return std::max(Style(QStyle::PM_TitleBarHeight), SystemFontHeight() + 2 * CaptionTextMargin + border);
}

// The height of a one-row menu bar as the layer's menu bar widget lays it out in the
// current font, measured on a bar of one title (remeasured when the font changes).
int MenuBarHeight() {
    static QString measuredFont;
    static int height = 0;
    const QFont font = QApplication::font();
    if (height == 0 || measuredFont != font.key()) {
        QMenuBar bar;
        bar.setFont(font);
        bar.addMenu(QStringLiteral("&File"));
        height = ToDevice(bar.sizeHint().height());
        measuredFont = font.key();
    }
    return height;
}

} // namespace

bool ColourOfUserBrush(HBRUSH brush, COLORREF* colour) {
    if (brush >= 1 && brush <= COLOR_BTNHIGHLIGHT + 1) {
        *colour = GetSysColor(brush - 1);
        return true;
    }
    return ColourOfBrush(brush, colour);
}

void ResetSystemColours() {
    ColourOverrides().fill(std::nullopt);
}

// GetSystemMetrics (USER)
// Sizes from the desktop's style, screen and the layer's fonts, in device pixels: scroll
// bar extent, border and frame widths, icon sizes; the caption holds a line of the system
// font with a margin, and the menu height is that of a one-row menu bar. 0 for an index
// Windows 3.1 does not define.
int WINAPI GetSystemMetrics(int index) {
    PlatformApplication();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect geometry = screen ? ToDevice(screen->geometry()) : QRect(0, 0, 640, 480);
    const QRect available = screen ? ToDevice(screen->availableGeometry()) : geometry;
    const int scrollBar = Style(QStyle::PM_ScrollBarExtent);
    const int border = std::max(1, Style(QStyle::PM_DefaultFrameWidth));
    const int caption = CaptionHeight(border);
    const int frame = std::max(border, Style(QStyle::PM_MdiSubWindowFrameWidth));
    switch (index) {
    case SM_CXSCREEN: return geometry.width();
    case SM_CYSCREEN: return geometry.height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return scrollBar;
    case SM_CYCAPTION: return caption;
    case SM_CXBORDER:
    case SM_CYBORDER: return border;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME: return frame;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return Style(QStyle::PM_LargeIconSize);
    case SM_CYMENU: return MenuBarHeight();
    case SM_CXFULLSCREEN: return available.width();
    case SM_CYFULLSCREEN: return available.height() - caption;
    case SM_MOUSEPRESENT: return 1;
    case SM_CXMIN:
    case SM_CXMINTRACK: return 3 * caption + 2 * frame;
    case SM_CYMIN:
    case SM_CYMINTRACK: return caption + 2 * frame;
    case SM_CXSIZE:
    case SM_CYSIZE: return Style(QStyle::PM_TitleBarButtonSize);
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return ToDevice(QGuiApplication::styleHints()->startDragDistance());
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return 2 * Style(QStyle::PM_LargeIconSize);
    default: return 0;
    }
}

// GetSysColor (USER)
// The colour of a display element from the desktop's palette (COLOR_WINDOW = Base,
// COLOR_BTNFACE = Button, COLOR_HIGHLIGHT = Highlight, ...), unless SetSysColors changed it.
COLORREF WINAPI GetSysColor(int index) {
    PlatformApplication();
    if (index < 0 || index >= SystemColourCount) {
        return 0;
    }
    if (const auto& changed = ColourOverrides()[static_cast<size_t>(index)]) {
        return *changed;
    }
    return FromQColor(PaletteColour(index));
}

// SetSysColors (USER)
// Changes display elements' colours for this program (not for the desktop), then sends
// WM_SYSCOLORCHANGE to every top-level window and repaints all windows.
void WINAPI SetSysColors(int count, const int* indexes, const COLORREF* colours) {
    if (indexes == nullptr || colours == nullptr) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (indexes[i] >= 0 && indexes[i] < SystemColourCount) {
            ColourOverrides()[static_cast<size_t>(indexes[i])] = colours[i] & 0x00FFFFFF;
        }
    }
    for (HWND window : TopLevelWindows()) {
        SendMessage(window, WM_SYSCOLORCHANGE, 0, 0);
    }
    for (HWND window : AllWindows()) {
        InvalidateRect(window, nullptr, TRUE);
    }
}
