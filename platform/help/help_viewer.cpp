// The widget of one help window: topics, links, Contents, Back and Search.
#include "help/help_viewer.h"

#include <algorithm>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Both numbers are stack indexes: the constructor inserts the pages in this order, and SearchShown
// compares the current index with SearchPage.
constexpr int TopicPage = 0;
constexpr int SearchPage = 1;

// The length is passed along, so a NUL byte inside the text does not cut it short.
QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A topic as the window shows it: its title as the page's heading, then its body.
QString PageOf(const HelpTopic& topic) {
    return QStringLiteral("# ") + FromUtf8(topic.title) + QStringLiteral("\n\n") +
           FromUtf8(topic.body);
}

QString MissingTopicPage(const std::string& name) {
    return QStringLiteral("# Topic not found\n\nThis help file has no topic named \"") +
           FromUtf8(name) + QStringLiteral("\". Press **Back** to return.\n");
}

// Entry i describes topic i of the file. Search results are indexes that serve for both entries_
// and file_.topics, so no topic may be skipped or reordered here.
std::vector<HelpSearchEntry> SearchEntriesOf(const HelpFile& file) {
    std::vector<HelpSearchEntry> entries;
    QTextDocument document;
    for (const HelpTopic& topic : file.topics) {
        HelpSearchEntry entry;
        entry.title = FromUtf8(topic.title);
        for (const std::string& keyword : topic.keywords) {
            entry.keywords.append(FromUtf8(keyword));
        }
        // The markdown goes through a document so that searches match the words as read, not the
        // markup: "**Save** the" and "file" in two paragraphs become "Save the file". setMarkdown
        // replaces the previous topic's content, so one document serves the whole loop.
        document.setMarkdown(FromUtf8(topic.body));
        entry.plainText = document.toPlainText().simplified();
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace

// The widgets belong to Qt's parent tree and are deleted with the window, so the plain pointers
// need no cleanup. The signals are connected once all widgets exist, because the handlers reach
// across them: FillResults alone uses the field, the list and two buttons.
HelpViewer::HelpViewer() : QWidget(nullptr, Qt::Window) {
    contentsButton_ = new QPushButton(QStringLiteral("&Contents"), this);
    searchButton_ = new QPushButton(QStringLiteral("&Search"), this);
    backButton_ = new QPushButton(QStringLiteral("&Back"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contentsButton_);
    buttons->addWidget(searchButton_);
    buttons->addWidget(backButton_);
    buttons->addStretch();

    browser_ = new QTextBrowser(this);
    browser_->setOpenLinks(false); // links lead to topics of this file only (OnLink)

    auto* searchPage = new QWidget(this);
    searchField_ = new QLineEdit(searchPage);
    auto* searchLabel = new QLabel(QStringLiteral("Type a &word, or choose a topic:"), searchPage);
    searchLabel->setBuddy(searchField_);
    resultList_ = new QListWidget(searchPage);
    goToButton_ = new QPushButton(QStringLiteral("&Go To"), searchPage);
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->addWidget(searchLabel);
    searchLayout->addWidget(searchField_);
    searchLayout->addWidget(resultList_);
    auto* goToRow = new QHBoxLayout;
    goToRow->addStretch();
    goToRow->addWidget(goToButton_);
    searchLayout->addLayout(goToRow);

    pages_ = new QStackedWidget(this);
    // The first page inserted becomes the current one, so a new window starts on the topic page
    // and SearchShown is false.
    pages_->insertWidget(TopicPage, browser_);
    pages_->insertWidget(SearchPage, searchPage);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(buttons);
    layout->addWidget(pages_);

    connect(contentsButton_, &QPushButton::clicked, this, [this] { GoToContents(); });
    // Passing the field's own text keeps the last search: OpenSearch then finds the text unchanged
    // and just lists the results again.
    connect(searchButton_, &QPushButton::clicked, this,
            [this] { OpenSearch(searchField_->text()); });
    connect(backButton_, &QPushButton::clicked, this, [this] { GoBack(); });
    connect(goToButton_, &QPushButton::clicked, this, [this] { GoToChosenResult(); });
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { OnLink(url); });
    connect(searchField_, &QLineEdit::textChanged, this, [this] { FillResults(); });
    connect(searchField_, &QLineEdit::returnPressed, this, [this] { GoToChosenResult(); });
    connect(resultList_, &QListWidget::itemActivated, this, [this] { GoToChosenResult(); });
    connect(resultList_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    // Alt+Left goes back as in a web browser; Alt+B is the button's own mnemonic.
    auto* back = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    connect(back, &QShortcut::activated, this, [this] { GoBack(); });
    searchField_->installEventFilter(this);
    UpdateButtons();
}

// Forwards the four keys to the list while the focus stays in the field, so typing can go on
// between moves. Returning true keeps the field from handling the key as well.
bool HelpViewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == searchField_ && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: QCoreApplication::sendEvent(resultList_, event); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The steps depend on each other: entries_ is built from the new file_, and FillResults then
// replaces results_, whose indexes belonged to the old file. The topic on display is not rendered
// again here; that happens at the next ShowTopic.
void HelpViewer::SetFile(HelpFile file) {
    file_ = std::move(file);
    entries_ = SearchEntriesOf(file_);
    setWindowTitle(FromUtf8(file_.title));
    FillResults();
}

// Needs a file with at least one topic, as front() on an empty vector is undefined.
void HelpViewer::GoToContents() {
    GoToTopic(file_.topics.front().name);
}

// With A shown, a jump to B leaves history_ = {A}; a second jump to B adds nothing but renders the
// page again, which picks up a file replaced by SetFile.
void HelpViewer::GoToTopic(const std::string& name) {
    if (!current_.empty() && name != current_) {
        history_.push_back(current_);
    }
    ShowTopic(name);
}

// Leaves history_ alone, which is why GoBack calls this and not GoToTopic. current_ takes the name
// even when no topic has it, so the "not found" page counts as a place that Back can leave and
// return to.
void HelpViewer::ShowTopic(const std::string& name) {
    current_ = name;
    const HelpTopic* topic = FindHelpTopic(file_, name);
    browser_->setMarkdown(topic != nullptr ? PageOf(*topic) : MissingTopicPage(name));
    ShowTopicPage();
}

// Also the way back from the search page: the browser's content is not set again. The buttons need
// updating because CanGoBack depends on the page shown.
void HelpViewer::ShowTopicPage() {
    pages_->setCurrentIndex(TopicPage);
    browser_->setFocus();
    UpdateButtons();
}

void HelpViewer::OpenSearch(const QString& typed) {
    pages_->setCurrentIndex(SearchPage);
    // setText emits textChanged, and so runs FillResults, only when the text differs. With equal
    // text the list has to be filled by hand.
    if (searchField_->text() == typed) {
        FillResults(); // the file may have changed since the list was made
    } else {
        searchField_->setText(typed);
    }
    searchField_->setFocus();
    searchField_->selectAll();
    UpdateButtons();
}

void HelpViewer::GoToKeyword(const QString& keyword) {
    const std::vector<size_t> topics = TopicsWithKeyword(entries_, keyword);
    if (topics.size() == 1) {
        GoToTopic(file_.topics[topics.front()].name);
        return;
    }
    if (current_.empty()) {
        GoToContents(); // under the search page, for Back
    }
    OpenSearch(keyword);
}

bool HelpViewer::Press(Button button) {
    QPushButton* pressed = nullptr;
    switch (button) {
    case Button::Contents: pressed = contentsButton_; break;
    case Button::Search: pressed = searchButton_; break;
    case Button::Back: pressed = backButton_; break;
    case Button::GoTo: pressed = goToButton_; break;
    }
    // isVisibleTo(this) asks whether the button would show if the window did, so Go To is refused
    // on the topic page, while a window not yet shown still accepts presses.
    if (!pressed->isEnabled() || !pressed->isVisibleTo(this)) {
        return false;
    }
    pressed->click();
    return true;
}

// After a jump from A to B and then Search, the first call uncovers B with history_ untouched, the
// second pops A and shows it, and the third returns false.
bool HelpViewer::GoBack() {
    if (SearchShown() && !current_.empty()) {
        ShowTopicPage();
        return true;
    }
    if (history_.empty()) {
        return false;
    }
    // A copy, since pop_back destroys the string that ShowTopic still needs.
    const std::string previous = history_.back();
    history_.pop_back();
    ShowTopic(previous);
    return true;
}

// A row is a position in results_, which gives the topic's index: with results_ = {4, 2}, row 1
// opens topics[2].
bool HelpViewer::GoToChosenResult() {
    const int row = resultList_->currentRow();
    if (!SearchShown() || row < 0 || static_cast<size_t>(row) >= results_.size()) {
        return false;
    }
    // Whitespace is collapsed as in the entries' plain text, so stray spaces around the typed word
    // do not spoil the find.
    const QString typed = searchField_->text().simplified();
    GoToTopic(file_.topics[results_[static_cast<size_t>(row)]].name);
    // The word searched for is selected where it first stands in the topic.
    if (!typed.isEmpty()) {
        browser_->find(typed);
    }
    return true;
}

// A changed text emits textChanged, so the results are already refreshed when this returns.
void HelpViewer::TypeSearch(const QString& text) {
    searchField_->setText(text);
}

bool HelpViewer::ChooseResult(int row) {
    if (row < 0 || row >= resultList_->count()) {
        return false;
    }
    resultList_->setCurrentRow(row);
    return true;
}

// href must equal a link exactly as Links() gives it, "#" included. The signal takes the same
// route as a mouse click, so OnLink still decides whether the link leads anywhere.
bool HelpViewer::FollowLink(const QString& href) {
    const std::vector<std::string> links = Links();
    if (std::find(links.begin(), links.end(), href.toStdString()) == links.end()) {
        return false;
    }
    emit browser_->anchorClicked(QUrl(href));
    return true;
}

// Only a link to a topic of this file is followed: a help file is outside input, and a
// click in it never starts another program or opens another file.
void HelpViewer::OnLink(const QUrl& url) {
    // "#printing" passes; "other.md#printing" has a path and "https:" links have a scheme, so both
    // are dropped. The fragment is decoded before the lookup: "#save%20as" goes to the topic "save
    // as".
    if (!url.scheme().isEmpty() || !url.path().isEmpty() || !url.hasFragment()) {
        return;
    }
    GoToTopic(url.fragment(QUrl::FullyDecoded).toStdString());
}

void HelpViewer::FillResults() {
    results_ = SearchHelpTopics(entries_, searchField_->text());
    resultList_->clear();
    for (const size_t topic : results_) {
        resultList_->addItem(entries_[topic].title);
    }
    // Choosing the first row lets Enter in the search field open the top result at once. With no
    // results the current row stays -1, which disables Go To.
    if (!results_.empty()) {
        resultList_->setCurrentRow(0);
    }
    UpdateButtons();
}

void HelpViewer::UpdateButtons() {
    backButton_->setEnabled(CanGoBack());
    goToButton_->setEnabled(resultList_->currentRow() >= 0);
}

std::string HelpViewer::PlainText() const {
    return browser_->toPlainText().toStdString();
}

// Lists the targets in the order they first appear. A link with mixed formatting, such as one bold
// word, spans several fragments with the same target, hence the check for duplicates.
std::vector<std::string> HelpViewer::Links() const {
    std::vector<std::string> links;
    for (QTextBlock block = browser_->document()->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QString href = fragment.fragment().charFormat().anchorHref();
            if (!href.isEmpty() &&
                std::find(links.begin(), links.end(), href.toStdString()) == links.end()) {
                links.push_back(href.toStdString());
            }
        }
    }
    return links;
}

// Mirrors the two cases of GoBack; change them together, or the Back button will be enabled when
// it does nothing.
bool HelpViewer::CanGoBack() const {
    return (SearchShown() && !current_.empty()) || !history_.empty();
}

bool HelpViewer::SearchShown() const {
    return pages_->currentIndex() == SearchPage;
}

std::vector<std::string> HelpViewer::ResultTitles() const {
    std::vector<std::string> titles;
    for (const size_t topic : results_) {
        titles.push_back(entries_[topic].title.toStdString());
    }
    return titles;
}
