// The menu bar and popup widgets: Qt's own, with the keys taken away from Qt.
//
// Qt's menu bar has a keyboard mode of its own (Alt alone, or Escape in a popup, gives it
// the focus) that the layer never sees: the window would lose its keys to it. So the bar
// accepts every key as a Qt shortcut override, answers no Alt itself and hands the keys
// it gets to the menu keyboard; popups hand on Escape, Alt, F10 and the arrows that leave
// them. Every key either takes goes to the layer's key state first.
#include "user/menus/menu_widgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyleOptionMenuItem>

#include "user/input/input.h"
#include "user/menus/menu_mode.h"
#include "user/windows/window_store.h"

// --- Bar --------------------------------------------------------------------------------

MenuBarWidget::MenuBarWidget(HWND owner, QWidget* parent) : MenuBarWidget(owner, parent, BarKind::Main) {}

MenuBarWidget::MenuBarWidget(HWND owner, QWidget* parent, BarKind kind) : QMenuBar(parent), owner_(owner) {
    // The menu stays in the window as on Windows 3.1, never in a desktop's global menu.
    setNativeMenuBar(false);
    QObject::connect(this, &QMenuBar::hovered, this, [this](QAction* title) { MenuBarHovered(this, title); });
    if (kind == BarKind::Main) {
        cornerBar_ = new MenuBarWidget(owner, this, BarKind::Corner);
        setCornerWidget(cornerBar_, Qt::TopRightCorner);
    }
}

MenuBarWidget::~MenuBarWidget() {
    MenuBarGone(this);
}

MenuBarWidget* MenuBarWidget::MainBar() {
    if (cornerBar_ == nullptr) {
        if (auto* main = dynamic_cast<MenuBarWidget*>(parentWidget())) {
            return main;
        }
    }
    return this;
}

std::vector<MenuBarTitle> MenuBarWidget::Titles() {
    MenuBarWidget* main = MainBar();
    std::vector<MenuBarTitle> titles;
    for (MenuBarWidget* bar : {main, main->cornerBar_}) {
        if (bar == nullptr) {
            continue;
        }
        for (QAction* action : bar->actions()) {
            if (!action->isSeparator() && action->isVisible()) {
                titles.push_back(MenuBarTitle{bar, action});
            }
        }
    }
    return titles;
}

bool MenuBarWidget::ShowsHighlighted(const QAction* title) const {
    QStyleOptionMenuItem option;
    initStyleOption(&option, title);
    return (option.state & QStyle::State_Selected) != 0;
}

bool MenuBarWidget::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // No key is a Qt shortcut here: Qt's bar would open a title for Alt and a letter
        // by itself and keep the keys afterwards.
        event->accept();
        return true;
    case QEvent::KeyPress: {
        // Tab and Backtab would move Qt's focus; here they are keys like the others.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
        break;
    }
    default: break;
    }
    return QMenuBar::event(event);
}

// Qt's bar watches its window for Alt alone to enter its own keyboard mode; the keys of a
// window are the layer's, so the bar leaves them alone.
bool MenuBarWidget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return false;
    default: return QMenuBar::eventFilter(watched, event);
    }
}

void MenuBarWidget::keyPressEvent(QKeyEvent* event) {
    event->accept();
    QtCallbackScope scope;
    MenuBarKey(this, *event, true);
}

void MenuBarWidget::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    QtCallbackScope scope;
    MenuBarKey(this, *event, false);
}

void MenuBarWidget::focusOutEvent(QFocusEvent* event) {
    QMenuBar::focusOutEvent(event);
    QtCallbackScope scope;
    MenuBarLostFocus(this);
}

void MenuBarWidget::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    QMenuBar::initStyleOption(option, action);
    if (action != nullptr && action == KeyboardTitle(this)) {
        // Drawn as a title whose popup is open, which every style shows highlighted.
        option->state |= QStyle::State_Selected | QStyle::State_Sunken;
    }
}

// --- Popup ------------------------------------------------------------------------------

MenuPopupWidget::MenuPopupWidget(QWidget* container) : QMenu(container) {}

MenuBarWidget* MenuPopupWidget::TitleBar() const {
    return dynamic_cast<MenuBarWidget*>(parentWidget());
}

MenuPopupWidget* MenuPopupWidget::TitlePopup() {
    MenuPopupWidget* popup = this;
    while (popup != nullptr && popup->TitleBar() == nullptr) {
        popup = dynamic_cast<MenuPopupWidget*>(popup->parentWidget());
    }
    return popup;
}

void MenuPopupWidget::keyPressEvent(QKeyEvent* event) {
    QtCallbackScope scope;
    if (MenuPopupKey(this, *event, true)) {
        event->accept();
        return;
    }
    QMenu::keyPressEvent(event);
}

void MenuPopupWidget::keyReleaseEvent(QKeyEvent* event) {
    QtCallbackScope scope;
    MenuPopupKey(this, *event, false);
    event->accept();
}
