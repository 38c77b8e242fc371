// Icons and resource pictures: LoadIcon, the system icons, and pictures as Qt images.
#include "user/resources/images.h"

#include <map>
#include <utility>

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QStyle>

#include "base/qt_application.h"
#include "user/resources/resource_handles.h"
#include "user/windows/window_hooks.h"
#include "win/user.h"

namespace {

// Icon handles come from their own range (see resource_handles.h).
constexpr HICON FirstIconHandle = 0x6000;
constexpr HICON LastIconHandle = 0x63FF;
constexpr int IconSize = 32;

// The Windows 16-colour palette, in the order of PixelRows' digits.
constexpr QRgb Palette[16] = {
    qRgb(0x00, 0x00, 0x00), qRgb(0x80, 0x00, 0x00), qRgb(0x00, 0x80, 0x00), qRgb(0x80, 0x80, 0x00),
    qRgb(0x00, 0x00, 0x80), qRgb(0x80, 0x00, 0x80), qRgb(0x00, 0x80, 0x80), qRgb(0xC0, 0xC0, 0xC0),
    qRgb(0x80, 0x80, 0x80), qRgb(0xFF, 0x00, 0x00), qRgb(0x00, 0xFF, 0x00), qRgb(0xFF, 0xFF, 0x00),
    qRgb(0x00, 0x00, 0xFF), qRgb(0xFF, 0x00, 0xFF), qRgb(0x00, 0xFF, 0xFF), qRgb(0xFF, 0xFF, 0xFF),
};
constexpr char TransparentPixel = '.';

// IDI_APPLICATION: a plain window with a caption bar, drawn for this layer.
// clang-format off
constexpr const char* ApplicationIconRows[IconSize] = {
    "................................",
    "................................",
    "................................",
    "................................",
    "..0000000000000000000000000000..",
    "..0777744444444444444444444440..",
    "..0777744444444444444444444440..",
    "..0777744444444444444444444440..",
    "..0777744444444444444444444440..",
    "..0000000000000000000000000000..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0000000000000000000000000000..",
    "................................",
    "................................",
    "................................",
    "................................",
};
// clang-format on

// System icons (instance 0): the application icon above; the message box icons come from
// the desktop style.
constexpr WORD ApplicationIconId = 32512;
constexpr WORD HandIconId = 32513;
constexpr WORD QuestionIconId = 32514;
constexpr WORD ExclamationIconId = 32515;
constexpr WORD AsteriskIconId = 32516;

struct IconState {
    HandleTable<QImage> icons{FirstIconHandle, LastIconHandle};
    // What each handle was loaded from: a module's icon resource or a system icon id.
    std::map<const IconResource*, HICON> fromResources;
    std::map<WORD, HICON> fromSystem;
};

IconState& Icons() {
    static IconState state;
    return state;
}

bool PaletteIndex(char pixel, int* index) {
    if (pixel >= '0' && pixel <= '9') {
        *index = pixel - '0';
    } else if (pixel >= 'A' && pixel <= 'F') {
        *index = pixel - 'A' + 10;
    } else if (pixel >= 'a' && pixel <= 'f') {
        *index = pixel - 'a' + 10;
    } else {
        return false;
    }
    return true;
}

QImage StyleIconImage(QStyle::StandardPixmap which) {
    PlatformApplication();
    return QApplication::style()->standardIcon(which).pixmap(IconSize, IconSize).toImage();
}

QImage SystemIconImage(WORD id) {
    switch (id) {
    case ApplicationIconId:
        return PixelRowsImage(PixelRows{IconSize, IconSize, ApplicationIconRows});
    case HandIconId:
        return StyleIconImage(QStyle::SP_MessageBoxCritical);
    case QuestionIconId:
        return StyleIconImage(QStyle::SP_MessageBoxQuestion);
    case ExclamationIconId:
        return StyleIconImage(QStyle::SP_MessageBoxWarning);
    case AsteriskIconId:
        return StyleIconImage(QStyle::SP_MessageBoxInformation);
    default:
        return QImage();
    }
}

// The window core shows a class icon as the window's icon through this hook.
struct WindowHookInstaller {
    WindowHookInstaller() {
        PlatformWindowHooks().iconOf = [](HICON icon) {
            const QImage image = IconImage(icon);
            return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
        };
    }
};
const WindowHookInstaller Installer;

} // namespace

QImage PixelRowsImage(const PixelRows& picture) {
    if (picture.width <= 0 || picture.height <= 0 || picture.rows == nullptr) {
        return QImage();
    }
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height; ++y) {
        const char* row = picture.rows[y];
        if (row == nullptr) {
            return QImage();
        }
        for (int x = 0; x < picture.width; ++x) {
            int index = 0;
            if (row[x] == TransparentPixel) {
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
            } else if (PaletteIndex(row[x], &index)) {
                image.setPixel(x, y, Palette[index]);
            } else {
                return QImage(); // also the end of a row that is too short
            }
        }
        if (row[picture.width] != '\0') {
            return QImage();
        }
    }
    return image;
}

QImage IconImage(HICON icon) {
    const QImage* image = Icons().icons.Find(icon);
    return image == nullptr ? QImage() : *image;
}

// LoadIcon (USER)
// A module's icon by name or id, or with instance 0 a system icon (IDI_APPLICATION and the
// four message box icons, the latter from the desktop style). An icon is loaded once and
// shared: the same icon gives the same handle. 0 when there is none or its picture is
// malformed.
HICON WINAPI LoadIcon(HINSTANCE instance, LPCSTR name) {
    IconState& state = Icons();
    if (instance == 0) {
        if (!IS_INTRESOURCE(name)) {
            return 0;
        }
        const WORD id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
        if (const auto found = state.fromSystem.find(id); found != state.fromSystem.end()) {
            return found->second;
        }
        QImage image = SystemIconImage(id);
        const HICON icon = image.isNull() ? 0 : state.icons.Add(std::move(image));
        if (icon != 0) {
            state.fromSystem.emplace(id, icon);
        }
        return icon;
    }
    const IconResource* resource = FindIconResource(instance, name);
    if (resource == nullptr) {
        return 0;
    }
    if (const auto found = state.fromResources.find(resource); found != state.fromResources.end()) {
        return found->second;
    }
    QImage image = PixelRowsImage(resource->picture);
    const HICON icon = image.isNull() ? 0 : state.icons.Add(std::move(image));
    if (icon != 0) {
        state.fromResources.emplace(resource, icon);
    }
    return icon;
}
