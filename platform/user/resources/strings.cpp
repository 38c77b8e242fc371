// String resources: LoadString on the module's registered string table.
#include "win/resources.h"
#include "win/user.h"

// LoadString (USER)
// Copies the string with that id into the buffer, cut to size - 1 characters, always
// terminated; returns the characters copied. A missing string (or an empty one, which a
// Win16 string table cannot tell from a missing one) gives 0 and an empty buffer.
int WINAPI LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    const StringResource* entry = FindStringResource(instance, id);
    int length = 0;
    if (entry != nullptr && entry->text != nullptr) {
        for (; length < size - 1 && entry->text[length] != '\0'; ++length) {
            buffer[length] = entry->text[length];
        }
    }
    buffer[length] = '\0';
    return length;
}
