// The widget of one help window: the buttons, the topic shown, the search page.
//
// This file owns what the user does inside a help window: following links, going back,
// going to the contents, and searching. help_window.cpp creates one per help file and
// hands it the requests that WinHelp receives.
#pragma once

#include <string>
#include <vector>

#include <QWidget>

#include "help/help_file.h"
#include "help/help_search.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTextBrowser;

class HelpViewer : public QWidget {
public:
    HelpViewer();

    // Replaces the file shown (read again for each request); the way back stays.
    void SetFile(HelpFile file);
    const HelpFile& File() const { return file_; }

    // Going somewhere, as the buttons, links and requests do. A jump remembers the topic
    // left for Back; showing the topic already shown remembers nothing.
    void GoToContents();
    void GoToTopic(const std::string& name);
    void OpenSearch(const QString& typed);
    // The one topic with that keyword (case ignored); with none or several, the search
    // page with the word typed, over the contents when nothing was shown yet.
    void GoToKeyword(const QString& keyword);
    // Back from the search page to the topic under it, or else to the topic shown before
    // the last jump. False when there is nowhere to go back to.
    bool GoBack();
    // Opens the topic of the chosen search result. False when none is chosen.
    bool GoToChosenResult();
    // Clicks a button as the user does. False when the button is disabled or not shown.
    enum class Button { Contents, Search, Back, GoTo };
    bool Press(Button button);
    // The text typed into the search field, as the user types it.
    void TypeSearch(const QString& text);
    // Chooses a row of the search results. False when there is no such row.
    bool ChooseResult(int row);
    // Clicks a link of the topic shown. False when the topic shows no link to href.
    bool FollowLink(const QString& href);

    // What is shown, for the layer's test hooks.
    std::string TopicName() const { return current_; }
    std::string PlainText() const;
    std::vector<std::string> Links() const;
    bool CanGoBack() const;
    bool SearchShown() const;
    std::vector<std::string> ResultTitles() const;

protected:
    // Up, Down, Page Up and Page Down typed in the search field move through the results.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowTopic(const std::string& name);
    void ShowTopicPage();
    void FillResults();
    void UpdateButtons();
    void OnLink(const QUrl& url);

    HelpFile file_;
    std::vector<HelpSearchEntry> entries_; // one per topic of file_
    std::string current_;                  // the name of the topic shown; "" before the first
    std::vector<std::string> history_;     // the topics left by jumps, the last one last
    std::vector<size_t> results_;          // the topics listed on the search page

    QPushButton* contentsButton_;
    QPushButton* searchButton_;
    QPushButton* backButton_;
    QStackedWidget* pages_;
    QTextBrowser* browser_;
    QLineEdit* searchField_;
    QListWidget* resultList_;
    QPushButton* goToButton_;
};
