// The records behind window classes and windows, and the tables that hold them. Other
// platform areas (menus, dialogs, common dialogs) reach windows through this header.
#pragma once

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "user/windows/client_image_rows.h"

class FrameWidget;
class ClientWidget;
class QWidget;

struct ClassRecord {
    std::string name;
    std::string menuName; // the class menu when given by name
    WNDCLASS attributes{}; // lpszClassName and lpszMenuName point into the strings above
    std::vector<BYTE> extraBytes;
    int liveWindows = 0;
};

// A scroll bar's range and position, owned by the application. A window's bars show
// while its style has WS_VSCROLL / WS_HSCROLL.
struct ScrollBarState {
    int minimum = 0;
    int maximum = 100;
    int position = 0;
};

struct WindowRecord {
    HWND handle = 0;
    std::shared_ptr<ClassRecord> windowClass;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = 0; // a WS_CHILD window's parent
    HWND owner = 0;  // the window that owns a top-level window (what GetParent reports)
    HMENU menu = 0; // the child id of a WS_CHILD window, the menu handle otherwise
    HINSTANCE instance = 0;
    std::string text;
    std::vector<BYTE> extraBytes;
    std::vector<HWND> children; // in creation order, which is also the order of painting

    // The client area's persistent image and what of it needs painting. The image is a view
    // over imageRows (see client_image_rows.h), which outlives it, or over the window's
    // rectangle of its top-level's backing store (see client_image_view.h); a scroll may
    // replace it by another view, so whatever keeps the image keeps a pointer to this member.
    ClientImageRows imageRows;
    QImage image;
    QRegion update;
    bool erasePending = false;
    HDC privateDC = 0; // CS_OWNDC

    ScrollBarState vertical; // also the state of a scroll bar control (SB_CTL)
    ScrollBarState horizontal;
    // Set by the scroll bar control's class: told when SB_CTL state changes.
    std::function<void(HWND)> controlScrollBarChanged;

    QPointer<FrameWidget> frame;
    QPointer<ClientWidget> client;

    // WM_SIZE and WM_MOVE are sent when these change, once WM_CREATE has been answered.
    bool created = false;
    QSize reportedClientSize;
    QPoint reportedClientOrigin;
    int reportedSizeType = SIZE_RESTORED;
    bool geometryReported = false;
    // A top-level window's requested outer size, applied once the desktop tells the frame.
    QSize pendingOuterSize;
    // Device pixels (see window_geometry.h): a child's rectangle in its parent's client
    // area as the program set it, and where the client area lies in the frame and its size
    // as the frame was last laid out. Qt places the widgets at the nearest logical pixels.
    std::optional<QRect> deviceFrame;
    QPoint deviceClientOffset;
    QSize deviceClientSize;

    // DestroyWindow has begun (on the window or, for a child or owned window, on the window
    // above it): a second DestroyWindow does nothing.
    bool destroying = false;
    // WM_DESTROY has gone out: the walk over the window's children and owned windows has
    // begun and is not begun again.
    bool destroyNotified = false;
    bool destroyed = false;  // retired: no longer in the table
};

// The live window behind a handle; null for 0, for other handles and once DestroyWindow
// has finished with it.
WindowRecord* FindWindowRecord(HWND window);
WindowRecord& AddWindowRecord(std::unique_ptr<WindowRecord> record);
// Removes the record from the table; its memory and widgets live until the outermost
// message loop frees them, so callers up the stack may still read it.
void RetireWindowRecord(HWND window);
// Every live window, top-level ones and children alike, in creation order.
std::vector<HWND> AllWindows();
std::vector<HWND> TopLevelWindows();

// Frees retired records and their widgets when no platform or window code is running
// below the caller (the outermost message loop).
void CollectRetiredWindows();
// Marks the entry into platform code from a Qt event or signal, so nothing is freed
// under its feet.
class QtCallbackScope {
public:
    QtCallbackScope();
    ~QtCallbackScope();
    QtCallbackScope(const QtCallbackScope&) = delete;
    QtCallbackScope& operator=(const QtCallbackScope&) = delete;
};
// The same for window procedures running (SendMessage, DispatchMessage).
class ProcedureScope {
public:
    ProcedureScope();
    ~ProcedureScope();
    ProcedureScope(const ProcedureScope&) = delete;
    ProcedureScope& operator=(const ProcedureScope&) = delete;
};

// Classes: lookup by name (case-insensitive) for the instance, then among CS_GLOBALCLASS
// classes.
std::shared_ptr<ClassRecord> FindClassRecord(const char* name, HINSTANCE instance);
void UnregisterAllClasses();

// Keeps a top-level widget (a window's frame, a message box) above the owner's frame on
// the desktop, as its transient parent, without making it a Qt child of that frame: on
// Windows, disabling the owner (a modal dialog, a message box) leaves the windows it owns
// enabled, and a Qt child would be disabled with it. Nothing happens without an owner.
void KeepAboveOwner(QWidget* topLevel, HWND owner);

// The top-level ancestor (the window itself when it has no parent).
HWND TopLevelOf(HWND window);
// True when the window and all its ancestors have WS_VISIBLE.
bool IsShownOnScreen(const WindowRecord& record);
bool IsDescendantOf(HWND window, HWND ancestor);
