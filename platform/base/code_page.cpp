// The ANSI code page of the run: chosen once from LISKET_CODEPAGE or the locale.
#include "base/code_page.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <string>


namespace code_page {

UINT Current = 0;

UINT Decide() {
    Current = ChooseAnsiCodePage(std::getenv("LISKET_CODEPAGE"), std::getenv("LC_ALL"),
                                 std::getenv("LC_CTYPE"), std::getenv("LANG"));
    return Current;
}

} // namespace code_page

namespace {

// Lower case without '-' and '_', so "UTF-8", "utf8" and "Utf_8" compare equal.
std::string Normalized(const char* name) {
    std::string result;
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c == '-' || *c == '_') {
            continue;
        }
        result.push_back(*c >= 'A' && *c <= 'Z' ? static_cast<char>(*c - 'A' + 'a') : *c);
    }
    return result;
}

bool IsSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

// Whether a locale name ("en_US.UTF-8@euro", "C.utf8", "de_DE") names a UTF-8 character
// set. A name without one is asked of the C library, which knows the set of an installed
// locale; "C" and "POSIX" are ASCII.
bool LocaleIsUtf8(const std::string& name) {
    const size_t dot = name.find('.');
    if (dot != std::string::npos) {
        const size_t at = name.find('@', dot);
        const std::string set = name.substr(dot + 1, at == std::string::npos ? std::string::npos : at - dot - 1);
        return Normalized(set.c_str()) == "utf8";
    }
    if (name == "C" || name == "POSIX") {
        return false;
    }
    const locale_t locale = newlocale(LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) {
        return false;
    }
    const bool utf8 = Normalized(nl_langinfo_l(CODESET, locale)) == "utf8";
    freelocale(locale);
    return utf8;
}

} // namespace

UINT ChooseAnsiCodePage(const char* override, const char* lcAll, const char* lcCtype,
                        const char* lang) {
    if (IsSet(override)) {
        const std::string value = Normalized(override);
        if (value == "1252") {
            return 1252;
        }
        if (value == "utf8" || value == "65001") {
            return CP_UTF8;
        }
    }
    for (const char* name : {lcAll, lcCtype, lang}) {
        if (IsSet(name)) {
            return LocaleIsUtf8(name) ? CP_UTF8 : 1252;
        }
    }
    return 1252;
}
