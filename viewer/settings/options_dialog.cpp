// The Options dialog and the font choice.
//
// Each of the two number fields is enabled exactly while the radio button in front of it
// is checked, and the four colour buttons exactly while "Cu&stom" is; a disabled field
// keeps its number and is read on OK all the same. A field that holds no number from 0 to
// 65535 gives 0, without a message. Every OK applies the settings anew, also when nothing
// was changed.
#include "settings/options_dialog.h"

#include "linestore/document.h"
#include "resources/settings_dialogs.h"
#include "settings/color_chooser.h"
#include "settings/settings.h"
#include "shell/application.h"
#include "textview/text_view.h"

OptionsDialogRecord OptionsDialogState;

void ResetOptionsDialog() {
    OptionsDialogState = OptionsDialogRecord{};
}

namespace {

// The font dialog's request: screen fonts of fixed pitch only, starting from the LOGFONT
// given, a face that does not exist refused; no effects, no hook, no template.
constexpr DWORD ViewFontFlags =
    CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_FIXEDPITCHONLY | CF_FORCEFONTEXIST;

// Sizes come back in tenths of a point.
constexpr int16_t TenthsPerPoint = 10;

void EnableWhenChecked(HWND dialog, int controlId, int buttonId) {
    EnableWindow(GetDlgItem(dialog, controlId), IsDlgButtonChecked(dialog, buttonId) == 1);
}

void EnableSecondsField(HWND dialog) {
    EnableWhenChecked(dialog, OptionsSecondsId, OptionsEachId);
}

void EnableWidthField(HWND dialog) {
    EnableWhenChecked(dialog, OptionsWidthPercentId, OptionsAdjustWidthId);
}

void EnableColorButtons(HWND dialog) {
    for (int id = OptionsTextFgId; id <= OptionsHighLightBgId; ++id) {
        EnableWhenChecked(dialog, id, OptionsCustomColorsId);
    }
}

WORD CheckedFlag(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == 1 ? 1 : 0;
}

// The field's text as an unsigned 16-bit number; 0 when it is none.
WORD FieldNumber(HWND dialog, int id) {
    return static_cast<WORD>(GetDlgItemInt(dialog, id, nullptr, FALSE));
}

BOOL OnInitDialog(HWND dialog) {
    CheckRadioButton(dialog, OptionsNeverId, OptionsEachId,
                     Settings.FileChangeChecking ? OptionsEachId : OptionsNeverId);
    SetDlgItemInt(dialog, OptionsSecondsId, Settings.CheckFileChangeSec, FALSE);
    EnableSecondsField(dialog);
    CheckDlgButton(dialog, OptionsOemToAnsiId, Settings.ConvertOemToAnsi ? 1 : 0);
    CheckRadioButton(dialog, OptionsDefaultWidthId, OptionsAdjustWidthId,
                     Settings.AdjustWidth ? OptionsAdjustWidthId : OptionsDefaultWidthId);
    SetDlgItemInt(dialog, OptionsWidthPercentId, Settings.WidthPercent, FALSE);
    EnableWidthField(dialog);
    CheckRadioButton(dialog, OptionsSystemColorsId, OptionsCustomColorsId,
                     Settings.CustomColors ? OptionsCustomColorsId : OptionsSystemColorsId);
    EnableColorButtons(dialog);
    COLORREF* work = OptionsDialogState.OptionsWorkColors;
    work[WorkTextFg] = Settings.TextFg;
    work[WorkTextBg] = Settings.TextBg;
    work[WorkHighLightFg] = Settings.HighLightFg;
    work[WorkHighLightBg] = Settings.HighLightBg;
    return TRUE; // the dialog manager puts the focus on the first control that takes it
}

// Stores every field, then applies the settings: the timer with its new period, the
// document reloaded with the new conversion, the font and the colours. A failure in the
// first two is reported there; the dialog closes with 1 all the same. The view is
// repainted last, so the new colours show at once also without a document, whose reload
// would otherwise be the only repaint.
void OnOk(HWND dialog) {
    Settings.FileChangeChecking = CheckedFlag(dialog, OptionsEachId);
    Settings.CheckFileChangeSec = FieldNumber(dialog, OptionsSecondsId);
    Settings.ConvertOemToAnsi = CheckedFlag(dialog, OptionsOemToAnsiId);
    Settings.AdjustWidth = CheckedFlag(dialog, OptionsAdjustWidthId);
    Settings.WidthPercent = FieldNumber(dialog, OptionsWidthPercentId);
    Settings.CustomColors = CheckedFlag(dialog, OptionsCustomColorsId);
    const COLORREF* work = OptionsDialogState.OptionsWorkColors;
    Settings.TextFg = work[WorkTextFg];
    Settings.TextBg = work[WorkTextBg];
    Settings.HighLightFg = work[WorkHighLightFg];
    Settings.HighLightBg = work[WorkHighLightBg];
    RestartChangeTimer();
    ReopenDocument();
    CreateViewFont();
    InvalidateRect(ViewState.ViewWindow, nullptr, TRUE);
    UpdateWindow(ViewState.ViewWindow);
    EndDialog(dialog, 1);
}

// The notification code is not looked at: the buttons act on any of them.
BOOL OnCommand(HWND dialog, WPARAM id) {
    switch (id) {
    case OptionsNeverId:
    case OptionsEachId: EnableSecondsField(dialog); return TRUE;
    case OptionsDefaultWidthId:
    case OptionsAdjustWidthId: EnableWidthField(dialog); return TRUE;
    case OptionsSystemColorsId:
    case OptionsCustomColorsId: EnableColorButtons(dialog); return TRUE;
    case OptionsChooseFontId: ChooseViewFont(dialog, Settings.ViewLogFont); return TRUE;
    case OptionsTextFgId:
    case OptionsTextBgId:
    case OptionsHighLightFgId:
    case OptionsHighLightBgId:
        GetColor(dialog, OptionsDialogState.OptionsWorkColors[id - OptionsTextFgId]);
        return TRUE;
    case IDOK: OnOk(dialog); return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
    }
}

} // namespace

void OptionsDialog() {
    const FARPROC procedure =
        MakeProcInstance(reinterpret_cast<FARPROC>(OPTIONSDLGPROC), App.Instance);
    DialogBox(App.Instance, "OptionsDlg", GetFocus(), reinterpret_cast<DLGPROC>(procedure));
    FreeProcInstance(procedure);
}

bool ChooseViewFont(HWND owner, LOGFONT& logfont) {
    CHOOSEFONT request{};
    request.lStructSize = CHOOSEFONT_WIN16_SIZE;
    request.hwndOwner = owner;
    request.hDC = 0;
    request.lpLogFont = &logfont;
    request.iPointSize = 0;
    request.Flags = ViewFontFlags;
    request.rgbColors = 0;
    request.lCustData = 0;
    request.lpfnHook = nullptr;
    request.lpTemplateName = nullptr;
    request.hInstance = 0;
    request.lpszStyle = nullptr;
    request.nFontType = SCREEN_FONTTYPE;
    request.nSizeMin = 0;
    request.nSizeMax = 0;
    if (!ChooseFont(&request)) {
        return false;
    }
    Settings.Points = static_cast<WORD>(static_cast<int16_t>(request.iPointSize) / TenthsPerPoint);
    return true;
}

BOOL CALLBACK OPTIONSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog);
    case WM_COMMAND: return OnCommand(dialog, wParam);
    default: return FALSE;
    }
}
