// Formatting: wsprintf, wvsprintf and the bounded wvnsprintf.
//
// Directives: %[-][#][0][width][.precision]type with type c, d, i, u, x, X, s and the
// 32-bit forms ld, li, lu, lx, lX; %% writes one percent sign. As on Win16, %d and %u
// take a 16-bit value (the argument is read as an int and cut to 16 bits) and %ld/%lu a
// 32-bit LONG or DWORD. An unknown directive is copied as it stands.
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>

#include "win/user.h"

namespace {

// Writes into the buffer as long as there is room, always leaving space for the zero.
class Output {
public:
    Output(char* buffer, int size) : buffer_(buffer), size_(size) {}
    void Put(char c) {
        if (length_ + 1 < size_) {
            buffer_[length_++] = c;
        }
    }
    // Stops once the buffer is full, so a width of any size costs no more than the buffer.
    void Repeat(char c, int count) {
        for (int i = 0; i < count && length_ + 1 < size_; ++i) {
            Put(c);
        }
    }
    int Finish() {
        if (size_ > 0) {
            buffer_[length_] = '\0';
        }
        return length_;
    }

private:
    char* buffer_;
    int size_;
    int length_ = 0;
};

struct Directive {
    bool leftAlign = false;
    bool alternate = false;
    bool zeroPad = false;
    int width = 0;
    int precision = -1;
    bool isLong = false;
    char type = 0;
};

// Reads the decimal digits of a width or precision. A count past INT_MAX stays at INT_MAX:
// no buffer is that long, so the field fills whatever buffer there is.
int ParseCount(const char*& p) {
    int count = 0;
    while (*p >= '0' && *p <= '9') {
        const int digit = *p++ - '0';
        count = count > (INT_MAX - digit) / 10 ? INT_MAX : count * 10 + digit;
    }
    return count;
}

// Reads the directive after a '%'; returns the position after it.
const char* ParseDirective(const char* p, Directive& d) {
    for (;; ++p) {
        if (*p == '-') {
            d.leftAlign = true;
        } else if (*p == '#') {
            d.alternate = true;
        } else if (*p == '0') {
            d.zeroPad = true;
        } else {
            break;
        }
    }
    d.width = ParseCount(p);
    if (*p == '.') {
        ++p;
        d.precision = ParseCount(p);
    }
    if (*p == 'l' || *p == 'L') {
        d.isLong = true;
        ++p;
    }
    d.type = *p;
    return *p ? p + 1 : p;
}

void PutField(Output& out, const Directive& d, const char* text, int length, const char* prefix) {
    const int prefixLength = static_cast<int>(std::strlen(prefix));
    const int padding = d.width > length + prefixLength ? d.width - length - prefixLength : 0;
    if (!d.leftAlign && !d.zeroPad) {
        out.Repeat(' ', padding);
    }
    for (const char* q = prefix; *q; ++q) {
        out.Put(*q);
    }
    if (!d.leftAlign && d.zeroPad) {
        out.Repeat('0', padding);
    }
    for (int i = 0; i < length; ++i) {
        out.Put(text[i]);
    }
    if (d.leftAlign) {
        out.Repeat(' ', padding);
    }
}

void PutNumber(Output& out, const Directive& d, va_list& arguments) {
    const int raw = va_arg(arguments, int);
    char digits[16];
    const char* prefix = "";
    unsigned long magnitude = 0;
    int base = 10;
    const bool upper = d.type == 'X';
    if (d.type == 'd' || d.type == 'i') {
        const long value = d.isLong ? static_cast<long>(static_cast<int32_t>(raw))
                                    : static_cast<long>(static_cast<int16_t>(raw));
        if (value < 0) {
            prefix = "-";
            magnitude = static_cast<unsigned long>(-value);
        } else {
            magnitude = static_cast<unsigned long>(value);
        }
    } else {
        magnitude = d.isLong ? static_cast<uint32_t>(raw) : static_cast<uint16_t>(raw);
        if (d.type == 'x' || d.type == 'X') {
            base = 16;
            if (d.alternate && magnitude != 0) {
                prefix = upper ? "0X" : "0x";
            }
        }
    }
    int length = 0;
    do {
        const int digit = static_cast<int>(magnitude % base);
        digits[length++] = static_cast<char>(digit < 10 ? '0' + digit : (upper ? 'A' : 'a') + digit - 10);
        magnitude /= base;
    } while (magnitude != 0);
    while (length < d.precision && length < static_cast<int>(sizeof digits)) {
        digits[length++] = '0';
    }
    for (int i = 0; i < length / 2; ++i) {
        std::swap(digits[i], digits[length - 1 - i]);
    }
    PutField(out, d, digits, length, prefix);
}

} // namespace

// wvnsprintf (USER)
// Formats into a buffer of size bytes: at most size - 1 characters and the zero. Returns
// the number of characters stored. This bounded form comes from later Windows versions;
// the layer's callers use it wherever a text of outside length is formatted.
int WINAPI wvnsprintf(LPSTR buffer, int size, LPCSTR format, va_list arguments) {
    Output out(buffer, size);
    va_list args;
    va_copy(args, arguments);
    for (const char* p = format; *p != '\0';) {
        if (*p != '%') {
            out.Put(*p++);
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            out.Put('%');
            ++p;
            continue;
        }
        Directive d;
        p = ParseDirective(p, d);
        switch (d.type) {
        case 'd': case 'i': case 'u': case 'x': case 'X':
            PutNumber(out, d, args);
            break;
        case 'c': {
            // A zero character ends no text here: as on Windows it is left out, and not
            // counted, like an empty text in its field.
            const char c = static_cast<char>(va_arg(args, int));
            PutField(out, d, &c, c != '\0' ? 1 : 0, "");
            break;
        }
        case 's': {
            const char* text = va_arg(args, const char*);
            if (text == nullptr) {
                text = "(null)";
            }
            int length = static_cast<int>(std::strlen(text));
            if (d.precision >= 0 && d.precision < length) {
                length = d.precision;
            }
            PutField(out, d, text, length, "");
            break;
        }
        default:
            // As on Windows, a conversion it does not know stands for itself: the
            // character is copied without the '%' and what came between. A directive cut
            // short by the end of the format is copied as written.
            if (d.type != '\0') {
                out.Put(d.type);
            } else {
                for (const char* q = start; q < p; ++q) {
                    out.Put(*q);
                }
            }
            break;
        }
    }
    va_end(args);
    return out.Finish();
}

// wvsprintf (USER)
// As Windows: formats into the buffer and stops at WSPRINTF_LIMIT bytes, the zero
// included; the buffer must hold that much or the formatted text.
int WINAPI wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments) {
    return wvnsprintf(buffer, WSPRINTF_LIMIT, format, arguments);
}

// wsprintf (USER)
// wvsprintf with the values as arguments.
int WINAPIV wsprintf(LPSTR buffer, LPCSTR format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int length = wvsprintf(buffer, format, arguments);
    va_end(arguments);
    return length;
}
