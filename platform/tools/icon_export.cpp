// Desktop icons: a 16-colour icon resource as PNG files of the theme's sizes and an SVG.
#include "tools/icon_export.h"

#include <filesystem>
#include <cstdio>
#include <fstream>
#include <numeric>

#include <QImage>

#include "user/resources/images.h"

namespace {

// Each pixel of the picture becomes a square of `enlargement` pixels, then every square of
// `reduction` pixels of that is averaged into one (premultiplied, so a clear pixel's colour
// never darkens the edge next to it).
QImage RenderAtSize(const QImage& picture, int size) {
    const int common = std::gcd(size, picture.width());
    const int enlarged = picture.width() * (size / common);
    QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                       .scaled(enlarged, enlarged, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (enlarged != size) {
        image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Creates the folders above the file; false (with the reason in *error) when it cannot.
bool MakeFolderFor(const std::filesystem::path& file, std::string* error) {
    std::error_code failure;
    std::filesystem::create_directories(file.parent_path(), failure);
    if (failure) {
        *error = "cannot create " + file.parent_path().string() + ": " + failure.message();
        return false;
    }
    return true;
}

// One rectangle per run of equal pixels in a row; clear pixels are left out.
std::string PictureAsSvg(const QImage& picture) {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      std::to_string(picture.width()) + "\" height=\"" +
                      std::to_string(picture.height()) + "\" viewBox=\"0 0 " +
                      std::to_string(picture.width()) + " " + std::to_string(picture.height()) +
                      "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < picture.height(); ++y) {
        int x = 0;
        while (x < picture.width()) {
            const QRgb colour = picture.pixel(x, y);
            int end = x + 1;
            while (end < picture.width() && picture.pixel(end, y) == colour) {
                ++end;
            }
            if (qAlpha(colour) != 0) {
                char fill[8];
                std::snprintf(fill, sizeof fill, "#%02x%02x%02x", qRed(colour), qGreen(colour),
                              qBlue(colour));
                svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                       "\" width=\"" + std::to_string(end - x) + "\" height=\"1\" fill=\"" +
                       fill + "\"/>\n";
            }
            x = end;
        }
    }
    return svg + "</svg>\n";
}

} // namespace

bool ExportDesktopIcons(const PixelRows& picture, std::span<const int> sizes,
                        const std::string& themeFolder, const std::string& iconName,
                        std::string* error) {
    const QImage image = PixelRowsImage(picture);
    if (image.isNull() || image.width() != image.height()) {
        *error = "the icon is not a square picture of palette digits";
        return false;
    }
    for (const int size : sizes) {
        const std::string sizeFolder = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path file =
            std::filesystem::path(themeFolder) / sizeFolder / "apps" / (iconName + ".png");
        if (!MakeFolderFor(file, error)) {
            return false;
        }
        if (!RenderAtSize(image, size).save(QString::fromStdString(file.string()), "PNG")) {
            *error = "cannot write " + file.string();
            return false;
        }
    }
    const std::filesystem::path svgFile =
        std::filesystem::path(themeFolder) / "scalable" / "apps" / (iconName + ".svg");
    if (!MakeFolderFor(svgFile, error)) {
        return false;
    }
    std::ofstream svg(svgFile, std::ios::binary | std::ios::trunc);
    svg << PictureAsSvg(image);
    svg.close();
    if (!svg) {
        *error = "cannot write " + svgFile.string();
        return false;
    }
    return true;
}
