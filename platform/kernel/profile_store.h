// The profiles kept in memory, as Windows keeps them: each file is read once and kept
// while it is unchanged on disk, and the writes to it are gathered and written out
// together, in one locked read, change and replace that keeps what other programs wrote
// in between.
//
// Gathered writes reach the disk when the caller flushes the file, when the layer's
// message loop finds nothing to do after a write, and when the program ends. Used by the
// profile calls (profile.cpp) and the message loop.
#pragma once

#include <string>

#include "kernel/profile_text.h"

struct ProfileEdit {
    enum class Kind { SetValue, DeleteKey, DeleteSection };
    Kind kind = Kind::SetValue;
    std::string section;
    std::string key;
    std::string value;
};

// The file a profile name stands for (ProfilePath, then ProfileTarget), where a file this
// program has created but not flushed yet counts as existing: a name that differs from
// it only in case stands for it. Empty when the name's links cannot be followed.
std::string ProfileTargetOf(const char* file);

// The profile's text with the gathered writes in it, read anew when the file changed on
// disk; nullptr when the file exists but cannot be read. Target is a ProfileTarget.
const ProfileText* KeptProfileText(const std::string& target);

// Makes the change in the kept text and gathers it for the next flush. False, with
// nothing changed, when the file cannot be read, when this user may not write it or its
// folder (the Windows directory alone may be created), or when the file would grow past
// ProfileSizeLimit.
bool GatherProfileEdit(const std::string& target, const ProfileEdit& edit);

// Writes the file's gathered changes out. True when nothing is left to write; false when
// the write failed (the changes stay gathered, the file on disk is as it was).
bool FlushProfile(const std::string& target);

// Flushes every profile once after a write: called when the message loop has nothing
// to do. Does nothing (and costs nothing) when no write came since the last time.
void FlushProfilesWhenIdle();
