// The cells of the characters beyond ASCII that one colour pair of a fixed-pitch font keeps
// under UTF-8, found by character in one step: the characters below U+0800 (Latin, Greek,
// Cyrillic, most of the non-ASCII text there is) through a table, the others through a
// small hash table. At most Cells cells are kept; a wide character's two lie one after the
// other, each laid out like a byte's cell.
#pragma once

#include <QRgb>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class KeptCharacters {
public:
    static constexpr size_t Cells = 128;

    // The first of the character's cells, nullptr when it is not kept.
    const QRgb* Find(char32_t code) const {
        const size_t slot = code < TabledCodes ? tabled_[code] : hashed_[FindHashed(code)].slot;
        return slot == 0 ? nullptr : pixels_.get() + (slot - 1) * cellPixels_;
    }
    // Room for the character's cells (columns of them, cellPixels pixels each, the same for
    // every character of the pair), now kept under its code; nullptr, with nothing kept,
    // when the Cells cells have no room left for them. The pixels stay where they are
    // until Clear.
    QRgb* Add(char32_t code, int columns, size_t cellPixels);
    // Forgets every character kept.
    void Clear();
    size_t UsedCells() const { return used_; }

private:
    static constexpr char32_t TabledCodes = 0x800;
    // Twice as many places as characters can be kept, so a probe ends soon.
    static constexpr size_t HashedPlaces = 2 * Cells;
    struct Hashed {
        char32_t code = 0;
        uint8_t slot = 0; // the first cell's index + 1; 0: a free place
    };
    // The place of the code, or the free place where it would go.
    size_t FindHashed(char32_t code) const;

    std::array<uint8_t, TabledCodes> tabled_{}; // the first cell's index + 1; 0: not kept
    std::array<Hashed, HashedPlaces> hashed_{};
    std::unique_ptr<QRgb[]> pixels_; // Cells cells, taken when the first character comes
    size_t cellPixels_ = 0;
    size_t used_ = 0;
};
