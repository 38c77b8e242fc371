// Standard icons without a fruitless icon theme search (see standard_icons.h).
//
// Qt 6.4's theme search for a name, where the desktop names no theme: the folder
// "hicolor" under each theme search path; where the folder's icon-theme.cache is valid,
// only the folders the cache names the icon in are looked at; the index lists hicolor's
// folders and may name parent themes, searched next. After the themes, Qt looks in its
// fallback folders (/usr/share/pixmaps) and else uses the built-in picture of the style.
// Names are shortened at their last dash while nothing is found ("dialog-ok", "dialog").
#include "user/standard_icons.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QStringList>
#include <array>
#include <cerrno>
#include <dirent.h>
#include <optional>
#include <string>
#include <string_view>

#include "user/icon_theme_cache.h"

namespace {

constexpr const char* LastResortTheme = "hicolor";
// A search path no theme lies under: no file system path starts with ':', and the program
// holds no resources under this name.
constexpr const char* NoThemes = ":/lisket-no-icon-themes";

// The beginnings of every name QStyle asks the theme for when it makes the icon of a
// message box (information, warning, critical, question) or of its buttons, with the
// names those shorten to.
constexpr std::array<std::string_view, 4> StandardIconPrefixes{"dialog", "messagebox", "help", "process"};

bool IsStandardIconName(std::string_view name) {
    for (const std::string_view prefix : StandardIconPrefixes) {
        if (name.substr(0, prefix.size()) == prefix) {
            return true;
        }
    }
    return false;
}

// Whether the folder `path` holds an entry whose name a standard icon could take (a
// loose icon file); an unreadable folder counts as holding one.
bool HoldsStandardIconName(const std::string& path) {
    DIR* folder = opendir(path.c_str());
    if (folder == nullptr) {
        return errno != ENOENT;
    }
    bool holds = false;
    while (const dirent* entry = readdir(folder)) {
        holds = holds || IsStandardIconName(entry->d_name);
    }
    closedir(folder);
    return holds;
}

// Whether the theme's index could name a parent theme: any "Inherits" in it, wherever.
bool MayNameParents(const std::string& themeFolder) {
    const QString index = QString::fromStdString(themeFolder + "/index.theme");
    if (!QFileInfo::exists(index)) {
        return false;
    }
    QFile file(index);
    return !file.open(QIODevice::ReadOnly) || file.readAll().contains("Inherits");
}

bool ThemeFolderLacksStandardIcons(const std::string& themeFolder) {
    if (MayNameParents(themeFolder)) {
        return false;
    }
    const auto names = IconCacheNames(themeFolder);
    if (!names) {
        return false;
    }
    for (const std::string& name : *names) {
        if (IsStandardIconName(name)) {
            return false;
        }
    }
    return true;
}

bool ThemeSearchFindsNoStandardIcon() {
    const QString fallback = QIcon::fallbackThemeName();
    if (QIcon::themeName() != LastResortTheme || (!fallback.isEmpty() && fallback != LastResortTheme)) {
        return false;
    }
    for (const QString& path : QIcon::themeSearchPaths()) {
        const QString themeFolder = path + '/' + LastResortTheme;
        if (path.startsWith(':')) {
            if (QFileInfo::exists(themeFolder) || QFileInfo::exists(path)) {
                return false; // resources carry no icon cache to tell
            }
            continue;
        }
        const std::string root = path.toStdString();
        if (HoldsStandardIconName(root)) {
            return false;
        }
        const QFileInfo folder(themeFolder);
        if (folder.exists() && (!folder.isDir() || !ThemeFolderLacksStandardIcons(themeFolder.toStdString()))) {
            return false;
        }
    }
    return true;
}

std::optional<bool>& KnownFruitless() {
    static std::optional<bool> known;
    return known;
}

} // namespace

void ForgetStandardIconSearch() {
    KnownFruitless().reset();
}

bool MakeStandardIcons(const std::function<void()>& make) {
    if (!KnownFruitless()) {
        KnownFruitless() = ThemeSearchFindsNoStandardIcon();
    }
    if (!*KnownFruitless()) {
        make();
        return false;
    }
    const QStringList searchPaths = QIcon::themeSearchPaths();
    QIcon::setThemeSearchPaths({NoThemes});
    make();
    QIcon::setThemeSearchPaths(searchPaths);
    return true;
}
