// Test hooks of the layer: not part of Windows. They let a test stand in for the user
// (answer message boxes), and make rare failures happen on purpose.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/types.h"

// --- Message boxes ----------------------------------------------------------------------

struct MessageBoxCall {
    HWND owner;
    std::string text;
    std::string caption;
    UINT style;
};

// While a handler is set, MessageBox shows nothing: it passes each call to the handler
// and returns the handler's answer (IDOK to press OK). Pass nullptr to show boxes again.
using MessageBoxHandler = std::function<int(const MessageBoxCall&)>;
void TestSetMessageBoxHandler(MessageBoxHandler handler);
// With no handler set, a real box is shown and waits in the layer's message loop. A
// window procedure or timer running meanwhile can press its button: false when no box is
// open or it has no button of that id. The text the open box shows, in ANSI bytes (UTF-8
// under UTF-8; "" when none).
bool TestAnswerMessageBox(int buttonId);
std::string TestOpenMessageBoxText();
// Where the open box is: its frame on the screen (decorations included as far as the
// desktop has told them), and the width its caption needs on the desktop's title bar;
// all 0 when no box is open.
struct TestMessageBoxPlacement {
    RECT frame;
    int captionWidthNeeded;
};
TestMessageBoxPlacement TestOpenMessageBoxPlacement();
// Points Qt's icon theme search at `searchPaths` with the theme `themeName`, and forgets
// what the layer found out about the theme before. Empty arguments give back Qt's own.
void TestSetIconTheme(const std::vector<std::string>& searchPaths, const std::string& themeName);
// The icons a message box of `style` gets, made as MessageBox makes them (the theme search
// left out where it can find nothing) or, with `searchAlways`, with Qt's whole search: the
// box's icon and its first button's icon, as rows of 0xAARRGGBB pixels.
struct TestMessageBoxIcons {
    bool themeSearchLeftOut;
    int iconWidth;
    std::vector<uint32_t> icon;
    int buttonIconWidth;
    std::vector<uint32_t> buttonIcon;
};
TestMessageBoxIcons TestMakeMessageBoxIcons(UINT style, bool searchAlways);

// --- Memory -----------------------------------------------------------------------------

// Makes the n-th GlobalAlloc from now fail (1 = the next one); 0 cancels. Only one
// failure is armed at a time.
void TestFailAllocation(unsigned nth);
// GlobalAlloc calls made since the program started.
unsigned long TestAllocationCount();
// Blocks allocated by GlobalAlloc and not yet freed.
unsigned long TestLiveAllocations();

// --- Files ------------------------------------------------------------------------------

// _lopen calls that returned a handle since the program started.
unsigned long TestFileOpenCount();

// Makes the n-th file call from now fail as the host call would (1 = the next one); 0
// cancels. The calls counted, in one count: _lopen, _lread, _llseek, _lclose (KERNEL) and
// _dos_getfileattr, _dos_getfstamp, _fstat (DOS). A failed _lopen, _lread, _llseek or
// _lclose returns HFILE_ERROR (a failed _lclose still releases the handle, as a host close
// does); a failed _dos_getfileattr returns ERROR_ACCESS_DENIED, a failed _dos_getfstamp
// ERROR_INVALID_HANDLE with a zero stamp, a failed _fstat -1 with EBADF. Only one failure
// is armed at a time.
void TestFailFileCall(unsigned nth);
// File calls of those kinds made since the program started.
unsigned long TestFileCallCount();
// The name of the function ("_lread", ...) whose call the armed failure struck; "" while
// it has struck none since TestFailFileCall.
std::string TestFailedFileCall();

// --- Profiles ---------------------------------------------------------------------------

// Forgets every profile the layer keeps in memory, with its gathered writes unwritten, as
// if the program had been killed: the next call reads the files anew and, as at a start,
// clears the folder of temporary files that killed programs left.
void TestForgetProfiles();
// Whole profile files read from disk since the program started.
unsigned long TestProfileFileReads();

// The steps of writing gathered profile changes out, in their order; PartWritten comes
// after every part of the new file's content (64 KiB at most).
enum class TestProfileFlushStep { Locked, Reread, TemporaryCreated, PartWritten, Synced, Renamed };
// Calls the hook at each step of every flush (nullptr removes it): a test can stop the
// process there as a crash would.
void TestSetProfileFlushHook(std::function<void(TestProfileFlushStep step)> hook);

// --- Windows, messages, timers and input (USER and GDI core) ----------------------------

// Dispatches everything pending without blocking: the platform's own events, posted
// messages, paints and due timers, until nothing is left. A WM_QUIT met on the way is
// taken from the queue and remembered (see TestTakeQuit); pumping stops there. Returns
// the number of messages dispatched.
unsigned TestPumpMessages();

// Takes the timer clock away from real time: from now on GetTickCount and the timers only
// move through TestAdvanceTime. TestResetWindows gives the clock back. (A GetMessage that
// waits for a timer would then wait for ever: pump with the hooks instead.)
void TestUseManualClock();
// Takes the clock over (if not yet) and moves it forward by the given milliseconds in
// steps: at every moment a timer falls due on the way, everything pending is pumped, so a
// 50 ms timer sees four WM_TIMER messages in 200 ms. Returns the messages dispatched.
unsigned TestAdvanceTime(DWORD milliseconds);

// True when a WM_QUIT has been retrieved by TestPumpMessages since the last reset or the
// last call; its exit code goes to *exitCode when that is not null. Clears the record.
bool TestTakeQuit(int* exitCode);

// The pixel at client coordinates (x, y) of the window's image; (COLORREF)-1 when the
// window has no image or the point is outside it.
COLORREF TestGetPixel(HWND window, int x, int y);
// Saves the window's client image as a PNG file; false when that failed.
bool TestSaveWindowImage(HWND window, const std::string& path);
// The title the desktop shows for a top-level window, as UTF-8; "" for another window.
std::string TestDesktopWindowTitle(HWND window);
// On: every drawing goes through Qt's painter: fixed-pitch text glyph by glyph, never
// copied from cached character cells, ScrollWindow's pixels copied out and painted back,
// never moved in place, and a paint's erase done at once, never held back for what the
// paint draws over it; so a test can compare the two pictures. Off by default;
// TestResetWindows turns it off.
void TestDrawThroughPainter(bool on);
// Character cells of text copied from cached cells since the program started.
unsigned long TestTextCellsCopied();

// Destroys every window (WM_DESTROY is sent as usual), unregisters every class (the
// system classes, "button", "edit", "static" and the dialog class, are registered again),
// empties the queue, kills every timer, drops focus and capture, gives the clock back to
// real time and forgets a pending quit: the next test starts from a fresh desktop.
void TestResetWindows();

// User input, delivered as Qt delivers it to the window that would receive it (the focus
// window for keys, the window under the point or the capture window for the mouse), so
// that the translation from Qt events is exercised. Nothing is dispatched here: the
// messages arrive in the queue (pump to deliver them).
//
// A key in Qt's key-sequence notation with modifiers: "PgDown", "Alt+F4", "Ctrl+Ins",
// "Shift+A", "F3", "Home", and "AltGr". Pressed and released; modifiers go down first and
// up last.
// False when the text does not name one key.
bool TestPressKey(const std::string& keys);
// One key-down only (no release), with autoRepeat as Qt marks a held key.
bool TestKeyDown(const std::string& keys, bool autoRepeat);
// One key release only, with the modifiers still held: "Alt+F" releases F while Alt is
// down, "Alt" releases Alt. It goes where Qt sends it now (an open menu takes it).
bool TestKeyUp(const std::string& keys);

enum class TestMouseAction { Press, Release, Move, DoubleClick };
// The left button at client coordinates of the window (may lie outside its client area,
// for a drag under capture). Move carries the button as held when it is down.
void TestMouse(HWND window, TestMouseAction action, int x, int y);

enum class TestScrollAction {
    LineUp, LineDown, PageUp, PageDown, // arrow or track clicks, released at once
    ToMinimum, ToMaximum,               // what the bar's context menu offers
};
// A click on a window scroll bar (SB_VERT or SB_HORZ), or with SB_CTL on the scroll bar
// control that window is; false when there is no such bar showing or it is disabled.
bool TestScrollBarAction(HWND window, int bar, TestScrollAction action);
// Drags the thumb of a window scroll bar (or with SB_CTL, of the scroll bar control) to
// each position in turn and releases it.
bool TestDragScrollThumb(HWND window, int bar, const int* positions, int count);

// The window manager's close button on a top-level window.
void TestCloseFromDesktop(HWND window);

// MessageBeep calls since the program started.
unsigned long TestBeepCount();

// Makes the next count SetTimer calls fail (return 0); 0 cancels. TestResetWindows cancels.
void TestFailTimers(unsigned count);

// --- Fonts ------------------------------------------------------------------------------

// Makes the desktop give another system font, as a machine with other faces would: menus,
// dialogs, message boxes, SYSTEM_FONT and ANSI_VAR_FONT take that face and size, and the
// metrics follow. An empty face gives the layer's own choice back.
void TestSetDesktopFont(const std::string& face, int pointSize);

// --- Display ----------------------------------------------------------------------------

// Makes the layer take the display for one of that many bits per pixel (4, 8, 16, 24...),
// as a machine with such a screen would: GetNearestColor and GetDeviceCaps (BITSPIXEL,
// NUMCOLORS) follow. 0 gives the primary screen's depth back.
void TestSetDisplayDepth(int bitsPerPixel);

// --- Clipboard --------------------------------------------------------------------------

// The desktop clipboard's text as UTF-8 (what another program would paste).
std::string TestDesktopClipboardText();
// Puts UTF-8 text on the desktop clipboard as another program would: the blocks the
// program's clipboard held are freed, as when another program empties the clipboard.
void TestSetDesktopClipboardText(const std::string& utf8);
// The text last given to SetPrimarySelectionText, as UTF-8, also on a desktop without a
// primary selection (the test desktop has none); empty after TestResetClipboard.
std::string TestOfferedPrimarySelectionText();
// Closes the clipboard, frees every block it holds and clears the desktop clipboard.
void TestResetClipboard();

// --- Dialogs ----------------------------------------------------------------------------

// Called with every dialog the layer creates (templates and common dialogs alike), once
// WM_INITDIALOG has been answered and before a modal dialog's loop starts: a test acts
// there as the user would. nullptr removes the handler.
void TestSetDialogCreatedHandler(std::function<void(HWND dialog)> handler);

// What a control of a dialog shows, read from its widget (what the user sees).
struct TestDialogItem {
    bool exists;
    std::string text; // ANSI bytes as shown (UTF-8 under UTF-8); a button's label keeps its '&'
    bool checked;     // check boxes and radio buttons
    bool enabled;
    bool visible;
    bool focused;       // the control has the keyboard focus (GetFocus)
    bool defaultButton; // a push button shown as the default
    int maxLength;      // edit controls: the most characters it takes; 0 otherwise
};
TestDialogItem TestGetDialogItem(HWND dialog, int id);
// As the user: replaces an edit control's text (cut to its limit) as if typed, so
// EN_UPDATE and EN_CHANGE follow. False when there is no such edit control.
bool TestSetDialogItemText(HWND dialog, int id, const std::string& text);
// As the user: clicks a button (push, check box, radio button) with the mouse; it takes
// the focus as a click gives it. False when there is no such button or it is disabled or
// hidden.
bool TestClickDialogItem(HWND dialog, int id);
// TestPumpMessages for a program with a modeless dialog: every message is offered to
// IsDialogMessage(dialog) first, as the program's own loop does. A WM_QUIT met on the way
// stops the pump and is posted again. Returns the messages handled.
unsigned TestPumpMessagesWithDialog(HWND dialog);

// --- Dropped files ----------------------------------------------------------------------

// What the drag source offers: a file manager offers a copy or a move.
enum class TestDropOffer { CopyOrMove, MoveOnly, LinkOrMove };
// How the drop ended: refused (the drag showed no drop), or taken as that action.
enum class TestDropAnswer { Refused, Copied, Linked, Moved };
// Drags URLs ("file:///tmp/a.txt", "https://...") onto the window at client coordinates
// (x, y) and drops them there, as the desktop delivers a drag to the window's top-level Qt
// window: enter, move, then the drop, or a leave when the move was refused. A drop taken
// posts WM_DROPFILES (pump to deliver it).
TestDropAnswer TestDropUrls(HWND window, int x, int y, const std::vector<std::string>& urls, TestDropOffer offer);
// Drops local files (host paths, UTF-8) offered as a copy or a move; true when taken.
bool TestDropFiles(HWND window, int x, int y, const std::vector<std::string>& paths);

// --- Procedure instances ----------------------------------------------------------------

// Thunks of MakeProcInstance not yet freed with FreeProcInstance.
unsigned long TestLiveProcInstances();

// --- Cursors ----------------------------------------------------------------------------

// The cursor shown over all of the program's windows at once: IDC_WAIT's number (32514)
// while the wait cursor is set, 0xFFFF while SetCursor(0) hides it, 0 while each window
// shows its own.
WORD TestProgramWideCursor();

// --- Other programs ---------------------------------------------------------------------

// Takes this program out of the per-user window registry (its entry files go), forgets
// the windows of other programs FindWindow handed out and keeps every message of other
// programs out again; the next top-level window registers afresh (in the runtime folder
// $LISKET_RUNTIME_DIR names then).
void TestForgetWindowRegistry();

// --- Device pixels ----------------------------------------------------------------------

// Device pixels per Qt logical pixel, as the layer converts them (QT_SCALE_FACTOR or the
// desktop's scale; 1 on an unscaled screen).
double TestDeviceScale();
// The window's client area in Qt's logical pixels (what Qt lays out, before its scaling);
// false for a window that is not there.
bool TestLogicalClientSize(HWND window, int* width, int* height);
// What the desktop is shown of the window's client area, in device pixels, row by row:
// the client widget rendered at the device pixel ratio, as the screen receives it. False
// for a window that is not there.
bool TestPresentedPixels(HWND window, std::vector<COLORREF>* pixels, int* width, int* height);
// True when the window's image is held once: its pixels lie inside the memory of the
// backing store through which its top-level is shown, with no rows of its own.
bool TestImageHeldOnce(HWND window);
// Off: images stay in rows of their own and are copied into the backing store by every
// paint, as a window covered by another widget's is; images already there stay. On by
// default.
void TestAllowImagesInBackingStore(bool allowed);
// Ends now, for every window, the wait after a scroll before its image goes back into the
// backing store (at the next paint, which this asks for).
void TestSettleScrolledImages();
// How many times Qt has painted the window's client area for the desktop (its backing
// store); TestPresentedPixels paints it once more.
unsigned TestPicturesPainted(HWND window);
// Ends now every top-level's wait for the painting pending inside it before its picture
// is shown (user/windows/presentation_hold.h), as its 100 ms bound would.
void TestEndPictureHolds();

// --- ANSI code page ---------------------------------------------------------------------

// Makes codePage (1252 or CP_UTF8) the ANSI code page of the run at once, for GetACP,
// NextAnsiCharacter, FoldAnsiCharacter and every conversion of the layer. Another value
// is ignored.
void TestSetAnsiCodePage(UINT codePage);
// Forgets the code page of the run and decides it again from the environment now, as
// the first GetACP of a run does; returns it.
UINT TestChooseAnsiCodePageAgain();
