// The icon cache a GTK icon theme keeps in its folder (icon-theme.cache, written by
// gtk-update-icon-cache), which Qt's icon loader trusts in place of searching the folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The names of every icon the cache in `themeFolder` lists, when the cache is there, whole,
// and valid as Qt's icon loader judges it: of major version 1 and no older than the folder
// and every folder it lists (here to the nanosecond, where Qt compares milliseconds, so a
// cache taken as valid here is valid for Qt too). Nothing when any of that fails.
std::optional<std::vector<std::string>> IconCacheNames(const std::string& themeFolder);
