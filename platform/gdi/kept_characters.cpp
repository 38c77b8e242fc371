// Keeping the cells of characters by code.
#include "gdi/kept_characters.h"

static_assert(KeptCharacters::Cells < 256, "a cell's index + 1 is kept in a byte");

size_t KeptCharacters::FindHashed(char32_t code) const {
    static_assert((HashedPlaces & (HashedPlaces - 1)) == 0, "the places are a power of two");
    // Fibonacci hashing: the multiplication spreads neighbouring codes (a CJK text's
    // characters lie close together) over the places.
    size_t place = size_t(uint32_t(code) * 0x9E3779B1u) & (HashedPlaces - 1);
    while (hashed_[place].slot != 0 && hashed_[place].code != code) {
        place = (place + 1) & (HashedPlaces - 1);
    }
    return place;
}

QRgb* KeptCharacters::Add(char32_t code, int columns, size_t cellPixels) {
    if (columns <= 0 || used_ + size_t(columns) > Cells) {
        return nullptr;
    }
    if (!pixels_) {
        // Taken whole once, so no cell moves while copies held back still read it; pages
        // never written stay untouched.
        pixels_ = std::make_unique_for_overwrite<QRgb[]>(Cells * cellPixels);
        cellPixels_ = cellPixels;
    }
    const auto slot = uint8_t(used_ + 1);
    if (code < TabledCodes) {
        tabled_[code] = slot;
    } else {
        Hashed& place = hashed_[FindHashed(code)];
        place.code = code;
        place.slot = slot;
    }
    QRgb* const cells = pixels_.get() + used_ * cellPixels_;
    used_ += size_t(columns);
    return cells;
}

void KeptCharacters::Clear() {
    tabled_.fill(0);
    hashed_.fill(Hashed{});
    used_ = 0;
}
