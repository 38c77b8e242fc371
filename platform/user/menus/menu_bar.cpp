// Menu bar widgets: each window's bar menu shown as a QMenuBar that follows the menu's state.
//
// Owns the live bars (one per owner window). A bar mirrors the layer's menu: one popup
// widget per popup, one QAction per item, the titles after a 0x08 (or MF_HELP) in a second
// bar in the top-right corner. Keys never reach Qt shortcuts: a shortcut text is only
// shown, since accelerators go through TranslateAccelerator, and the keys the bar and its
// popups take belong to menu mode (menu_mode.cpp). Every change of a menu re-syncs the
// bars in place; only a change of a menu's items (added, removed, another kind) rebuilds
// its actions.
#include "user/menus/menu_bar.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include "user/menus/menu_mode.h"
#include "user/menus/menu_text.h"
#include "user/menus/menu_widgets.h"
#include "user/menus/menus.h"
#include "base/qt_application.h"
#include "user/windows/window_hooks.h"
#include "user/windows/window_store.h"
#include "user/windows/window_widgets.h"

namespace {

// Properties that tie a Qt action to the item it shows.
constexpr const char* CommandProperty = "lisketCommand"; // the command id (command items)
constexpr const char* PopupProperty = "lisketPopup";     // the popup's HMENU (popup items)
constexpr const char* SeparatorProperty = "lisketSeparator";

struct MenuBarRecord {
    HWND owner;
    HMENU menu;
    QMenuBar* widget; // the bar as made, to know it while it is destroyed
    QPointer<MenuBarWidget> bar;
    QPointer<MenuBarWidget> rightBar; // corner widget of bar: the right-aligned titles
    bool freeStanding;           // made without a parent (tests): deleted with its record
};

std::vector<MenuBarRecord>& Bars() {
    static std::vector<MenuBarRecord> bars;
    return bars;
}

void SyncAllBars();

// Everything a container (bar or popup) needs to build its actions.
struct ItemContext {
    HWND owner;
    HMENU barMenu; // for WM_INITMENU
    bool topLevel; // items of the bar itself
};

// True when the command is an enabled item of the owner's bar menu now.
bool CommandIsEnabled(HMENU barMenu, UINT id) {
    const UINT state = GetMenuState(barMenu, id, MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) == 0;
}

void ChooseCommand(const ItemContext& context, UINT id, QAction* action) {
    if (context.topLevel) {
        // A command on the bar itself: Windows enters menu mode first.
        SendMessage(context.owner, WM_INITMENU, context.barMenu, 0);
    }
    if (!CommandIsEnabled(context.barMenu, id)) {
        return;
    }
    // Qt toggles a checkable action on its own; the check mark belongs to the menu.
    const UINT state = GetMenuState(context.barMenu, id, MF_BYCOMMAND);
    action->setChecked((state & MF_CHECKED) != 0);
    PostMessage(context.owner, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

void PopupAboutToShow(const ItemContext& context, HMENU popup, int position) {
    if (context.topLevel) {
        // An open popup has the keys now, however it opened.
        LeaveMenuBar();
        SendMessage(context.owner, WM_INITMENU, context.barMenu, 0);
    }
    SendMessage(context.owner, WM_INITMENUPOPUP, popup, MAKELPARAM(position, 0));
    SyncAllBars();
}

bool IsRightAligned(const MenuItem& item) {
    return (item.flags & MF_HELP) != 0 || MenuTitleIsRightAligned(item.text);
}

// The shape of a list of items: what a container's actions must match to be updated in
// place rather than rebuilt.
bool ActionsMatch(const QList<QAction*>& actions, const std::vector<const MenuItem*>& items) {
    if (actions.size() != static_cast<qsizetype>(items.size())) {
        return false;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const QAction* action = actions[static_cast<qsizetype>(i)];
        const MenuItem& item = *items[i];
        if ((item.flags & MF_SEPARATOR) != 0) {
            if (!action->property(SeparatorProperty).toBool()) {
                return false;
            }
        } else if ((item.flags & MF_POPUP) != 0) {
            if (action->menu() == nullptr || action->property(PopupProperty).toUInt() != item.id) {
                return false;
            }
        } else if (!action->property(CommandProperty).isValid() ||
                   action->property(CommandProperty).toUInt() != item.id) {
            return false;
        }
    }
    return true;
}

void ClearActions(QWidget* container) {
    for (QAction* action : container->actions()) {
        container->removeAction(action);
        if (QMenu* popup = action->menu()) {
            popup->deleteLater();
        } else {
            action->deleteLater();
        }
    }
}

void SyncContainer(QWidget* container, const std::vector<const MenuItem*>& items,
                   const ItemContext& context, int firstPosition);

QAction* BuildAction(QWidget* container, const MenuItem& item, const ItemContext& context,
                     int position) {
    if ((item.flags & MF_SEPARATOR) != 0) {
        auto* separator = new QAction(container);
        separator->setSeparator(true);
        separator->setProperty(SeparatorProperty, true);
        return separator;
    }
    if ((item.flags & MF_POPUP) != 0) {
        const HMENU popupHandle = static_cast<HMENU>(item.id);
        auto* popup = new MenuPopupWidget(container);
        popup->menuAction()->setProperty(PopupProperty, static_cast<unsigned>(popupHandle));
        QObject::connect(popup, &QMenu::aboutToShow, popup, [context, popupHandle, position] {
            PopupAboutToShow(context, popupHandle, position);
        });
        return popup->menuAction();
    }
    auto* action = new QAction(container);
    const UINT id = item.id;
    action->setProperty(CommandProperty, static_cast<unsigned>(id));
    QObject::connect(action, &QAction::triggered, action,
                     [context, id, action] { ChooseCommand(context, id, action); });
    return action;
}

// Brings one action up to the item's text and state (and a popup's actions to its items).
void UpdateAction(QAction* action, const MenuItem& item, const ItemContext& context) {
    if ((item.flags & MF_SEPARATOR) != 0) {
        return;
    }
    const QString text = MenuItemQtText(item.text);
    if (action->text() != text) {
        action->setText(text);
    }
    // Known limitation: MF_DISABLED without MF_GRAYED is shown grayed too (Qt draws every
    // disabled action grayed), and MF_MENUBREAK/MF_MENUBARBREAK start no new column.
    action->setEnabled((item.flags & (MF_GRAYED | MF_DISABLED)) == 0);
    const bool checked = (item.flags & MF_CHECKED) != 0;
    // Only a checked item is checkable, so styles draw no empty box beside the others.
    action->setCheckable(checked);
    action->setChecked(checked);
    if (QMenu* popup = action->menu()) {
        const MenuRecord* record = FindMenu(static_cast<HMENU>(item.id));
        std::vector<const MenuItem*> children;
        if (record != nullptr) {
            for (const MenuItem& child : record->items) {
                children.push_back(&child);
            }
        }
        SyncContainer(popup, children, ItemContext{context.owner, context.barMenu, false}, 0);
    }
}

// Makes the container's actions show the items; `firstPosition` is the position of the
// first item in its menu (the right bar holds the bar menu's last items).
void SyncContainer(QWidget* container, const std::vector<const MenuItem*>& items,
                   const ItemContext& context, int firstPosition) {
    if (!ActionsMatch(container->actions(), items)) {
        ClearActions(container);
        for (size_t i = 0; i < items.size(); ++i) {
            container->addAction(
                BuildAction(container, *items[i], context, firstPosition + static_cast<int>(i)));
        }
    }
    const QList<QAction*> actions = container->actions();
    for (size_t i = 0; i < items.size(); ++i) {
        UpdateAction(actions[static_cast<qsizetype>(i)], *items[i], context);
    }
}

// Brings a bar up to its menu; false when the bar is gone or its owner no longer shows
// that menu (the record is then dropped).
bool SyncBar(MenuBarRecord& record) {
    if (record.bar.isNull()) {
        return false;
    }
    const MenuRecord* menu = FindMenu(record.menu);
    if (menu == nullptr || GetMenu(record.owner) != record.menu) {
        ClearActions(record.bar);
        if (!record.rightBar.isNull()) {
            ClearActions(record.rightBar);
        }
        if (record.freeStanding) {
            record.bar->deleteLater();
        }
        return false;
    }
    // Windows puts the first right-aligned title and every title after it at the right end.
    std::vector<const MenuItem*> left;
    std::vector<const MenuItem*> right;
    for (const MenuItem& item : menu->items) {
        (right.empty() && !IsRightAligned(item) ? left : right).push_back(&item);
    }
    const ItemContext context{record.owner, record.menu, true};
    SyncContainer(record.bar, left, context, 0);
    SyncContainer(record.rightBar, right, context, static_cast<int>(left.size()));
    record.rightBar->setVisible(!right.empty());
    return true;
}

void SyncAllBars() {
    auto& bars = Bars();
    for (size_t i = 0; i < bars.size();) {
        if (SyncBar(bars[i])) {
            ++i;
        } else {
            bars.erase(bars.begin() + static_cast<long>(i));
        }
    }
}

void BarDestroyed(const QMenuBar* bar) {
    for (MenuBarRecord& record : Bars()) {
        if (record.widget == bar) {
            // The widget is half destroyed now: nothing may touch it any more.
            record.widget = nullptr;
            record.bar.clear();
            record.rightBar.clear();
            if (GetMenu(record.owner) == record.menu) {
                DestroyWindowMenu(record.owner);
            }
            return;
        }
    }
}

MenuBarRecord* BarOf(HWND owner) {
    for (MenuBarRecord& record : Bars()) {
        if (record.owner == owner && !record.bar.isNull()) {
            return &record;
        }
    }
    return nullptr;
}

QMenuBar* CreateBar(HWND owner, HMENU menu, QWidget* parent) {
    if (FindMenu(menu) == nullptr) {
        return nullptr;
    }
    PlatformApplication();
    SetMenuChangeListener(SyncAllBars);
    // A new bar for the owner replaces the one it had.
    if (MenuBarRecord* old = BarOf(owner)) {
        ClearActions(old->bar);
        if (old->freeStanding) {
            old->bar->deleteLater();
        }
        old->bar.clear();
        old->widget = nullptr;
    }
    auto* bar = new MenuBarWidget(owner, parent);
    MenuBarWidget* rightBar = bar->CornerBar();
    // The bar goes with its window, and the window's menu with it, as DestroyWindow
    // destroys the window's menu on Windows.
    QObject::connect(bar, &QObject::destroyed, [bar] { BarDestroyed(bar); });
    Bars().push_back(MenuBarRecord{owner, menu, bar, bar, rightBar, parent == nullptr});
    SetWindowMenuHandle(owner, menu); // syncs every bar, this one included
    return bar;
}

void ReadEntries(const QWidget* container, bool rightAligned,
                 std::vector<TestMenuBarEntry>* entries) {
    const auto* bar = dynamic_cast<const MenuBarWidget*>(container);
    const auto* menu = dynamic_cast<const QMenu*>(container);
    for (const QAction* action : container->actions()) {
        TestMenuBarEntry entry{};
        entry.separator = action->isSeparator();
        entry.enabled = action->isEnabled();
        entry.checked = action->isChecked();
        entry.rightAligned = rightAligned;
        entry.highlighted = bar != nullptr ? bar->ShowsHighlighted(action)
                                           : menu != nullptr && menu->isVisible() && menu->activeAction() == action;
        entry.open = action->menu() != nullptr && action->menu()->isVisible();
        const QString text = action->text();
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        entry.label = MenuItemAnsiText(tab < 0 ? text : text.left(tab));
        entry.shortcutText = tab < 0 ? std::string() : MenuItemAnsiText(text.mid(tab + 1));
        if (action->property(CommandProperty).isValid()) {
            entry.id = static_cast<UINT>(action->property(CommandProperty).toUInt());
        }
        if (const QMenu* popup = action->menu()) {
            ReadEntries(popup, false, &entry.children);
        }
        entries->push_back(std::move(entry));
    }
}

QAction* FindCommandAction(const QWidget* container, UINT id) {
    for (QAction* action : container->actions()) {
        if (action->property(CommandProperty).isValid() &&
            action->property(CommandProperty).toUInt() == id) {
            return action;
        }
        if (const QMenu* popup = action->menu()) {
            if (QAction* found = FindCommandAction(popup, id)) {
                return found;
            }
        }
    }
    return nullptr;
}

// The window core's hook for a top-level window created with a menu: CreateWindow's menu
// argument, or else the class menu, loaded from the window's module. A class menu that
// cannot be loaded leaves the window without a menu.
void AttachWindowMenu(HWND window, HMENU menu, LPCSTR classMenuName) {
    if (menu == 0) {
        const HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(window, GWW_HINSTANCE));
        menu = LoadMenu(instance, classMenuName);
    }
    const WindowRecord* record = FindWindowRecord(window);
    if (menu == 0 || record == nullptr || record->frame.isNull()) {
        return;
    }
    if (QMenuBar* bar = CreateBar(window, menu, record->frame)) {
        record->frame->SetMenuBar(bar);
    }
}

struct WindowHookInstaller {
    WindowHookInstaller() { PlatformWindowHooks().attachMenu = AttachWindowMenu; }
};
const WindowHookInstaller Installer;

} // namespace

QMenuBar* CreateMenuBarWidget(HWND owner, HMENU menu, QWidget* parent) {
    return CreateBar(owner, menu, parent);
}

MenuBarWidget* MenuBarWidgetOf(HWND owner) {
    const MenuBarRecord* record = BarOf(owner);
    return record != nullptr ? record->bar.data() : nullptr;
}

bool TestCreateMenuBar(HWND owner, HMENU menu) {
    return CreateBar(owner, menu, nullptr) != nullptr;
}

std::vector<TestMenuBarEntry> TestMenuBarEntries(HWND owner) {
    std::vector<TestMenuBarEntry> entries;
    if (const MenuBarRecord* record = BarOf(owner)) {
        ReadEntries(record->bar, false, &entries);
        ReadEntries(record->rightBar, true, &entries);
    }
    return entries;
}

bool TestOpenMenuBarPopup(HWND owner, const std::string& label) {
    const MenuBarRecord* record = BarOf(owner);
    if (record == nullptr) {
        return false;
    }
    for (const QMenuBar* container : {record->bar.data(), record->rightBar.data()}) {
        for (const QAction* action : container->actions()) {
            QMenu* popup = action->menu();
            if (popup != nullptr && MenuItemAnsiText(action->text()) == label) {
                popup->popup(QPoint(0, 0));
                popup->hide();
                return true;
            }
        }
    }
    return false;
}

bool TestChooseMenuBarItem(HWND owner, UINT id) {
    const MenuBarRecord* record = BarOf(owner);
    if (record == nullptr) {
        return false;
    }
    QAction* action = FindCommandAction(record->bar, id);
    if (action == nullptr) {
        action = FindCommandAction(record->rightBar, id);
    }
    if (action == nullptr || !action->isEnabled()) {
        return false;
    }
    action->trigger();
    return true;
}
