// Client image rows: the mapped memory, the row the image starts at, and the move of the
// kept pixels when the spare rows run out.
#include "user/windows/client_image_rows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

namespace {

// An eighth of the height on each side. In text_view_bench's view (764 rows of 1294 pixels)
// a scroll by a line of 15 rows then moves the kept pixels once in 6 scrolls: LineDown
// took 94 us against 434 us when every scroll moved them (75 us with a quarter, 70 us with
// a half). The spare rows cost a quarter of the image again (1 MB there), and only once
// scrolls by lines have reached them: a page scroll moves the pixels in place and reaches
// none. Never fewer than 64, so that small windows still scroll by lines without moving
// their pixels every time.
int SpareRowsFor(int height) {
    return std::max(64, height / 8);
}

} // namespace

void ClientImageRows::Unmap::operator()(uchar* memory) const {
    munmap(memory, bytes);
}

QImage ClientImageRows::ImageFrom(int row) const {
    return QImage(Row(row), size_.width(), size_.height(), stride_, QImage::Format_RGB32);
}

QImage ClientImageRows::Allocate(QSize size) {
    memory_.reset();
    size_ = size.expandedTo(QSize(0, 0));
    stride_ = qsizetype(size_.width()) * 4;
    spare_ = SpareRowsFor(size_.height());
    start_ = spare_;
    if (size_.isEmpty()) {
        return QImage(size_, QImage::Format_RGB32);
    }
    const size_t bytes = size_t(stride_) * size_t(size_.height() + 2 * spare_);
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        // No address space: an image of the plain size, without spare rows, from Qt's heap
        // (null, drawing nothing, when that fails too).
        size_ = QSize();
        return QImage(size, QImage::Format_RGB32);
    }
    memory_ = std::unique_ptr<uchar, Unmap>(static_cast<uchar*>(mapped), Unmap{bytes});
    return ImageFrom(start_);
}

// The image moves to start at buffer row `to`: the kept rows are moved there first, then
// the rows that come free get the pixels they showed before. `to` lies on the side of the
// old start that the scroll moves away from (or on it), so the kept rows never land on the
// rows that the second copy still reads.
bool ClientImageRows::Shift(QImage& image, int dy) {
    const int height = size_.height();
    if (!memory_ || image.isNull() || image.constBits() != Row(start_) || image.size() != size_ || dy == 0 ||
        std::abs(dy) >= height) {
        return false;
    }
    int to = start_ - dy;
    if (to < 0 || to > 2 * spare_) {
        to = dy < 0 ? std::min(spare_, start_) : std::max(spare_, start_);
    }
    const int kept = height - std::abs(dy);
    const int keptFrom = start_ + std::max(0, -dy);
    const int keptTo = to + std::max(0, dy);
    if (keptFrom != keptTo) {
        std::memmove(Row(keptTo), Row(keptFrom), size_t(kept) * size_t(stride_));
    }
    const int freedAt = dy < 0 ? height + dy : 0; // the image row the free rows begin at
    if (start_ != to) {
        std::memmove(Row(to + freedAt), Row(start_ + freedAt), size_t(std::abs(dy)) * size_t(stride_));
    }
    start_ = to;
    image = ImageFrom(start_);
    return true;
}
