// Dialog windows: creation from a template, WM_INITDIALOG, dialog units, the default
// button, modal dialogs and destruction.
#include <cstring>

#include "dialog_fixture.h"

namespace {

std::string RectText(const RECT& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom);
}

TEST_F(DialogTest, TemplateMakesTheControlsInOrderAndInitDialogCarriesTheParameter) {
    ASSERT_NE(MakeDialog(1234), 0);
    EXPECT_EQ(initMessages.size(), 1u);
    EXPECT_EQ(initParam, 1234);
    EXPECT_EQ(GetParent(dialog), owner);
    char title[64];
    GetWindowText(dialog, title, sizeof title);
    EXPECT_STREQ(title, "Test dialog");
    EXPECT_TRUE(IsWindowVisible(dialog));
    for (int id : {NameLabel, NameEdit, BoldCheck, ItalicCheck, SizeGroup, SmallRadio, LargeRadio,
                   IDOK, IDCANCEL, ApplyButton, TailCheck}) {
        const HWND control = GetDlgItem(dialog, id);
        ASSERT_NE(control, 0) << id;
        EXPECT_EQ(GetParent(control), dialog);
        EXPECT_EQ(GetDlgCtrlID(control), id);
    }
    // No template entry has this id, so the lookup yields 0.
    EXPECT_EQ(GetDlgItem(dialog, 999), 0);
    // The text keeps its ampersand; the mnemonic mark is not stripped when it is read back.
    EXPECT_EQ(TextOf(BoldCheck), "&Bold");
    char className[16];
    GetClassName(GetDlgItem(dialog, NameEdit), className, sizeof className);
    EXPECT_STREQ(className, "edit");
}

// Where a control of the dialog lies, in the dialog's client coordinates, as
// "left,top,right,bottom" so that assertions print it.
std::string ControlRectIn(HWND dialog, HWND control) {
    // GetWindowRect answers in screen coordinates. Only the top left corner is converted; width
    // and height are then added to it. A control at 110,70,150,90 in a dialog whose client area
    // starts at 100,50 gives 10,20,50,40. The casts are needed because the sums are int and brace
    // initialisation refuses to narrow them.
    RECT window{};
    GetWindowRect(control, &window);
    POINT topLeft{window.left, window.top};
    ScreenToClient(dialog, &topLeft);
    return RectText(RECT{topLeft.x, topLeft.y, static_cast<int16_t>(topLeft.x + window.right - window.left),
                         static_cast<int16_t>(topLeft.y + window.bottom - window.top)});
}

// Each control takes exactly the rectangle of its template: position and size are each
// converted from dialog units on their own (as Windows rounds them), whatever size the
// desktop's widget for it would prefer and whatever font the desktop has.
void ExpectControlsWhereTheTemplateSays(HWND dialog, const DialogResource& dialogTemplate) {
    for (const DialogItemTemplate& item : dialogTemplate.items) {
        // The rectangle carries position in left and top but size in right and bottom, so
        // MapDialogRect converts the size by itself and the far edges are summed afterwards. With
        // a base width of 6, x = 1 and cx = 1 are 1.5 pixels each and are rounded before the
        // addition; converting the edge x + cx = 2 would give exactly 3. Mapping the edges instead
        // would make the expectation differ by a pixel for some fonts.
        RECT position{item.x, item.y, item.cx, item.cy};
        MapDialogRect(dialog, &position);
        const RECT expected{position.left, position.top, static_cast<int16_t>(position.left + position.right),
                            static_cast<int16_t>(position.top + position.bottom)};
        EXPECT_EQ(ControlRectIn(dialog, GetDlgItem(dialog, item.id)), RectText(expected)) << "control " << item.id;
    }
    // The template's size describes the client area, so the caption and frame come on top of it
    // and the comparison uses GetClientRect.
    RECT size{0, 0, dialogTemplate.cx, dialogTemplate.cy};
    MapDialogRect(dialog, &size);
    RECT client{};
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, size.right) << "the client area is the template's size";
    EXPECT_EQ(client.bottom, size.bottom);
}

// Controls far smaller than a desktop widget likes to be.
const DialogItemTemplate TinyItems[] = {
    {"edit", "", 201, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 2, 2, 20, 3},
    {"button", "OK", 202, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, 30, 2, 2, 1},
    {"button", "&Check", 203, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP, 2, 10, 4, 2},
    {"button", "Group", 204, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 10, 10, 3, 3},
    {"static", "Label", 205, WS_CHILD | WS_VISIBLE | SS_LEFT, 20, 10, 1, 1},
    {"edit", "", 206, WS_CHILD | WS_VISIBLE | WS_BORDER, 2, 20, 0, 0},
};
// The last of the items has no width and no height, and it too must come out at exactly that size.
const DialogResource TinyTemplate{"Tiny", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 40, 30, "Tiny", nullptr, 0,
                                  TinyItems};

struct FontOfDesktop {
    const char* face; // "" is the layer's own
    int points;
};

// Runs dialog tests under different desktop fonts. The font belongs to the desktop and not to the
// fixture, so the two overrides nest it around the base class's work.
class DialogSizeTest : public DialogTest, public ::testing::WithParamInterface<FontOfDesktop> {
protected:
    void SetUp() override {
        // Set before the base SetUp so that the owner and everything created later already meet
        // this font.
        TestSetDesktopFont(GetParam().face, GetParam().points);
        DialogTest::SetUp();
    }
    void TearDown() override {
        // The windows go first and the font is put back afterwards, so no window of this test sees
        // the change and later tests start from the default.
        DialogTest::TearDown();
        TestSetDesktopFont("", 0);
    }
};

TEST_P(DialogSizeTest, ControlsAreSizedInDialogUnitsOfTheDialogFont) {
    MakeDialog();
    ExpectControlsWhereTheTemplateSays(dialog, Template);
    // Base units: 4 horizontal and 8 vertical dialog units per unit.
    const LONG base = GetDialogBaseUnits();
    EXPECT_GT(LOWORD(base), 2);
    EXPECT_GT(HIWORD(base), LOWORD(base));
}

TEST_P(DialogSizeTest, ControlsSmallerThanTheirWidgetsWouldBeKeepTheirSize) {
    // Stored in the fixture's member, because Pump hands that member to IsDialogMessage.
    dialog = CreateDialogIndirectParam(0, &TinyTemplate, owner, RecordingDialogProcedure, 0);
    ASSERT_NE(dialog, 0);
    Pump();
    ExpectControlsWhereTheTemplateSays(dialog, TinyTemplate);
}

// Four fonts with two tests each make eight runs. The first entry is the same setting TearDown
// returns to.
INSTANTIATE_TEST_SUITE_P(Fonts, DialogSizeTest,
                         ::testing::Values(FontOfDesktop{"", 0}, FontOfDesktop{"DejaVu Sans", 13},
                                           FontOfDesktop{"DejaVu Sans", 20}, FontOfDesktop{"Liberation Sans", 9}));

// The label comes first in the template but is no tab stop, so the edit after it gets the focus.
TEST_F(DialogTest, FocusStartsOnTheFirstTabStopOfTheActiveDialog) {
    MakeDialog();
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, NameEdit));
    EXPECT_EQ(GetActiveWindow(), dialog);
}

TEST_F(DialogTest, ADialogOpenedAsAnotherClosesKeepsTheActivation) {
    // The owner's activation, owed by the desktop since the first dialog closed, must not
    // take the new dialog's away (nor bounce between the two).
    MakeDialog();
    // No pump between this and the next dialog: pumping here would deliver the owner's activation
    // early, and the overlap this test is about would not arise.
    DestroyWindow(dialog);
    MakeDialog();
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, NameEdit));
}

TEST_F(DialogTest, TheOwnerIsActiveAgainOnceTheDialogIsGone) {
    MakeDialog();
    DestroyWindow(dialog);
    // The activation of the owner arrives with the pending messages, so the assertions have to
    // wait for this pump.
    Pump();
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), owner);
}

TEST_F(DialogTest, DefaultButtonComesFromTheTemplateAndCanBeChanged) {
    MakeDialog();
    // The answer has the button's id in the low word and DC_HASDEFID in the high word to say that
    // there is one.
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
    EXPECT_TRUE(TestGetDialogItem(dialog, IDOK).defaultButton);
    // Changing the id also moves the visible mark: Apply gains it and OK loses it.
    SendMessage(dialog, DM_SETDEFID, ApplyButton, 0);
    EXPECT_EQ(LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0)), ApplyButton);
    EXPECT_TRUE(TestGetDialogItem(dialog, ApplyButton).defaultButton);
    EXPECT_FALSE(TestGetDialogItem(dialog, IDOK).defaultButton);
}

TEST_F(DialogTest, MessageResultAndUserLongLiveInTheExtraBytes) {
    MakeDialog();
    SetWindowLong(dialog, DWL_USER, 0x12345678);
    EXPECT_EQ(GetWindowLong(dialog, DWL_USER), 0x12345678);
    SetWindowLong(dialog, DWL_MSGRESULT, 77);
    EXPECT_EQ(GetWindowLong(dialog, DWL_MSGRESULT), 77);
}

TEST_F(DialogTest, DesktopCloseIsCancel) {
    MakeDialog();
    // Taken while the dialog exists, since the close ends in its destruction.
    const HWND cancel = GetDlgItem(dialog, IDCANCEL);
    TestCloseFromDesktop(dialog);
    Pump();
    // Closing from the desktop reaches the procedure as the same command a click on Cancel would
    // send, with the same control and code.
    ASSERT_EQ(CommandsOf(IDCANCEL).size(), 1u);
    EXPECT_EQ(CommandsOf(IDCANCEL)[0].control, cancel);
    EXPECT_EQ(CommandsOf(IDCANCEL)[0].code, BN_CLICKED);
    EXPECT_FALSE(IsWindow(dialog)); // the procedure destroys it on Cancel
}

TEST_F(DialogTest, DestroyingTheDialogOrItsOwnerTakesTheControlsAlong) {
    MakeDialog();
    const HWND edit = GetDlgItem(dialog, NameEdit);
    EXPECT_TRUE(DestroyWindow(dialog));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(IsWindow(edit));
    // A second dialog under the same owner, this time brought down from above: an owned window
    // goes with its owner.
    MakeDialog();
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(dialog));
}

// The two families fail with different values. Creating functions return a window, so 0 means
// none; DialogBox returns what EndDialog was given, where 0 could be a real result, so failure is
// -1.
TEST_F(DialogTest, AMissingTemplateMakesNoDialog) {
    EXPECT_EQ(CreateDialog(0, "NoSuchDialog", owner, RecordingDialogProcedure), 0);
    EXPECT_EQ(DialogBox(0, "NoSuchDialog", owner, RecordingDialogProcedure), -1);
    EXPECT_EQ(CreateDialogIndirectParam(0, nullptr, owner, RecordingDialogProcedure, 0), 0);
    EXPECT_EQ(CreateDialogIndirectParam(0, &Template, 0x7FFF, RecordingDialogProcedure, 0),
              0); // no such owner
}

// --- Modal dialogs from the module's resources ------------------------------------------

constexpr HINSTANCE TestInstance = 7;

// Adds a registered module to the fixture so that dialogs can be found by name through an
// instance, as DialogBox and CreateDialog need.
class ModalDialogTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Static, because the registration is given the address of the resources and they have to
        // outlive this function. Being local, they are built on the first SetUp, when Template has
        // certainly been initialised.
        static const DialogResource dialogs[] = {Template};
        static const ModuleResources resources{{}, {}, {}, {}, {}, dialogs};
        ASSERT_TRUE(RegisterModuleResources(TestInstance, &resources));
    }
    void TearDown() override {
        RegisterModuleResources(TestInstance, nullptr);
        DialogTest::TearDown();
    }

    // Ends the dialog with EndDialog, which a modal loop needs in order to return. The two results
    // differ, 42 for OK and 7 for Cancel, so the value DialogBox returns tells which way the
    // dialog was left.
    static BOOL CALLBACK EndingProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITDIALOG) {
            initParam = lParam;
            return TRUE;
        }
        if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
            EndDialog(dialog, wParam == IDOK ? 42 : 7);
            return TRUE;
        }
        return FALSE;
    }
};

TEST_F(ModalDialogTest, DialogBoxRunsUntilEndDialogAndReturnsItsResult) {
    HWND seen = 0;
    bool ownerEnabledMeanwhile = true;
    // DialogBoxParam does not return while the dialog is open, so the test acts on it from this
    // handler. The locals it captures by reference stay alive during the call, and TearDown
    // removes the handler.
    TestSetDialogCreatedHandler([&](HWND made) {
        seen = made;
        ownerEnabledMeanwhile = IsWindowEnabled(owner) != FALSE;
        EXPECT_TRUE(TestSetDialogItemText(made, NameEdit, "typed"));
        // The click sends IDOK to EndingProcedure, whose EndDialog supplies the 42 expected below.
        EXPECT_TRUE(TestClickDialogItem(made, IDOK));
    });
    EXPECT_EQ(DialogBoxParam(TestInstance, "TestDialog", owner, EndingProcedure, 99), 42);
    EXPECT_EQ(initParam, 99);
    EXPECT_NE(seen, 0);
    // The flag starts as true, so false proves both that the handler ran and that the owner was
    // disabled meanwhile.
    EXPECT_FALSE(ownerEnabledMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(seen));
}

TEST_F(ModalDialogTest, EscapeInAModalDialogEndsItThroughCancel) {
    TestSetDialogCreatedHandler([](HWND) { EXPECT_TRUE(TestPressKey("Escape")); });
    // The 7 can only come from the IDCANCEL branch of EndingProcedure, so Escape went through the
    // command and did not close the window directly.
    EXPECT_EQ(DialogBox(TestInstance, "TestDialog", owner, EndingProcedure), 7);
}

// The quit is posted while the modal loop runs. That loop must stop with 0, neither of the
// procedure's results, and leave the quit for the pump that follows, where its code 3 is picked
// up.
TEST_F(ModalDialogTest, AQuitEndsTheModalLoopAndReachesTheOuterLoop) {
    TestSetDialogCreatedHandler([](HWND) { PostQuitMessage(3); });
    EXPECT_EQ(DialogBox(TestInstance, "TestDialog", owner, EndingProcedure), 0);
    TestPumpMessages();
    int code = 0;
    EXPECT_TRUE(TestTakeQuit(&code));
    EXPECT_EQ(code, 3);
}

TEST_F(ModalDialogTest, CreateDialogFindsTheTemplateByName) {
    // Spelled in lower case while the resource is called "TestDialog": names are matched without
    // regard to case.
    dialog = CreateDialog(TestInstance, "testdialog", owner, RecordingDialogProcedure);
    ASSERT_NE(dialog, 0);
    EXPECT_NE(GetDlgItem(dialog, NameEdit), 0);
}

} // namespace

namespace {

LRESULT CALLBACK PlainOwnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// A plain TEST, because the fixture's SetUp pumps after creating its owner and would deliver the
// very activation that has to be outstanding here. It therefore resets the windows itself, before
// and after.
TEST(DialogActivationTest, ADialogOpenedBeforeTheDesktopActivatedItsOwnerKeepsTheActivation) {
    TestResetWindows();
    WNDCLASS ownerClass{};
    ownerClass.lpfnWndProc = PlainOwnerProcedure;
    ownerClass.lpszClassName = "FreshOwner";
    ASSERT_NE(RegisterClass(&ownerClass), 0);
    const HWND owner = CreateWindow("FreshOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                    300, 200, 0, 0, 0, nullptr);
    // No pump: the owner's activation is still owed when the dialog takes the focus.
    char text[41] = "needle";
    FINDREPLACE record{};
    record.lStructSize = sizeof record;
    record.hwndOwner = owner;
    record.lpstrFindWhat = text;
    record.wFindWhatLen = sizeof text;
    const HWND dialog = FindText(&record);
    ASSERT_NE(dialog, 0);
    // Several rounds, so that a late activation of the owner, and anything it sets off in turn,
    // has arrived before the assertions.
    for (int i = 0; i < 3; ++i) {
        TestPumpMessagesWithDialog(dialog);
    }
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, FIND_EDIT_ID));
    // Destroys the dialog while its record and text still exist.
    TestResetWindows();
}

} // namespace
