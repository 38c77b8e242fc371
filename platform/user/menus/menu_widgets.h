// The Qt widgets of a menu bar: the bar (and its corner bar of right-aligned titles) and
// the popups. They draw and track the mouse as Qt's own do; every key they take goes to
// the layer's key state and the menu keyboard (menu_mode.h), never to Qt's own Alt
// navigation or shortcuts.
#pragma once

#include <QMenu>
#include <QMenuBar>
#include <vector>

#include "win/user.h"

class MenuBarWidget;

// One title of a menu bar and the bar widget that shows it.
struct MenuBarTitle {
    MenuBarWidget* bar;
    QAction* action;
};

class MenuBarWidget : public QMenuBar {
  public:
    // A window's bar; the corner bar is made with it, as its Qt child.
    MenuBarWidget(HWND owner, QWidget* parent);
    ~MenuBarWidget() override;

    HWND Owner() const { return owner_; }
    // The bar that holds the right-aligned titles (null for the corner bar itself).
    MenuBarWidget* CornerBar() const { return cornerBar_; }
    // The window's main bar: this one, or for the corner bar the bar it sits in.
    MenuBarWidget* MainBar();
    // Every title of the window's bar from left to right, the corner bar's last; no
    // separators.
    std::vector<MenuBarTitle> Titles();
    // True when the title is drawn highlighted now (by the keyboard, the mouse or an open
    // popup), as the style is told to draw it.
    bool ShowsHighlighted(const QAction* title) const;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;

  private:
    enum class BarKind { Main, Corner };
    MenuBarWidget(HWND owner, QWidget* parent, BarKind kind);

    HWND owner_;
    MenuBarWidget* cornerBar_ = nullptr;
};

class MenuPopupWidget : public QMenu {
  public:
    // `container` is the bar (for a title's popup) or the popup it opens from.
    explicit MenuPopupWidget(QWidget* container);

    // The bar this popup drops from when it is a title's popup; null for a popup that
    // opens from another popup.
    MenuBarWidget* TitleBar() const;
    // The title's popup this popup belongs to (itself for a title's popup).
    MenuPopupWidget* TitlePopup();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};
