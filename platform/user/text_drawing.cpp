// Drawing in USER: FillRect, TabbedTextOut and DrawText.
//
// Tab stops: with no positions, every 8 average character widths from the origin; with
// one, every that many pixels; with several, at each (from the origin), and past the last
// one every 8 average widths again. In OPAQUE mode the gap a tab leaves is filled with the
// background colour like the character cells.
#include <cstring>
#include <string>
#include <vector>

#include "gdi/brush_fill.h"
#include "user/system_state.h"
#include "gdi/text_painting.h"
#include "win/codepage.h"

namespace {

constexpr int DefaultTabCharacters = 8;

struct TabStops {
    int origin = 0;
    int count = 0;
    const int* positions = nullptr;
    int defaultWidth = 8;
};

int FloorDiv(int value, int divisor) {
    const int quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

int NextStop(int x, const TabStops& stops) {
    int width = stops.defaultWidth;
    if (stops.count == 1 && stops.positions[0] > 0) {
        width = stops.positions[0];
    } else if (stops.count > 1) {
        for (int i = 0; i < stops.count; ++i) {
            if (stops.origin + stops.positions[i] > x) {
                return stops.origin + stops.positions[i];
            }
        }
    }
    return stops.origin + (FloorDiv(x - stops.origin, width) + 1) * width;
}

int TextLength(LPCSTR text, int count) {
    if (text == nullptr) {
        return 0;
    }
    return count < 0 ? static_cast<int>(std::strlen(text)) : count;
}

// Lays out (and with a painter, draws) a run with tabs; returns its width.
int TabbedRun(DeviceContext& context, SurfacePainter* painter, int x, int y, const char* text, int count,
              const TabStops& stops) {
    const RealizedFont& font = FontOfHandle(context.font);
    int at = x;
    int start = 0;
    for (int i = 0; i <= count; ++i) {
        if (i < count && text[i] != '\t') {
            continue;
        }
        const int length = i - start;
        at += painter ? DrawAnsiRun(context, *painter, at, y, text + start, length)
                      : AnsiRunWidth(font, text + start, length);
        if (i < count) {
            const int stop = NextStop(at, stops);
            if (painter && painter->Active() && context.backgroundMode == OPAQUE) {
                painter->Fill(QRect(at, y, stop - at, font.metrics.tmHeight), context.backgroundColour);
            }
            at = stop;
        }
        start = i + 1;
    }
    return at - x;
}

TabStops StopsFor(const DeviceContext& context, int origin, int count, const int* positions, int characters) {
    TabStops stops;
    stops.origin = origin;
    stops.count = positions ? count : 0;
    stops.positions = positions;
    stops.defaultWidth = std::max(1, characters * FontOfHandle(context.font).metrics.tmAveCharWidth);
    return stops;
}

// One line of DrawText after prefix processing: the bytes and the index of the character
// to underline (-1 for none).
struct DrawLine {
    std::string text;
    int underline = -1;
};

DrawLine RemovePrefixes(const std::string& line, bool prefixes) {
    DrawLine result;
    if (!prefixes) {
        result.text = line;
        return result;
    }
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '&') {
            if (i + 1 < line.size() && line[i + 1] == '&') {
                result.text.push_back('&');
                ++i;
            } else if (i + 1 < line.size()) {
                result.underline = static_cast<int>(result.text.size());
            }
            continue;
        }
        result.text.push_back(line[i]);
    }
    return result;
}

std::vector<std::string> SplitLines(const char* text, int length, bool singleLine) {
    std::vector<std::string> lines;
    if (singleLine) {
        lines.emplace_back(text, static_cast<size_t>(length));
        return lines;
    }
    std::string line;
    for (int i = 0; i < length; ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(line);
            line.clear();
            if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n') {
                ++i;
            }
            continue;
        }
        line.push_back(text[i]);
    }
    lines.push_back(line);
    return lines;
}

} // namespace

// FillRect (USER)
// Fills the rectangle (right and bottom excluded) with the brush, or with a system colour
// given as COLOR_* + 1; the pen is not used. 0 when the DC or brush is not usable.
int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    DeviceContext* context = FindDeviceContext(dc);
    if (context == nullptr || rect == nullptr) {
        return 0;
    }
    const QRect area(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
    COLORREF colour = 0;
    if (!ColourOfUserBrush(brush, &colour)) {
        return 0;
    }
    FillWithColour(*context, area, colour);
    return 1;
}

// TabbedTextOut (USER)
// Draws the bytes from (x, y) (top of the cell) with tabs expanded to the stops counted from
// origin; OPAQUE mode fills cells and tab gaps in the background colour, nothing right of
// the last character. Returns width (low word) and height (high word).
LONG WINAPI TabbedTextOut(HDC dc, int x, int y, LPCSTR text, int count, int tabCount, const int* tabPositions,
                          int origin) {
    DeviceContext* context = FindDeviceContext(dc);
    if (context == nullptr) {
        return 0;
    }
    const int length = TextLength(text, count);
    const TabStops stops = StopsFor(*context, origin, tabCount, tabPositions, DefaultTabCharacters);
    SurfacePainter painter(*context);
    const int width = TabbedRun(*context, &painter, x, y, text, length, stops);
    return MAKELONG(width, FontOfHandle(context->font).metrics.tmHeight);
}

// GetTabbedTextExtent (USER)
// The extent TabbedTextOut would give, with the tab origin at the text's start.
DWORD WINAPI GetTabbedTextExtent(HDC dc, LPCSTR text, int count, int tabCount, const int* tabPositions) {
    DeviceContext* context = FindDeviceContext(dc);
    if (context == nullptr) {
        return 0;
    }
    const TabStops stops = StopsFor(*context, 0, tabCount, tabPositions, DefaultTabCharacters);
    const int width = TabbedRun(*context, nullptr, 0, 0, text, TextLength(text, count), stops);
    return static_cast<DWORD>(MAKELONG(width, FontOfHandle(context->font).metrics.tmHeight));
}

// DrawText (USER)
// Formats text into the rectangle: lines at CR/LF (or one line with DT_SINGLELINE), word
// breaks with DT_WORDBREAK, left/centred/right, with DT_SINGLELINE also top/centred/bottom,
// tabs with DT_EXPANDTABS (every 8 characters, or the high byte's count with DT_TABSTOP),
// '&' underlining the next character unless DT_NOPREFIX, clipped to the rectangle unless
// DT_NOCLIP. DT_CALCRECT only measures: it sets the rectangle's right and bottom.
// Returns the text's height (the offset of its bottom from the top with DT_VCENTER or
// DT_BOTTOM).
int WINAPI DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format) {
    DeviceContext* context = FindDeviceContext(dc);
    if (context == nullptr || rect == nullptr) {
        return 0;
    }
    const int length = TextLength(text, count);
    const RealizedFont& font = FontOfHandle(context->font);
    const int lineHeight = font.metrics.tmHeight + ((format & DT_EXTERNALLEADING) ? font.metrics.tmExternalLeading : 0);
    const bool single = (format & DT_SINGLELINE) != 0;
    const bool tabs = (format & DT_EXPANDTABS) != 0;
    const int tabCharacters = (format & DT_TABSTOP) ? std::max(1, (format >> 8) & 0xFF) : DefaultTabCharacters;
    const UINT flags = (format & DT_TABSTOP) ? (format & 0xFF) : format;
    const TabStops stops = StopsFor(*context, rect->left, 0, nullptr, tabCharacters);
    const int rectWidth = rect->right - rect->left;

    const auto widthOf = [&](const std::string& line) {
        return tabs ? TabbedRun(*context, nullptr, rect->left, 0, line.data(), static_cast<int>(line.size()), stops)
                    : AnsiRunWidth(font, line.data(), static_cast<int>(line.size()));
    };
    std::vector<DrawLine> lines;
    for (const std::string& raw : SplitLines(text ? text : "", length, single)) {
        DrawLine line = RemovePrefixes(raw, (flags & DT_NOPREFIX) == 0);
        if ((flags & DT_WORDBREAK) && !single) {
            // Break at spaces while the line is wider than the rectangle.
            // Known limitation: a word wider than the rectangle is not broken inside.
            while (widthOf(line.text) > rectWidth) {
                size_t breakAt = std::string::npos;
                for (size_t i = 1; i < line.text.size(); ++i) {
                    if (line.text[i] == ' ' && widthOf(line.text.substr(0, i)) <= rectWidth) {
                        breakAt = i;
                    }
                }
                if (breakAt == std::string::npos) {
                    break;
                }
                DrawLine head{line.text.substr(0, breakAt), line.underline < static_cast<int>(breakAt) ? line.underline : -1};
                lines.push_back(head);
                const int rest = static_cast<int>(breakAt) + 1;
                line.text.erase(0, static_cast<size_t>(rest));
                line.underline = line.underline >= rest ? line.underline - rest : -1;
            }
        }
        lines.push_back(line);
    }

    const int height = lineHeight * static_cast<int>(lines.size());
    int top = rect->top;
    if (single && (flags & DT_VCENTER)) {
        top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    } else if (single && (flags & DT_BOTTOM)) {
        top = rect->bottom - lineHeight;
    }
    if (flags & DT_CALCRECT) {
        int widest = 0;
        for (const DrawLine& line : lines) {
            widest = std::max(widest, widthOf(line.text));
        }
        rect->right = static_cast<int16_t>(rect->left + widest);
        rect->bottom = static_cast<int16_t>(rect->top + height);
        return height;
    }

    const std::optional<QRegion> savedClip = context->clip;
    if ((flags & DT_NOCLIP) == 0) {
        const QRegion box(QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)));
        context->clip = savedClip ? (*savedClip & box) : box;
    }
    {
        SurfacePainter painter(*context);
        int y = top;
        for (const DrawLine& line : lines) {
            const int width = widthOf(line.text);
            int x = rect->left;
            if (flags & DT_CENTER) {
                x = rect->left + (rectWidth - width) / 2;
            } else if (flags & DT_RIGHT) {
                x = rect->right - width;
            }
            const int lineLength = static_cast<int>(line.text.size());
            if (tabs) {
                TabbedRun(*context, &painter, x, y, line.text.data(), lineLength, StopsFor(*context, x, 0, nullptr, tabCharacters));
            } else {
                DrawAnsiRun(*context, painter, x, y, line.text.data(), lineLength);
            }
            if (line.underline >= 0 && painter.Active()) {
                const int before = AnsiRunWidth(font, line.text.data(), line.underline);
                // The whole character under the line: under UTF-8 it may take several bytes.
                const AnsiCharacter marked = NextAnsiCharacter(line.text.data() + line.underline,
                                                               line.text.size() - static_cast<size_t>(line.underline));
                const int glyph = AnsiRunWidth(font, line.text.data() + line.underline, marked.length);
                painter.Fill(QRect(x + before, y + font.metrics.tmAscent + 1, glyph, 1), context->textColour);
            }
            y += lineHeight;
        }
    }
    context->clip = savedClip;
    return (single && (flags & (DT_VCENTER | DT_BOTTOM))) ? top - rect->top + lineHeight : height;
}
