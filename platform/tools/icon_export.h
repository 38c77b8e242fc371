// Icons for the desktop's icon theme, rendered from a program's icon resource. A build
// tool uses this (the program itself never does): desktops find a program's icon in the
// "hicolor" theme rather than in the program, as Windows finds it in the executable.
#pragma once

#include <span>
#include <string>

#include "win/resources.h"

// The sizes of the theme's fixed-size folders that an installed program fills.
constexpr int DesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Writes the picture into a theme folder laid out as "hicolor": for every size,
// <themeFolder>/<N>x<N>/apps/<iconName>.png, and <themeFolder>/scalable/apps/<iconName>.svg.
// Every size is the picture seen as square pixels and averaged over each pixel of the
// new size, so multiples of its size are exact enlargements and smaller sizes lose no
// part of it. False (with the reason in *error) when the picture is not valid or a file
// cannot be written; files written before the failure stay.
bool ExportDesktopIcons(const PixelRows& picture, std::span<const int> sizes,
                        const std::string& themeFolder, const std::string& iconName,
                        std::string* error);
