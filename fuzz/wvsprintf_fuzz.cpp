// wvsprintf and wvnsprintf over the formats the program uses, with long texts and any
// numbers, against the C library's formatting of the same values at Win16 widths; then
// formats built from every directive the layer knows (flags, widths and precisions of
// any length), checked for bounds. Every buffer is exactly as large as the call is told.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>
#include <windows.h>

#include "fuzz_support.h"

namespace {

constexpr int LargestSize = 2 * WSPRINTF_LIMIT;

// What the layer wrote into a buffer of exactly size bytes (at least one byte is
// allocated, and a size of 0 must leave it untouched).
struct Formatted {
    int result;
    std::string text;
};

Formatted FormatBounded(int size, const char* format, ...) {
    const auto buffer = std::make_unique<char[]>(size > 0 ? size : 1);
    buffer[0] = 'X';
    va_list arguments;
    va_start(arguments, format);
    const int result = wvnsprintf(buffer.get(), size, format, arguments);
    va_end(arguments);
    if (size == 0) {
        FUZZ_CHECK(result == 0 && buffer[0] == 'X');
        return {result, ""};
    }
    // The result counts what was stored, the zero after it excluded.
    FUZZ_CHECK(result >= 0 && result < size && buffer[result] == '\0');
    return {result, std::string(buffer.get(), size_t(result))};
}

Formatted FormatUnbounded(const char* format, ...) {
    const auto buffer = std::make_unique<char[]>(WSPRINTF_LIMIT);
    va_list arguments;
    va_start(arguments, format);
    const int result = wvsprintf(buffer.get(), format, arguments);
    va_end(arguments);
    FUZZ_CHECK(result >= 0 && result < WSPRINTF_LIMIT && buffer[result] == '\0');
    return {result, std::string(buffer.get(), size_t(result))};
}

// The C library's text for the same values, cut as a buffer of size bytes cuts it.
template <typename... Values>
std::string Reference(int size, const char* format, Values... values) {
    const int length = std::snprintf(nullptr, 0, format, values...);
    std::string text(size_t(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, values...);
    text.resize(size_t(length));
    return text.substr(0, size_t(size > 0 ? size - 1 : 0));
}

// One of the program's formats with its values: the layer's %d and %u take 16 bits, %ld
// 32, so the reference is given the values already cut to those widths.
void CheckProgramFormat(FuzzedDataProvider& input, int size) {
    const int32_t n[5] = {input.ConsumeIntegral<int32_t>(), input.ConsumeIntegral<int32_t>(),
                          input.ConsumeIntegral<int32_t>(), input.ConsumeIntegral<int32_t>(),
                          input.ConsumeIntegral<int32_t>()};
    const std::string s = input.ConsumeRandomLengthString(3 * WSPRINTF_LIMIT);
    const char* text = s.c_str();
    const auto d = [](int32_t v) { return int(int16_t(v)); };
    const auto u = [](int32_t v) { return unsigned(uint16_t(v)); };

    const auto check = [size](const Formatted& bounded, const Formatted& unbounded, const std::string& full) {
        FUZZ_CHECK(bounded.text == full.substr(0, size_t(size > 0 ? size - 1 : 0)));
        FUZZ_CHECK(unbounded.text == full.substr(0, WSPRINTF_LIMIT - 1));
    };
    switch (input.ConsumeIntegralInRange<int>(0, 13)) {
    case 0:
        check(FormatBounded(size, "%d", n[0]), FormatUnbounded("%d", n[0]), Reference(LargestSize, "%d", d(n[0])));
        break;
    case 1:
        check(FormatBounded(size, "%d%%", n[0]), FormatUnbounded("%d%%", n[0]),
              Reference(LargestSize, "%d%%", d(n[0])));
        break;
    case 2:
        check(FormatBounded(size, "%ld", LONG(n[0])), FormatUnbounded("%ld", LONG(n[0])),
              Reference(LargestSize, "%ld", long(n[0])));
        break;
    case 3:
        check(FormatBounded(size, "%u", n[0]), FormatUnbounded("%u", n[0]), Reference(LargestSize, "%u", u(n[0])));
        break;
    case 4:
        check(FormatBounded(size, "%u:%u", n[0], n[1]), FormatUnbounded("%u:%u", n[0], n[1]),
              Reference(LargestSize, "%u:%u", u(n[0]), u(n[1])));
        break;
    case 5:
        check(FormatBounded(size, "%u %u %u %u %u", n[0], n[1], n[2], n[3], n[4]),
              FormatUnbounded("%u %u %u %u %u", n[0], n[1], n[2], n[3], n[4]),
              Reference(LargestSize, "%u %u %u %u %u", u(n[0]), u(n[1]), u(n[2]), u(n[3]), u(n[4])));
        break;
    case 6:
        check(FormatBounded(size, "%s - ", text), FormatUnbounded("%s - ", text),
              Reference(LargestSize * 2, "%s - ", text));
        break;
    case 7:
        check(FormatBounded(size, "%s.HLP", text), FormatUnbounded("%s.HLP", text),
              Reference(LargestSize * 2, "%s.HLP", text));
        break;
    case 8:
        check(FormatBounded(size, "%sList", text), FormatUnbounded("%sList", text),
              Reference(LargestSize * 2, "%sList", text));
        break;
    case 9:
        check(FormatBounded(size, "%sStat", text), FormatUnbounded("%sStat", text),
              Reference(LargestSize * 2, "%sStat", text));
        break;
    case 10:
        check(FormatBounded(size, "'%s' not found", text), FormatUnbounded("'%s' not found", text),
              Reference(LargestSize * 2, "'%s' not found", text));
        break;
    case 11:
        check(FormatBounded(size, "Unable to open %s", text), FormatUnbounded("Unable to open %s", text),
              Reference(LargestSize * 2, "Unable to open %s", text));
        break;
    case 12: {
        const char* format = "Can't handle more than %d lines.\nHope it's ok to skip what remains.";
        check(FormatBounded(size, format, n[0]), FormatUnbounded(format, n[0]),
              Reference(LargestSize, format, d(n[0])));
        break;
    }
    default: {
        const char* format = "The path named on the command line is longer than %d characters.\nNo file is opened.";
        check(FormatBounded(size, format, n[0]), FormatUnbounded(format, n[0]),
              Reference(LargestSize, format, d(n[0])));
        break;
    }
    }
}

// A format of literal text and directives with any flags, width and precision. Numbers
// only, or one text: each directive's argument is then of a known type.
std::string BuildFormat(FuzzedDataProvider& input, bool forText) {
    std::string format;
    int directives = 0;
    while (input.remaining_bytes() > 0 && format.size() < 200) {
        const uint8_t piece = input.ConsumeIntegral<uint8_t>();
        if (piece < 96) {
            const char c = char(piece + 32);
            format += c == '%' ? "%%" : std::string(1, c); // literal text
            continue;
        }
        format += '%';
        const std::string flags = "-#0";
        for (int i = input.ConsumeIntegralInRange<int>(0, 3); i > 0; --i) {
            format += flags[input.ConsumeIntegralInRange<size_t>(0, 2)];
        }
        format += std::to_string(input.ConsumeIntegralInRange<uint64_t>(0, 99999999999ull)).substr(
            0, input.ConsumeIntegralInRange<size_t>(0, 11));
        if (input.ConsumeBool()) {
            format += '.';
            format += std::to_string(input.ConsumeIntegralInRange<uint64_t>(0, 99999999999ull)).substr(
                0, input.ConsumeIntegralInRange<size_t>(0, 11));
        }
        if (input.ConsumeBool()) {
            format += input.ConsumeBool() ? 'l' : 'L';
        }
        const std::string types = forText ? "s" : "cdiuxX";
        if (forText && directives == 1) {
            format += 'd'; // a number after the text: its argument is passed too
        } else {
            format += types[input.ConsumeIntegralInRange<size_t>(0, types.size() - 1)];
        }
        if (++directives == 8 || (forText && directives == 2)) {
            break;
        }
    }
    return format;
}

void CheckBuiltFormat(FuzzedDataProvider& input, int size) {
    const bool forText = input.ConsumeBool();
    const std::string format = BuildFormat(input, forText);
    const std::string s = input.ConsumeRandomLengthString(3 * WSPRINTF_LIMIT);
    int32_t n[8];
    for (int32_t& value : n) {
        value = input.ConsumeIntegral<int32_t>();
    }
    Formatted bounded;
    Formatted largest;
    if (forText) {
        bounded = FormatBounded(size, format.c_str(), s.c_str(), n[0]);
        largest = FormatBounded(LargestSize, format.c_str(), s.c_str(), n[0]);
        FormatUnbounded(format.c_str(), s.c_str(), n[0]);
    } else {
        bounded = FormatBounded(size, format.c_str(), n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]);
        largest = FormatBounded(LargestSize, format.c_str(), n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]);
        FormatUnbounded(format.c_str(), n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]);
    }
    // A smaller buffer holds the start of what a larger one holds.
    FUZZ_CHECK(largest.text.compare(0, bounded.text.size(), bounded.text) == 0);
    FUZZ_CHECK(bounded.text.size() == std::min(largest.text.size(), size_t(size > 0 ? size - 1 : 0)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const int bufferSize = input.ConsumeIntegralInRange<int>(0, LargestSize);
    if (input.ConsumeBool()) {
        CheckProgramFormat(input, bufferSize);
    } else {
        CheckBuiltFormat(input, bufferSize);
    }
    return 0;
}
