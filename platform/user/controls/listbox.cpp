// The "listbox" control class: a list of strings with one selected item, or several
// (LBS_MULTIPLESEL, LBS_EXTENDEDSEL).
//
// The items show in a Qt list widget; each keeps its Windows-1252 bytes as given, so
// LB_GETTEXT returns exactly what LB_ADDSTRING took. Keys reach the control as WM_KEYDOWN
// and WM_CHAR (through the queue and IsDialogMessage) and move the selection here: the
// arrows, Home, End, Page Up, Page Down, and a character jumps to the next item beginning
// with it. A mouse click selects through the widget, a double-click sends LBN_DBLCLK.
// Changes made by the user send LBN_SELCHANGE; those made by the program (LB_SETCURSEL,
// LB_SELECTSTRING, LB_SETSEL) do not, as on Windows. Both need LBS_NOTIFY.
// In a list of several selected items the caret (the focus rectangle) moves apart from
// the selection. LBS_EXTENDEDSEL: a click or an arrow selects one item, Ctrl+click and
// Ctrl+Space toggle one, Shift with a click or an arrow selects from the anchor, Ctrl with
// an arrow moves the caret only. LBS_MULTIPLESEL: a click or Space toggles an item, the
// arrows move the caret.
// Known limitation: no owner drawing, no item data, no tab stops, no columns.
#include <QByteArray>
#include <QGuiApplication>
#include <QListWidget>
#include <QSignalBlocker>
#include <algorithm>
#include <cstring>
#include <vector>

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

bool SeveralSelected(HWND listBox) {
    return (StyleOf(listBox) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

// The selected items in increasing order.
std::vector<int> SelectedRows(QListWidget* list) {
    std::vector<int> rows;
    if (list != nullptr) {
        for (const QModelIndex& index : list->selectionModel()->selectedIndexes()) {
            rows.push_back(index.row());
        }
    }
    std::sort(rows.begin(), rows.end());
    return rows;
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

// The item where a Shift-extended selection starts.
constexpr const char* AnchorProperty = "lisketAnchor";
// Set once the user or the program has put the caret somewhere.
constexpr const char* CaretPlacedProperty = "lisketCaretPlaced";

// The caret of a list of several; -1 while neither the user nor the program has put it
// anywhere (Qt's current row then only marks the first item for the focus).
int CaretRow(QListWidget* list) {
    if (list == nullptr || (!list->property(CaretPlacedProperty).toBool() && SelectedRows(list).empty())) {
        return -1;
    }
    return list->currentRow();
}

// The program's change of one item of a list of several (-1: all of them).
LRESULT SetSelected(QListWidget* list, int index, bool selected) {
    if (list == nullptr || index < -1 || index >= list->count()) {
        return LB_ERR;
    }
    const QSignalBlocker blocker(list);
    if (index < 0) {
        selected ? list->selectAll() : list->clearSelection();
    } else {
        list->item(index)->setSelected(selected);
    }
    return LB_OKAY;
}

// The user moved the caret of a list of several to `index`, with Shift and Ctrl as given.
void MoveCaretByUser(HWND listBox, int index, bool shift, bool control) {
    QListWidget* list = ListOf(listBox);
    if (list == nullptr || list->count() == 0) {
        return;
    }
    index = std::clamp(index, 0, list->count() - 1);
    const std::vector<int> before = SelectedRows(list);
    {
        const QSignalBlocker blocker(list);
        list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
        list->setProperty(CaretPlacedProperty, true);
        list->scrollToItem(list->item(index));
        if (StyleOf(listBox) & LBS_EXTENDEDSEL) {
            if (shift) {
                const int anchor = list->property(AnchorProperty).isValid() ? list->property(AnchorProperty).toInt() : index;
                if (!control) {
                    list->clearSelection();
                }
                for (int row = std::min(anchor, index); row <= std::max(anchor, index) && row < list->count(); ++row) {
                    list->item(row)->setSelected(true);
                }
            } else if (!control) {
                list->clearSelection();
                list->item(index)->setSelected(true);
                list->setProperty(AnchorProperty, index);
            }
        }
    }
    if (SelectedRows(list) != before) {
        NotifyIfAsked(listBox, LBN_SELCHANGE);
    }
}

// Space in a list of several: toggles the caret's item (Ctrl+Space, or any Space with
// LBS_MULTIPLESEL), or selects it alone.
void SpaceByUser(HWND listBox, bool control) {
    QListWidget* list = ListOf(listBox);
    if (list == nullptr || list->count() == 0) {
        return;
    }
    const int caret = std::max(0, list->currentRow());
    {
        const QSignalBlocker blocker(list);
        QListWidgetItem* item = list->item(caret);
        if (control || (StyleOf(listBox) & LBS_MULTIPLESEL)) {
            item->setSelected(!item->isSelected());
        } else {
            list->clearSelection();
            item->setSelected(true);
        }
        list->setCurrentRow(caret, QItemSelectionModel::NoUpdate);
        list->setProperty(CaretPlacedProperty, true);
        list->setProperty(AnchorProperty, caret);
    }
    NotifyIfAsked(listBox, LBN_SELCHANGE);
}

// The user moved the selection to `index`.
void ChooseByUser(HWND listBox, int index) {
    if (SeveralSelected(listBox)) {
        MoveCaretByUser(listBox, index, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0);
        return;
    }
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
    const int current = SeveralSelected(listBox) ? CaretRow(list) : SelectedRow(list);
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
    case VK_SPACE:
        if (SeveralSelected(listBox)) {
            SpaceByUser(listBox, GetKeyState(VK_CONTROL) < 0);
        }
        break;
    default:
        break;
    }
}

void Character(HWND listBox, WPARAM code) {
    QListWidget* list = ListOf(listBox);
    if (list == nullptr || code < 0x20 || (code == ' ' && SeveralSelected(listBox))) {
        return;
    }
    const char prefix[2] = {static_cast<char>(code), '\0'};
    const LRESULT found = Find(list, SeveralSelected(listBox) ? CaretRow(list) : SelectedRow(list), prefix);
    if (found != LB_ERR) {
        ChooseByUser(listBox, static_cast<int>(found));
    }
}

QListWidget* MakeWidget(HWND listBox) {
    auto* list = new QListWidget;
    const DWORD style = StyleOf(listBox);
    list->setSelectionMode((style & LBS_EXTENDEDSEL)   ? QAbstractItemView::ExtendedSelection
                           : (style & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                       : QAbstractItemView::SingleSelection);
    list->setFrameShape(QFrame::NoFrame); // WS_BORDER draws the control's border
    list->setUniformItemSizes(true);
    list->setContextMenuPolicy(Qt::NoContextMenu);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy((StyleOf(listBox) & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                                     : Qt::ScrollBarAlwaysOff);
    list->setFocusPolicy(Qt::StrongFocus);
    // Only the user's clicks reach these: the program's changes block the signals.
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [listBox, list] {
        // A click without Shift moves the anchor; Shift+click extends from it.
        if (SeveralSelected(listBox) && list->currentRow() >= 0 &&
            (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) == 0) {
            list->setProperty(CaretPlacedProperty, true);
            list->setProperty(AnchorProperty, list->currentRow());
        }
        if (SelectedRow(list) >= 0 || SeveralSelected(listBox)) {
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
    case LB_GETCURSEL: // in a list of several: the caret's item
        if (SeveralSelected(listBox)) {
            return list != nullptr && list->currentRow() >= 0 ? list->currentRow() : LB_ERR;
        }
        return SelectedRow(list) >= 0 ? SelectedRow(list) : LB_ERR;
    case LB_SETCURSEL:
        return SeveralSelected(listBox) ? LB_ERR : Select(list, index);
    case LB_SETSEL:
        if (!SeveralSelected(listBox)) {
            return LB_ERR;
        }
        return SetSelected(list, static_cast<int>(static_cast<int16_t>(LOWORD(lParam))), wParam != 0);
    case LB_GETSEL:
        if (list == nullptr || index < 0 || index >= list->count()) {
            return LB_ERR;
        }
        return list->item(index)->isSelected() ? 1 : 0;
    case LB_GETSELCOUNT:
        return SeveralSelected(listBox) ? static_cast<LRESULT>(SelectedRows(list).size()) : LB_ERR;
    case LB_GETSELITEMS: {
        UINT* items = reinterpret_cast<UINT*>(lParam);
        if (!SeveralSelected(listBox) || items == nullptr) {
            return LB_ERR;
        }
        const std::vector<int> rows = SelectedRows(list);
        const size_t copied = std::min(rows.size(), static_cast<size_t>(wParam));
        for (size_t i = 0; i < copied; ++i) {
            items[i] = static_cast<UINT>(rows[i]);
        }
        return static_cast<LRESULT>(copied);
    }
    case LB_SETCARETINDEX: // the caret moves, the selection stays
        if (list == nullptr || index < 0 || index >= list->count()) {
            return LB_ERR;
        } else {
            const QSignalBlocker blocker(list);
            list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
            list->setProperty(CaretPlacedProperty, true);
            list->scrollToItem(list->item(index));
            return LB_OKAY;
        }
    case LB_GETCARETINDEX:
        if (list == nullptr || list->count() == 0) {
            return LB_ERR;
        }
        return SeveralSelected(listBox) ? std::max(0, list->currentRow()) : std::max(0, SelectedRow(list));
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
