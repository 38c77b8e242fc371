// The font dialog behind ChooseFont, driven as the user drives it: the faces it lists,
// the LOGFONT it starts from, the record written back on OK, the refusals that keep it
// open, Cancel, and the failures that never open it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <win/testing.h>
#include <windows.h>

#include "support/message_box_recorder.h"

namespace {

// Opens the real dialog through ChooseFont and plays the user inside it. The call is modal, so Run
// installs a handler that fires once the dialog exists, and the steps passed to it type, click and
// check before they end the dialog. The fixture holds the LOGFONT and the request that point at
// each other, so a test reads the result from them after Run returns. Sizes are compared in tenths
// of a point and in pixels at the screen's own resolution, with the same rounding in each check.
class ChooseFontTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TestResetWindows();
        TestUseManualClock();
        WNDCLASS ownerClass{};
        ownerClass.lpfnWndProc = DefWindowProc;
        ownerClass.lpszClassName = "FontOwner";
        ASSERT_NE(RegisterClass(&ownerClass), 0);
        owner = CreateWindow("FontOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 500, 400, 0, 0, 0,
                             nullptr);
        TestPumpMessages();
        logFont = LOGFONT{};
        lstrcpy(logFont.lfFaceName, "DejaVu Sans Mono");
        logFont.lfWeight = FW_BOLD;
        // A negative height is the character height without the internal leading, here 16 pixels,
        // or 12 points at 96 dots per inch.
        logFont.lfHeight = -16;
        // Zeroed, so iPointSize starts at 0, and tests read a 0 there as proof that nothing was
        // written back.
        request = CHOOSEFONT{};
        request.lStructSize = CHOOSEFONT_WIN16_SIZE;
        request.hwndOwner = owner;
        request.lpLogFont = &logFont;
        // What the viewer asks for: screen fonts of fixed pitch, from the LOGFONT, existing.
        request.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_FIXEDPITCHONLY | CF_FORCEFONTEXIST;
        request.nFontType = SCREEN_FONTTYPE;
    }
    void TearDown() override {
        // The handler holds a pointer to this fixture or references to a test's locals, so it must
        // not outlive the test.
        TestSetDialogCreatedHandler(nullptr);
        TestResetWindows();
    }

    // Runs the dialog with `user` acting in it once it is open; the user must end it.
    BOOL Run(const std::function<void()>& user) {
        // ChooseFont does not return until the dialog ends, so the steps must be in place before
        // it is called.
        TestSetDialogCreatedHandler([this, user](HWND opened) {
            // Stored before the first pump, because Pump and the other helpers work on this
            // handle.
            dialog = opened;
            Pump();
            user();
        });
        return ChooseFont(&request);
    }
    void Pump() { TestPumpMessagesWithDialog(dialog); }
    void Type(int id, const std::string& text) {
        // The field takes the focus first, as it would when a user types in it. The pump
        // afterwards lets the dialog react before the next step looks at it.
        SetFocus(GetDlgItem(dialog, id));
        EXPECT_TRUE(TestSetDialogItemText(dialog, id, text));
        Pump();
    }
    void Click(int id) {
        EXPECT_TRUE(TestClickDialogItem(dialog, id)) << id;
        Pump();
    }
    std::vector<std::string> Items(int id) {
        std::vector<std::string> items;
        const LRESULT count = SendDlgItemMessage(dialog, id, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            // LB_GETTEXT is given no buffer size, so 64 bytes must hold the longest entry with its
            // zero.
            char text[64];
            SendDlgItemMessage(dialog, id, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }
    std::string Selected(int id) {
        const LRESULT index = SendDlgItemMessage(dialog, id, LB_GETCURSEL, 0, 0);
        char text[64] = {};
        // With nothing selected the index is LB_ERR, which is negative, and the result is an empty
        // string.
        if (index >= 0) {
            SendDlgItemMessage(dialog, id, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        }
        return text;
    }
    static bool Contains(const std::vector<std::string>& items, const char* item) {
        return std::find(items.begin(), items.end(), item) != items.end();
    }
    // Whether the desktop draws the face with one advance for every character.
    static bool IsFixedPitch(const std::string& face) {
        // Measures the face through GDI and not through the dialog, so the list is checked against
        // an independent answer.
        LOGFONT description{};
        lstrcpy(description.lfFaceName, face.c_str());
        description.lfHeight = -16;
        const HFONT font = CreateFontIndirect(&description);
        const HDC dc = GetDC(0);
        const HGDIOBJ previous = SelectObject(dc, font);
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        // The old font goes back first, because a font must not be deleted while it is selected
        // into a device context.
        SelectObject(dc, previous);
        ReleaseDC(0, dc);
        DeleteObject(font);
        // The bit means the opposite of its name: it is set for a face of variable pitch and clear
        // for a fixed one.
        return (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0;
    }
    static int ScreenDpi() {
        const HDC dc = GetDC(0);
        const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
        ReleaseDC(0, dc);
        return dpi;
    }

    HWND owner = 0;
    HWND dialog = 0;
    LOGFONT logFont{};
    CHOOSEFONT request{};
};

TEST_F(ChooseFontTest, ListsOnlyFixedPitchFacesWhenAsked) {
    std::vector<std::string> fixedOnly;
    std::vector<std::string> all;
    // Two runs differ in a single flag, so the gap between the two lists is the work of
    // CF_FIXEDPITCHONLY.
    Run([&] {
        fixedOnly = Items(FONT_FACES_ID);
        Click(IDCANCEL);
    });
    request.Flags &= ~CF_FIXEDPITCHONLY;
    Run([&] {
        all = Items(FONT_FACES_ID);
        Click(IDCANCEL);
    });
    // The faces the bootstrap installs, of either pitch.
    EXPECT_TRUE(Contains(fixedOnly, "DejaVu Sans Mono"));
    EXPECT_TRUE(Contains(fixedOnly, "Liberation Mono"));
    EXPECT_FALSE(Contains(fixedOnly, "DejaVu Sans"));
    EXPECT_FALSE(Contains(fixedOnly, "Liberation Serif"));
    EXPECT_TRUE(Contains(all, "DejaVu Sans"));
    // Without the flag the list must be longer, which rules out a filter that is applied all the
    // time.
    EXPECT_GT(all.size(), fixedOnly.size());
    for (const std::string& face : fixedOnly) {
        EXPECT_TRUE(IsFixedPitch(face)) << face;
    }
    // Each face once, by its own name: no foundry in brackets, no alias for another face.
    EXPECT_FALSE(Contains(all, "Monospace"));
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].find(" ["), std::string::npos) << all[i];
        EXPECT_EQ(std::count(all.begin(), all.end(), all[i]), 1) << all[i];
    }
}

TEST_F(ChooseFontTest, StartsFromTheLogFont) {
    Run([&] {
        char face[64] = {};
        GetDlgItemText(dialog, FONT_FACE_ID, face, sizeof face);
        EXPECT_STREQ(face, "DejaVu Sans Mono");
        EXPECT_EQ(Selected(FONT_FACES_ID), "DejaVu Sans Mono");
        EXPECT_EQ(Selected(FONT_STYLES_ID), "Bold");
        char size[16] = {};
        GetDlgItemText(dialog, FONT_SIZE_ID, size, sizeof size);
        // 16 pixels high, in points at the screen's resolution.
        const int tenths = (16 * 720 + ScreenDpi() / 2) / ScreenDpi();
        EXPECT_EQ(std::string(size), std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : ""));
        EXPECT_FALSE(Items(FONT_SIZES_ID).empty());
        Click(IDCANCEL);
    });
}

TEST_F(ChooseFontTest, OkWritesFaceStyleSizeAndKind) {
    const LOGFONT before = logFont;
    const BOOL chosen = Run([&] {
        Type(FONT_FACE_ID, "liberation mono"); // case is the user's; the list's spelling is kept
        // Typing a known name moves the list's selection too, and the styles read next belong to
        // that face.
        EXPECT_EQ(Selected(FONT_FACES_ID), "Liberation Mono");
        const std::vector<std::string> styles = Items(FONT_STYLES_ID);
        ASSERT_TRUE(Contains(styles, "Italic"));
        const auto italic = std::find(styles.begin(), styles.end(), "Italic") - styles.begin();
        // LB_SETCURSEL sends no notification, so the dialog has to take the style from the list's
        // selection itself.
        SendDlgItemMessage(dialog, FONT_STYLES_ID, LB_SETCURSEL, static_cast<WPARAM>(italic), 0);
        Type(FONT_SIZE_ID, "10.5");
        Click(IDOK);
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_STREQ(logFont.lfFaceName, "Liberation Mono");
    EXPECT_EQ(logFont.lfWeight, FW_NORMAL);
    EXPECT_EQ(logFont.lfItalic, 1);
    EXPECT_EQ(logFont.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(logFont.lfPitchAndFamily, FIXED_PITCH | FF_MODERN);
    // Tenths of a point to pixels, rounded: at 96 dots per inch (105 * 96 + 360) / 720 gives 14,
    // stored as -14.
    EXPECT_EQ(logFont.lfHeight, -((105 * ScreenDpi() + 360) / 720));
    // The request does not ask for effects, so the underline setting must come through unchanged.
    EXPECT_EQ(logFont.lfUnderline, before.lfUnderline);
    EXPECT_EQ(request.iPointSize, 105);
    // The italic face has normal weight, so both the regular and the italic bit are set, beside
    // the screen bit.
    EXPECT_EQ(request.nFontType, static_cast<UINT>(SCREEN_FONTTYPE | REGULAR_FONTTYPE | ITALIC_FONTTYPE));
}

TEST_F(ChooseFontTest, ChoosingInTheListsFillsTheFields) {
    ASSERT_TRUE(Run([&] {
        const std::vector<std::string> faces = Items(FONT_FACES_ID);
        const auto liberation = std::find(faces.begin(), faces.end(), "Liberation Mono") - faces.begin();
        // The step below starts on a neighbour of the wanted face, so the list needs at least two
        // entries.
        ASSERT_GT(faces.size(), 1u);
        SetFocus(GetDlgItem(dialog, FONT_FACES_ID));
        // An arrow key in the list moves to the face and notifies, as the user's does.
        const bool fromAbove = liberation > 0;
        // Setting the selection is silent, so the test starts one entry away and lets the key make
        // the move that notifies. If the face is at index 0 there is nothing above it, so the
        // start is index 1 and the key is Up.
        SendDlgItemMessage(dialog, FONT_FACES_ID, LB_SETCURSEL, static_cast<WPARAM>(liberation + (fromAbove ? -1 : 1)), 0);
        EXPECT_TRUE(TestPressKey(fromAbove ? "Down" : "Up"));
        Pump();
        char face[64] = {};
        GetDlgItemText(dialog, FONT_FACE_ID, face, sizeof face);
        EXPECT_STREQ(face, "Liberation Mono");
        const std::vector<std::string> sizes = Items(FONT_SIZES_ID);
        ASSERT_TRUE(Contains(sizes, "12"));
        SetFocus(GetDlgItem(dialog, FONT_SIZES_ID));
        // The search from -1 covers the list from its start. It selects 11, and the Down key then
        // lands on 12, the next size listed.
        SendDlgItemMessage(dialog, FONT_SIZES_ID, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>("11"));
        EXPECT_TRUE(TestPressKey("Down"));
        Pump();
        char size[16] = {};
        GetDlgItemText(dialog, FONT_SIZE_ID, size, sizeof size);
        EXPECT_STREQ(size, "12");
        Click(IDOK);
    }));
    EXPECT_STREQ(logFont.lfFaceName, "Liberation Mono");
    // The size is reported in tenths of a point, so 12 points read as 120.
    EXPECT_EQ(request.iPointSize, 120);
}

TEST_F(ChooseFontTest, RefusalsKeepTheDialogOpenWithTheRecordUntouched) {
    struct Case {
        int field;
        const char* text;
        const char* said; // part of the message
    };
    // "DejaVu Sans" is installed but not of fixed pitch, so under CF_FIXEDPITCHONLY it counts as
    // missing. One decimal is allowed, as 10.5 is elsewhere, while 10.55 has two and is refused.
    for (const Case& c : {Case{FONT_FACE_ID, "Vanished Face", "There is no font named \"Vanished Face\""},
                          Case{FONT_FACE_ID, "DejaVu Sans", "There is no font named"},
                          Case{FONT_FACE_ID, "", "Choose a font"},
                          Case{FONT_SIZE_ID, "ten", "The size must be"},
                          Case{FONT_SIZE_ID, "", "The size must be"},
                          Case{FONT_SIZE_ID, "0", "The size must be"},
                          Case{FONT_SIZE_ID, "99999", "The size must be"},
                          Case{FONT_SIZE_ID, "1000", "The size must be"},
                          Case{FONT_SIZE_ID, "10.55", "The size must be"},
                          Case{FONT_SIZE_ID, "-1", "The size must be"}}) {
        const LOGFONT before = logFont;
        // Made anew for each case, so the count of one message below belongs to that case alone.
        MessageBoxRecorder boxes;
        bool stillOpen = false;
        const BOOL chosen = Run([&] {
            Type(c.field, c.text);
            Click(IDOK);
            // Must be read inside the run, because the dialog is gone once Cancel has been
            // clicked.
            stillOpen = IsWindow(dialog) && IsWindowVisible(dialog);
            // The focus goes back to the refused field, so the user can correct it at once.
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, c.field)) << c.text;
            Click(IDCANCEL);
        });
        EXPECT_TRUE(stillOpen) << c.text;
        EXPECT_FALSE(chosen) << c.text;
        ASSERT_EQ(boxes.Calls().size(), 1u) << c.text;
        EXPECT_NE(boxes.Calls()[0].text.find(c.said), std::string::npos) << boxes.Calls()[0].text;
        EXPECT_EQ(boxes.Calls()[0].owner, dialog);
        // Compares the whole record, so a change to any field shows and not just one to the face
        // name.
        EXPECT_EQ(std::memcmp(&before, &logFont, sizeof logFont), 0) << c.text;
        EXPECT_EQ(request.iPointSize, 0) << c.text;
    }
}

TEST_F(ChooseFontTest, VanishedFaceIsShownAndAcceptedOnlyWithoutForceFontExist) {
    lstrcpy(logFont.lfFaceName, "Vanished Face");
    MessageBoxRecorder boxes;
    Run([&] {
        char face[64] = {};
        GetDlgItemText(dialog, FONT_FACE_ID, face, sizeof face);
        EXPECT_STREQ(face, "Vanished Face");
        // The name is kept in the field although no such face exists, and so there are no styles
        // to offer.
        EXPECT_TRUE(Items(FONT_STYLES_ID).empty());
        // With CF_FORCEFONTEXIST this click is refused with a message, and the Cancel after it is
        // what ends the dialog.
        Click(IDOK);
        Click(IDCANCEL);
    });
    EXPECT_EQ(boxes.Calls().size(), 1u);
    request.Flags &= ~CF_FORCEFONTEXIST;
    EXPECT_TRUE(Run([&] { Click(IDOK); }));
    EXPECT_STREQ(logFont.lfFaceName, "Vanished Face");
    // Still the one message from the first run: without the flag the missing face is accepted
    // silently.
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

TEST_F(ChooseFontTest, CancelAndCloseLeaveTheRecord) {
    const LOGFONT before = logFont;
    EXPECT_FALSE(Run([&] {
        // A valid change is made before each way out, so a dialog that wrote its choices back
        // early would be caught.
        Type(FONT_FACE_ID, "Liberation Mono");
        Click(IDCANCEL);
    }));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_FALSE(Run([&] {
        Type(FONT_SIZE_ID, "20");
        EXPECT_TRUE(TestPressKey("Escape"));
        Pump();
    }));
    EXPECT_EQ(std::memcmp(&before, &logFont, sizeof logFont), 0);
    EXPECT_EQ(request.iPointSize, 0);
}

TEST_F(ChooseFontTest, IsModalAndOwned) {
    Run([&] {
        EXPECT_EQ(GetParent(dialog), owner);
        // The owner is disabled while the dialog is up and must be enabled again after it, or the
        // program could not be used.
        EXPECT_FALSE(IsWindowEnabled(owner));
        Click(IDCANCEL);
    });
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(ChooseFontTest, SampleShowsTheChosenFont) {
    Run([&] {
        const HWND sample = GetDlgItem(dialog, FONT_SAMPLE_ID);
        Type(FONT_SIZE_ID, "20");
        // The font belongs to the dialog, so the test selects it for measuring but does not delete
        // it.
        const HFONT font = static_cast<HFONT>(SendMessage(sample, WM_GETFONT, 0, 0));
        ASSERT_NE(font, 0);
        const HDC dc = GetDC(0);
        const HGDIOBJ previous = SelectObject(dc, font);
        char face[LF_FACESIZE] = {};
        // Gives the face GDI really uses for the font, so a silent substitute would show here.
        GetTextFace(dc, sizeof face, face);
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        SelectObject(dc, previous);
        ReleaseDC(0, dc);
        EXPECT_STREQ(face, "DejaVu Sans Mono");
        // Height less internal leading is the character height: 20 points at 96 dots per inch give
        // (19200 + 360) / 720, which is 27 pixels.
        EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, (200 * ScreenDpi() + 360) / 720);
        EXPECT_EQ(metrics.tmWeight, FW_BOLD);
        Click(IDCANCEL);
    });
}

TEST_F(ChooseFontTest, BadRequestsFailWithTheirCode) {
    struct Case {
        const char* what;
        std::function<void(CHOOSEFONT&)> spoil;
        DWORD error;
    };
    const Case cases[] = {
        {"size", [](CHOOSEFONT& r) { r.lStructSize = 40; }, CDERR_STRUCTSIZE},
        {"no LOGFONT", [](CHOOSEFONT& r) { r.lpLogFont = nullptr; }, CDERR_INITIALIZATION},
        {"no font kind", [](CHOOSEFONT& r) { r.Flags &= ~CF_SCREENFONTS; }, CFERR_NOFONTS},
        {"hook missing", [](CHOOSEFONT& r) { r.Flags |= CF_ENABLEHOOK; }, CDERR_NOHOOK},
        {"template", [](CHOOSEFONT& r) { r.Flags |= CF_ENABLETEMPLATE; }, CDERR_NOTEMPLATE},
        {"limits", [](CHOOSEFONT& r) { r.Flags |= CF_LIMITSIZE; r.nSizeMin = 12; r.nSizeMax = 8; }, CFERR_MAXLESSTHANMIN},
        {"owner gone", [](CHOOSEFONT& r) { r.hwndOwner = 0x7777; }, CDERR_DIALOGFAILURE},
    };
    bool opened = false;
    // Records any dialog that opens, since a bad request must be turned down before that point.
    TestSetDialogCreatedHandler([&](HWND) { opened = true; });
    for (const Case& c : cases) {
        // Each case spoils a new copy of the good request, so an error code comes from a single
        // fault.
        CHOOSEFONT spoilt = request;
        c.spoil(spoilt);
        EXPECT_FALSE(ChooseFont(&spoilt)) << c.what;
        EXPECT_EQ(CommDlgExtendedError(), c.error) << c.what;
    }
    // A null request leaves no structure to check and is reported with the same code as a missing
    // LOGFONT.
    EXPECT_FALSE(ChooseFont(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
    EXPECT_FALSE(opened);
}

TEST_F(ChooseFontTest, LimitedSizesListAndRefuseOutsideTheLimits) {
    request.Flags |= CF_LIMITSIZE;
    // The limits are whole points, unlike iPointSize, which counts tenths.
    request.nSizeMin = 8;
    request.nSizeMax = 12;
    MessageBoxRecorder boxes;
    EXPECT_TRUE(Run([&] {
        for (const std::string& size : Items(FONT_SIZES_ID)) {
            EXPECT_GE(std::stoi(size), 8);
            EXPECT_LE(std::stoi(size), 12);
        }
        // Above the limit, so OK gives a message and the dialog stays open for the second attempt.
        Type(FONT_SIZE_ID, "14");
        Click(IDOK);
        EXPECT_TRUE(IsWindow(dialog));
        // Equal to the upper limit, which is still allowed.
        Type(FONT_SIZE_ID, "12");
        Click(IDOK);
    }));
    EXPECT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(request.iPointSize, 120);
}

} // namespace

namespace {

// A hook is a plain function and cannot capture a test's locals, so what it sees is kept in these
// two globals, which the test clears before it starts.
std::vector<UINT> hookMessages;
LPARAM hookInitParam = 0;

UINT CALLBACK RecordingHook(HWND, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        hookInitParam = lParam;
    }
    hookMessages.push_back(message);
    // Zero leaves the message to the dialog's own handling, so the hook watches without changing
    // anything.
    return 0;
}

TEST_F(ChooseFontTest, HookSeesTheDialogAndCanAskForTheChoiceShown) {
    hookMessages.clear();
    hookInitParam = 0;
    // The hook and the style name each need their flag; the pointers set below are what those
    // flags refer to.
    request.Flags |= CF_ENABLEHOOK | CF_USESTYLE;
    request.lpfnHook = RecordingHook;
    // Book, the face's plain style, where the LOGFONT asks for bold: fonts-dejavu-core has
    // only Book and Bold of this face.
    char style[LF_FACESIZE] = "Book";
    request.lpszStyle = style;
    ASSERT_TRUE(Run([&] {
        EXPECT_EQ(Selected(FONT_STYLES_ID), "Book") << "CF_USESTYLE names the style to start from";
        Type(FONT_SIZE_ID, "9");
        LOGFONT shown{};
        // Asks for the choice as it stands while the dialog is still open, before OK has written
        // anything back.
        SendMessage(dialog, WM_CHOOSEFONT_GETLOGFONT, 0, reinterpret_cast<LPARAM>(&shown));
        EXPECT_STREQ(shown.lfFaceName, "DejaVu Sans Mono");
        EXPECT_EQ(shown.lfWeight, FW_NORMAL);
        EXPECT_EQ(shown.lfItalic, 0);
        // Follows the size just typed: 9 points at 96 dots per inch give (8640 + 360) / 720, which
        // is 12 pixels after the division drops the half.
        EXPECT_EQ(shown.lfHeight, -((90 * ScreenDpi() + 360) / 720));
        Click(IDOK);
    }));
    // The hook is handed the caller's own request at WM_INITDIALOG, not a copy, so it can reach
    // the caller's data through it.
    EXPECT_EQ(hookInitParam, reinterpret_cast<LPARAM>(&request));
    ASSERT_FALSE(hookMessages.empty());
    // The first message a hook sees must be WM_INITDIALOG, so that it can set itself up before any
    // other arrives.
    EXPECT_EQ(hookMessages.front(), static_cast<UINT>(WM_INITDIALOG));
    EXPECT_NE(std::find(hookMessages.begin(), hookMessages.end(), static_cast<UINT>(WM_COMMAND)), hookMessages.end());
    EXPECT_STREQ(style, "Book");
    EXPECT_EQ(request.iPointSize, 90);
}

} // namespace
