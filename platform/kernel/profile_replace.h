// Replacing a profile file safely while other running programs may read and write it.
//
// Every program of the layer that writes a profile holds the lock of the profile's folder
// (an flock on the folder itself, so no lock file is left in the user's folder) from the
// moment it reads the file for the last time until its new file has taken the old one's
// place. The new file is written under a temporary name in the same folder and renamed
// over the old one, so the profile is at every moment the old or the new whole file.
#pragma once

#include <string>

#include "win/testing.h"

// Holds the folder's lock for as long as it lives. Waits a few seconds at most for
// another program to finish its write; Held() is false when the lock could not be had
// (the folder cannot be opened, or its file system has no locks), and the caller then
// goes on without it.
class ProfileFolderLock {
  public:
    explicit ProfileFolderLock(const std::string& folder);
    ~ProfileFolderLock();
    ProfileFolderLock(const ProfileFolderLock&) = delete;
    ProfileFolderLock& operator=(const ProfileFolderLock&) = delete;

    bool Held() const { return held_; }

  private:
    int folder_ = -1;
    bool held_ = false;
};

// Removes the temporary files that a program killed in the middle of a write left in the
// folder: only names the layer makes, and only those no live program holds. The caller
// holds the folder's lock.
void RemoveOrphanedProfileTemporaries(const std::string& folder);

// Writes the content under a temporary name in the target's folder (with the old file's
// mode and, where the host allows, its owner), makes it durable and renames it over the
// target. False when any step fails; the old file is then untouched and the temporary
// file removed. The caller holds the folder's lock and has checked the rights.
bool ReplaceProfileFile(const std::string& target, const std::string& content);

// Calls the test hook of win/testing.h at a step of a flush, when one is set.
void ReachProfileFlushStep(TestProfileFlushStep step);
