// What the list box and the combo box share about their items: how an item's bytes are
// shown, the order LBS_SORT / CBS_SORT keeps, and the prefix search of LB_FINDSTRING and
// CB_FINDSTRING.
#pragma once

#include <QString>
#include <functional>
#include <string>

// The item's Windows-1252 bytes as shown; a control character shows as its picture
// (U+2400 and on), so a name holding a line feed stays on one row.
QString ShownItemText(const std::string& bytes);

// Orders two items as the sorted styles do: case ignored.
int CompareItems(const std::string& a, const std::string& b);

// Where a sorted control puts a new item: after every item that does not order after it.
int SortedPosition(int count, const std::function<std::string(int)>& itemAt,
                   const std::string& item);

// The first item after `start` (-1: from the first) that begins with `prefix`, case
// ignored, wrapping round to the items before it; -1 when none does.
int FindItemWithPrefix(int count, const std::function<std::string(int)>& itemAt, int start,
                       const std::string& prefix);

// A signed 16-bit index from a Win16 wParam (0xFFFF is -1).
inline int ItemIndex(unsigned wParam) {
    return static_cast<int16_t>(static_cast<uint16_t>(wParam));
}
