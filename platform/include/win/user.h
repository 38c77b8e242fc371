// USER: windows, messages, painting, input, menus, dialogs, message boxes and formatting.
#pragma once

#include <cstdarg>

#include "win/types.h"

#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE(id) ((LPCSTR)(uintptr_t)(WORD)(id))
#endif

// --- Messages ---------------------------------------------------------------------------

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
#define WM_QUIT 0x0012
#define WM_QUERYOPEN 0x0013
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_ENDSESSION 0x0016
#define WM_SHOWWINDOW 0x0018
#define WM_CTLCOLOR 0x0019
#define WM_ACTIVATEAPP 0x001C
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_GETMINMAXINFO 0x0024
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCHITTEST 0x0084
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSDEADCHAR 0x0107
#define WM_KEYLAST 0x0108
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERIDLE 0x0121
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSELAST 0x0209
#define WM_USER 0x0400

// wParam of WM_SIZE.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
#define SIZENORMAL SIZE_RESTORED
#define SIZEICONIC SIZE_MINIMIZED
#define SIZEFULLSCREEN SIZE_MAXIMIZED

// wParam of WM_ACTIVATE.
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// wParam of WM_SYSCOMMAND.
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_RESTORE 0xF120

// Hit-test code in the low word of WM_SETCURSOR's lParam.
#define HTCLIENT 1

// Key state flags in wParam of the mouse messages.
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG;
typedef MSG* LPMSG;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

// PostMessage and SendMessage to every top-level window.
#define HWND_BROADCAST ((HWND)0xFFFF)

// GetMessage: TRUE for any message but WM_QUIT, FALSE for WM_QUIT. A window filter of 0
// takes the messages of every window of the task (and those posted with hwnd 0); a range
// of 0, 0 takes every message.
BOOL WINAPI GetMessage(MSG* msg, HWND window, UINT first, UINT last);

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002
BOOL WINAPI PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT flags);
// Sleeps in the platform's event processing until a message is there to be retrieved.
void WINAPI WaitMessage(void);

BOOL WINAPI PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI PostAppMessage(HTASK task, UINT message, WPARAM wParam, LPARAM lParam);
void WINAPI PostQuitMessage(int exitCode);
LRESULT WINAPI SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI TranslateMessage(const MSG* msg);
LRESULT WINAPI DispatchMessage(const MSG* msg);
LRESULT WINAPI DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                              LPARAM lParam);
// Milliseconds since the system started, on the clock that timers run by (the test clock
// while a test has taken it over).
DWORD WINAPI GetTickCount(void);
DWORD WINAPI GetCurrentTime(void);
// The time of the message GetMessage or PeekMessage returned last.
LONG WINAPI GetMessageTime(void);

// --- Window classes ---------------------------------------------------------------------

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_KEYCVTWINDOW 0x0004
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOKEYCVT 0x0100
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000
#define CS_GLOBALCLASS 0x4000

typedef struct tagWNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
} WNDCLASS;
typedef WNDCLASS* LPWNDCLASS;

ATOM WINAPI RegisterClass(const WNDCLASS* windowClass);
BOOL WINAPI UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL WINAPI GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* windowClass);

// Indexes of GetClassWord / SetClassWord (non-negative indexes address the extra bytes).
#define GCW_HBRBACKGROUND (-10)
#define GCW_HCURSOR (-12)
#define GCW_HICON (-14)
#define GCW_HMODULE (-16)
#define GCW_CBWNDEXTRA (-18)
#define GCW_CBCLSEXTRA (-20)
#define GCW_STYLE (-26)
WORD WINAPI GetClassWord(HWND window, int index);
WORD WINAPI SetClassWord(HWND window, int index, WORD value);
int WINAPI GetClassName(HWND window, LPSTR buffer, int size);

// --- Windows ----------------------------------------------------------------------------

#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
#define WS_OVERLAPPEDWINDOW \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD
#define WS_TILEDWINDOW WS_OVERLAPPEDWINDOW

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L

// Position or size "the system chooses" for CreateWindow.
#define CW_USEDEFAULT ((int16_t)0x8000)

typedef struct tagCREATESTRUCT {
    void* lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int16_t cy;
    int16_t cx;
    int16_t y;
    int16_t x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCT;
typedef CREATESTRUCT* LPCREATESTRUCT;

HWND WINAPI CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                         int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                         void* param);
HWND WINAPI CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                           int x, int y, int width, int height, HWND parent, HMENU menu,
                           HINSTANCE instance, void* param);
BOOL WINAPI DestroyWindow(HWND window);
BOOL WINAPI IsWindow(HWND window);
HWND WINAPI GetParent(HWND window);
BOOL WINAPI IsChild(HWND parent, HWND window);

// The top-level window of that class (and title, when windowName is not NULL), names
// compared without case. This program's windows are searched first, then those that
// other running programs of the same user have published in the per-user registry of the
// runtime folder ($LISKET_RUNTIME_DIR when set; tests set it). A window of another program
// is given a handle of its own in this program, valid for PostMessage and IsWindow until
// that program ends. Another user's windows are never found. 0 when there is none.
HWND WINAPI FindWindow(LPCSTR className, LPCSTR windowName);

// Another program's window receives a message posted to it only when its program has let
// that message in from other programs (a guard of later Windows versions, where other
// programs' messages may carry pointers that mean nothing here); wParam and lParam cross
// as numbers. A message from a program of another user is never accepted. SendMessage
// does not reach another program's window (it returns 0).
#define MSGFLT_ADD 1
#define MSGFLT_REMOVE 2
BOOL WINAPI ChangeWindowMessageFilter(UINT message, DWORD flag);

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
// TRUE when the window was visible before the call.
BOOL WINAPI ShowWindow(HWND window, int command);
BOOL WINAPI IsWindowVisible(HWND window);
BOOL WINAPI IsIconic(HWND window);
BOOL WINAPI IsZoomed(HWND window);
BOOL WINAPI EnableWindow(HWND window, BOOL enable);
BOOL WINAPI IsWindowEnabled(HWND window);

// Moves and sizes the whole window: screen coordinates for a top-level window (frame
// included), the parent's client coordinates for a child.
BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
void WINAPI GetClientRect(HWND window, RECT* rect);
void WINAPI GetWindowRect(HWND window, RECT* rect);
void WINAPI ClientToScreen(HWND window, POINT* point);
void WINAPI ScreenToClient(HWND window, POINT* point);

void WINAPI SetWindowText(HWND window, LPCSTR text);
int WINAPI GetWindowText(HWND window, LPSTR buffer, int size);
int WINAPI GetWindowTextLength(HWND window);

// Indexes of GetWindowWord / GetWindowLong (non-negative indexes address the extra bytes).
#define GWL_WNDPROC (-4)
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)
#define GWW_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
WORD WINAPI GetWindowWord(HWND window, int index);
WORD WINAPI SetWindowWord(HWND window, int index, WORD value);
LONG WINAPI GetWindowLong(HWND window, int index);
LONG WINAPI SetWindowLong(HWND window, int index, LONG value);
// The child id given as the menu argument of CreateWindow.
int WINAPI GetDlgCtrlID(HWND window);

// --- Focus, activation and capture ------------------------------------------------------

// Gives the keyboard focus to the window (0 takes it away); returns the window that had it.
HWND WINAPI SetFocus(HWND window);
HWND WINAPI GetFocus(void);
HWND WINAPI GetActiveWindow(void);
HWND WINAPI SetActiveWindow(HWND window);
HWND WINAPI SetCapture(HWND window);
void WINAPI ReleaseCapture(void);
HWND WINAPI GetCapture(void);

// --- Keyboard ---------------------------------------------------------------------------

#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A.
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_F13 0x7C
#define VK_F14 0x7D
#define VK_F15 0x7E
#define VK_F16 0x7F
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91

// High bit set (negative) while the key is down; low bit toggled at each press.
int16_t WINAPI GetKeyState(int virtualKey);
int16_t WINAPI GetAsyncKeyState(int virtualKey);

// --- Timers -----------------------------------------------------------------------------

typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT, DWORD);
// The period is a DWORD of milliseconds (wider than Win16's UINT). Returns the id (for a
// window) or a new id (window 0); 0 when no timer could be made.
UINT WINAPI SetTimer(HWND window, UINT id, DWORD milliseconds, TIMERPROC procedure);
BOOL WINAPI KillTimer(HWND window, UINT id);

// --- Painting ---------------------------------------------------------------------------

typedef struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
} PAINTSTRUCT;
typedef PAINTSTRUCT* LPPAINTSTRUCT;

HDC WINAPI BeginPaint(HWND window, PAINTSTRUCT* paint);
void WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC WINAPI GetDC(HWND window);
int WINAPI ReleaseDC(HWND window, HDC dc);
void WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase);
void WINAPI ValidateRect(HWND window, const RECT* rect);
BOOL WINAPI GetUpdateRect(HWND window, RECT* rect, BOOL erase);
void WINAPI UpdateWindow(HWND window);
void WINAPI ScrollWindow(HWND window, int dx, int dy, const RECT* scrollRect, const RECT* clipRect);

// --- Rectangles -------------------------------------------------------------------------

void WINAPI SetRect(RECT* rect, int left, int top, int right, int bottom);
void WINAPI SetRectEmpty(RECT* rect);
void WINAPI CopyRect(RECT* destination, const RECT* source);
BOOL WINAPI IsRectEmpty(const RECT* rect);
BOOL WINAPI EqualRect(const RECT* a, const RECT* b);
BOOL WINAPI PtInRect(const RECT* rect, POINT point);
void WINAPI OffsetRect(RECT* rect, int dx, int dy);
void WINAPI InflateRect(RECT* rect, int dx, int dy);
BOOL WINAPI IntersectRect(RECT* destination, const RECT* a, const RECT* b);
BOOL WINAPI UnionRect(RECT* destination, const RECT* a, const RECT* b);

// --- Drawing in USER --------------------------------------------------------------------

int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush);

// Draws count characters (-1: up to the zero byte) with tabs expanded. With no tab
// positions, stops fall every 8 average character widths from origin. Returns the extent:
// width in the low word, height in the high word.
LONG WINAPI TabbedTextOut(HDC dc, int x, int y, LPCSTR text, int count, int tabCount,
                          const int* tabPositions, int origin);
DWORD WINAPI GetTabbedTextExtent(HDC dc, LPCSTR text, int count, int tabCount,
                                 const int* tabPositions);

#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_TABSTOP 0x0080
#define DT_NOCLIP 0x0100
#define DT_EXTERNALLEADING 0x0200
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800
#define DT_INTERNAL 0x1000
// Returns the height of the text drawn.
int WINAPI DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format);

// --- Scroll bars ------------------------------------------------------------------------

#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3

#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8

// Styles of the "scrollbar" control class: a bar as long as the control, along the
// control's width (SBS_HORZ) or height (SBS_VERT). The size-box and alignment styles are
// accepted; the bar always fills the control's rectangle.
#define SBS_HORZ 0x0000L
#define SBS_VERT 0x0001L
#define SBS_TOPALIGN 0x0002L
#define SBS_LEFTALIGN 0x0002L
#define SBS_BOTTOMALIGN 0x0004L
#define SBS_RIGHTALIGN 0x0004L
#define SBS_SIZEBOXTOPLEFTALIGN 0x0002L
#define SBS_SIZEBOXBOTTOMRIGHTALIGN 0x0004L
#define SBS_SIZEBOX 0x0008L

// Messages of a scroll bar control, which SetScrollPos, GetScrollPos, SetScrollRange and
// GetScrollRange send for SB_CTL. SBM_SETPOS: wParam the position, lParam non-zero to
// redraw, answers the previous one; SBM_SETRANGE: lParam MAKELONG(min, max), wParam
// non-zero to redraw; SBM_GETRANGE: lParam points at two ints, minimum then maximum (a
// 16-bit wParam cannot carry a pointer here).
#define SBM_SETPOS (WM_USER + 0)
#define SBM_GETPOS (WM_USER + 1)
#define SBM_SETRANGE (WM_USER + 2)
#define SBM_GETRANGE (WM_USER + 3)

// For SB_CTL the window is a "scrollbar" control; the user's actions on it reach its
// parent as WM_HSCROLL (SBS_HORZ) or WM_VSCROLL (SBS_VERT) with the code in wParam, the
// thumb position in the low word of lParam and the control's window in the high word.
// Returns the previous position.
int WINAPI SetScrollPos(HWND window, int bar, int position, BOOL redraw);
int WINAPI GetScrollPos(HWND window, int bar);
// A range of min = max hides the bar (the client area grows by its width).
void WINAPI SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
void WINAPI GetScrollRange(HWND window, int bar, int* minimum, int* maximum);
void WINAPI ShowScrollBar(HWND window, int bar, BOOL show);

// --- System metrics and colours ---------------------------------------------------------

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYKANJIWINDOW 18
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_DEBUG 22
#define SM_SWAPBUTTON 23
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXICONSPACING 38
#define SM_CYICONSPACING 39
#define SM_MENUDROPALIGNMENT 40
#define SM_PENWINDOWS 41
#define SM_DBCSENABLED 42
#define SM_CMETRICS 43
int WINAPI GetSystemMetrics(int index);

#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
COLORREF WINAPI GetSysColor(int index);
// Changes system colours for this program and sends WM_SYSCOLORCHANGE to its top-level
// windows.
void WINAPI SetSysColors(int count, const int* indexes, const COLORREF* colours);

// --- Cursors and sound ------------------------------------------------------------------

#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZE MAKEINTRESOURCE(32640)
#define IDC_ICON MAKEINTRESOURCE(32641)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
// Only the system cursors (instance 0) are known here.
HCURSOR WINAPI LoadCursor(HINSTANCE instance, LPCSTR name);
// Returns the cursor shown before; 0 hides the cursor.
HCURSOR WINAPI SetCursor(HCURSOR cursor);

void WINAPI MessageBeep(UINT type);

// --- Message boxes ----------------------------------------------------------------------

#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_TYPEMASK 0x000F
#define MB_ICONHAND 0x0010
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x00F0
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

int WINAPI MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
// Not in Windows: the next MessageBox's echo on standard error ends with ": reason" (the
// box's own text is unchanged); NULL or "" sets none. Used once, by that next box.
void SetMessageBoxEchoReason(LPCSTR reason);

// --- Formatting -------------------------------------------------------------------------

// Windows stops formatting at 1024 characters; so does this layer.
#define WSPRINTF_LIMIT 1024

int WINAPIV wsprintf(LPSTR buffer, LPCSTR format, ...);
int WINAPI wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments);
// The bounded form: writes at most size - 1 characters and the terminating zero.
int WINAPI wvnsprintf(LPSTR buffer, int size, LPCSTR format, va_list arguments);

// ========================================================================================
// Menus, accelerators, resources (string resources, icons, menus, accelerator tables and
// Windows Help). This section is appended at the end of the file and kept apart from the
// window core above.
// ========================================================================================

#include "win/resources.h"

// --- String resources -------------------------------------------------------------------

// Copies string `id` of the module, cut to size - 1 characters; returns its length.
int WINAPI LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// --- Icons ------------------------------------------------------------------------------

#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
// Instance 0 with an IDI_ name gives a system icon. The same icon loaded twice gives the
// same handle. 0 when there is no such icon.
HICON WINAPI LoadIcon(HINSTANCE instance, LPCSTR name);
// A new bitmap from the module's bitmap resource; the caller deletes it with DeleteObject.
// 0 when there is none or its data is malformed.
HBITMAP WINAPI LoadBitmap(HINSTANCE instance, LPCSTR name);

// --- Menus ------------------------------------------------------------------------------

#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_STRING 0x0000
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_BITMAP 0x0004
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
#define MF_UNHILITE 0x0000
#define MF_HILITE 0x0080
#define MF_OWNERDRAW 0x0100
#define MF_USECHECKBITMAPS 0x0200
#define MF_SEPARATOR 0x0800
#define MF_SYSMENU 0x2000
#define MF_HELP 0x4000
#define MF_MOUSESELECT 0x8000

// The system command by which the default window procedure opens the menu bar from the
// keyboard (lParam: the mnemonic character).
#define SC_KEYMENU 0xF100

// A menu bar (CreateMenu) or a popup (CreatePopupMenu); 0 when no handle is left.
HMENU WINAPI CreateMenu(void);
HMENU WINAPI CreatePopupMenu(void);
// Destroys the menu and every popup in it.
BOOL WINAPI DestroyMenu(HMENU menu);
BOOL WINAPI IsMenu(HMENU menu);
// A new menu built from the module's menu template; 0 when there is none or it is malformed.
HMENU WINAPI LoadMenu(HINSTANCE instance, LPCSTR name);
// The menu of the window's menu bar; 0 when it has none.
HMENU WINAPI GetMenu(HWND window);
// Shows changes of the window's menu bar (the bar also follows every change by itself).
void WINAPI DrawMenuBar(HWND window);

// With MF_POPUP, id is the handle of the popup, which then belongs to the menu. MF_BITMAP
// and MF_OWNERDRAW items are refused (FALSE).
BOOL WINAPI AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR text);
BOOL WINAPI InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text);
BOOL WINAPI ModifyMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text);
// DeleteMenu destroys a popup item's popup; RemoveMenu leaves it to the caller.
BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags);

// Both return the item's previous state (MF_GRAYED/MF_DISABLED, resp. MF_CHECKED), or -1
// when the item does not exist. MF_BYCOMMAND searches the popups too.
BOOL WINAPI EnableMenuItem(HMENU menu, UINT id, UINT enable);
BOOL WINAPI CheckMenuItem(HMENU menu, UINT id, UINT check);
// The item's MF_ flags; for a popup item (MF_BYPOSITION) its item count in the high byte.
// (UINT)-1 when the item does not exist.
UINT WINAPI GetMenuState(HMENU menu, UINT id, UINT flags);
HMENU WINAPI GetSubMenu(HMENU menu, int position);
// -1 for an invalid menu.
int WINAPI GetMenuItemCount(HMENU menu);
// (UINT)-1 for a popup item or no item; 0 for a separator.
UINT WINAPI GetMenuItemID(HMENU menu, int position);
// Copies the item's text cut to size - 1 characters; returns its length (0 when none).
int WINAPI GetMenuString(HMENU menu, UINT id, LPSTR buffer, int size, UINT flags);

// --- Accelerators -----------------------------------------------------------------------

// The module's accelerator table; the same table loaded twice gives the same handle.
HACCEL WINAPI LoadAccelerators(HINSTANCE instance, LPCSTR name);
// Turns a key message matching an entry of the table into WM_COMMAND (wParam the command,
// lParam MAKELPARAM(0, 1)) sent to the window. Non-zero when the message was an
// accelerator (it is then not to be translated or dispatched).
int WINAPI TranslateAccelerator(HWND window, HACCEL table, MSG* msg);

// --- Windows Help -----------------------------------------------------------------------

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_SETCONTENTS 0x0005
#define HELP_CONTEXTPOPUP 0x0008
#define HELP_FORCEFILE 0x0009
#define HELP_KEY 0x0101
#define HELP_COMMAND 0x0102
#define HELP_PARTIALKEY 0x0105
#define HELP_MULTIKEY 0x0201
#define HELP_SETWINPOS 0x0203

// Shows the help file in a help window, or (HELP_QUIT) closes the window the caller asked
// for. data is 32 bits on Win16 and may carry a far pointer (HELP_KEY); here it is as wide
// as a pointer. FALSE when the help file cannot be found (after telling the user so).
BOOL WINAPI WinHelp(HWND window, LPCSTR helpFile, UINT command, uintptr_t data);

// --- Registered messages ----------------------------------------------------------------

// The message number for a name, the same for every caller registering that name.
UINT WINAPI RegisterWindowMessage(LPCSTR name);

// ========================================================================================
// Dialogs: dialog windows from templates, their controls ("button", "edit", "static") and
// the keyboard interface of a dialog (IsDialogMessage). Appended and kept apart from the
// window core above.
// ========================================================================================

typedef BOOL(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

#define WM_NEXTDLGCTL 0x0028
#define WM_GETDLGCODE 0x0087

// Results of WM_GETDLGCODE: which keys a control wants for itself.
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// The default push button's id: DM_GETDEFID answers MAKELONG(id, DC_HASDEFID).
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

// The dialog window's extra bytes: the message result and a LONG for the program.
// DWL_DLGPROC reads 0 here: a procedure address does not fit a LONG on this host.
#define DLGWINDOWEXTRA 30
#define DWL_MSGRESULT 0
#define DWL_DLGPROC 4
#define DWL_USER 8

// A modeless dialog from the module's template; visible when the template has
// WS_VISIBLE. 0 when the template is missing or WM_INITDIALOG's creation failed.
HWND WINAPI CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure);
HWND WINAPI CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                              LPARAM initParam);
// The same from a template record the caller holds (not Windows' binary template form).
HWND WINAPI CreateDialogIndirectParam(HINSTANCE instance, const DialogResource* dialogTemplate, HWND owner,
                                      DLGPROC procedure, LPARAM initParam);
// A modal dialog: the owner is disabled and the layer's message loop runs until EndDialog;
// returns EndDialog's result, -1 when the dialog could not be made.
int WINAPI DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure);
int WINAPI DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                          LPARAM initParam);
// The same from a template record the caller holds (not Windows' binary template form).
int WINAPI DialogBoxIndirectParam(HINSTANCE instance, const DialogResource* dialogTemplate, HWND owner,
                                  DLGPROC procedure, LPARAM initParam);
void WINAPI EndDialog(HWND dialog, int result);
// The dialog class's window procedure: calls the dialog procedure, then does the default.
LRESULT WINAPI DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// TRUE when the message was for the dialog or one of its controls and has been handled
// (Tab, Shift+Tab, arrows in a group, Enter, Escape, mnemonics, or dispatched to the
// control): the caller must then neither translate nor dispatch it. FALSE for every
// other message, and for every message while the dialog is 0 or gone.
BOOL WINAPI IsDialogMessage(HWND dialog, MSG* msg);

HWND WINAPI GetDlgItem(HWND dialog, int id);
LRESULT WINAPI SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
void WINAPI SetDlgItemText(HWND dialog, int id, LPCSTR text);
int WINAPI GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
void WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// *translated (when not null) tells whether the text was a number in range.
UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
void WINAPI CheckDlgButton(HWND dialog, int id, UINT check);
UINT WINAPI IsDlgButtonChecked(HWND dialog, int id);
// Checks `check` and clears every other radio button from first to last.
void WINAPI CheckRadioButton(HWND dialog, int first, int last, int check);
// The next (or previous) control with WS_TABSTOP, visible and enabled, wrapping around.
HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) visible, enabled control of control's WS_GROUP group, wrapping.
HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// Dialog units to pixels by the dialog font's base units.
void WINAPI MapDialogRect(HWND dialog, RECT* rect);
// The system font's base units: width in the low word, height in the high word.
LONG WINAPI GetDialogBaseUnits(void);

// --- Buttons ----------------------------------------------------------------------------

#define BS_PUSHBUTTON 0x00L
#define BS_DEFPUSHBUTTON 0x01L
#define BS_CHECKBOX 0x02L
#define BS_AUTOCHECKBOX 0x03L
#define BS_RADIOBUTTON 0x04L
#define BS_3STATE 0x05L
#define BS_AUTO3STATE 0x06L
#define BS_GROUPBOX 0x07L
#define BS_AUTORADIOBUTTON 0x09L
#define BS_LEFTTEXT 0x20L

#define BM_GETCHECK (WM_USER + 0)
#define BM_SETCHECK (WM_USER + 1)
#define BM_GETSTATE (WM_USER + 2)
#define BM_SETSTATE (WM_USER + 3)
#define BM_SETSTYLE (WM_USER + 4)

// Notification codes in the high word of WM_COMMAND's lParam.
#define BN_CLICKED 0
#define BN_DOUBLECLICKED 5

// --- Edit controls ----------------------------------------------------------------------

#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_OEMCONVERT 0x0400L
#define ES_READONLY 0x0800L

// EM_GETSEL answers MAKELONG(start, end); EM_SETSEL takes them in lParam.
#define EM_GETSEL (WM_USER + 0)
#define EM_SETSEL (WM_USER + 1)
#define EM_GETMODIFY (WM_USER + 8)
#define EM_SETMODIFY (WM_USER + 9)
#define EM_REPLACESEL (WM_USER + 18)
// wParam characters at most; 0 sets the largest limit (65535).
#define EM_LIMITTEXT (WM_USER + 21)
#define EM_SETREADONLY (WM_USER + 31)

// Clipboard commands an edit control carries out.
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303

#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_MAXTEXT 0x0501

// --- Static controls --------------------------------------------------------------------

#define SS_LEFT 0x00L
#define SS_CENTER 0x01L
#define SS_RIGHT 0x02L
#define SS_SIMPLE 0x0BL
#define SS_LEFTNOWORDWRAP 0x0CL
#define SS_NOPREFIX 0x80L
// Shows the end of a text too wide for the control, "…" in front (as on Win32); the
// control's text stays whole.
#define SS_PATHELLIPSIS 0x8000L

// --- List boxes -------------------------------------------------------------------------
// A list of strings with one selected item. Indexes count from 0; -1 (0xFFFF in a 16-bit
// wParam) means "none" or "the end".

#define LBS_NOTIFY 0x0001L   // LBN_SELCHANGE and LBN_DBLCLK go to the parent
#define LBS_SORT 0x0002L     // added strings are kept in order, case ignored
#define LBS_HASSTRINGS 0x0040L
// Several selected items: a click toggles one (LBS_MULTIPLESEL), or a click selects one,
// Ctrl+click toggles, Shift+click and Shift+arrows extend from the anchor (LBS_EXTENDEDSEL).
#define LBS_MULTIPLESEL 0x0008L
#define LBS_EXTENDEDSEL 0x0800L
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)

#define LB_OKAY 0
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)

#define LB_ADDSTRING (WM_USER + 1)
#define LB_INSERTSTRING (WM_USER + 2)
#define LB_DELETESTRING (WM_USER + 3)
#define LB_RESETCONTENT (WM_USER + 5)
#define LB_SETCURSEL (WM_USER + 7)
#define LB_GETCURSEL (WM_USER + 9)
#define LB_GETTEXT (WM_USER + 10)
#define LB_GETTEXTLEN (WM_USER + 11)
#define LB_GETCOUNT (WM_USER + 12)
#define LB_SELECTSTRING (WM_USER + 13)
#define LB_FINDSTRING (WM_USER + 16)
// Multiple-selection lists: LB_SETSEL (wParam TRUE/FALSE, lParam the index, -1 for all),
// LB_GETSEL (wParam the index: > 0 selected), LB_GETSELCOUNT, LB_GETSELITEMS (wParam the
// room, lParam a UINT array: the selected indexes in increasing order; result their count),
// LB_SETCARETINDEX and LB_GETCARETINDEX (the item with the focus rectangle).
#define LB_SETSEL (WM_USER + 6)
#define LB_GETSEL (WM_USER + 8)
#define LB_GETSELCOUNT (WM_USER + 17)
#define LB_GETSELITEMS (WM_USER + 18)
#define LB_SETCARETINDEX (WM_USER + 31)
#define LB_GETCARETINDEX (WM_USER + 32)

// Notification codes in the high word of WM_COMMAND's lParam.
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

// --- Combo boxes ------------------------------------------------------------------------
// Known limitation: every style shows as a drop-down list (CBS_DROPDOWNLIST); the edit
// field of CBS_SIMPLE and CBS_DROPDOWN is not offered.

#define CBS_SIMPLE 0x0001L
#define CBS_DROPDOWN 0x0002L
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L

#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)

#define CB_ADDSTRING (WM_USER + 3)
#define CB_GETCOUNT (WM_USER + 6)
#define CB_GETCURSEL (WM_USER + 7)
#define CB_GETLBTEXT (WM_USER + 8)
#define CB_GETLBTEXTLEN (WM_USER + 9)
#define CB_RESETCONTENT (WM_USER + 11)
#define CB_FINDSTRING (WM_USER + 12)
#define CB_SELECTSTRING (WM_USER + 13)
#define CB_SETCURSEL (WM_USER + 14)

#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4

// ========================================================================================
// Clipboard. CF_TEXT is Windows-1252 text up to its zero byte; it goes to the desktop's
// clipboard as Unicode, and text another program put there comes back as CF_TEXT. Other
// formats stay inside the program. Appended and kept apart from the window core above.
// ========================================================================================

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_SYLK 4
#define CF_DIF 5
#define CF_TIFF 6
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_PALETTE 9

// FALSE while another window has the clipboard open (a window that no longer exists
// holds nothing open). The window may be 0.
BOOL WINAPI OpenClipboard(HWND window);
// FALSE when the clipboard was not open.
BOOL WINAPI CloseClipboard(void);
// Frees every block the clipboard holds, clears the desktop's clipboard and makes the
// window that opened the clipboard its owner. FALSE when the clipboard is not open.
BOOL WINAPI EmptyClipboard(void);
// The clipboard must be open. The block then belongs to the clipboard (never free or
// lock it again yourself); the block it replaces is freed. Returns the block, or 0 on
// failure (the block then stays the caller's).
HANDLE WINAPI SetClipboardData(UINT format, HANDLE block);
// The clipboard must be open. The block belongs to the clipboard: lock it to read, unlock
// it before CloseClipboard, never free it. 0 when the format is not there.
HANDLE WINAPI GetClipboardData(UINT format);
BOOL WINAPI IsClipboardFormatAvailable(UINT format);
HWND WINAPI GetClipboardOwner(void);
HWND WINAPI GetOpenClipboardWindow(void);
// Not of Windows, a desktop's own: the text (Windows-1252, up to its NUL) becomes the X11
// primary selection, which a middle click pastes elsewhere. The clipboard is untouched.
// FALSE when the desktop has no primary selection (then nothing happens).
BOOL WINAPI SetPrimarySelectionText(LPCSTR text);
