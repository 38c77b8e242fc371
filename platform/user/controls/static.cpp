// The "static" control class: labels, and the rectangles and frames of the SS_ styles.
//
// A text static (SS_LEFT, SS_CENTER, SS_RIGHT, SS_SIMPLE, SS_LEFTNOWORDWRAP) shows as a Qt
// label, with the '&' mnemonic underlined unless SS_NOPREFIX. With SS_PATHELLIPSIS a text
// too wide for the control shows its end, "…" in front, so a long path still shows the
// folder it leads to; the control's text stays whole. The other styles have no
// widget: they paint into the window's image, so a program can also draw into them with
// GetDC and the drawing shows.
// Known limitation: SS_ICON shows nothing.
#include <QLabel>
#include <QResizeEvent>
#include <QStyle>

#include "gdi/ansi_codepage.h"
#include "user/controls/system_classes.h"
#include "user/dialogs/dialogs.h"
#include "user/windows/window_store.h"

namespace {

constexpr DWORD SsTypeMask = 0x0F;
constexpr DWORD SsBlackRect = 0x04, SsGrayRect = 0x05, SsWhiteRect = 0x06, SsBlackFrame = 0x07,
                SsGrayFrame = 0x08, SsWhiteFrame = 0x09;

DWORD StyleOf(HWND control) {
    const WindowRecord* record = FindWindowRecord(control);
    return record != nullptr ? record->style : 0;
}

bool IsTextStyle(DWORD style) {
    switch (style & SsTypeMask) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
        return true;
    default:
        return false;
    }
}

// A one-line label showing as much of the end of its text as fits.
class PathLabel : public QLabel {
public:
    void SetWholeText(const QString& text) {
        whole = text;
        ShowFitted();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        ShowFitted();
    }

private:
    void ShowFitted() { setText(fontMetrics().elidedText(whole, Qt::ElideLeft, contentsRect().width())); }

    QString whole;
};

// The label's rich text: the character after a single '&' underlined (or shown plain when
// the desktop's style underlines shortcuts only on demand), "&&" as one '&'.
QString LabelMarkup(const QString& text, bool prefixes, bool underline) {
    if (!prefixes) {
        return text.toHtmlEscaped();
    }
    QString markup;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != u'&' && underline) {
                markup += QStringLiteral("<u>") + QString(text[i]).toHtmlEscaped() +
                          QStringLiteral("</u>");
                continue;
            }
        }
        markup += QString(text[i]).toHtmlEscaped();
    }
    return markup;
}

void ShowText(HWND control) {
    auto* label = qobject_cast<QLabel*>(ControlWidget(control));
    const WindowRecord* record = FindWindowRecord(control);
    if (label == nullptr || record == nullptr) {
        return;
    }
    if (auto* path = dynamic_cast<PathLabel*>(label)) {
        path->SetWholeText(AnsiToQString(record->text.c_str()));
        return;
    }
    const bool prefixes = (record->style & SS_NOPREFIX) == 0;
    const bool underline =
        label->style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, label) != 0;
    label->setText(QStringLiteral("<span style=\"white-space:pre-wrap\">") +
                   LabelMarkup(AnsiToQString(record->text.c_str()), prefixes, underline) +
                   QStringLiteral("</span>"));
}

QLabel* MakeLabel(HWND control) {
    const DWORD style = StyleOf(control);
    if (style & SS_PATHELLIPSIS) {
        auto* label = new PathLabel;
        label->setTextFormat(Qt::PlainText);
        label->setFocusPolicy(Qt::NoFocus);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    auto* label = new QLabel;
    label->setTextFormat(Qt::RichText);
    label->setFocusPolicy(Qt::NoFocus);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    const DWORD type = style & SsTypeMask;
    label->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
    const int horizontal = type == SS_CENTER  ? Qt::AlignHCenter
                           : type == SS_RIGHT ? Qt::AlignRight
                                              : Qt::AlignLeft;
    label->setAlignment(Qt::Alignment(horizontal) | Qt::AlignTop);
    return label;
}

// Rectangles and frames in the colours Windows gives them.
void PaintShape(HWND control) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(control, &paint);
    RECT client;
    GetClientRect(control, &client);
    const DWORD type = StyleOf(control) & SsTypeMask;
    int colour = -1;
    if (type == SsBlackRect || type == SsBlackFrame) {
        colour = COLOR_WINDOWFRAME;
    } else if (type == SsGrayRect || type == SsGrayFrame) {
        colour = COLOR_BACKGROUND;
    } else if (type == SsWhiteRect || type == SsWhiteFrame) {
        colour = COLOR_WINDOW;
    }
    if (colour >= 0) {
        const HBRUSH brush = static_cast<HBRUSH>(colour + 1);
        if (type <= SsWhiteRect) {
            FillRect(dc, &client, brush);
        } else {
            const RECT sides[] = {
                {client.left, client.top, client.right, static_cast<int16_t>(client.top + 1)},
                {client.left, static_cast<int16_t>(client.bottom - 1), client.right, client.bottom},
                {client.left, client.top, static_cast<int16_t>(client.left + 1), client.bottom},
                {static_cast<int16_t>(client.right - 1), client.top, client.right, client.bottom}};
            for (const RECT& side : sides) {
                FillRect(dc, &side, brush);
            }
        }
    }
    EndPaint(control, &paint);
}

} // namespace

LRESULT CALLBACK StaticProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        if (IsTextStyle(StyleOf(control))) {
            AttachControlWidget(control, MakeLabel(control));
            ShowText(control);
        }
        return 0;
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProc(control, message, wParam, lParam);
        ShowText(control);
        return result;
    }
    case WM_PAINT:
        if (ControlWidget(control) == nullptr) {
            PaintShape(control);
            return 0;
        }
        break;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    default:
        break;
    }
    return ControlDefaultProcedure(control, message, wParam, lParam);
}
