// Window creation, showing and destruction.
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "gdi/ansi_codepage.h"
#include "gdi/deferred_writes.h"
#include "gdi/device_context.h"
#include "user/input/focus.h"
#include "base/handles.h"
#include "user/windows/painting.h"
#include "user/windows/client_image_view.h"
#include "user/windows/screen_fit.h"
#include "base/qt_application.h"
#include "user/messages/timers.h"
#include "user/windows/window_geometry.h"
#include "user/windows/window_hooks.h"
#include "base/device_pixels.h"
#include "user/windows/window_store.h"
#include "user/windows/window_widgets.h"

WindowHooks& PlatformWindowHooks() {
    static WindowHooks hooks;
    return hooks;
}

namespace {

// Where the desktop puts a top-level window, in Qt's logical pixels: where it asked, or for
// CW_USEDEFAULT cascading from the top-left corner, three quarters of the screen in size.
QRect DefaultPlacement(int16_t x, int16_t y, int16_t width, int16_t height) {
    static int cascade = 0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
    QRect placement(x == CW_USEDEFAULT ? x : ToLogical(x), y == CW_USEDEFAULT ? y : ToLogical(y),
                    width == CW_USEDEFAULT ? width : ToLogical(width),
                    height == CW_USEDEFAULT ? height : ToLogical(height));
    if (x == CW_USEDEFAULT) {
        const int step = (cascade++ % 8) * 24;
        placement.moveTopLeft(available.topLeft() + QPoint(16 + step, 16 + step));
    }
    if (width == CW_USEDEFAULT) {
        placement.setSize(QSize(available.width() * 3 / 4, available.height() * 3 / 4));
    }
    return placement;
}

// An owned window is a dialog to the desktop, so that it stays above its owner as on
// Windows; a window without an owner is a window of its own.
Qt::WindowFlags TopLevelFlags(DWORD style, bool owned) {
    Qt::WindowFlags flags = owned ? Qt::Dialog : Qt::Window;
    if ((style & WS_CAPTION) != WS_CAPTION) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
        if (style & WS_SYSMENU) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        }
        if (style & WS_MINIMIZEBOX) {
            flags |= Qt::WindowMinimizeButtonHint;
        }
        if (style & WS_MAXIMIZEBOX) {
            flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    // Known limitation: without WS_THICKFRAME the desktop is only asked not to offer
    // resizing; some window managers resize the window anyway (WM_SIZE then follows).
    if ((style & WS_THICKFRAME) == 0) {
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    }
    return flags;
}

void SetDrawnCallback(HWND window, std::function<void(const QRect&)>* callback) {
    *callback = [window](const QRect& area) {
        const WindowRecord* record = FindWindowRecord(window);
        if (record != nullptr && record->client) {
            record->client->Present(area);
        }
    };
}

int ShowCommandOfStyle(DWORD style) {
    if (style & WS_MINIMIZE) {
        return SW_SHOWMINIMIZED;
    }
    if (style & WS_MAXIMIZE) {
        return SW_SHOWMAXIMIZED;
    }
    return SW_SHOW;
}

} // namespace

// CreateWindow (USER)
HWND WINAPI CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

// CreateWindowEx (USER)
// Makes the window and its widgets, sends WM_NCCREATE and WM_CREATE (-1 fails the
// creation), then WM_SIZE and WM_MOVE, and shows it when WS_VISIBLE is given. Coordinates
// are 16-bit as on Win16, in device pixels; CW_USEDEFAULT places a top-level window by
// cascade. A top-level window with an owner stays above it and, as on Windows, is not
// disabled with it. A top-level window shown normally is kept on the screen (screen_fit.h).
HWND WINAPI CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                           int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    PlatformApplication();
    const auto windowClass = FindClassRecord(className, instance);
    if (windowClass == nullptr) {
        return 0;
    }
    const bool child = (style & WS_CHILD) != 0;
    WindowRecord* parentRecord = FindWindowRecord(parent);
    if (child && parentRecord == nullptr) {
        return 0;
    }
    const HWND handle = AllocateHandle(HandleKind::Window);
    if (handle == 0) {
        return 0;
    }
    auto owned = std::make_unique<WindowRecord>();
    WindowRecord& record = *owned;
    record.handle = handle;
    record.windowClass = windowClass;
    record.procedure = windowClass->attributes.lpfnWndProc;
    record.style = style & ~WS_VISIBLE;
    if (!child && (style & WS_POPUP) == 0) {
        record.style |= WS_CAPTION | WS_CLIPSIBLINGS;
    }
    record.exStyle = exStyle;
    record.parent = child ? parent : 0;
    record.owner = child ? 0 : TopLevelOf(parent);
    record.menu = menu;
    record.instance = instance;
    record.extraBytes.assign(static_cast<size_t>(windowClass->attributes.cbWndExtra), 0);

    const int16_t x16 = static_cast<int16_t>(x);
    const int16_t y16 = static_cast<int16_t>(y);
    int16_t width16 = static_cast<int16_t>(width);
    int16_t height16 = static_cast<int16_t>(height);
    FrameWidget* frame = nullptr;
    if (child) {
        frame = new FrameWidget(handle, parentRecord->client);
        record.frame = frame;
        PlaceChildFrame(record, QRect(x16 == CW_USEDEFAULT ? 0 : x16, y16 == CW_USEDEFAULT ? 0 : y16,
                                      std::max<int>(0, width16 == CW_USEDEFAULT ? 0 : width16),
                                      std::max<int>(0, height16 == CW_USEDEFAULT ? 0 : height16)));
    } else {
        const WindowRecord* ownerRecord = FindWindowRecord(record.owner);
        // Owned or not, a top-level frame has no Qt parent: an owner is only its transient
        // parent, so disabling the owner leaves the window enabled.
        frame = new FrameWidget(handle, nullptr);
        frame->setWindowFlags(TopLevelFlags(record.style, ownerRecord != nullptr));
        KeepAboveOwner(frame, record.owner);
        const QRect placement = DefaultPlacement(x16, y16, width16, height16);
        frame->move(placement.topLeft());
        frame->resize(std::max(0, placement.width()), std::max(0, placement.height()));
        record.pendingOuterSize = frame->size();
        if (width16 != CW_USEDEFAULT) {
            record.deviceFrame = QRect(0, 0, std::max<int>(0, width16), std::max<int>(0, height16));
        }
        frame->setWindowTitle(AnsiToQString(windowName ? windowName : ""));
        const auto& iconOf = PlatformWindowHooks().iconOf;
        if (iconOf && windowClass->attributes.hIcon != 0) {
            frame->setWindowIcon(iconOf(windowClass->attributes.hIcon));
        }
    }
    record.frame = frame;
    record.client = frame->Client();
    // Known limitation: CS_CLASSDC gives each window a private DC of its own rather than one
    // DC shared by the whole class.
    if (windowClass->attributes.style & (CS_OWNDC | CS_CLASSDC)) {
        std::function<void(const QRect&)> drawn;
        SetDrawnCallback(handle, &drawn);
        record.privateDC = CreateDeviceContext(handle, &record.image, std::move(drawn));
    }
    AddWindowRecord(std::move(owned));
    ++windowClass->liveWindows;
    if (child) {
        parentRecord->children.push_back(handle);
    } else {
        KeepFrameOnScreen(handle);
    }
    LayOutFrame(handle);

    if (!child) {
        const auto& attachMenu = PlatformWindowHooks().attachMenu;
        if (attachMenu && (menu != 0 || windowClass->attributes.lpszMenuName != nullptr)) {
            attachMenu(handle, menu, menu != 0 ? nullptr : windowClass->attributes.lpszMenuName);
        }
    }
    CREATESTRUCT creation{};
    creation.lpCreateParams = param;
    creation.hInstance = instance;
    creation.hMenu = menu;
    creation.hwndParent = parent;
    creation.x = x16;
    creation.y = y16;
    creation.cx = width16;
    creation.cy = height16;
    creation.style = static_cast<LONG>(style);
    creation.lpszName = windowName;
    creation.lpszClass = className;
    creation.dwExStyle = exStyle;
    const LPARAM creationParam = reinterpret_cast<LPARAM>(&creation);
    if (!SendMessage(handle, WM_NCCREATE, 0, creationParam) || SendMessage(handle, WM_CREATE, 0, creationParam) == -1) {
        DestroyWindow(handle);
        return 0;
    }
    WindowRecord* made = FindWindowRecord(handle);
    if (made == nullptr) {
        return 0;
    }
    made->created = true;
    LayOutFrame(handle);
    if ((style & WS_VISIBLE) && FindWindowRecord(handle) != nullptr) {
        ShowWindow(handle, child ? SW_SHOW : ShowCommandOfStyle(style));
    }
    return FindWindowRecord(handle) ? handle : 0;
}

// ShowWindow (USER)
// Shows, hides, minimizes, maximizes or restores; sends WM_SHOWWINDOW when the visibility
// changes. A window that comes into view is wholly invalid; a child that goes away
// uncovers its parent. Returns TRUE when the window was visible before.
BOOL WINAPI ShowWindow(HWND window, int command) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return FALSE;
    }
    const bool wasVisible = (record->style & WS_VISIBLE) != 0;
    const bool show = command != SW_HIDE;
    if (show != wasVisible) {
        SendMessage(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        record = FindWindowRecord(window);
        if (record == nullptr) {
            return wasVisible;
        }
    }
    if (show) {
        record->style |= WS_VISIBLE;
    } else {
        record->style &= ~WS_VISIBLE;
    }
    FrameWidget* frame = record->frame;
    if (!show) {
        LeaveDestroyedWindow(window);
    }
    if (record->parent != 0) {
        frame->setVisible(show);
        if (!show && wasVisible) {
            InvalidateClientRegion(record->parent, QRegion(DeviceFrameOf(*record)), true);
        }
    } else {
        frame->setAttribute(Qt::WA_ShowWithoutActivating,
                            command == SW_SHOWNOACTIVATE || command == SW_SHOWNA || command == SW_SHOWMINNOACTIVE);
        switch (command) {
        case SW_HIDE: frame->hide(); break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE: frame->showMinimized(); break;
        case SW_SHOWMAXIMIZED: frame->showMaximized(); break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
        case SW_SHOWNOACTIVATE: frame->showNormal(); break;
        default: frame->show(); break;
        }
        // These commands activate the window, as on Windows at once: the focus is in it
        // before the desktop answers, so a message box shown right away has it as owner.
        const bool activates = command == SW_SHOWNORMAL || command == SW_RESTORE ||
                               command == SW_SHOWMAXIMIZED || command == SW_SHOW;
        if (activates && (record->style & WS_DISABLED) == 0) {
            SetActiveWindow(window);
        }
    }
    if (show && !wasVisible && FindWindowRecord(window) != nullptr) {
        InvalidateRect(window, nullptr, TRUE);
        EraseOnComingIntoView(window);
    }
    LayOutFrame(window);
    return wasVisible ? TRUE : FALSE;
}

namespace {

// Sends WM_DESTROY to the window, then takes its children and owned windows down, then
// WM_NCDESTROY, and retires it. A window DestroyWindow has begun on but that has not heard
// WM_DESTROY yet (its focus is still leaving) is taken down here all the same, so a
// procedure that destroys a parent while its child goes leaves no child behind.
void DestroyTree(HWND window) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || record->destroyNotified) {
        return;
    }
    record->destroying = true;
    record->destroyNotified = true;
    SendMessage(window, WM_DESTROY, 0, 0);
    // Children and owned windows go after the window itself has heard WM_DESTROY.
    record = FindWindowRecord(window);
    const std::vector<HWND> children = record ? record->children : std::vector<HWND>{};
    for (HWND child : children) {
        DestroyTree(child);
    }
    for (HWND other : TopLevelWindows()) {
        const WindowRecord* otherRecord = FindWindowRecord(other);
        if (otherRecord == nullptr || otherRecord->owner != window) {
            continue;
        }
        // An owned window is a top-level window of its own: it leaves the screen and gives
        // up the focus as DestroyWindow makes it, unless that has begun already.
        if (otherRecord->destroying) {
            DestroyTree(other);
        } else {
            DestroyWindow(other);
        }
    }
    SendMessage(window, WM_NCDESTROY, 0, 0);
    record = FindWindowRecord(window);
    if (record == nullptr) {
        return;
    }
    KillTimersOf(window);
    ReleasePrivateDC(*record);
    DetachDeviceContexts(window);
    ForgetDeferredWrites(&record->image);
    DropImageView(*record);
    if (WindowRecord* parent = FindWindowRecord(record->parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    }
    --record->windowClass->liveWindows;
    RetireWindowRecord(window);
}

} // namespace

// DestroyWindow (USER)
// Hides the window, moves focus and capture away, sends WM_DESTROY to it and then to its
// children and owned windows, WM_NCDESTROY last; kills its timers. The widgets are freed
// by the outermost message loop. A window already being destroyed is not destroyed again
// (FALSE): a procedure may call DestroyWindow while the focus leaves the window (on
// WM_KILLFOCUS or EN_KILLFOCUS) without it starting over.
BOOL WINAPI DestroyWindow(HWND window) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || record->destroying) {
        return FALSE;
    }
    record->destroying = true;
    const bool wasVisible = IsShownOnScreen(*record);
    const HWND parent = record->parent;
    const QRect area = record->frame ? DeviceFrameOf(*record) : QRect();
    if (record->frame) {
        record->frame->hide();
    }
    LeaveDestroyedWindow(window);
    DestroyTree(window);
    if (wasVisible && parent != 0) {
        InvalidateClientRegion(parent, QRegion(area), true);
    }
    return TRUE;
}
