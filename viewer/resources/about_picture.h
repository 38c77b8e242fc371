// The About box's picture: the bitmap resource "BMap" and the pixel rows it is made from.
#pragma once

#include <span>

#include <windows.h>

// The packed DIB the resource holds: 160 by 100 pixels, 16 colours, BI_RLE4.
extern const std::span<const BYTE> AboutPictureDib;
// The picture as drawn, one hexadecimal palette digit per pixel, top row first.
extern const PixelRows AboutPictureRows;
