// ANSI text under both code pages over any bytes: NextAnsiCharacter walks every byte once
// in sequences of 1 to 4 bytes, each either a valid shortest-form UTF-8 sequence of its
// character or one byte read as its 1252 character; OEM text converted to UTF-8 and back
// is the same bytes; an edit control given the bytes gives them back exactly, also after
// a part of them is replaced. Every buffer is as large as the calls are told.
#include <cstring>
#include <memory>
#include <string>

#include <windows.h>

#include "fuzz_support.h"

namespace {

std::string Utf8Of(char32_t code) {
    std::string bytes;
    if (code < 0x80) {
        bytes.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        bytes.push_back(static_cast<char>(0xC0 | (code >> 6)));
        bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        bytes.push_back(static_cast<char>(0xE0 | (code >> 12)));
        bytes.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        bytes.push_back(static_cast<char>(0xF0 | (code >> 18)));
        bytes.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
    return bytes;
}

char32_t Windows1252Of(char byte) {
    TestSetAnsiCodePage(1252);
    const char32_t code = NextAnsiCharacter(&byte, 1).code;
    TestSetAnsiCodePage(CP_UTF8);
    return code;
}

void CheckCharacters(const std::string& text, UINT codePage) {
    for (size_t i = 0; i < text.size();) {
        const AnsiCharacter character = NextAnsiCharacter(text.data() + i, text.size() - i);
        FUZZ_CHECK(character.length >= 1 && character.length <= 4 && character.length <= text.size() - i);
        FUZZ_CHECK(character.columns <= 2);
        if (codePage == 1252) {
            FUZZ_CHECK(character.length == 1 && character.columns == 1);
        } else if (character.length > 1) {
            FUZZ_CHECK(character.code >= 0x80 && character.code <= 0x10FFFF);
            FUZZ_CHECK(character.code < 0xD800 || character.code > 0xDFFF);
            FUZZ_CHECK(Utf8Of(character.code) == text.substr(i, character.length));
        } else if (static_cast<unsigned char>(text[i]) >= 0x80) {
            FUZZ_CHECK(character.code == Windows1252Of(text[i]) && character.columns == 1);
        } else {
            FUZZ_CHECK(character.code == static_cast<unsigned char>(text[i]));
        }
        i += character.length;
    }
}

void CheckOemRoundTrip(const std::string& oem) {
    const size_t length = std::strlen(oem.c_str());
    const auto ansi = std::make_unique<char[]>(3 * length + 1);
    OemToAnsi(oem.c_str(), ansi.get());
    FUZZ_CHECK(std::strlen(ansi.get()) <= 3 * length);
    const auto back = std::make_unique<char[]>(3 * length + 1);
    AnsiToOem(ansi.get(), back.get());
    FUZZ_CHECK(std::string(back.get()) == oem.substr(0, length));
}

void CheckEditKeepsBytes(HWND edit, const std::string& text, size_t cut) {
    // The control holds one line: the bytes up to the first NUL, CR or LF.
    const std::string line = text.substr(0, text.find_first_of(std::string("\0\r\n", 3)));
    SetWindowText(edit, line.c_str());
    std::string back(line.size() + 1, '\0');
    FUZZ_CHECK(GetWindowText(edit, back.data(), static_cast<int>(back.size())) == static_cast<int>(line.size()));
    FUZZ_CHECK(back.c_str() == line);
    // Replacing a part leaves the bytes before and after it as they were.
    const WORD start = static_cast<WORD>(std::min(cut, line.size()));
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(start, start));
    const LRESULT selection = SendMessage(edit, EM_GETSEL, 0, 0);
    const size_t at = LOWORD(selection);
    FUZZ_CHECK(at <= start && HIWORD(selection) == at);
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("x"));
    std::string edited(line.size() + 2, '\0');
    GetWindowText(edit, edited.data(), static_cast<int>(edited.size()));
    const std::string expected = line.substr(0, at) + "x" + line.substr(at);
    FUZZ_CHECK(edited.c_str() == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HWND edit = [] {
        TestResetWindows();
        const HWND made = CreateWindow("edit", "", WS_POPUP, 0, 0, 200, 20, 0, 0, 0, nullptr);
        SendMessage(made, EM_LIMITTEXT, 0, 0);
        return made;
    }();
    if (size == 0) {
        return 0;
    }
    const size_t cut = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (const UINT codePage : {UINT{1252}, CP_UTF8}) {
        TestSetAnsiCodePage(codePage);
        CheckCharacters(text, codePage);
        if (codePage == CP_UTF8) {
            CheckOemRoundTrip(text);
        }
        if (text.size() <= 1000) {
            CheckEditKeepsBytes(edit, text, cut);
        }
    }
    TestSetAnsiCodePage(1252);
    return 0;
}
