// The program-wide Settings record and its values before loading.
#include "settings/settings.h"

SettingsRecord Settings;

void ResetSettings() {
    Settings = SettingsRecord{};
}
