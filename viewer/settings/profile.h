// The settings profile: LoadSettings fills the Settings record from the profile file
// AppName + ".INI" (in the platform's Windows directory), SaveSettings writes it back.
// WinMain loads once, before any window exists; the main window saves when it is
// destroyed (force 0) and for "Save Settings Now" (force 1).
#pragma once

#include <windows.h>

struct ProfileRecord {
    // AppName + ".INI", without a directory; built anew on every load and save.
    char ProfileFile[16] = {};
};

extern ProfileRecord Profile;

// Puts the record back to its value at start (used by tests).
void ResetProfile();

// Reads every key of the profile into the Settings record, with the default of each key
// that is missing. WindowRect and ShowState change only for a complete Window value.
void LoadSettings();

// Writes SaveOnExit, and every other key too when SaveOnExit is on or force is non-zero.
// ShowState is taken from the main window first. Failures of the writer are not noticed.
void SaveSettings(WORD force);
