// Copying cached character cells into a 32-bit image.
#pragma once

#include <QImage>
#include <QRegion>

// Copies into the region (within run) the cells of a run whose cell k, width pixels wide
// and run.height() high, is cells[k] and begins at run.left() + k * width.
void CopyCellRows(QImage& surface, const QRegion& region, const QRect& run, int width, const QRgb* const* cells);
