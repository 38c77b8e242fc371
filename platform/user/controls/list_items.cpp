// Items of the list box and the combo box: shown text, sort order and prefix search.
#include "user/controls/list_items.h"

#include "gdi/ansi_codepage.h"

namespace {

QString Folded(const std::string& bytes) {
    return AnsiToQString(bytes.data(), static_cast<int>(bytes.size())).toCaseFolded();
}

} // namespace

QString ShownItemText(const std::string& bytes) {
    QString text = AnsiToQString(bytes.data(), static_cast<int>(bytes.size()));
    for (QChar& character : text) {
        if (character.unicode() < 0x20) {
            // The code is the offset into the pictures, so a line feed (0x0A) becomes U+240A; one
            // unit replaces one, and the length stays.
            character = QChar(0x2400 + character.unicode());
        } else if (character.unicode() == 0x7F) {
            character = QChar(0x2421);
        }
    }
    return text;
}

// Compares the folded texts by character code, not by locale; names differing only in case give 0.
int CompareItems(const std::string& a, const std::string& b) {
    return Folded(a).compare(Folded(b));
}

int SortedPosition(int count, const std::function<std::string(int)>& itemAt,
                   const std::string& item) {
    int low = 0;
    int high = count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        // The halving relies on items already in CompareItems order. An equal item moves low past
        // it: "B" into a, b, c tries b, then c, and returns 2.
        if (CompareItems(itemAt(middle), item) > 0) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

int FindItemWithPrefix(int count, const std::function<std::string(int)>& itemAt, int start,
                       const std::string& prefix) {
    if (count <= 0) {
        return -1;
    }
    const QString wanted = Folded(prefix);
    // For the last item this equals count, which the modulo below wraps to 0.
    const int first = (start < 0 || start >= count) ? 0 : start + 1;
    // With count 3 and start 1 the order is 2, 0, 1, so the start item is tried last.
    for (int step = 0; step < count; ++step) {
        const int index = (first + step) % count;
        if (Folded(itemAt(index)).startsWith(wanted)) {
            return index;
        }
    }
    return -1;
}
