// Top-level windows across programs: the per-user window registry, FindWindow and
// ChangeWindowMessageFilter.
//
// Every program of the layer that has top-level windows keeps three files in the per-user
// runtime folder (mode 0700, so no other user can read or reach them):
//   windows.<pid>.lock  held under an exclusive flock while the program lives;
//   windows.<pid>.list  its top-level windows (handle, class, title), written with the
//                       first window and then replaced by rename when the message loop
//                       goes idle after they changed (a burst costs one write);
//   windows.<pid>.sock  a datagram socket on which it receives posted messages.
// A reader whose probe lock on a .lock file succeeds knows the program has ended and
// removes its three files, so entries of dead programs are ignored and cleaned. A message
// is accepted only with the kernel's word (SCM_CREDENTIALS) that its sender runs as this
// user, only for a live top-level window, and only when the program let that message in.
// A program that ends normally removes its own entry; a crashed or killed one's goes at
// the next reader, or when the next program registers.
#include "user/windows/window_registry.h"

#include <QSocketNotifier>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/handles.h"
#include "kernel/instance_registry.h"
#include "kernel/profile_store.h"
#include "user/windows/window_store.h"

namespace {

constexpr const char* Prefix = "windows.";
constexpr off_t LargestList = 1 << 20;
constexpr uint32_t PacketMagic = 0x4C4B574D; // "LKWM"

// What crosses the socket for one posted message.
struct PostedPacket {
    uint32_t magic;
    uint16_t window;
    uint16_t message;
    uint16_t wParam;
    uint16_t reserved;
    int64_t lParam;
};

struct PublishedWindow {
    HWND handle = 0;
    std::string className;
    std::string title;
};

struct RemoteWindow {
    pid_t pid = 0;
    HWND handle = 0; // the window's handle in its own program
};

struct RegistryState {
    bool tried = false; // registering was attempted (it is not tried again)
    std::string folder;
    int lockFile = -1;
    int socket = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    bool changed = false;  // windows changed since the list was last written
    std::string published; // the list as last written
    std::set<UINT> acceptedFromOthers;
    std::map<HWND, RemoteWindow> remotes; // handles FindWindow gave out
};

RegistryState& State() {
    static RegistryState state;
    return state;
}

std::string EntryPath(const std::string& folder, pid_t pid, const char* suffix) {
    return folder + "/" + Prefix + std::to_string(pid) + suffix;
}

// The list's form: per window a line "handle classLength titleLength", then the class and
// the title bytes and a line feed. Lengths make any byte safe in names.
std::string Serialize(const std::vector<PublishedWindow>& windows) {
    std::string text;
    for (const PublishedWindow& window : windows) {
        text += std::to_string(window.handle) + " " + std::to_string(window.className.size()) + " " +
                std::to_string(window.title.size()) + "\n" + window.className + window.title + "\n";
    }
    return text;
}

bool ReadNumber(const std::string& text, size_t& at, char end, unsigned long& value) {
    const size_t stop = text.find(end, at);
    if (stop == std::string::npos || stop == at || stop - at > 9) {
        return false;
    }
    value = 0;
    for (size_t i = at; i < stop; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + static_cast<unsigned long>(text[i] - '0');
    }
    at = stop + 1;
    return true;
}

// Reads a list; a malformed one gives the windows before the fault.
std::vector<PublishedWindow> Parse(const std::string& text) {
    std::vector<PublishedWindow> windows;
    size_t at = 0;
    unsigned long handle = 0;
    unsigned long classLength = 0;
    unsigned long titleLength = 0;
    while (at < text.size() && ReadNumber(text, at, ' ', handle) && ReadNumber(text, at, ' ', classLength) &&
           ReadNumber(text, at, '\n', titleLength) && handle != 0 && handle <= 0xFFFF &&
           classLength + titleLength + 1 <= text.size() - at && text[at + classLength + titleLength] == '\n') {
        windows.push_back(PublishedWindow{static_cast<HWND>(handle), text.substr(at, classLength),
                                          text.substr(at + classLength, titleLength)});
        at += classLength + titleLength + 1;
    }
    return windows;
}

// Opens a file of the registry only when it is a regular file of this user.
int OpenOwnFile(const std::string& path, int flags) {
    const int file = open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat info {};
    if (file >= 0 && (fstat(file, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid())) {
        close(file);
        return -1;
    }
    return file;
}

void RemoveEntries(const std::string& folder, pid_t pid) {
    for (const char* suffix : {".list", ".sock", ".lock"}) {
        unlink(EntryPath(folder, pid, suffix).c_str());
    }
}

// True while the program behind the entry lives; an entry whose lock can be taken is a
// dead program's and is removed.
bool ProgramLives(const std::string& folder, pid_t pid) {
    const std::string path = EntryPath(folder, pid, ".lock");
    const int file = OpenOwnFile(path, O_RDONLY);
    if (file < 0) {
        return false;
    }
    const bool live = flock(file, LOCK_EX | LOCK_NB) != 0;
    if (!live) {
        struct stat opened {};
        struct stat named {};
        if (fstat(file, &opened) == 0 && lstat(path.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
            opened.st_dev == named.st_dev) {
            RemoveEntries(folder, pid);
        }
    }
    close(file);
    return live;
}

std::vector<PublishedWindow> ReadList(const std::string& folder, pid_t pid) {
    const int file = OpenOwnFile(EntryPath(folder, pid, ".list"), O_RDONLY);
    if (file < 0) {
        return {};
    }
    std::string text;
    struct stat info {};
    if (fstat(file, &info) == 0 && info.st_size <= LargestList) {
        text.resize(static_cast<size_t>(info.st_size));
        const ssize_t got = read(file, text.data(), text.size());
        text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    }
    close(file);
    return Parse(text);
}

// Every other live program with an entry in the folder; the entries of dead programs
// are removed on the way (ProgramLives).
std::vector<pid_t> OtherPrograms(const std::string& folder) {
    std::vector<pid_t> programs;
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) {
        return programs;
    }
    const std::string prefix = Prefix;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        const size_t dot = name.rfind(".lock");
        if (name.compare(0, prefix.size(), prefix) != 0 || dot == std::string::npos || dot + 5 != name.size() ||
            dot == prefix.size() || dot - prefix.size() > 9 ||
            name.find_first_not_of("0123456789", prefix.size()) != dot) {
            continue;
        }
        const pid_t pid = static_cast<pid_t>(std::stol(name.substr(prefix.size(), dot - prefix.size())));
        if (pid != getpid()) {
            programs.push_back(pid);
        }
    }
    closedir(directory);
    std::vector<pid_t> live;
    for (pid_t pid : programs) {
        if (ProgramLives(folder, pid)) {
            live.push_back(pid);
        }
    }
    return live;
}

bool FillSocketAddress(sockaddr_un& address, const std::string& path) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return false; // Known limitation: a runtime folder path longer than ~100 bytes has no sockets
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Accepts the datagrams waiting on the socket: each one with its sender's credentials.
void ReceivePostedMessages() {
    QtCallbackScope scope;
    RegistryState& state = State();
    for (;;) {
        PostedPacket packet{};
        iovec data{&packet, sizeof packet};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        msghdr header{};
        header.msg_iov = &data;
        header.msg_iovlen = 1;
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        const ssize_t got = recvmsg(state.socket, &header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (got < 0) {
            return;
        }
        const ucred* sender = nullptr;
        for (cmsghdr* part = CMSG_FIRSTHDR(&header); part != nullptr; part = CMSG_NXTHDR(&header, part)) {
            if (part->cmsg_level == SOL_SOCKET && part->cmsg_type == SCM_CREDENTIALS &&
                part->cmsg_len == CMSG_LEN(sizeof(ucred))) {
                sender = reinterpret_cast<const ucred*>(CMSG_DATA(part));
            }
        }
        const WindowRecord* target = FindWindowRecord(packet.window);
        if (got != static_cast<ssize_t>(sizeof packet) || (header.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0 ||
            packet.magic != PacketMagic || sender == nullptr || (sender->uid != getuid() && sender->uid != geteuid()) ||
            target == nullptr || target->parent != 0 || state.acceptedFromOthers.count(packet.message) == 0) {
            continue; // not from this user, malformed, or not for a window that takes it
        }
        PostMessage(packet.window, packet.message, packet.wParam, static_cast<LPARAM>(packet.lParam));
    }
}

// The entry leaves with the program: only files, no Qt, so it is safe after main.
void RemoveOwnEntriesAtExit() {
    const RegistryState& state = State();
    if (state.lockFile >= 0) {
        RemoveEntries(state.folder, getpid());
    }
}

// Makes this program's lock and socket; false when no registry can be had (the program
// then stays unseen by others, as if alone).
bool Register(RegistryState& state) {
    state.tried = true;
    state.folder = PlatformRuntimeDirectory();
    if (state.folder.empty()) {
        return false;
    }
    const pid_t pid = getpid();
    RemoveEntries(state.folder, pid); // a dead program's entry under our reused pid
    const std::string lockPath = EntryPath(state.folder, pid, ".lock");
    const std::string temporary = state.folder + "/." + Prefix + std::to_string(pid) + ".lock.new";
    unlink(temporary.c_str());
    const int lock = open(temporary.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0) {
        return false;
    }
    if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
        close(lock);
        unlink(temporary.c_str());
        return false;
    }
    sockaddr_un address{};
    const int socket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int on = 1;
    if (socket < 0 || !FillSocketAddress(address, EntryPath(state.folder, pid, ".sock")) ||
        setsockopt(socket, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0 ||
        bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        rename(temporary.c_str(), lockPath.c_str()) != 0) {
        if (socket >= 0) {
            close(socket);
        }
        close(lock);
        unlink(temporary.c_str());
        RemoveEntries(state.folder, pid);
        return false;
    }
    state.lockFile = lock;
    state.socket = socket;
    // Programs that were killed left their entries; no reader may come for a long time,
    // and the folder would grow with every such program, so they go now (the readers' own
    // walk, for its removals).
    static_cast<void>(OtherPrograms(state.folder));
    static const bool removedAtExit = std::atexit(RemoveOwnEntriesAtExit) == 0;
    (void)removedAtExit;
    state.notifier = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    QObject::connect(state.notifier.get(), &QSocketNotifier::activated, [] { ReceivePostedMessages(); });
    return true;
}

void WriteList(const RegistryState& state, const std::string& text) {
    const pid_t pid = getpid();
    const std::string temporary = state.folder + "/." + Prefix + std::to_string(pid) + ".list.new";
    unlink(temporary.c_str());
    const int file = open(temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0) {
        return;
    }
    const bool written = write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(file);
    if (!written || rename(temporary.c_str(), EntryPath(state.folder, pid, ".list").c_str()) != 0) {
        unlink(temporary.c_str());
    }
}

// The remote window's entry, dropped (and its handle freed) once its program has ended.
const RemoteWindow* LiveRemote(HWND window) {
    RegistryState& state = State();
    const auto found = state.remotes.find(window);
    if (found == state.remotes.end()) {
        return nullptr;
    }
    if (!ProgramLives(state.folder, found->second.pid)) {
        state.remotes.erase(found);
        ReleaseHandle(window);
        return nullptr;
    }
    return &found->second;
}

HWND HandleForRemote(pid_t pid, HWND handle) {
    RegistryState& state = State();
    for (const auto& [local, remote] : state.remotes) {
        if (remote.pid == pid && remote.handle == handle) {
            return local;
        }
    }
    const HWND local = AllocateHandle(HandleKind::RemoteWindow);
    if (local != 0) {
        state.remotes[local] = RemoteWindow{pid, handle};
    }
    return local;
}

bool NamesMatch(const std::string& name, LPCSTR wanted) {
    return wanted == nullptr || strcasecmp(name.c_str(), wanted) == 0;
}

} // namespace

void NoteTopLevelWindowsChanged() {
    RegistryState& state = State();
    state.changed = true;
    // A program is reachable from its first window on, as other programs look for it
    // right after it starts; later changes wait for the loop to go idle.
    if (!state.tried) {
        PublishTopLevelWindowsWhenIdle();
    }
}

void PublishTopLevelWindowsWhenIdle() {
    RegistryState& state = State();
    if (!state.changed) {
        return;
    }
    state.changed = false;
    std::vector<PublishedWindow> windows;
    for (HWND window : TopLevelWindows()) {
        const WindowRecord* record = FindWindowRecord(window);
        if (record != nullptr && record->windowClass) {
            windows.push_back(PublishedWindow{window, record->windowClass->name, record->text});
        }
    }
    const std::string text = Serialize(windows);
    if (text == state.published || (state.lockFile < 0 && (state.tried || !Register(state)))) {
        return;
    }
    state.published = text;
    WriteList(state, text);
}

bool IsRemoteWindow(HWND window) {
    const RemoteWindow* remote = LiveRemote(window);
    if (remote == nullptr) {
        return false;
    }
    for (const PublishedWindow& published : ReadList(State().folder, remote->pid)) {
        if (published.handle == remote->handle) {
            return true;
        }
    }
    return false;
}

bool PostRemoteMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const RemoteWindow* remote = LiveRemote(window);
    sockaddr_un address{};
    if (remote == nullptr || !FillSocketAddress(address, EntryPath(State().folder, remote->pid, ".sock"))) {
        return false;
    }
    // The other program may read a profile this one has written (the installer writes
    // WINFILE.INI, then asks the File Manager to reload): the writes are on disk first.
    FlushProfilesWhenIdle();
    const int socket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0) {
        return false;
    }
    const PostedPacket packet{PacketMagic, remote->handle, message, wParam, 0, static_cast<int64_t>(lParam)};
    const bool sent = sendto(socket, &packet, sizeof packet, MSG_DONTWAIT | MSG_NOSIGNAL,
                             reinterpret_cast<const sockaddr*>(&address), sizeof address) == sizeof packet;
    close(socket);
    return sent;
}

HWND FindRemoteWindow(LPCSTR className, LPCSTR windowName) {
    RegistryState& state = State();
    if (state.folder.empty()) {
        state.folder = PlatformRuntimeDirectory();
    }
    if (state.folder.empty()) {
        return 0;
    }
    for (pid_t pid : OtherPrograms(state.folder)) {
        for (const PublishedWindow& window : ReadList(state.folder, pid)) {
            if (NamesMatch(window.className, className) && NamesMatch(window.title, windowName)) {
                return HandleForRemote(pid, window.handle);
            }
        }
    }
    return 0;
}

// FindWindow (USER)
// Searches this program's top-level windows, then those other programs of this user have
// published. Win16 had one desktop for every program; here other programs are reached
// through the per-user registry, and another user's windows never.
HWND WINAPI FindWindow(LPCSTR className, LPCSTR windowName) {
    for (HWND window : TopLevelWindows()) {
        const WindowRecord* record = FindWindowRecord(window);
        if (record != nullptr && record->windowClass && NamesMatch(record->windowClass->name, className) &&
            NamesMatch(record->text, windowName)) {
            return window;
        }
    }
    return FindRemoteWindow(className, windowName);
}

// ChangeWindowMessageFilter (USER; from later Windows versions)
// Lets a message posted by another program of this user in (MSGFLT_ADD), or keeps it out
// again (MSGFLT_REMOVE). Every message is kept out until let in.
BOOL WINAPI ChangeWindowMessageFilter(UINT message, DWORD flag) {
    RegistryState& state = State();
    if (flag == MSGFLT_ADD) {
        state.acceptedFromOthers.insert(message);
    } else if (flag == MSGFLT_REMOVE) {
        state.acceptedFromOthers.erase(message);
    } else {
        return FALSE;
    }
    return TRUE;
}

void TestForgetWindowRegistry() {
    RegistryState& state = State();
    state.notifier.reset();
    if (state.socket >= 0) {
        close(state.socket);
    }
    if (state.lockFile >= 0) {
        RemoveEntries(state.folder, getpid());
        close(state.lockFile);
    }
    for (const auto& remote : state.remotes) {
        ReleaseHandle(remote.first);
    }
    state = RegistryState{};
}
