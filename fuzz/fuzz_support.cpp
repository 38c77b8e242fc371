// Helpers of the fuzz targets.
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <windows.h>

#include "linestore/document.h"
#include "linestore/line_cache.h"
#include "linestore/line_index.h"
#include "settings/settings.h"
#include "shell/application.h"
#include "shell/status_bar.h"
#include "textview/scroll_state.h"
#include "textview/selection.h"
#include "textview/text_view.h"

namespace {

// Kept inside the function so that the list is made on first use; the box handler, Calls and Clear
// all share this one list.
std::vector<MessageBoxCall>& BoxCalls() {
    static std::vector<MessageBoxCall> calls;
    return calls;
}

// Runs at exit. The error code overload keeps a failed removal from throwing out of an exit
// handler.
void RemoveFuzzDir() {
    std::error_code ignored;
    std::filesystem::remove_all(FuzzDir(), ignored);
}

constexpr char ParentClassName[] = "LisketFuzzParent";

LRESULT CALLBACK FuzzParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace

const std::string& FuzzDir() {
    static const std::string path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "lisket-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        return pattern;
    }();
    // Registered after path is built, so at exit the handler runs before path is destroyed and can
    // still read it.
    static const bool removedAtExit = std::atexit(RemoveFuzzDir) == 0;
    (void)removedAtExit;
    return path;
}

// Writes under a temporary name and renames it over the old file, so the final name never shows
// half-written content. The inner block closes the stream, which flushes the bytes before the
// rename.
std::string WriteFuzzFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = FuzzDir() + "/" + name;
    const std::string fresh = path + ".new";
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::filesystem::rename(fresh, path);
    return path;
}

// Each box is recorded and answered with IDOK at once, so no box waits for a user.
void MessageBoxes::AnswerAll() {
    TestSetMessageBoxHandler([](const MessageBoxCall& call) {
        BoxCalls().push_back(call);
        return IDOK;
    });
}

const std::vector<MessageBoxCall>& MessageBoxes::Calls() {
    return BoxCalls();
}

void MessageBoxes::Clear() {
    BoxCalls().clear();
}

// Aborting makes the fuzzer treat the input as a crash and keep it.
void FuzzCheckFailed(const char* file, int line, const char* condition) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

void CreateFuzzView() {
    // The 0 leaves a platform already set in the environment in force; the code page below is
    // overwritten regardless.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The targets' checks compare bytes as the 1252 code page does; a UTF-8 locale must not
    // change what they check.
    setenv("LISKET_CODEPAGE", "1252", 1);
    MessageBoxes::AnswerAll();
    lstrcpy(App.AppName, "Lisket");
    App.Instance = 1;
    Settings.Points = 10;
    lstrcpy(Settings.ViewLogFont.lfFaceName, "Courier New");

    WNDCLASS parentClass = {};
    parentClass.lpfnWndProc = FuzzParentProc;
    parentClass.hInstance = App.Instance;
    parentClass.hCursor = LoadCursor(0, IDC_ARROW);
    parentClass.hbrBackground = CreateSolidBrush(GetSysColor(COLOR_APPWORKSPACE));
    parentClass.lpszClassName = ParentClassName;
    FUZZ_CHECK(RegisterClass(&parentClass) != 0);
    FUZZ_CHECK(RegisterTextViewClass());
    FUZZ_CHECK(RegisterStatusBarClass());
    const HWND parent = CreateWindow(ParentClassName, "Fuzz", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                                     1400, 1000, 0, 0, App.Instance, nullptr);
    FUZZ_CHECK(parent != 0);
    App.MainWindow = parent;
    ShowWindow(parent, SW_SHOW);
    FUZZ_CHECK(CreateStatusBar(parent, 11, 7, 40));
    FUZZ_CHECK(CreateTextView(parent));
    RECT client;
    GetClientRect(parent, &client);
    MoveWindow(StatusBar.Window, 0, client.bottom - StatusBar.StatusBarHeight, client.right,
               StatusBar.StatusBarHeight, TRUE);
    SizeFuzzView(640, 400);
}

// The first move sets the outer size, and the client area then shows how much the frame takes. The
// second adds that difference: for width 640 and a client of 624, 2 * 640 - 624 = 656 outside
// gives 640 inside.
void SizeFuzzView(int width, int height) {
    const HWND view = ViewState.ViewWindow;
    MoveWindow(view, 0, 0, width, height, TRUE);
    RECT client;
    GetClientRect(view, &client);
    MoveWindow(view, 0, 0, 2 * width - client.right, 2 * height - client.bottom, TRUE);
    TestPumpMessages();
}

bool LoadFuzzDocument(const std::string& path) {
    const HWND view = ViewState.ViewWindow;
    lstrcpyn(Document.CurrentPath, path.c_str(), sizeof Document.CurrentPath);
    if (!AllocLineTables()) {
        return false;
    }
    if (!OpenDocFile()) {
        FreeLineTables();
        return false;
    }
    // The cache is loaded only once the index is built. The file is closed before the result is
    // looked at, so a failure leaves no open handle either.
    const bool indexed = BuildLineIndex() && LoadLineCache(0);
    CloseDocFile();
    if (!indexed) {
        ResetDocument();
        return false;
    }
    // The range ends at LineCount, not LineCount - 1, because the top line may stand one past the
    // last line.
    SetScrollRange(view, SB_VERT, 0, LineStore.LineCount, FALSE);
    SetScrollRange(view, SB_HORZ, 0, 254, FALSE);
    ResetScrollState();
    ResetSelection();
    SetScrollPos(view, SB_VERT, 0, TRUE);
    SetScrollPos(view, SB_HORZ, 0, TRUE);
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
    return true;
}

TextPos ValidTextPos(uint16_t line, uint16_t column) {
    const uint16_t lines = LineStore.LineCount;
    line = uint16_t(line % (lines + 1));
    const char* text = line < lines ? GetLine(line) : nullptr;
    const uint16_t length = text ? uint16_t(lstrlen(text)) : 0;
    return TextPos{line, uint16_t(column % (length + 1))};
}

// Call after each loaded document, so the next input starts from reset state; the checks catch a
// file left open.
void DropFuzzDocument() {
    ResetDocument();
    ResetScrollState();
    ResetSelection();
    TestPumpMessages();
    FUZZ_CHECK(LineStore.OpenCount == 0);
    FUZZ_CHECK(LineStore.DocFile == HFILE_ERROR);
}
