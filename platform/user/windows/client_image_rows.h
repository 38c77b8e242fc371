// The memory behind a window's client image: rows of the client's width, with spare rows
// above and below the rows the image shows. A vertical scroll of the whole client area
// then moves where the image starts in that memory instead of moving its pixels; only when
// the spare rows on one side run out are the kept pixels moved once, back to the middle.
// painting.cpp owns the window's image and calls this, and client_image_view.cpp when it
// moves an image out of the backing store; nothing else holds the memory.
//
// The memory is mapped fresh from the system, so a page of it costs the process nothing
// until a pixel in it is first written: an image that nothing draws into or reads (a main
// window wholly covered by its children) never becomes memory, and the spare rows become
// memory only as scrolls reach them.
#pragma once

#include <QImage>
#include <QSize>
#include <cstddef>
#include <memory>

class ClientImageRows {
public:
    // An RGB32 image of the size over fresh rows (a null image for an empty size), shown from
    // the middle of the spare rows. Its pixels are unwritten: the caller fills them. Whatever
    // the rows held before is gone, and so is every image over them.
    QImage Allocate(QSize size);
    // Moves the picture of the image dy rows down (up when negative) as moving the pixels
    // in place would, the rows that come free keeping the pixels they had, by showing the
    // image from another row. True with the image replaced by the moved one; false, with
    // nothing changed, when the image is not the one over these rows (a copy of it was
    // written to, say) or dy is 0 or not less than its height.
    bool Shift(QImage& image, int dy);
    // Rows on each side of the shown ones.
    int SpareRows() const { return spare_; }

private:
    struct Unmap {
        size_t bytes; // of the mapping
        void operator()(uchar* memory) const;
    };
    uchar* Row(int row) const { return memory_.get() + qsizetype(row) * stride_; }
    QImage ImageFrom(int row) const;

    std::unique_ptr<uchar, Unmap> memory_;
    QSize size_;
    qsizetype stride_ = 0;
    int spare_ = 0;
    int start_ = 0; // the buffer row of the image's first row
};
