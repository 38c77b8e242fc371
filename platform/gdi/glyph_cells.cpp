// Cached character cells: the text drawing of fixed-pitch fonts as copies of pixels.
//
// An opaque run of a fixed-pitch font fills its cells with the background colour and puts
// one glyph in each, in order. Where no glyph's ink reaches from another cell, a pixel
// depends only on its cell's byte and the two colours, so a cell painted once (by the same
// glyph drawing as a run uses) can be copied wherever that byte is drawn in those colours,
// with the same pixels. A few glyphs of some sizes put ink beyond their cell (the underscore,
// a wide W): a run that holds one is copied from cells too, and then the glyph's own cell
// and the pixels its ink reaches are drawn again the painter's way, fill and every glyph of
// the run in order, clipped to just those pixels; so the picture stays the same there too.
// Where each glyph's ink lies is found once per font and byte by drawing it alone with room
// around it. A font keeps the cells of its last few colour pairs (normal text and the
// selection's highlight are two), made one byte at a time as bytes are drawn.
//
// Under UTF-8 a run with characters beyond ASCII is laid out in cells by character, and
// its cells are kept by character too: a wide character's two cells one after the other,
// each like a byte's cell. Such a run never holds bytes above 0x7F in the byte cells, so
// the characters may take, per colour pair, the room of those 128 byte cells: when they
// would need more, the pair forgets its characters (after the copies held back that read
// them are done) and starts again, and the bound on the cells' memory stays the one above.
// A character the face lacks is drawn clipped to its cells, so its ink stays there; a run
// with combining marks, or with a glyph whose ink leaves its cells, is drawn the painter's
// way. The run is laid out, and each character drawn looked up, in one pass over its
// bytes; the characters past the columns drawn are only counted, for the run's width. A
// character is kept only once its ink is known to stay in its cells, so a kept one needs
// no second look.
#include "gdi/glyph_cells.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "gdi/ansi_codepage.h"
#include "gdi/cell_copy.h"
#include "gdi/character_cells.h"
#include "gdi/deferred_writes.h"
#include "gdi/kept_characters.h"
#include "gdi/text_painting.h"
#include "win/codepage.h"

namespace {

// The colour pairs a font keeps cells for, at most; the pair used least recently makes
// room. The cells of one font never take more than CellBudget bytes: a font whose cells are
// so large that not even one pair fits (a very large size) is drawn glyph by glyph.
constexpr size_t KeptColourPairs = 4;
constexpr size_t CellBudget = size_t(2) << 20;
// The characters beyond U+07FF whose fit a font remembers, at most (a colour pair keeps
// the cells of KeptCharacters::Cells cells' worth of characters).
constexpr size_t KeptCharacterFits = 4096;

unsigned long cellsCopied = 0;

enum class Fit : int8_t {
    Unknown,
    Inside,   // the glyph's ink stays in its cell
    Leaves,   // it reaches beyond the cell, within the known box
    Unbounded, // it may reach further than was looked at: the run is drawn the painter's way
    Outside   // not in the face: drawn by a fallback font, clipped to its cells (UTF-8)
};

struct GlyphInk {
    Fit fit = Fit::Unknown;
    QRect box; // relative to the cell's top-left corner; empty when the glyph has no ink
};

} // namespace

struct GlyphCells {
    struct ColourPair {
        QRgb text = 0;
        QRgb back = 0;
        unsigned lastUse = 0;
        std::array<std::vector<QRgb>, 256> cells; // by byte; empty until first drawn
        std::unique_ptr<KeptCharacters> characters; // under UTF-8, from its first character
    };
    std::array<GlyphInk, 256> ink{};
    // Under UTF-8, the fit of the characters beyond ASCII: those below U+0800 by table.
    std::array<Fit, 0x800> tabledFit{};
    std::unordered_map<char32_t, Fit> characterFit;
    std::vector<ColourPair> pairs;
    unsigned clock = 0;
};

namespace {

QString CharacterOf(uint8_t byte) {
    const char c = char(byte);
    return AnsiToQString(&c, 1);
}

// Where the glyph of the byte puts ink: its outline must lie within a margin around the
// cell as wide as the cell is high, and drawn black on white with that margin around it,
// the pixels that turn from white make its box.
GlyphInk InkOfCharacter(const RealizedFont& font, const QString& character, int width) {
    const int height = font.metrics.tmHeight;
    const int ascent = font.metrics.tmAscent;
    const int margin = std::max(width, height);
    const QRawFont& raw = RawFontOf(font);
    const QRectF room(-margin + 1, -margin + 1, width + 2 * margin - 2, height + 2 * margin - 2);
    for (quint32 glyph : raw.glyphIndexesForString(character)) {
        const QRectF outline = raw.boundingRect(glyph).translated(0, ascent);
        if (!outline.isEmpty() && !room.contains(outline)) {
            return {Fit::Unbounded, {}};
        }
    }
    QImage scratch(width + 2 * margin, height + 2 * margin, QImage::Format_RGB32);
    scratch.fill(Qt::white);
    {
        QPainter painter(&scratch);
        painter.setPen(Qt::black);
        DrawFixedPitchGlyphs(painter, font, margin, margin + ascent, character);
    }
    const QRgb white = QColor(Qt::white).rgb();
    QRect box;
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x) {
            if (row[x] != white) {
                box |= QRect(x - margin, y - margin, 1, 1);
            }
        }
    }
    const bool inside = box.isEmpty() || QRect(0, 0, width, height).contains(box);
    return {inside ? Fit::Inside : Fit::Leaves, box};
}

GlyphInk InkOf(const RealizedFont& font, uint8_t byte) {
    return InkOfCharacter(font, CharacterOf(byte), font.cellAdvance);
}

GlyphCells::ColourPair& PairFor(GlyphCells& cells, QRgb text, QRgb back, size_t keptPairs) {
    ++cells.clock;
    for (GlyphCells::ColourPair& pair : cells.pairs) {
        if (pair.text == text && pair.back == back) {
            pair.lastUse = cells.clock;
            return pair;
        }
    }
    GlyphCells::ColourPair* pair = nullptr;
    if (cells.pairs.size() < keptPairs) {
        pair = &cells.pairs.emplace_back();
    } else {
        pair = &*std::min_element(cells.pairs.begin(), cells.pairs.end(),
                                  [](const auto& a, const auto& b) { return a.lastUse < b.lastUse; });
        FlushAllDeferredWrites(); // copies held back may still read the cells that go
        *pair = GlyphCells::ColourPair{};
    }
    pair->text = text;
    pair->back = back;
    pair->lastUse = cells.clock;
    return *pair;
}

// Paints the cell of the byte in the pair's colours as a run paints it: filled with the
// background colour, then the glyph in the text colour on the baseline.
void MakeByteCell(const RealizedFont& font, const GlyphCells::ColourPair& pair, uint8_t byte,
                  std::vector<QRgb>& pixels) {
    const int width = font.cellAdvance;
    const int height = font.metrics.tmHeight;
    QImage cell(width, height, QImage::Format_RGB32);
    cell.fill(QColor::fromRgb(pair.back));
    {
        QPainter painter(&cell);
        painter.setPen(QColor::fromRgb(pair.text));
        DrawFixedPitchGlyphs(painter, font, 0, font.metrics.tmAscent, CharacterOf(byte));
    }
    pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        std::memcpy(pixels.data() + size_t(y) * size_t(width), cell.constScanLine(y), size_t(width) * sizeof(QRgb));
    }
}

// The cell of the byte in the pair's colours, made when first drawn; the check that it is
// made is all a drawn byte costs after that.
inline const QRgb* CellOf(const RealizedFont& font, GlyphCells::ColourPair& pair, uint8_t byte) {
    std::vector<QRgb>& pixels = pair.cells[byte];
    if (pixels.empty()) {
        MakeByteCell(font, pair, byte, pixels);
    }
    return pixels.data();
}

// The font's cells and how many colour pairs it keeps, when a run in this context may be
// copied from cached cells: 32-bit pixels written straight at the context's origin, a
// plain face, and room for at least one pair; nullptr otherwise.
GlyphCells* CellsForCopying(const DeviceContext& context, const RealizedFont& font, size_t* keptPairs) {
    const int width = font.cellAdvance;
    const int height = font.metrics.tmHeight;
    if (DrawingThroughPainterOnly() || context.surface->format() != QImage::Format_RGB32 || !context.origin.isNull() || width <= 0 ||
        height <= 0 || font.font.underline() || font.font.strikeOut()) {
        return nullptr;
    }
    *keptPairs = std::min(KeptColourPairs, CellBudget / (256 * size_t(width) * size_t(height) * sizeof(QRgb)));
    if (*keptPairs == 0) {
        return nullptr;
    }
    if (!font.glyphCells) {
        font.glyphCells = std::make_shared<GlyphCells>();
    }
    return font.glyphCells.get();
}

} // namespace

bool DrawCachedCells(SurfacePainter& painter, const RealizedFont& font, int x, int y, const char* text, int first,
                     int last) {
    const DeviceContext& context = painter.Context();
    const int width = font.cellAdvance;
    const int height = font.metrics.tmHeight;
    size_t keptPairs = 0;
    GlyphCells* const cached = CellsForCopying(context, font, &keptPairs);
    if (cached == nullptr) {
        return false;
    }
    GlyphCells& cells = *cached;
    // The pixels that glyphs leaving their cells touch, with those glyphs' own cells.
    QRegion leaving;
    for (int k = first; k < last; ++k) {
        GlyphInk& ink = cells.ink[uint8_t(text[k])];
        if (ink.fit == Fit::Unknown) {
            ink = InkOf(font, uint8_t(text[k]));
        }
        if (ink.fit == Fit::Unbounded) {
            return false;
        }
        if (ink.fit == Fit::Leaves) {
            const QPoint cell(x + k * width, y);
            leaving |= ink.box.translated(cell) | QRect(cell, QSize(width, height));
        }
    }
    GlyphCells::ColourPair& pair =
        PairFor(cells, ToQColor(context.textColour).rgb(), ToQColor(context.backgroundColour).rgb(), keptPairs);
    std::vector<const QRgb*> runCells(size_t(last - first));
    for (int k = first; k < last; ++k) {
        runCells[size_t(k - first)] = CellOf(font, pair, uint8_t(text[k]));
    }
    const QRect run(x + first * width, y, (last - first) * width, height);
    const QRegion written = painter.Drawable() & run;
    painter.ClosePainter(); // the pixels are written directly below
    if (!DeferCellCopy(context, written, run, width, runCells, font.glyphCells)) {
        FlushDeferredWrites(context.surface); // what waits comes before this copy
        CopyCellRows(*context.surface, written, run, width, runCells.data());
    }
    cellsCopied += static_cast<unsigned long>(last - first);

    const QRegion redrawn = painter.Drawable() & leaving;
    if (!redrawn.isEmpty()) {
        QPainter& qt = painter.Painter();
        qt.save();
        qt.setClipRegion(redrawn);
        qt.fillRect(run, ToQColor(context.backgroundColour));
        qt.setPen(ToQColor(context.textColour));
        DrawFixedPitchGlyphs(qt, font, run.left(), y + font.metrics.tmAscent, AnsiToQString(text + first, last - first));
        qt.restore();
    }
    return true;
}

namespace {

// The fit of a character beyond ASCII under UTF-8 (looked at once per font and character):
// its glyph in the face, or Outside when the face lacks it.
Fit FitOfCharacter(GlyphCells& cells, const RealizedFont& font, char32_t code, const char* bytes, int length,
                   int columns) {
    Fit* fit = nullptr;
    if (code < cells.tabledFit.size()) {
        fit = &cells.tabledFit[code];
    } else {
        auto known = cells.characterFit.find(code);
        if (known == cells.characterFit.end()) {
            if (cells.characterFit.size() >= KeptCharacterFits) {
                cells.characterFit.clear();
            }
            known = cells.characterFit.emplace(code, Fit::Unknown).first;
        }
        fit = &known->second;
    }
    if (*fit == Fit::Unknown) {
        // A character the face lacks is drawn clipped to its cells: its ink stays there.
        *fit = RawFontOf(font).supportsCharacter(code)
                   ? InkOfCharacter(font, AnsiToQString(bytes, length), columns * font.cellAdvance).fit
                   : Fit::Outside;
    }
    return *fit;
}

// Makes and keeps the cells of a character beyond ASCII in the pair's colours, painted as
// a run paints it: filled with the background colour, then the character in the text
// colour, by its glyph in the face or, when the face lacks it, clipped to its cells.
// nullptr, with nothing kept, when the pair has no room for them.
const QRgb* MakeCharacterCells(const RealizedFont& font, KeptCharacters& kept, QRgb text, QRgb back, char32_t code,
                               const QString& character, int columns, bool inFace) {
    const int cellWidth = font.cellAdvance;
    const int height = font.metrics.tmHeight;
    const size_t cellPixels = size_t(cellWidth) * size_t(height);
    QRgb* const pixels = kept.Add(code, columns, cellPixels);
    if (pixels == nullptr) {
        return nullptr;
    }
    const int width = columns * cellWidth;
    QImage cell(width, height, QImage::Format_RGB32);
    cell.fill(QColor::fromRgb(back));
    {
        QPainter painter(&cell);
        painter.setPen(QColor::fromRgb(text));
        if (inFace) {
            DrawFixedPitchGlyphs(painter, font, 0, font.metrics.tmAscent, character);
        } else {
            DrawClusterInCells(painter, font, QRect(0, 0, width, height), character);
        }
    }
    // Kept cell by cell, each as a byte's cell is kept, so a run copies them alike.
    for (int k = 0; k < columns; ++k) {
        QRgb* const target = pixels + size_t(k) * cellPixels;
        for (int y = 0; y < height; ++y) {
            std::memcpy(target + size_t(y) * size_t(cellWidth),
                        reinterpret_cast<const QRgb*>(cell.constScanLine(y)) + k * cellWidth,
                        size_t(cellWidth) * sizeof(QRgb));
        }
    }
    return pixels;
}

// The cells the characters beyond ASCII in columns [first, last) of the text take, each
// character counted once.
size_t CharacterCellsNeeded(const char* text, int count, int first, int last) {
    std::vector<std::pair<char32_t, int>> characters;
    int column = 0;
    for (int i = 0; i < count && column < last;) {
        const AnsiCharacter character = NextAnsiCharacter(text + i, size_t(count - i));
        if (character.code >= 0x80 && column + character.columns > first) {
            characters.emplace_back(character.code, character.columns);
        }
        column += character.columns;
        i += character.length;
    }
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
    size_t cells = 0;
    for (const auto& character : characters) {
        cells += size_t(character.second);
    }
    return cells;
}

enum class Layout {
    Done,      // every cell of the columns drawn is found
    Painter,   // the run is drawn the painter's way
    NeedsRoom  // the pair has no room left for a character of the run
};

// Lays the run out in cells by character in one pass, and puts into runCells the cell of
// each column of [first, last) that a character takes, making the cells of characters not
// kept yet. *columns gets the columns of the whole run; past `last` they are only counted.
Layout LayOutCharacters(GlyphCells& cells, GlyphCells::ColourPair& pair, const RealizedFont& font, const char* text,
                        int count, int first, int last, std::vector<const QRgb*>& runCells, int* columns) {
    const size_t cellPixels = size_t(font.cellAdvance) * size_t(font.metrics.tmHeight);
    if (!pair.characters) {
        pair.characters = std::make_unique<KeptCharacters>();
    }
    KeptCharacters& kept = *pair.characters;
    int column = 0;
    bool drawnBefore = false; // whether the character before is drawn (a mark would join it)
    int i = 0;
    while (i < count) {
        if (column >= last && !drawnBefore) {
            column += AnsiColumns(text + i, count - i);
            break;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            // ASCII, most of most lines, needs no decoding: one byte, one column.
            drawnBefore = column >= first && column < last;
            if (drawnBefore) {
                GlyphInk& ink = cells.ink[byte];
                if (ink.fit == Fit::Unknown) {
                    ink = InkOf(font, byte);
                }
                if (ink.fit != Fit::Inside) {
                    return Layout::Painter;
                }
                runCells.push_back(CellOf(font, pair, byte));
            }
            ++column;
            ++i;
            continue;
        }
        const AnsiCharacter character = NextAnsiCharacter(text + i, size_t(count - i));
        const char* const bytes = text + i;
        i += character.length;
        if (character.columns == 0) {
            // A combining mark over a drawn cell is drawn with its base the painter's way.
            if (drawnBefore) {
                return Layout::Painter;
            }
            continue;
        }
        const int end = column + character.columns;
        drawnBefore = end > first && column < last;
        if (drawnBefore) {
            // A kept character's ink was found to stay in its cells when it was made.
            const QRgb* pixels = kept.Find(character.code);
            if (pixels == nullptr) {
                const Fit fit = FitOfCharacter(cells, font, character.code, bytes, character.length, character.columns);
                if (fit != Fit::Inside && fit != Fit::Outside) {
                    return Layout::Painter;
                }
                pixels = MakeCharacterCells(font, kept, pair.text, pair.back, character.code,
                                            AnsiToQString(bytes, character.length), character.columns,
                                            fit == Fit::Inside);
                if (pixels == nullptr) {
                    return Layout::NeedsRoom;
                }
            }
            for (int k = std::max(column, first); k < std::min(end, last); ++k) {
                runCells.push_back(pixels + size_t(k - column) * cellPixels);
            }
        }
        column = end;
    }
    *columns = column;
    return Layout::Done;
}

} // namespace

bool DrawCachedCharacters(SurfacePainter& painter, const RealizedFont& font, int x, int y, const char* text,
                          int count, int first, int last, int* columns) {
    const DeviceContext& context = painter.Context();
    const int width = font.cellAdvance;
    const int height = font.metrics.tmHeight;
    size_t keptPairs = 0;
    GlyphCells* const cached = CellsForCopying(context, font, &keptPairs);
    if (cached == nullptr) {
        return false;
    }
    GlyphCells& cells = *cached;
    GlyphCells::ColourPair& pair =
        PairFor(cells, ToQColor(context.textColour).rgb(), ToQColor(context.backgroundColour).rgb(), keptPairs);

    std::vector<const QRgb*> runCells;
    const int lastPossible = std::min(last, 2 * count); // a character takes at most 2 columns
    runCells.reserve(lastPossible > first ? size_t(lastPossible - first) : 0);
    int total = 0;
    Layout layout = LayOutCharacters(cells, pair, font, text, count, first, last, runCells, &total);
    if (layout == Layout::NeedsRoom) {
        // The pair forgets its characters and starts again, when those of the run fit at all;
        // the copies held back that read the cells are done before the cells go.
        if (CharacterCellsNeeded(text, count, first, last) > KeptCharacters::Cells) {
            return false;
        }
        FlushAllDeferredWrites();
        pair.characters->Clear();
        runCells.clear();
        layout = LayOutCharacters(cells, pair, font, text, count, first, last, runCells, &total);
    }
    if (layout != Layout::Done) {
        return false;
    }
    last = std::min(last, total);
    if (first >= last) {
        *columns = total; // the run ends left of the columns drawn: nothing to draw
        return true;
    }
    if (runCells.size() != size_t(last - first)) {
        return false;
    }
    const QRect run(x + first * width, y, (last - first) * width, height);
    const QRegion written = painter.Drawable() & run;
    painter.ClosePainter(); // the pixels are written directly below
    if (!DeferCellCopy(context, written, run, width, runCells, font.glyphCells)) {
        FlushDeferredWrites(context.surface); // what waits comes before this copy
        CopyCellRows(*context.surface, written, run, width, runCells.data());
    }
    cellsCopied += static_cast<unsigned long>(last - first);
    *columns = total;
    return true;
}

// TestTextCellsCopied (test hook)
unsigned long TestTextCellsCopied() {
    return cellsCopied;
}
