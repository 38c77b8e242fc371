// Resource tables: each module's registered resources and the lookup by name or integer id.
//
// Owns the map from instance handle to the module's tables. Every call that loads a
// resource (strings, menus, accelerators, icons, bitmaps, dialogs) finds it here.
#include <cctype>
#include <cstdlib>
#include <map>

#include "win/resources.h"

namespace {

std::map<HINSTANCE, const ModuleResources*>& Modules() {
    static std::map<HINSTANCE, const ModuleResources*> modules;
    return modules;
}

const ModuleResources* ModuleOf(HINSTANCE instance) {
    const auto found = Modules().find(instance);
    return found == Modules().end() ? nullptr : found->second;
}

// The integer id a name stands for: MAKEINTRESOURCE(id), or the text "#id" as the resource
// compiler and FindResource accept it. False for a plain text name.
bool IntegerIdOf(LPCSTR name, WORD* id) {
    if (IS_INTRESOURCE(name)) {
        *id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
        return true;
    }
    if (name[0] != '#' || name[1] == '\0') {
        return false;
    }
    unsigned long value = 0;
    for (const char* digit = name + 1; *digit != '\0'; ++digit) {
        if (!std::isdigit(static_cast<unsigned char>(*digit))) {
            return false;
        }
        value = value * 10 + static_cast<unsigned long>(*digit - '0');
        if (value > 0xFFFF) {
            return false;
        }
    }
    *id = static_cast<WORD>(value);
    return true;
}

bool TextNamesEqual(LPCSTR a, LPCSTR b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (std::toupper(static_cast<unsigned char>(*a)) !=
            std::toupper(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    return *a == *b;
}

bool NamesMatch(LPCSTR wanted, LPCSTR defined) {
    if (wanted == nullptr || defined == nullptr) {
        return false;
    }
    WORD wantedId = 0;
    WORD definedId = 0;
    const bool wantedIsId = IntegerIdOf(wanted, &wantedId);
    const bool definedIsId = IntegerIdOf(defined, &definedId);
    if (wantedIsId || definedIsId) {
        return wantedIsId && definedIsId && wantedId == definedId;
    }
    return TextNamesEqual(wanted, defined);
}

template <typename Resource>
const Resource* FindNamed(std::span<const Resource> resources, LPCSTR name) {
    for (const Resource& resource : resources) {
        if (NamesMatch(name, resource.name)) {
            return &resource;
        }
    }
    return nullptr;
}

} // namespace

// RegisterModuleResources (layer; no Windows counterpart)
// Stands in for the resources a Windows module carries in its executable file.
BOOL RegisterModuleResources(HINSTANCE instance, const ModuleResources* resources) {
    if (instance == 0) {
        return FALSE;
    }
    if (resources == nullptr) {
        Modules().erase(instance);
    } else {
        Modules()[instance] = resources;
    }
    return TRUE;
}

// FindStringResource and the other Find*Resource calls (layer)
// Stand in for FindResource: a name or integer id in the module's tables.
const StringResource* FindStringResource(HINSTANCE instance, UINT id) {
    const ModuleResources* module = ModuleOf(instance);
    if (module == nullptr) {
        return nullptr;
    }
    for (const StringResource& entry : module->strings) {
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

const MenuResource* FindMenuResource(HINSTANCE instance, LPCSTR name) {
    const ModuleResources* module = ModuleOf(instance);
    return module == nullptr ? nullptr : FindNamed(module->menus, name);
}

const AcceleratorResource* FindAcceleratorResource(HINSTANCE instance, LPCSTR name) {
    const ModuleResources* module = ModuleOf(instance);
    return module == nullptr ? nullptr : FindNamed(module->accelerators, name);
}

const IconResource* FindIconResource(HINSTANCE instance, LPCSTR name) {
    const ModuleResources* module = ModuleOf(instance);
    return module == nullptr ? nullptr : FindNamed(module->icons, name);
}

const BitmapResource* FindBitmapResource(HINSTANCE instance, LPCSTR name) {
    const ModuleResources* module = ModuleOf(instance);
    return module == nullptr ? nullptr : FindNamed(module->bitmaps, name);
}

const DialogResource* FindDialogResource(HINSTANCE instance, LPCSTR name) {
    const ModuleResources* module = ModuleOf(instance);
    return module == nullptr ? nullptr : FindNamed(module->dialogs, name);
}
