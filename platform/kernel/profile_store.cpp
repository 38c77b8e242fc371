// Kept profiles: reading each file once, gathering writes, flushing them under the lock.
//
// A kept profile is the file's text as last read, with every gathered change made in it.
// Each call looks at the file first (one stat): while its identity and time stamps are
// the same and its read was settled (see ReadProfileFile), the kept text stands; else the
// file is read again and the gathered changes are made anew in what it now holds. A flush
// does the same under the folder's lock, so changes another program made meanwhile are
// kept and only the keys this program wrote are changed.
#include "kernel/profile_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "kernel/profile_file.h"
#include "kernel/profile_replace.h"
#include "win/testing.h"

namespace {

// Enough changes for a few saves of every setting; more are written out at once, so
// that a caller that never lets the program go idle cannot fill the memory.
constexpr size_t GatheredLimit = 256;

struct KeptProfile {
    bool loaded = false;
    ProfileReadResult result = ProfileReadResult::Missing;
    ProfileFileIdentity identity;
    bool settled = false;
    ProfileText text{""};
    std::vector<ProfileEdit> gathered;
};

struct ProfileStore {
    std::map<std::string, KeptProfile> files;
    std::set<std::string> clearedFolders; // folders cleared of orphaned temporaries
    bool writtenSinceIdle = false;
    bool flushAtExitRegistered = false;
};

// Never destroyed: the flush at the end of the program runs after static destructors
// may have begun.
ProfileStore& Store() {
    static ProfileStore* store = new ProfileStore;
    return *store;
}

void Apply(ProfileText& text, const ProfileEdit& edit) {
    switch (edit.kind) {
    case ProfileEdit::Kind::SetValue:
        text.SetValue(edit.section, edit.key, edit.value);
        break;
    case ProfileEdit::Kind::DeleteKey:
        text.DeleteKey(edit.section, edit.key);
        break;
    case ProfileEdit::Kind::DeleteSection:
        text.DeleteSection(edit.section);
        break;
    }
}

ProfileText WithGathered(const std::string& content, const std::vector<ProfileEdit>& gathered) {
    ProfileText text(content);
    for (const ProfileEdit& edit : gathered) {
        Apply(text, edit);
    }
    return text;
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return fold(static_cast<unsigned char>(x)) == fold(static_cast<unsigned char>(y));
           });
}

bool IsWindowsDirectory(const std::string& folder) {
    return folder == WindowsDirectoryPath();
}

// What a start of the program does once for each folder it keeps a profile in: remove
// the temporary files of programs killed in the middle of a write.
void ClearFolderOnce(const std::string& folder) {
    if (!Store().clearedFolders.insert(folder).second || !MayWriteProfileFolder(folder)) {
        return;
    }
    ProfileFolderLock lock(folder);
    if (lock.Held()) {
        RemoveOrphanedProfileTemporaries(folder);
    }
}

KeptProfile& Kept(const std::string& target) {
    KeptProfile& kept = Store().files[target];
    ClearFolderOnce(ProfileFolder(target));
    if (kept.loaded && kept.settled && ProfileIdentityOf(target) == kept.identity) {
        return kept;
    }
    ProfileRead read = ReadProfileFile(target);
    kept.loaded = true;
    kept.result = read.result;
    kept.identity = read.identity;
    kept.settled = read.settled;
    kept.text = WithGathered(read.content, kept.gathered);
    return kept;
}

void FlushEverything() {
    for (auto& [target, kept] : Store().files) {
        if (!kept.gathered.empty()) {
            FlushProfile(target);
        }
    }
}

void FlushAtExit() {
    ProfileStore& store = Store();
    if (!store.flushAtExitRegistered) {
        store.flushAtExitRegistered = true;
        std::atexit(FlushEverything);
    }
}

} // namespace

std::string ProfileTargetOf(const char* file) {
    const std::string path = ProfilePath(file);
    if (file == nullptr || std::strchr(file, '/') != nullptr || ProfileIdentityOf(path).exists) {
        return ProfileTarget(path);
    }
    const std::string folder = ProfileFolder(path);
    for (const auto& [target, kept] : Store().files) {
        if (!kept.gathered.empty() && ProfileFolder(target) == folder &&
            SameNameIgnoringCase(target.substr(folder.size() + 1), file)) {
            return target;
        }
    }
    return ProfileTarget(path);
}

const ProfileText* KeptProfileText(const std::string& target) {
    const KeptProfile& kept = Kept(target);
    return kept.result == ProfileReadResult::Failed ? nullptr : &kept.text;
}

bool GatherProfileEdit(const std::string& target, const ProfileEdit& edit) {
    KeptProfile& kept = Kept(target);
    if (kept.result == ProfileReadResult::Failed ||
        !MayWriteProfile(target, IsWindowsDirectory(ProfileFolder(target)))) {
        return false;
    }
    // A change adds at most its names, its value and a few characters of syntax: only a
    // file near the limit needs the change tried on a copy first.
    const size_t mostAdded = edit.section.size() + edit.key.size() + edit.value.size() + 16;
    if (kept.text.Size() + mostAdded > ProfileSizeLimit) {
        ProfileText trial = kept.text;
        Apply(trial, edit);
        if (trial.Size() > ProfileSizeLimit) {
            return false;
        }
        kept.text = std::move(trial);
    } else {
        Apply(kept.text, edit);
    }
    kept.gathered.push_back(edit);
    Store().writtenSinceIdle = true;
    FlushAtExit();
    if (kept.gathered.size() >= GatheredLimit) {
        FlushProfile(target);
    }
    return true;
}

bool FlushProfile(const std::string& target) {
    auto found = Store().files.find(target);
    if (found == Store().files.end() || found->second.gathered.empty()) {
        return true;
    }
    KeptProfile& kept = found->second;
    const std::string folder = ProfileFolder(target);
    if (!MayWriteProfile(target, IsWindowsDirectory(folder))) {
        return false;
    }
    if (ProfileIdentityOf(folder).exists == false) {
        // No folder, so no file and nobody to share it with: only a change that leaves
        // something to write creates the (Windows) directory.
        if (WithGathered("", kept.gathered).Size() == 0) {
            kept.gathered.clear();
            return true;
        }
        if (!MakeProfileFolder(folder)) {
            return false;
        }
    }
    ProfileFolderLock lock(folder);
    ReachProfileFlushStep(TestProfileFlushStep::Locked);
    if (lock.Held()) {
        RemoveOrphanedProfileTemporaries(folder);
    }
    const ProfileRead read = ReadProfileFile(target);
    ReachProfileFlushStep(TestProfileFlushStep::Reread);
    if (read.result == ProfileReadResult::Failed) {
        return false;
    }
    ProfileText text = WithGathered(read.content, kept.gathered);
    const std::string changed = text.Content();
    const bool nothingToWrite =
        read.result == ProfileReadResult::Read ? changed == read.content : changed.empty();
    if (!nothingToWrite &&
        (changed.size() > ProfileSizeLimit || !ReplaceProfileFile(target, changed))) {
        return false;
    }
    kept.gathered.clear();
    kept.text = std::move(text);
    kept.result = nothingToWrite ? read.result : ProfileReadResult::Read;
    kept.identity = ProfileIdentityOf(target);
    kept.settled = false; // written just now: the next call reads the file again
    return true;
}

void FlushProfilesWhenIdle() {
    ProfileStore& store = Store();
    if (store.writtenSinceIdle) {
        store.writtenSinceIdle = false;
        FlushEverything();
    }
}

void TestForgetProfiles() {
    ProfileStore& store = Store();
    store.files.clear();
    store.clearedFolders.clear();
    store.writtenSinceIdle = false;
}

unsigned long TestProfileFileReads() {
    return ProfileFileReads();
}
