// Menu mode: how the keyboard walks a window's menu bar and its popups, as on Windows.
//
// Owns the one bar the keyboard is in (if any) and its highlighted title. The default
// window procedure brings the keyboard here (menu_keys.cpp); the bar and popup widgets
// hand on their keys (menu_widgets.cpp). In the bar, Left and Right move the highlight
// over every title (the right-aligned ones too), Enter, Up or Down opens it, a letter
// opens the title with that mnemonic, and Escape, Alt or F10 leave. A popup opened from
// the keyboard has its first item active; Left and Right go on to the next title's popup;
// Escape, Alt or F10 close the whole menu, and the keys go back to the window that has the
// focus. The window's focus (GetFocus) never changes meanwhile, as on Windows.
//
// Escape in a title's popup closes the whole menu rather than going back to the bar's
// highlight as Windows does: the keys should reach the window at once after Alt, a letter
// and Escape.
#include "user/menus/menu_mode.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include "gdi/ansi_codepage.h"
#include "user/input/input.h"
#include "user/menus/menu_bar.h"
#include "user/menus/menu_widgets.h"
#include "user/windows/window_store.h"
#include "user/windows/window_widgets.h"

namespace {

// A click anywhere but on the bar takes the keyboard out of the bar; the click goes on to
// where it was made.
class ClickWatcher : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

struct MenuModeState {
    QPointer<MenuBarWidget> bar; // the main bar the keyboard is in; null when in none
    QPointer<QAction> title;     // its highlighted title
    ClickWatcher watcher;
};

MenuModeState& State() {
    static MenuModeState state;
    return state;
}

bool ClickWatcher::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
         type == QEvent::NonClientAreaMouseButtonPress) &&
        watched->isWidgetType()) {
        const auto* widget = static_cast<QWidget*>(watched);
        MenuBarWidget* bar = State().bar;
        if (bar == nullptr || (widget != bar && !bar->isAncestorOf(widget))) {
            LeaveMenuBar();
        }
    }
    return false;
}

void RepaintBar(MenuBarWidget* bar) {
    bar->update();
    if (bar->CornerBar() != nullptr) {
        bar->CornerBar()->update();
    }
}

// The keys go to the window that has the focus again: Qt's focus returns to its client
// area. A bar still holding Qt's focus would take every key of its window.
void GiveKeysBack(MenuBarWidget* bar) {
    const WindowRecord* record = FindWindowRecord(GetFocus());
    if (record != nullptr && record->client && record->client->window() == bar->window()) {
        record->client->setFocus(Qt::MenuBarFocusReason);
    } else {
        bar->clearFocus();
    }
}

// The keyboard is in the bar with the title highlighted; the bar takes the keys.
void HighlightInBar(MenuBarWidget* bar, QAction* title) {
    MenuModeState& state = State();
    state.bar = bar;
    state.title = title;
    qApp->installEventFilter(&state.watcher);
    bar->setFocus(Qt::MenuBarFocusReason);
    RepaintBar(bar);
}

size_t IndexOfTitle(const std::vector<MenuBarTitle>& titles, const QAction* title) {
    for (size_t i = 0; i < titles.size(); ++i) {
        if (titles[i].action == title) {
            return i;
        }
    }
    return 0;
}

// The title `step` places after the given one, round the bar.
MenuBarTitle NeighbourTitle(const std::vector<MenuBarTitle>& titles, const QAction* title, int step) {
    const auto count = static_cast<long>(titles.size());
    const long index = static_cast<long>(IndexOfTitle(titles, title));
    return titles[static_cast<size_t>(((index + step) % count + count) % count)];
}

bool OpensPopup(const QAction* title) {
    return title->isEnabled() && title->menu() != nullptr && title->menu()->isEnabled();
}

void ActivateFirstItem(QMenu* popup) {
    for (QAction* item : popup->actions()) {
        if (!item->isSeparator() && item->isVisible() && item->isEnabled()) {
            popup->setActiveAction(item);
            return;
        }
    }
}

// Opens the title as the keyboard does: its popup with the first item active, or the
// command on the bar chosen. False for a grayed title.
bool OpenTitle(const MenuBarTitle& title) {
    if (!title.action->isEnabled()) {
        return false;
    }
    QMenu* popup = title.action->menu();
    if (popup == nullptr) {
        title.action->trigger();
        return true;
    }
    QPointer<QMenu> guard = popup;
    title.bar->setActiveAction(title.action); // the popup's "about to show" informs the owner
    if (guard != nullptr && guard->isVisible()) {
        ActivateFirstItem(guard);
    }
    return true;
}

// The character after the single '&' of a title; a null character when it has none.
QChar MnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (text[i + 1] != QLatin1Char('&')) {
                return text[i + 1].toUpper();
            }
            ++i; // "&&" is a plain '&'
        }
    }
    return QChar();
}

// Opens the first enabled title with the mnemonic; false when there is none.
bool OpenTitleByMnemonic(MenuBarWidget* bar, QChar wanted) {
    for (const MenuBarTitle& title : bar->Titles()) {
        if (title.action->isEnabled() && MnemonicOf(title.action->text()) == wanted.toUpper()) {
            LeaveMenuBar();
            return OpenTitle(title);
        }
    }
    return false;
}

// The character a key types for a mnemonic: one printable character without Ctrl.
QChar MnemonicKeyOf(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.size() != 1 || !text[0].isPrint() || (event.modifiers() & Qt::ControlModifier)) {
        return QChar();
    }
    return text[0];
}

void MoveHighlight(int step) {
    MenuModeState& state = State();
    const std::vector<MenuBarTitle> titles = state.bar->Titles();
    if (!titles.empty()) {
        state.title = NeighbourTitle(titles, state.title, step).action;
    }
    RepaintBar(state.bar);
}

void OpenHighlightedTitle() {
    MenuModeState& state = State();
    for (const MenuBarTitle& title : state.bar->Titles()) {
        if (title.action == state.title && title.action->isEnabled()) {
            LeaveMenuBar();
            OpenTitle(title);
            return;
        }
    }
}

// From a title's popup to the next title: its popup opens, or for a title that has none
// to open, the keyboard stays in the bar on it.
void MoveFromPopup(MenuPopupWidget* titlePopup, int step) {
    MenuBarWidget* bar = titlePopup->TitleBar()->MainBar();
    const MenuBarTitle next = NeighbourTitle(bar->Titles(), titlePopup->menuAction(), step);
    titlePopup->hide();
    if (OpensPopup(next.action)) {
        OpenTitle(next);
    } else {
        HighlightInBar(bar, next.action);
    }
}

} // namespace

bool EnterMenuBar(HWND owner) {
    MenuBarWidget* bar = MenuBarWidgetOf(owner);
    if (bar == nullptr || !bar->isVisible()) {
        return false;
    }
    QPointer<MenuBarWidget> guard = bar;
    SendMessage(owner, WM_INITMENU, GetMenu(owner), 0);
    if (guard == nullptr || guard->Titles().empty()) {
        return false;
    }
    HighlightInBar(guard, guard->Titles().front().action);
    return true;
}

bool OpenMenuBarByMnemonic(HWND owner, char character) {
    MenuBarWidget* bar = MenuBarWidgetOf(owner);
    return bar != nullptr && OpenTitleByMnemonic(bar, AnsiToUnicode(static_cast<BYTE>(character)));
}

void LeaveMenuBar() {
    MenuModeState& state = State();
    MenuBarWidget* bar = state.bar;
    if (bar == nullptr) {
        return;
    }
    state.bar.clear();
    state.title.clear();
    qApp->removeEventFilter(&state.watcher);
    RepaintBar(bar);
    if (bar->window()->focusWidget() == bar) {
        GiveKeysBack(bar);
    }
}

void MenuBarKey(MenuBarWidget* bar, const QKeyEvent& event, bool press) {
    MenuModeState& state = State();
    if (state.bar == nullptr || state.bar != bar->MainBar()) {
        // A key a popup passed on (the popup took it already), or a key Qt let reach a bar
        // the keyboard is not in, when it gave the bar the focus while changing popups:
        // the keys go back to the window, this one with them.
        if (QApplication::activePopupWidget() == nullptr && bar->window()->focusWidget() == bar) {
            GiveKeysBack(bar);
            KeyFromQt(bar->Owner(), event, press);
        }
        return;
    }
    const bool loneAltRelease = KeyStateFromQt(event, press);
    if (!press) {
        if (loneAltRelease) {
            LeaveMenuBar();
        }
        return;
    }
    switch (event.key()) {
    case Qt::Key_Left: MoveHighlight(-1); return;
    case Qt::Key_Right: MoveHighlight(+1); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down: OpenHighlightedTitle(); return;
    case Qt::Key_Escape: LeaveMenuBar(); return;
    case Qt::Key_F10:
        if (!event.isAutoRepeat()) {
            LeaveMenuBar();
        }
        return;
    default: break;
    }
    const QChar character = MnemonicKeyOf(event);
    if (!character.isNull() && !OpenTitleByMnemonic(state.bar, character)) {
        MessageBeep(0);
    }
}

bool MenuPopupKey(MenuPopupWidget* popup, const QKeyEvent& event, bool press) {
    const bool loneAltRelease = KeyStateFromQt(event, press);
    MenuPopupWidget* titlePopup = popup->TitlePopup();
    if (!press) {
        if (loneAltRelease && titlePopup != nullptr) {
            titlePopup->hide();
        }
        return true;
    }
    switch (event.key()) {
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        // Qt's popup would close itself here; a lone Alt closes the whole menu at its release.
        return true;
    case Qt::Key_F10:
        if (!event.isAutoRepeat() && titlePopup != nullptr) {
            titlePopup->hide();
        }
        return true;
    case Qt::Key_Escape:
        // A popup opened from another popup closes alone, as Qt's do.
        if (popup != titlePopup) {
            return false;
        }
        popup->hide();
        return true;
    case Qt::Key_Left:
        if (popup != titlePopup) {
            return false; // back to the popup it opened from
        }
        MoveFromPopup(titlePopup, -1);
        return true;
    case Qt::Key_Right: {
        const QAction* item = popup->activeAction();
        if (titlePopup == nullptr || (item != nullptr && OpensPopup(item))) {
            return false; // the item's own popup opens
        }
        MoveFromPopup(titlePopup, +1);
        return true;
    }
    default: return false;
    }
}

void MenuBarLostFocus(MenuBarWidget* bar) {
    if (State().bar == bar) {
        LeaveMenuBar();
    }
}

void MenuBarHovered(MenuBarWidget* bar, QAction* title) {
    MenuModeState& state = State();
    if (state.bar != nullptr && state.bar == bar->MainBar() && title != nullptr) {
        state.title = title;
        RepaintBar(state.bar);
    }
}

void MenuBarGone(const MenuBarWidget* bar) {
    MenuModeState& state = State();
    if (state.bar.data() == bar) {
        state.bar.clear();
        state.title.clear();
        qApp->removeEventFilter(&state.watcher);
    }
}

const QAction* KeyboardTitle(const MenuBarWidget* bar) {
    const MenuModeState& state = State();
    if (state.bar == nullptr || (state.bar != bar && state.bar->CornerBar() != bar)) {
        return nullptr;
    }
    return state.title;
}
