// The font dialog: ChooseFont.
//
// A modal dialog made from the layer's template: the face field above the list of the
// desktop's faces (fixed-pitch ones only with CF_FIXEDPITCHONLY), the face's styles, the
// size field above the face's sizes, and a sample drawn in the font chosen. The fields
// take typing: a face the desktop has not got can be typed (or come from the LOGFONT),
// and CF_FORCEFONTEXIST refuses it at OK; a size may have one decimal ("10.5").
//
// A hook (CF_ENABLEHOOK) sees WM_INITDIALOG, once the dialog is filled, and after it every
// message before the dialog does; non-zero from it means it handled the message.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "commdlg/extended_error.h"
#include "commdlg/font_faces.h"
#include "commdlg/modal_request.h"
#include "user/dialogs/dialogs.h"

namespace {

constexpr const char* Caption = "Font";
constexpr const char* SampleText = "AaBbYyZz";
// Sizes are tenths of a point from 1 to 999 points.
constexpr int SmallestTenths = 10;
constexpr int LargestTenths = 9990;
constexpr int DefaultTenths = 100;

struct FontDialogState {
    CHOOSEFONT* request = nullptr;
    std::vector<std::string> faces;
    std::string shownFace; // the face whose styles and sizes the lists hold ("" when none)
    std::vector<FontStyleChoice> styles;
    HFONT sampleFont = 0;
    bool filling = false;   // the dialog fills its controls: their notifications wait
    bool hookReady = false;
};

std::map<HWND, FontDialogState>& FontDialogs() {
    static std::map<HWND, FontDialogState> dialogs;
    return dialogs;
}

FontDialogState* StateOf(HWND dialog) {
    const auto found = FontDialogs().find(dialog);
    return found != FontDialogs().end() ? &found->second : nullptr;
}

// The dialog's layout, in dialog units.
constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
constexpr DWORD Label = Child | SS_LEFT;
constexpr DWORD FieldStyle = Child | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP;
constexpr DWORD ListStyle = Child | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | WS_TABSTOP;
constexpr DWORD PushStyle = Child | WS_TABSTOP | WS_GROUP;
constexpr DialogItemTemplate FontItems[] = {
    {"static", "&Font:", -1, Label, 6, 4, 94, 9},
    {"edit", "", FONT_FACE_ID, FieldStyle, 6, 14, 94, 12},
    {"listbox", "", FONT_FACES_ID, ListStyle, 6, 27, 94, 64},
    {"static", "Font st&yle:", -1, Label, 106, 4, 64, 9},
    {"listbox", "", FONT_STYLES_ID, ListStyle | WS_GROUP, 106, 14, 64, 77},
    {"static", "&Size:", -1, Label, 176, 4, 36, 9},
    {"edit", "", FONT_SIZE_ID, FieldStyle, 176, 14, 36, 12},
    {"listbox", "", FONT_SIZES_ID, ListStyle, 176, 27, 36, 64},
    {"button", "OK", IDOK, PushStyle | BS_DEFPUSHBUTTON, 220, 6, 40, 14},
    {"button", "Cancel", IDCANCEL, PushStyle | BS_PUSHBUTTON, 220, 24, 40, 14},
    {"button", "Sample", FONT_SAMPLE_BOX_ID, Child | BS_GROUPBOX | WS_GROUP, 106, 96, 154, 40},
    {"static", SampleText, FONT_SAMPLE_ID, Child | SS_CENTER | SS_NOPREFIX, 110, 106, 146, 26},
};
constexpr DialogResource FontTemplate{
    nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 30, 24, 266, 142, Caption, nullptr,
    0,       FontItems,
};

// --- Reading the controls ---------------------------------------------------------------

std::string FieldText(HWND dialog, int id) {
    char text[256] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    std::string value = text;
    const size_t first = value.find_first_not_of(' ');
    const size_t last = value.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
}

// The listed face of that name (case ignored), or -1.
int FaceIndex(const FontDialogState& state, const std::string& name) {
    for (size_t i = 0; i < state.faces.size(); ++i) {
        if (lstrcmpi(state.faces[i].c_str(), name.c_str()) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const FontStyleChoice* ChosenStyle(HWND dialog, const FontDialogState& state) {
    const LRESULT index = SendDlgItemMessage(dialog, FONT_STYLES_ID, LB_GETCURSEL, 0, 0);
    return index >= 0 && static_cast<size_t>(index) < state.styles.size() ? &state.styles[static_cast<size_t>(index)]
                                                                          : nullptr;
}

// A size in points with at most one decimal, as tenths; false for anything else.
bool ParseTenths(const std::string& text, int* tenths) {
    int whole = 0;
    size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        whole = whole * 10 + (text[i] - '0');
        if (whole > LargestTenths / 10) {
            return false;
        }
    }
    if (i == 0) {
        return false;
    }
    int tenth = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            tenth = text[i] - '0';
            ++i;
        }
    }
    if (i != text.size()) {
        return false;
    }
    *tenths = whole * 10 + tenth;
    return true;
}

std::string TenthsText(int tenths) {
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
        text += "." + std::to_string(tenths % 10);
    }
    return text;
}

int ScreenDpi() {
    const HDC screen = GetDC(0);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(0, screen);
    return dpi > 0 ? dpi : 96;
}

// The character height in pixels for a size, rounded, at the screen's resolution.
int16_t PixelHeight(int tenths) {
    return static_cast<int16_t>(-((tenths * ScreenDpi() + 360) / 720));
}

// The size a LOGFONT asks for, in tenths of a point (a cell height counts as the
// character height: close enough to start the dialog from).
int TenthsOf(const LOGFONT& font) {
    const int pixels = font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
    if (pixels == 0) {
        return DefaultTenths;
    }
    return std::clamp((pixels * 720 + ScreenDpi() / 2) / ScreenDpi(), SmallestTenths, LargestTenths);
}

// The LOGFONT of what the dialog shows: the request's, with the face, style and size
// chosen. False when the size is none of 1 to 999 points (the sample then stays as it was).
bool ChosenLogFont(HWND dialog, const FontDialogState& state, LOGFONT* font, int* tenths) {
    if (!ParseTenths(FieldText(dialog, FONT_SIZE_ID), tenths) || *tenths < SmallestTenths ||
        *tenths > LargestTenths) {
        return false;
    }
    *font = *state.request->lpLogFont;
    const std::string face = FieldText(dialog, FONT_FACE_ID);
    const int listed = FaceIndex(state, face);
    const std::string name = listed >= 0 ? state.faces[static_cast<size_t>(listed)] : face;
    std::memset(font->lfFaceName, 0, sizeof font->lfFaceName);
    lstrcpyn(font->lfFaceName, name.c_str(), LF_FACESIZE);
    const FontStyleChoice* style = ChosenStyle(dialog, state);
    font->lfWeight = style != nullptr ? style->weight : static_cast<int16_t>(FW_NORMAL);
    font->lfItalic = style != nullptr && style->italic ? 1 : 0;
    font->lfHeight = PixelHeight(*tenths);
    font->lfWidth = 0;
    font->lfEscapement = 0;
    font->lfOrientation = 0;
    font->lfCharSet = ANSI_CHARSET;
    const bool fixed = listed >= 0 && (state.request->Flags & CF_FIXEDPITCHONLY);
    font->lfPitchAndFamily = fixed ? FIXED_PITCH | FF_MODERN : DEFAULT_PITCH | FF_DONTCARE;
    if (listed >= 0 && !fixed) {
        const LOGFONT probe = *font;
        HFONT realized = CreateFontIndirect(&probe);
        const HDC screen = GetDC(0);
        const HGDIOBJ previous = SelectObject(screen, realized);
        TEXTMETRIC metrics{};
        GetTextMetrics(screen, &metrics);
        SelectObject(screen, previous);
        ReleaseDC(0, screen);
        DeleteObject(realized);
        font->lfPitchAndFamily = (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) ? VARIABLE_PITCH | FF_DONTCARE
                                                                                : FIXED_PITCH | FF_MODERN;
    }
    return true;
}

// --- Filling the controls ---------------------------------------------------------------

void FillList(HWND dialog, int id, const std::vector<std::string>& items) {
    SendDlgItemMessage(dialog, id, LB_RESETCONTENT, 0, 0);
    for (const std::string& item : items) {
        SendDlgItemMessage(dialog, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
}

void ShowSample(HWND dialog) {
    FontDialogState* state = StateOf(dialog);
    LOGFONT font{};
    int tenths = 0;
    if (state == nullptr || !ChosenLogFont(dialog, *state, &font, &tenths)) {
        return;
    }
    const HFONT sample = CreateFontIndirect(&font);
    SendDlgItemMessage(dialog, FONT_SAMPLE_ID, WM_SETFONT, sample, TRUE);
    if (state->sampleFont != 0) {
        DeleteObject(state->sampleFont);
    }
    state->sampleFont = sample;
}

// The sizes of the face and style shown, with the size field's value selected if listed.
void ShowSizes(HWND dialog, FontDialogState& state) {
    std::vector<std::string> texts;
    if (!state.shownFace.empty()) {
        const FontStyleChoice* style = ChosenStyle(dialog, state);
        for (int points : FaceSizes(state.shownFace, style != nullptr ? style->name : std::string())) {
            const CHOOSEFONT& request = *state.request;
            if ((request.Flags & CF_LIMITSIZE) && (points < request.nSizeMin || points > request.nSizeMax)) {
                continue;
            }
            texts.push_back(std::to_string(points));
        }
    }
    FillList(dialog, FONT_SIZES_ID, texts);
    const std::string size = FieldText(dialog, FONT_SIZE_ID);
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] == size) {
            SendDlgItemMessage(dialog, FONT_SIZES_ID, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        }
    }
}

// The style closest to a weight and slant: the same slant first, then the nearest weight.
int NearestStyle(const std::vector<FontStyleChoice>& styles, int weight, bool italic) {
    int best = -1;
    int bestDistance = 0;
    for (size_t i = 0; i < styles.size(); ++i) {
        const int distance = std::abs(styles[i].weight - weight) + (styles[i].italic != italic ? 1000 : 0);
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

// Fills the style and size lists for the face in the field, when it is a listed face
// other than the one shown; the style nearest the former one stays chosen.
void FollowFaceField(HWND dialog, FontDialogState& state, int weight, bool italic, const char* styleName) {
    const int listed = FaceIndex(state, FieldText(dialog, FONT_FACE_ID));
    const std::string face = listed >= 0 ? state.faces[static_cast<size_t>(listed)] : std::string();
    if (face == state.shownFace) {
        return;
    }
    state.shownFace = face;
    state.styles = face.empty() ? std::vector<FontStyleChoice>() : FaceStyles(face);
    std::vector<std::string> names;
    int chosen = -1;
    for (size_t i = 0; i < state.styles.size(); ++i) {
        names.push_back(state.styles[i].name);
        if (styleName != nullptr && lstrcmpi(styleName, state.styles[i].name.c_str()) == 0) {
            chosen = static_cast<int>(i);
        }
    }
    FillList(dialog, FONT_STYLES_ID, names);
    if (chosen < 0) {
        chosen = NearestStyle(state.styles, weight, italic);
    }
    if (chosen >= 0) {
        SendDlgItemMessage(dialog, FONT_STYLES_ID, LB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    }
    ShowSizes(dialog, state);
}

void FaceFieldChanged(HWND dialog, FontDialogState& state) {
    const FontStyleChoice* style = ChosenStyle(dialog, state);
    const int weight = style != nullptr ? style->weight : FW_NORMAL;
    const bool italic = style != nullptr && style->italic;
    const std::string face = FieldText(dialog, FONT_FACE_ID);
    // The list follows the field: the face of that name, else the first that begins so.
    const int listed = FaceIndex(state, face);
    if (listed >= 0) {
        SendDlgItemMessage(dialog, FONT_FACES_ID, LB_SETCURSEL, static_cast<WPARAM>(listed), 0);
    } else if (!face.empty()) {
        SendDlgItemMessage(dialog, FONT_FACES_ID, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(face.c_str()));
    }
    FollowFaceField(dialog, state, weight, italic, nullptr);
    ShowSample(dialog);
}

void Initialize(HWND dialog, FontDialogState& state) {
    CHOOSEFONT& request = *state.request;
    state.filling = true;
    FillList(dialog, FONT_FACES_ID, state.faces);
    SendDlgItemMessage(dialog, FONT_FACE_ID, EM_LIMITTEXT, LF_FACESIZE - 1, 0);
    SendDlgItemMessage(dialog, FONT_SIZE_ID, EM_LIMITTEXT, 5, 0);

    LOGFONT start{};
    if (request.Flags & CF_INITTOLOGFONTSTRUCT) {
        start = *request.lpLogFont;
    }
    // The face named keeps its name even when the desktop has lost it, so that the user
    // sees it; with no name, the face the description shows as now, else the first one.
    char named[LF_FACESIZE] = {};
    lstrcpyn(named, start.lfFaceName, LF_FACESIZE);
    std::string face = named;
    if (face.empty()) {
        face = RealizedFace(start);
        if (FaceIndex(state, face) < 0) {
            face = state.faces.front();
        }
    }
    const int tenths = (request.Flags & CF_INITTOLOGFONTSTRUCT) ? TenthsOf(start) : DefaultTenths;
    SetDlgItemText(dialog, FONT_SIZE_ID, TenthsText(tenths).c_str());
    SetDlgItemText(dialog, FONT_FACE_ID, face.c_str());
    const int listed = FaceIndex(state, face);
    if (listed >= 0) {
        SendDlgItemMessage(dialog, FONT_FACES_ID, LB_SETCURSEL, static_cast<WPARAM>(listed), 0);
    }
    const bool useStyle = (request.Flags & CF_USESTYLE) && request.lpszStyle != nullptr;
    FollowFaceField(dialog, state, start.lfWeight != 0 ? start.lfWeight : FW_NORMAL, start.lfItalic != 0,
                    useStyle ? request.lpszStyle : nullptr);
    state.filling = false;
    ShowSample(dialog);
}

// --- OK ---------------------------------------------------------------------------------

void Refuse(HWND dialog, int field, const std::string& text) {
    MessageBox(dialog, text.c_str(), Caption, MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dialog, field));
    SendDlgItemMessage(dialog, field, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

void Accept(HWND dialog, FontDialogState& state) {
    CHOOSEFONT& request = *state.request;
    const std::string face = FieldText(dialog, FONT_FACE_ID);
    if (face.empty() || ((request.Flags & CF_FORCEFONTEXIST) && FaceIndex(state, face) < 0)) {
        Refuse(dialog, FONT_FACE_ID,
               face.empty() ? std::string("Choose a font from the list.")
                            : "There is no font named \"" + face + "\".\nChoose a font from the list.");
        return;
    }
    LOGFONT font{};
    int tenths = 0;
    if (!ChosenLogFont(dialog, state, &font, &tenths)) {
        Refuse(dialog, FONT_SIZE_ID, "The size must be a number of points from 1 to 999, such as 10 or 10.5.");
        return;
    }
    if ((request.Flags & CF_LIMITSIZE) && (tenths < request.nSizeMin * 10 || tenths > request.nSizeMax * 10)) {
        Refuse(dialog, FONT_SIZE_ID,
               "The size must lie between " + std::to_string(request.nSizeMin) + " and " +
                   std::to_string(request.nSizeMax) + " points.");
        return;
    }
    *request.lpLogFont = font;
    request.iPointSize = static_cast<int16_t>(tenths);
    request.nFontType = static_cast<UINT>(SCREEN_FONTTYPE | (font.lfWeight >= FW_BOLD ? BOLD_FONTTYPE : REGULAR_FONTTYPE) |
                                          (font.lfItalic ? ITALIC_FONTTYPE : 0));
    const FontStyleChoice* style = ChosenStyle(dialog, state);
    if ((request.Flags & CF_USESTYLE) && request.lpszStyle != nullptr) {
        lstrcpyn(request.lpszStyle, style != nullptr ? style->name.c_str() : "", LF_FACESIZE);
    }
    EndDialog(dialog, 1);
}

BOOL Command(HWND dialog, FontDialogState& state, WPARAM id, LPARAM lParam) {
    const WORD code = HIWORD(lParam);
    if (state.filling) {
        return TRUE;
    }
    switch (id) {
    case IDOK:
        Accept(dialog, state);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return TRUE;
    case FONT_FACE_ID:
        if (code == EN_CHANGE) {
            FaceFieldChanged(dialog, state);
        }
        return TRUE;
    case FONT_FACES_ID:
        if (code == LBN_SELCHANGE) {
            char face[LF_FACESIZE + 1] = {};
            const LRESULT index = SendDlgItemMessage(dialog, FONT_FACES_ID, LB_GETCURSEL, 0, 0);
            if (index >= 0 && static_cast<size_t>(index) < state.faces.size()) {
                lstrcpyn(face, state.faces[static_cast<size_t>(index)].c_str(), sizeof face);
                SetDlgItemText(dialog, FONT_FACE_ID, face); // EN_CHANGE follows the rest
            }
        }
        return TRUE;
    case FONT_STYLES_ID:
        if (code == LBN_SELCHANGE) {
            ShowSizes(dialog, state);
            ShowSample(dialog);
        }
        return TRUE;
    case FONT_SIZE_ID:
        if (code == EN_CHANGE) {
            ShowSizes(dialog, state);
            ShowSample(dialog);
        }
        return TRUE;
    case FONT_SIZES_ID:
        if (code == LBN_SELCHANGE) {
            char size[16] = {};
            const LRESULT index = SendDlgItemMessage(dialog, FONT_SIZES_ID, LB_GETCURSEL, 0, 0);
            if (index >= 0 && SendDlgItemMessage(dialog, FONT_SIZES_ID, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) <
                                  static_cast<LRESULT>(sizeof size)) {
                SendDlgItemMessage(dialog, FONT_SIZES_ID, LB_GETTEXT, static_cast<WPARAM>(index),
                                   reinterpret_cast<LPARAM>(size));
                SetDlgItemText(dialog, FONT_SIZE_ID, size);
            }
        }
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CALLBACK FontDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* request = reinterpret_cast<CHOOSEFONT*>(lParam);
        FontDialogState& state = FontDialogs()[dialog];
        state.request = request;
        state.faces = DesktopFaces((request->Flags & CF_FIXEDPITCHONLY) != 0);
        Initialize(dialog, state);
        if (request->Flags & CF_ENABLEHOOK) {
            state.hookReady = true;
            return static_cast<BOOL>(request->lpfnHook(dialog, message, wParam, lParam));
        }
        return TRUE;
    }
    FontDialogState* state = StateOf(dialog);
    if (state == nullptr) {
        return FALSE;
    }
    if (state->hookReady && state->request->lpfnHook(dialog, message, wParam, lParam)) {
        return TRUE;
    }
    switch (message) {
    case WM_COMMAND:
        return Command(dialog, *state, wParam, lParam);
    case WM_CHOOSEFONT_GETLOGFONT: {
        LOGFONT font{};
        int tenths = 0;
        auto* answer = reinterpret_cast<LOGFONT*>(lParam);
        if (answer != nullptr && ChosenLogFont(dialog, *state, &font, &tenths)) {
            *answer = font;
        }
        return TRUE;
    }
    case WM_NCDESTROY:
        if (state->sampleFont != 0) {
            DeleteObject(state->sampleFont);
        }
        FontDialogs().erase(dialog);
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

// ChooseFont (COMMDLG)
// Runs the modal font dialog; TRUE when the user pressed OK, the LOGFONT, iPointSize,
// nFontType (and with CF_USESTYLE lpszStyle) then written. FALSE on Cancel
// (CommDlgExtendedError 0) or failure (its code), the record unchanged. lStructSize may
// be the Win16 size (46) or this host's sizeof(CHOOSEFONT). Differs from Windows: there
// are no printers, so CF_PRINTERFONTS lists the desktop's faces as CF_SCREENFONTS does;
// custom templates are refused (CDERR_NOTEMPLATE); CF_EFFECTS shows no effects (underline,
// strike-out and colour are left as the LOGFONT had them), CF_SHOWHELP no Help button,
// CF_APPLY no Apply button; the other flags change nothing (every face is a screen font
// of the ANSI set).
BOOL WINAPI ChooseFont(CHOOSEFONT* request) {
    SetCommDlgError(0);
    if (request == nullptr || request->lpLogFont == nullptr) {
        SetCommDlgError(CDERR_INITIALIZATION);
        return FALSE;
    }
    const DWORD requestError = ModalRequestError({request->lStructSize, CHOOSEFONT_WIN16_SIZE, sizeof(CHOOSEFONT),
                                                  request->hwndOwner, (request->Flags & CF_ENABLEHOOK) != 0,
                                                  request->lpfnHook != nullptr,
                                                  (request->Flags & (CF_ENABLETEMPLATE | CF_ENABLETEMPLATEHANDLE)) != 0});
    if (requestError != 0) {
        SetCommDlgError(requestError);
        return FALSE;
    }
    if ((request->Flags & CF_BOTH) == 0) {
        SetCommDlgError(CFERR_NOFONTS);
        return FALSE;
    }
    if ((request->Flags & CF_LIMITSIZE) && request->nSizeMax < request->nSizeMin) {
        SetCommDlgError(CFERR_MAXLESSTHANMIN);
        return FALSE;
    }
    if (DesktopFaces((request->Flags & CF_FIXEDPITCHONLY) != 0).empty()) {
        SetCommDlgError(CFERR_NOFONTS);
        return FALSE;
    }
    const int result = DialogBoxIndirectParam(0, &FontTemplate, request->hwndOwner, FontDialogProcedure,
                                              reinterpret_cast<LPARAM>(request));
    return ModalDialogAnswer(result);
}
