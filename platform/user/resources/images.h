// Pictures of resources: icons and bitmaps as Qt images, for the code that shows them.
#pragma once

#include <QImage>

#include "win/resources.h"

// The picture in 32-bit ARGB; a null image when a row is missing, has another length than
// the width, or holds a character that names no colour.
QImage PixelRowsImage(const PixelRows& picture);
// The icon behind a handle of LoadIcon (the window code shows it as the window's icon);
// a null image for a handle that is not an icon.
QImage IconImage(HICON icon);
