// Help windows: one viewer per help file, and who asked for each.
#include "help/help_window.h"

#include <map>
#include <set>

#include <QPointer>

#include "base/device_pixels.h"
#include "base/qt_application.h"
#include "gdi/ansi_codepage.h"
#include "help/help_viewer.h"
#include "user/windows/screen_fit.h"
#include "win/resources.h"

namespace {

// The size of a new window only; a window used again keeps the size the user gave it.
constexpr int HelpWindowWidth = 640;
constexpr int HelpWindowHeight = 480;

// The pointer does not own the viewer: it turns null when the viewer is deleted, while the record
// stays in the map. As requesters is a set, a window that asks several times still quits with one
// call.
struct HelpWindowRecord {
    QPointer<HelpViewer> window; // gone once the user has closed it
    std::set<HWND> requesters;
};

// Map references survive the insertion of other entries, so a record can be held while more are
// added.
std::map<std::string, HelpWindowRecord>& HelpWindows() {
    static std::map<std::string, HelpWindowRecord> windows;
    return windows;
}

// Deleted at once rather than later, so a program that quits help and ends leaves no
// window behind. Help is quit from the program's windows, never from inside the help
// window's own events, so the window is not in use here.
void CloseRecord(HelpWindowRecord& record) {
    // Deleting null does nothing, so a record whose window is already gone is fine here. The
    // QPointer clears itself; removing the record is left to the caller.
    delete record.window.data();
}

// Expects the viewer to hold the requested file already, since context numbers and keywords are
// looked up in it.
void GoWhereAsked(HelpViewer& viewer, const HelpRequest& request, bool isNew) {
    switch (request.jump) {
    case HelpJump::Contents:
        viewer.GoToContents();
        return;
    case HelpJump::Context:
        if (const HelpTopic* topic = FindHelpTopic(viewer.File(), request.context)) {
            viewer.GoToTopic(topic->name);
        } else {
            viewer.GoToContents();
        }
        return;
    case HelpJump::Keyword:
        // The keyword is ANSI text from the program, unlike the UTF-8 of the test calls below.
        viewer.GoToKeyword(AnsiToQString(request.keyword.c_str()));
        return;
    case HelpJump::ForceFile:
        if (isNew) {
            viewer.GoToContents();
        }
        return;
    }
}

// Null both for a path without a record and for a window since deleted. It uses find because
// operator[] would add an empty record for a mere question.
HelpViewer* ViewerOf(const std::string& path) {
    const auto found = HelpWindows().find(path);
    return found == HelpWindows().end() ? nullptr : found->second.window.data();
}

} // namespace

void ShowHelpWindow(const std::string& path, HelpFile file, HWND requester,
                    const HelpRequest& request) {
    // Qt needs its application object before the first widget is created.
    PlatformApplication();
    HelpWindowRecord& record = HelpWindows()[path];
    if (!record.window.isNull() && !record.window->isVisible()) {
        delete record.window.data(); // closed by the user; its deletion may still be pending
    }
    // The delete above has cleared the QPointer, so a window the user just closed counts as new
    // and starts without a way back.
    const bool isNew = record.window.isNull();
    if (isNew) {
        record.window = new HelpViewer;
        record.window->setAttribute(Qt::WA_DeleteOnClose);
        record.window->resize(HelpWindowWidth, HelpWindowHeight);
        KeepOnScreen(record.window); // on a small or scaled screen the size above is cut to fit
    }
    // The file goes in before the jump, which searches its topics, and the window is shown after
    // it, so it appears with the requested page in place.
    record.window->SetFile(std::move(file));
    record.requesters.insert(requester);
    GoWhereAsked(*record.window, request, isNew);
    record.window->show();
    record.window->raise();
    record.window->activateWindow();
}

// With requesters {A, B}, A's quit leaves the window open for B, and B's quit closes it. Records
// of other paths are visited too, which clears out those whose windows the user has closed.
void QuitHelpWindow(const std::string& path, HWND requester) {
    auto& windows = HelpWindows();
    for (auto it = windows.begin(); it != windows.end();) {
        HelpWindowRecord& record = it->second;
        if (path.empty() || it->first == path) {
            record.requesters.erase(requester);
        }
        if (record.window.isNull() || record.requesters.empty()) {
            CloseRecord(record);
            // erase returns the next record, so the loop advances by hand in the other branch
            // alone.
            it = windows.erase(it);
        } else {
            ++it;
        }
    }
}

TestHelpWindowState TestHelpWindow(const std::string& helpFilePath) {
    const HelpViewer* viewer = ViewerOf(helpFilePath);
    if (viewer == nullptr) {
        return TestHelpWindowState{};
    }
    TestHelpWindowState state;
    state.open = viewer->isVisible();
    state.title = viewer->windowTitle().toStdString();
    state.text = viewer->PlainText();
    state.topic = viewer->TopicName();
    state.links = viewer->Links();
    state.canGoBack = viewer->CanGoBack();
    state.searchShown = viewer->SearchShown();
    state.searchResults = viewer->ResultTitles();
    // RECT's right and bottom lie one past the last pixel, while QRect::right() is the last pixel
    // itself. Hence left + width: 100 and 640 give 740, not 739.
    const QRect frame = ToDevice(viewer->frameGeometry());
    state.frame = RECT{static_cast<int16_t>(frame.left()), static_cast<int16_t>(frame.top()),
                       static_cast<int16_t>(frame.left() + frame.width()), static_cast<int16_t>(frame.top() + frame.height())};
    return state;
}

bool TestPressHelpButton(const std::string& helpFilePath, TestHelpButton button) {
    HelpViewer* viewer = ViewerOf(helpFilePath);
    if (viewer == nullptr) {
        return false;
    }
    switch (button) {
    case TestHelpButton::Contents:
        return viewer->Press(HelpViewer::Button::Contents);
    case TestHelpButton::Search:
        return viewer->Press(HelpViewer::Button::Search);
    case TestHelpButton::Back:
        return viewer->Press(HelpViewer::Button::Back);
    case TestHelpButton::GoTo:
        return viewer->Press(HelpViewer::Button::GoTo);
    }
    // Reached only by a value outside the enumerators.
    return false;
}

bool TestFollowHelpLink(const std::string& helpFilePath, const std::string& href) {
    HelpViewer* viewer = ViewerOf(helpFilePath);
    return viewer != nullptr && viewer->FollowLink(QString::fromStdString(href));
}

bool TestTypeHelpSearch(const std::string& helpFilePath, const std::string& text) {
    HelpViewer* viewer = ViewerOf(helpFilePath);
    // Typing is refused while the search page is hidden, as a user could not reach the field then.
    if (viewer == nullptr || !viewer->SearchShown()) {
        return false;
    }
    viewer->TypeSearch(QString::fromUtf8(text.c_str()));
    return true;
}

bool TestChooseHelpSearchResult(const std::string& helpFilePath, int row) {
    HelpViewer* viewer = ViewerOf(helpFilePath);
    return viewer != nullptr && viewer->SearchShown() && viewer->ChooseResult(row);
}

// Closes as the user would, so WA_DeleteOnClose deletes the viewer later, from the event loop. The
// record stays until ShowHelpWindow uses it again, or QuitHelpWindow or TestCloseHelpWindows
// removes it.
bool TestCloseHelpWindowFromDesktop(const std::string& helpFilePath) {
    HelpViewer* viewer = ViewerOf(helpFilePath);
    return viewer != nullptr && viewer->isVisible() && viewer->close();
}

void TestCloseHelpWindows() {
    // The viewers go first: clearing the map destroys just the QPointers, which would leave the
    // windows open.
    for (auto& [path, record] : HelpWindows()) {
        CloseRecord(record);
    }
    HelpWindows().clear();
}
