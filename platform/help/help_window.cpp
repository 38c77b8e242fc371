// Help windows: a QTextBrowser per help file, and who asked for each.
#include "help/help_window.h"

#include <map>
#include <set>

#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

#include "gdi/ansi_codepage.h"
#include "base/qt_application.h"
#include "win/resources.h"

namespace {

constexpr int HelpWindowWidth = 640;
constexpr int HelpWindowHeight = 480;

struct HelpWindowRecord {
    QPointer<QWidget> window;
    QTextBrowser* browser = nullptr; // child of window
    std::set<HWND> requesters;
};

std::map<std::string, HelpWindowRecord>& HelpWindows() {
    static std::map<std::string, HelpWindowRecord> windows;
    return windows;
}

QString TitleOf(const std::string& path, const QString& markdown) {
    for (const QString& line : markdown.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("# "))) {
            return line.mid(2).trimmed();
        }
    }
    const size_t slash = path.rfind('/');
    return QStringLiteral("Help - ") +
           QString::fromStdString(slash == std::string::npos ? path : path.substr(slash + 1));
}

void CloseRecord(HelpWindowRecord& record) {
    if (!record.window.isNull()) {
        record.window->close(); // deletes it (WA_DeleteOnClose)
    }
}

} // namespace

void ShowHelpWindow(const std::string& path, const std::string& markdown, HWND requester,
                    const std::string& keyword) {
    PlatformApplication();
    HelpWindowRecord& record = HelpWindows()[path];
    const QString text =
        QString::fromUtf8(markdown.data(), static_cast<qsizetype>(markdown.size()));
    if (record.window.isNull()) {
        auto* window = new QWidget(nullptr, Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        record.browser = new QTextBrowser(window);
        record.browser->setOpenExternalLinks(true);
        layout->addWidget(record.browser);
        window->resize(HelpWindowWidth, HelpWindowHeight);
        record.window = window;
    }
    // The file is read again at each request, so an edited manual shows at once.
    record.browser->setMarkdown(text);
    record.window->setWindowTitle(TitleOf(path, text));
    record.requesters.insert(requester);
    if (!keyword.empty()) {
        record.browser->find(AnsiToQString(keyword.c_str()));
    }
    record.window->show();
    record.window->raise();
    record.window->activateWindow();
}

void QuitHelpWindow(const std::string& path, HWND requester) {
    auto& windows = HelpWindows();
    for (auto it = windows.begin(); it != windows.end();) {
        HelpWindowRecord& record = it->second;
        if (path.empty() || it->first == path) {
            record.requesters.erase(requester);
        }
        if (record.window.isNull() || record.requesters.empty()) {
            CloseRecord(record);
            it = windows.erase(it);
        } else {
            ++it;
        }
    }
}

TestHelpWindowState TestHelpWindow(const std::string& helpFilePath) {
    const auto found = HelpWindows().find(helpFilePath);
    if (found == HelpWindows().end() || found->second.window.isNull()) {
        return TestHelpWindowState{false, std::string(), std::string()};
    }
    const HelpWindowRecord& record = found->second;
    return TestHelpWindowState{record.window->isVisible(),
                               record.window->windowTitle().toStdString(),
                               record.browser->toPlainText().toStdString()};
}

void TestCloseHelpWindows() {
    for (auto& [path, record] : HelpWindows()) {
        CloseRecord(record);
    }
    HelpWindows().clear();
}
