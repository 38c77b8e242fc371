// The "combobox" control class, as a drop-down list (CBS_DROPDOWNLIST): a field showing
// the selected string and a list that opens below it.
//
// The items show in a Qt combo box; each keeps its Windows-1252 bytes as given. The
// template's height is that of the open list, as on Windows: the control itself takes the
// height of one field and the list shows as many rows as the rest holds. Keys reach the
// control as WM_KEYDOWN and WM_CHAR (through the queue and IsDialogMessage) and are
// carried out here: the arrows, Home, End, Page Up and Page Down choose, a character
// jumps to the next item beginning with it, F4, Alt+Down and Alt+Up open the list. A click opens
// the list and a click in it chooses. The user's choices send CBN_SELCHANGE; the
// program's (CB_SETCURSEL, CB_SELECTSTRING) do not, as on Windows.
// Known limitation: CBS_SIMPLE and CBS_DROPDOWN show as a drop-down list, without their
// edit field (so CBN_DBLCLK, which needs CBS_SIMPLE's open list, never comes); no owner
// drawing, no item data.
#include <QAbstractItemView>
#include <QByteArray>
#include <QComboBox>
#include <QSignalBlocker>
#include <cstring>

#include "base/device_pixels.h"
#include "user/controls/list_items.h"
#include "user/controls/system_classes.h"
#include "user/dialogs/dialogs.h"
#include "user/windows/window_store.h"

namespace {

constexpr int BytesRole = Qt::UserRole;

QComboBox* ComboOf(HWND comboBox) {
    return qobject_cast<QComboBox*>(ControlWidget(comboBox));
}

DWORD StyleOf(HWND comboBox) {
    const WindowRecord* record = FindWindowRecord(comboBox);
    return record != nullptr ? record->style : 0;
}

void Notify(HWND comboBox, int code) {
    SendMessage(GetParent(comboBox), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(comboBox)),
                MAKELPARAM(comboBox, static_cast<WORD>(code)));
}

std::string ItemAt(QComboBox* combo, int index) {
    const QByteArray bytes = combo->itemData(index, BytesRole).toByteArray();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

LRESULT Add(HWND comboBox, LPCSTR text) {
    QComboBox* combo = ComboOf(comboBox);
    if (combo == nullptr || text == nullptr) {
        return CB_ERR;
    }
    const std::string bytes = text;
    const int index =
        (StyleOf(comboBox) & CBS_SORT)
            ? SortedPosition(combo->count(), [combo](int i) { return ItemAt(combo, i); }, bytes)
            : combo->count();
    const QSignalBlocker blocker(combo);
    combo->insertItem(index, ShownItemText(bytes),
                      QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // Qt selects the first item added to an empty box; Windows selects nothing.
    if (combo->count() == 1) {
        combo->setCurrentIndex(-1);
    }
    return index;
}

// The program's selection: no notification. -1 clears it (and answers CB_ERR).
LRESULT Select(QComboBox* combo, int index) {
    if (combo == nullptr || index >= combo->count() || index < -1) {
        return CB_ERR;
    }
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(index);
    return index < 0 ? CB_ERR : index;
}

LRESULT Find(QComboBox* combo, int start, LPCSTR prefix) {
    if (combo == nullptr || prefix == nullptr) {
        return CB_ERR;
    }
    const int found = FindItemWithPrefix(
        combo->count(), [combo](int i) { return ItemAt(combo, i); }, start, prefix);
    return found >= 0 ? found : CB_ERR;
}

// The user chose the item at `index`.
void ChooseByUser(HWND comboBox, int index) {
    QComboBox* combo = ComboOf(comboBox);
    if (combo == nullptr || combo->count() == 0) {
        return;
    }
    index = std::clamp(index, 0, combo->count() - 1);
    if (index == combo->currentIndex()) {
        return;
    }
    Select(combo, index);
    Notify(comboBox, CBN_SELCHANGE);
}

void KeyDown(HWND comboBox, WPARAM key) {
    QComboBox* combo = ComboOf(comboBox);
    if (combo == nullptr) {
        return;
    }
    const int current = combo->currentIndex();
    const int page = std::max(1, combo->maxVisibleItems() - 1);
    if (key == VK_F4) {
        combo->showPopup();
        return;
    }
    switch (key) {
    case VK_UP:
    case VK_LEFT:
        ChooseByUser(comboBox, current < 0 ? 0 : current - 1);
        break;
    case VK_DOWN:
    case VK_RIGHT:
        ChooseByUser(comboBox, current + 1);
        break;
    case VK_HOME:
        ChooseByUser(comboBox, 0);
        break;
    case VK_END:
        ChooseByUser(comboBox, combo->count() - 1);
        break;
    case VK_PRIOR:
        ChooseByUser(comboBox, current < 0 ? 0 : current - page);
        break;
    case VK_NEXT:
        ChooseByUser(comboBox, current < 0 ? 0 : current + page);
        break;
    default:
        break;
    }
}

void Character(HWND comboBox, WPARAM code) {
    QComboBox* combo = ComboOf(comboBox);
    if (combo == nullptr || code < 0x20) {
        return;
    }
    const char prefix[2] = {static_cast<char>(code), '\0'};
    const LRESULT found = Find(combo, combo->currentIndex(), prefix);
    if (found != CB_ERR) {
        ChooseByUser(comboBox, static_cast<int>(found));
    }
}

QComboBox* MakeWidget(HWND comboBox) {
    auto* combo = new QComboBox;
    combo->setEditable(false);
    combo->setFocusPolicy(Qt::StrongFocus);
    combo->setContextMenuPolicy(Qt::NoContextMenu);
    // Only the user's choices in the open list reach this: the program's are blocked.
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [comboBox](int index) {
        if (index >= 0) {
            QtCallbackScope scope;
            Notify(comboBox, CBN_SELCHANGE);
        }
    });
    return combo;
}

// The control keeps the height of its field; the template's height less that is the
// open list's.
void FitToField(HWND comboBox, QComboBox* combo) {
    RECT bounds{};
    GetWindowRect(comboBox, &bounds);
    POINT origin{bounds.left, bounds.top};
    ScreenToClient(GetParent(comboBox), &origin);
    const int templateHeight = bounds.bottom - bounds.top;
    // The widget's measures are Qt's logical pixels; the window's are device pixels.
    const int fieldHeight = ToDevice(combo->sizeHint().height());
    const int rowHeight = std::max(1, ToDevice(combo->fontMetrics().height()));
    combo->setMaxVisibleItems(std::max(1, (templateHeight - fieldHeight) / rowHeight));
    MoveWindow(comboBox, origin.x, origin.y, bounds.right - bounds.left, fieldHeight, FALSE);
}

LRESULT CopyItem(QComboBox* combo, int index, LPSTR buffer) {
    if (combo == nullptr || index < 0 || index >= combo->count() || buffer == nullptr) {
        return CB_ERR;
    }
    const std::string bytes = ItemAt(combo, index);
    std::memcpy(buffer, bytes.c_str(), bytes.size() + 1);
    return static_cast<LRESULT>(bytes.size());
}

} // namespace

LRESULT CALLBACK ComboBoxProcedure(HWND comboBox, UINT message, WPARAM wParam, LPARAM lParam) {
    QComboBox* combo = ComboOf(comboBox);
    const int index = ItemIndex(wParam);
    switch (message) {
    case WM_CREATE: {
        QComboBox* made = MakeWidget(comboBox);
        AttachControlWidget(comboBox, made);
        // WS_VSCROLL is for the open list, which has its own bar; none beside the field.
        ShowScrollBar(comboBox, SB_BOTH, FALSE);
        FitToField(comboBox, made);
        return 0;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        KeyDown(comboBox, wParam);
        return 0;
    case WM_SYSKEYDOWN:
        if ((wParam == VK_DOWN || wParam == VK_UP) && combo != nullptr) {
            combo->showPopup();
            return 0;
        }
        return ControlDefaultProcedure(comboBox, message, wParam, lParam);
    case WM_CHAR:
        Character(comboBox, wParam);
        return 0;
    case CB_ADDSTRING:
        return Add(comboBox, reinterpret_cast<LPCSTR>(lParam));
    case CB_RESETCONTENT:
        if (combo != nullptr) {
            const QSignalBlocker blocker(combo);
            combo->clear();
        }
        return CB_OKAY;
    case CB_GETCOUNT:
        return combo != nullptr ? combo->count() : 0;
    case CB_GETCURSEL:
        return combo != nullptr && combo->currentIndex() >= 0 ? combo->currentIndex() : CB_ERR;
    case CB_SETCURSEL:
        return Select(combo, index);
    case CB_GETLBTEXT:
        return CopyItem(combo, index, reinterpret_cast<LPSTR>(lParam));
    case CB_GETLBTEXTLEN:
        if (combo == nullptr || index < 0 || index >= combo->count()) {
            return CB_ERR;
        }
        return static_cast<LRESULT>(ItemAt(combo, index).size());
    case CB_FINDSTRING:
        return Find(combo, index, reinterpret_cast<LPCSTR>(lParam));
    case CB_SELECTSTRING: {
        const LRESULT found = Find(combo, index, reinterpret_cast<LPCSTR>(lParam));
        return found == CB_ERR ? CB_ERR : Select(combo, static_cast<int>(found));
    }
    case WM_SETFOCUS:
        ControlDefaultProcedure(comboBox, message, wParam, lParam);
        Notify(comboBox, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        ControlDefaultProcedure(comboBox, message, wParam, lParam);
        Notify(comboBox, CBN_KILLFOCUS);
        return 0;
    default:
        return ControlDefaultProcedure(comboBox, message, wParam, lParam);
    }
}
