// The "listbox" control class: a list of strings with at most one selected item.
//
// The items show in a Qt list widget; each keeps its Windows-1252 bytes as given, so
// LB_GETTEXT returns exactly what LB_ADDSTRING took. Keys reach the control as WM_KEYDOWN
// and WM_CHAR (through the queue and IsDialogMessage) and move the selection here: the
// arrows, Home, End, Page Up, Page Down, and a character jumps to the next item beginning
// with it. A mouse click selects through the widget, a double-click sends LBN_DBLCLK.
// Changes made by the user send LBN_SELCHANGE; those made by the program (LB_SETCURSEL,
// LB_SELECTSTRING) do not, as on Windows. Both need LBS_NOTIFY.
// Known limitation: one selection only (LBS_MULTIPLESEL, LBS_EXTENDEDSEL), no owner
// drawing, no item data, no tab stops, no columns.
#include <QByteArray>
#include <QListWidget>
#include <QSignalBlocker>
#include <cstring>

#include "user/controls/list_items.h"
#include "user/controls/system_classes.h"
#include "user/dialogs/dialogs.h"
#include "user/windows/window_store.h"

namespace {

constexpr int BytesRole = Qt::UserRole;

QListWidget* ListOf(HWND listBox) {
    return qobject_cast<QListWidget*>(ControlWidget(listBox));
}

DWORD StyleOf(HWND listBox) {
    const WindowRecord* record = FindWindowRecord(listBox);
    return record != nullptr ? record->style : 0;
}

void Notify(HWND listBox, int code) {
    SendMessage(GetParent(listBox), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(listBox)),
                MAKELPARAM(listBox, static_cast<WORD>(code)));
}

void NotifyIfAsked(HWND listBox, int code) {
    if (StyleOf(listBox) & LBS_NOTIFY) {
        Notify(listBox, code);
    }
}

std::string ItemAt(QListWidget* list, int index) {
    const QByteArray bytes = list->item(index)->data(BytesRole).toByteArray();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The selected item; -1 when none is (Qt's current item may be set without a selection).
int SelectedRow(QListWidget* list) {
    if (list == nullptr) {
        return -1;
    }
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

int Count(QListWidget* list) {
    return list != nullptr ? list->count() : 0;
}

LRESULT Insert(HWND listBox, int index, LPCSTR text, bool sorted) {
    QListWidget* list = ListOf(listBox);
    if (list == nullptr || text == nullptr) {
        return LB_ERR;
    }
    const std::string bytes = text;
    if (sorted) {
        index = SortedPosition(list->count(), [list](int i) { return ItemAt(list, i); }, bytes);
    } else if (index < 0) {
        index = list->count();
    } else if (index > list->count()) {
        return LB_ERR;
    }
    auto* item = new QListWidgetItem(ShownItemText(bytes));
    item->setData(BytesRole, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    const QSignalBlocker blocker(list);
    list->insertItem(index, item);
    return index;
}

// The program's selection: no notification. -1 clears it (and answers LB_ERR, as on
// Windows).
LRESULT Select(QListWidget* list, int index) {
    if (list == nullptr || index >= list->count() || index < -1) {
        return LB_ERR;
    }
    const QSignalBlocker blocker(list);
    list->setCurrentRow(index);
    if (index < 0) {
        list->clearSelection();
        return LB_ERR;
    }
    list->scrollToItem(list->item(index));
    return index;
}

LRESULT Find(QListWidget* list, int start, LPCSTR prefix) {
    if (list == nullptr || prefix == nullptr) {
        return LB_ERR;
    }
    const int found = FindItemWithPrefix(
        list->count(), [list](int i) { return ItemAt(list, i); }, start, prefix);
    return found >= 0 ? found : LB_ERR;
}

// Rows that fit in the list at once (Page Up and Page Down move by one less).
int PageRows(QListWidget* list) {
    const int rowHeight = std::max(1, list->sizeHintForRow(0));
    return std::max(1, list->viewport()->height() / rowHeight);
}

// The user moved the selection to `index`.
void ChooseByUser(HWND listBox, int index) {
    QListWidget* list = ListOf(listBox);
    if (list == nullptr || list->count() == 0) {
        return;
    }
    index = std::clamp(index, 0, list->count() - 1);
    if (index == SelectedRow(list)) {
        return;
    }
    Select(list, index);
    NotifyIfAsked(listBox, LBN_SELCHANGE);
}

void KeyDown(HWND listBox, WPARAM key) {
    QListWidget* list = ListOf(listBox);
    if (list == nullptr) {
        return;
    }
    const int current = SelectedRow(list);
    const int page = std::max(1, PageRows(list) - 1);
    switch (key) {
    case VK_UP:
    case VK_LEFT:
        ChooseByUser(listBox, current < 0 ? 0 : current - 1);
        break;
    case VK_DOWN:
    case VK_RIGHT:
        ChooseByUser(listBox, current + 1);
        break;
    case VK_HOME:
        ChooseByUser(listBox, 0);
        break;
    case VK_END:
        ChooseByUser(listBox, list->count() - 1);
        break;
    case VK_PRIOR:
        ChooseByUser(listBox, current < 0 ? 0 : current - page);
        break;
    case VK_NEXT:
        ChooseByUser(listBox, current < 0 ? 0 : current + page);
        break;
    default:
        break;
    }
}

void Character(HWND listBox, WPARAM code) {
    QListWidget* list = ListOf(listBox);
    if (list == nullptr || code < 0x20) {
        return;
    }
    const char prefix[2] = {static_cast<char>(code), '\0'};
    const LRESULT found = Find(list, SelectedRow(list), prefix);
    if (found != LB_ERR) {
        ChooseByUser(listBox, static_cast<int>(found));
    }
}

QListWidget* MakeWidget(HWND listBox) {
    auto* list = new QListWidget;
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setFrameShape(QFrame::NoFrame); // WS_BORDER draws the control's border
    list->setUniformItemSizes(true);
    list->setContextMenuPolicy(Qt::NoContextMenu);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy((StyleOf(listBox) & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                                     : Qt::ScrollBarAlwaysOff);
    list->setFocusPolicy(Qt::StrongFocus);
    // Only the user's clicks reach these: the program's changes block the signals.
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [listBox, list] {
        if (SelectedRow(list) >= 0) {
            QtCallbackScope scope;
            NotifyIfAsked(listBox, LBN_SELCHANGE);
        }
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [listBox] {
        QtCallbackScope scope;
        NotifyIfAsked(listBox, LBN_DBLCLK);
    });
    return list;
}

LRESULT CopyItem(QListWidget* list, int index, LPSTR buffer) {
    if (list == nullptr || index < 0 || index >= list->count() || buffer == nullptr) {
        return LB_ERR;
    }
    const std::string bytes = ItemAt(list, index);
    std::memcpy(buffer, bytes.c_str(), bytes.size() + 1);
    return static_cast<LRESULT>(bytes.size());
}

} // namespace

LRESULT CALLBACK ListBoxProcedure(HWND listBox, UINT message, WPARAM wParam, LPARAM lParam) {
    QListWidget* list = ListOf(listBox);
    const int index = ItemIndex(wParam);
    switch (message) {
    case WM_CREATE:
        AttachControlWidget(listBox, MakeWidget(listBox));
        // The list widget scrolls itself (WS_VSCROLL asks it for its bar); the layer's
        // bars beside the client area would not move it.
        ShowScrollBar(listBox, SB_BOTH, FALSE);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        KeyDown(listBox, wParam);
        return 0;
    case WM_CHAR:
        Character(listBox, wParam);
        return 0;
    case LB_ADDSTRING:
        return Insert(listBox, -1, reinterpret_cast<LPCSTR>(lParam),
                      (StyleOf(listBox) & LBS_SORT) != 0);
    case LB_INSERTSTRING:
        return Insert(listBox, index, reinterpret_cast<LPCSTR>(lParam), false);
    case LB_DELETESTRING:
        if (list == nullptr || index < 0 || index >= list->count()) {
            return LB_ERR;
        } else {
            const QSignalBlocker blocker(list);
            delete list->takeItem(index);
            return list->count();
        }
    case LB_RESETCONTENT:
        if (list != nullptr) {
            const QSignalBlocker blocker(list);
            list->clear();
        }
        return 0;
    case LB_GETCOUNT:
        return Count(list);
    case LB_GETCURSEL:
        return SelectedRow(list) >= 0 ? SelectedRow(list) : LB_ERR;
    case LB_SETCURSEL:
        return Select(list, index);
    case LB_GETTEXT:
        return CopyItem(list, index, reinterpret_cast<LPSTR>(lParam));
    case LB_GETTEXTLEN:
        if (list == nullptr || index < 0 || index >= list->count()) {
            return LB_ERR;
        }
        return static_cast<LRESULT>(ItemAt(list, index).size());
    case LB_FINDSTRING:
        return Find(list, index, reinterpret_cast<LPCSTR>(lParam));
    case LB_SELECTSTRING: {
        const LRESULT found = Find(list, index, reinterpret_cast<LPCSTR>(lParam));
        return found == LB_ERR ? LB_ERR : Select(list, static_cast<int>(found));
    }
    case WM_SETFOCUS:
        ControlDefaultProcedure(listBox, message, wParam, lParam);
        NotifyIfAsked(listBox, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        ControlDefaultProcedure(listBox, message, wParam, lParam);
        NotifyIfAsked(listBox, LBN_KILLFOCUS);
        return 0;
    default:
        return ControlDefaultProcedure(listBox, message, wParam, lParam);
    }
}
