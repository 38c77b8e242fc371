// Registered window messages: RegisterWindowMessage.
#include <map>
#include <string>

#include "win/user.h"

namespace {

// Numbers from 0xC000 up, one per name, as Windows hands them out.
constexpr UINT FirstRegisteredMessage = 0xC000;

std::string Folded(LPCSTR name) {
    std::string folded;
    for (const char* p = name; *p != '\0'; ++p) {
        folded += (*p >= 'A' && *p <= 'Z') ? static_cast<char>(*p + 32) : *p;
    }
    return folded;
}

} // namespace

// RegisterWindowMessage (USER)
// The message number for a name, the same for every caller that registers that name
// (names compare ignoring case), from 0xC000 to 0xFFFF; 0 for an empty name or when the
// numbers run out. Windows shares the numbers between programs; here they are the
// program's own, which is all its windows and dialogs need.
UINT WINAPI RegisterWindowMessage(LPCSTR name) {
    static std::map<std::string, UINT> registered;
    if (name == nullptr || *name == '\0') {
        return 0;
    }
    const std::string key = Folded(name);
    if (const auto found = registered.find(key); found != registered.end()) {
        return found->second;
    }
    if (registered.size() > 0xFFFFu - FirstRegisteredMessage) {
        return 0;
    }
    const UINT number = static_cast<UINT>(FirstRegisteredMessage + registered.size());
    registered.emplace(key, number);
    return number;
}
