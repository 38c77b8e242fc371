// The Open dialog behind GetOpenFileName, driven by keys and clicks on a real temporary
// folder: filters, folders, typed folders and patterns, a missing name refused, the
// result and its buffer, the current directory, the hook, and failures.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <win/testing.h>
#include <windows.h>

#include "support/message_box_recorder.h"
#include "support/temp_dir.h"

namespace {

// A test adjusts the request that SetUp prepared and hands Run a function that plays the user.
// GetOpenFileName returns only when the dialog has ended, so that function is called from the
// dialog-created handler, inside the call, and has to close the dialog itself. The helpers it uses
// find controls through the stored dialog handle and pump messages after keys and focus changes,
// so what they read next is settled. Once Run returns, the tests look at the buffer, the offsets,
// the extended error and the current directory.
const char Filters[] = "All files (*.*)\0*.*\0"
                       "Text (*.TXT;*.DOC;READ*.*)\0*.TXT;*.DOC;READ*.*\0"
                       "Ini (*.INI)\0*.INI\0"
                       "Programs (*.C;*.CPP;*.H;*.PAS;*.BAS)\0*.C;*.CPP;*.H;*.PAS;*.BAS\0";

// A message as the hook received it. For WM_COMMAND the words are packed the 16-bit way: wParam is
// the control id, the low word of lParam the control's handle and the high word the notification
// code.
struct HookCall {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The request points into this object, at file and folder, so both have to stay in place and
// unchanged in size while a dialog runs.
class OpenFileNameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TestResetWindows();
        TestUseManualClock();
        hookCalls.clear();
        hookText = nullptr;
        hookBlocksOk = false;
        // Links are resolved because current_path() reports a resolved path; a temporary folder
        // reached through a link would otherwise never compare equal to it.
        folder = std::filesystem::canonical(temp.Path()).string();
        // The names mix upper and lower case to show that sorting and matching ignore it, and one
        // has no extension. ".hidden.txt" matches "*.TXT", so only the rule for dot files keeps it
        // out of the list.
        for (const char* name : {"README.TXT", "notes.doc", "readme.md", "setup.ini", "main.c",
                                 "view.H", "plain", ".hidden.txt"}) {
            temp.Write(name, "x");
        }
        std::filesystem::create_directory(folder + "/sub");
        std::filesystem::create_directory(folder + "/Another");
        std::filesystem::create_directory(folder + "/.git");
        temp.Write("sub/inner.txt", "x");
        // Taken before the ASSERT below, because TearDown also runs after a failed SetUp and goes
        // back to this folder.
        former = std::filesystem::current_path().string();
        WNDCLASS ownerClass{};
        ownerClass.lpfnWndProc = DefWindowProc;
        ownerClass.lpszClassName = "OpenOwner";
        ASSERT_NE(RegisterClass(&ownerClass), 0);
        owner = CreateWindow("OpenOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 500,
                             400, 0, 0, 0, nullptr);
        TestPumpMessages();
        // The buffer is input as well as output: a name in it would be proposed in the field.
        // Empty, it lets the field start with the patterns of the filter.
        std::memset(file, 0, sizeof file);
        request = OPENFILENAME{};
        request.lStructSize = OPENFILENAME_WIN16_SIZE;
        request.hwndOwner = owner;
        // The list is made of pairs, a label and its patterns, each string ended by a zero. The
        // zero that closes the literal follows the last "\0" and forms the empty string that ends
        // the list. nFilterIndex counts the pairs from 1, so 2 is Text and 3 is Ini.
        request.lpstrFilter = Filters;
        request.nFilterIndex = 1;
        request.lpstrFile = file;
        request.nMaxFile = sizeof file;
        request.lpstrInitialDir = folder.c_str();
        // These are the defaults for the tests: no read-only box, the former directory restored at
        // the end, and missing files refused. Tests of the other behaviour clear a single flag.
        request.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST;
    }
    void TearDown() override {
        // The handler installed by Run holds a pointer to this fixture, so it must be gone before
        // the fixture is.
        TestSetDialogCreatedHandler(nullptr);
        TestResetWindows();
        // The members are destroyed after TearDown, so the process has left the temporary folder
        // before temp goes.
        std::filesystem::current_path(former);
    }

    // Runs the dialog with `user` acting in it once it is open; the user must end it.
    BOOL Run(const std::function<void()>& user) {
        // The handler keeps its own copy of user and runs while GetOpenFileName is still on the
        // stack. The handle is stored first, since Pump and the other helpers work on it.
        TestSetDialogCreatedHandler([this, user](HWND opened) {
            dialog = opened;
            Pump();
            user();
        });
        return GetOpenFileName(&request);
    }

    void Pump() { TestPumpMessagesWithDialog(dialog); }
    void Press(const std::string& keys) {
        EXPECT_TRUE(TestPressKey(keys)) << keys;
        Pump();
    }
    void Focus(int id) {
        SetFocus(GetDlgItem(dialog, id));
        Pump();
    }
    // Types into the file-name field as the user does, then presses Enter.
    void Enter(const std::string& text) {
        // Return goes to the control with the focus, which an earlier step may have left in one of
        // the lists.
        Focus(OPEN_FILE_NAME_ID);
        // This replaces the whole text, so patterns standing in the field, such as "*.*", do not
        // mix with the new name.
        EXPECT_TRUE(TestSetDialogItemText(dialog, OPEN_FILE_NAME_ID, text));
        Pump();
        Press("Return");
    }
    // The items come in the order of the list box, so comparing them with a Names value checks the
    // sorting along with the contents.
    std::vector<std::string> Items(int id) {
        std::vector<std::string> items;
        const LRESULT count = SendDlgItemMessage(dialog, id, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            // LB_GETTEXT is given no buffer size, so the buffer has to be large enough for
            // whatever name the list can hold.
            char text[PATH_MAX];
            SendDlgItemMessage(dialog, id, LB_GETTEXT, static_cast<WPARAM>(i),
                               reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }
    // Reads the text the program gets. TestGetDialogItem gives the text as displayed, which can
    // differ when a path is shortened or a name is converted to the code page.
    std::string Text(int id) {
        char text[PATH_MAX];
        GetDlgItemText(dialog, id, text, sizeof text);
        return text;
    }

    // Records first, then acts, so hookCalls keeps the order of arrival even when the hook's own
    // text change calls it again. A nonzero result for a command keeps it from the dialog; 0 lets
    // the dialog handle it.
    static UINT CALLBACK RecordingHook(HWND hooked, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITDIALOG || message == WM_COMMAND) {
            hookCalls.push_back(HookCall{message, wParam, lParam});
        }
        if (message == WM_COMMAND && wParam == OPEN_FILE_NAME_ID && HIWORD(lParam) == EN_UPDATE &&
            hookText != nullptr) {
            // As a completing hook does: replace the text, then move the caret to its end.
            const char* text = hookText;
            // Cleared before the text is set, because SetWindowText makes the field send EN_UPDATE
            // again and enters this hook a second time. Left set, it would replace the text
            // without end.
            hookText = nullptr;
            const HWND field = GetDlgItem(hooked, OPEN_FILE_NAME_ID);
            SetWindowText(field, text);
            // Posted rather than sent, so the keys are handled after the current change is
            // complete; the test has to pump before it looks at the caret.
            PostMessage(field, WM_KEYDOWN, VK_END, 0x014F0001);
            PostMessage(field, WM_KEYUP, VK_END, static_cast<LPARAM>(0x814F0001));
        }
        if (message == WM_COMMAND && wParam == IDOK && hookBlocksOk) {
            return 1;
        }
        return message == WM_INITDIALOG ? 1 : 0;
    }

    TempDir temp;
    std::string folder;
    std::string former;
    HWND owner = 0;
    HWND dialog = 0;
    char file[PATH_MAX];
    OPENFILENAME request{};
    MessageBoxRecorder boxes;
    // The hook is a plain callback without a fixture object, so what it shares with the tests is
    // static. It outlives a test, which is why SetUp resets it.
    static std::vector<HookCall> hookCalls;
    // Text for a single replacement: the next EN_UPDATE of the field uses it up and sets it back
    // to null.
    static const char* hookText;
    static bool hookBlocksOk;
};

std::vector<HookCall> OpenFileNameTest::hookCalls;
const char* OpenFileNameTest::hookText = nullptr;
bool OpenFileNameTest::hookBlocksOk = false;

using Names = std::vector<std::string>;

TEST_F(OpenFileNameTest, FiltersChooseTheFilesShownAndDotFilesStayHidden) {
    request.nFilterIndex = 2;
    ASSERT_TRUE(Run([&] {
        // Sorted without regard to case: "readme.md" precedes "README.TXT" because 'm' comes
        // before 't'. It is in the list through "READ*.*", not through its extension.
        EXPECT_EQ(Items(OPEN_FILES_ID), (Names{"notes.doc", "readme.md", "README.TXT"}));
        EXPECT_EQ(Items(OPEN_FOLDERS_ID), (Names{"..", "Another", "sub"}));
        EXPECT_EQ(Text(OPEN_FILE_NAME_ID), "*.TXT;*.DOC;READ*.*");
        EXPECT_EQ(Text(OPEN_FOLDER_ID), folder);
        EXPECT_EQ(SendDlgItemMessage(dialog, OPEN_TYPES_ID, CB_GETCOUNT, 0, 0), 4);
        EXPECT_FALSE(TestGetDialogItem(dialog, OPEN_READONLY_ID).visible);
        Focus(OPEN_TYPES_ID);
        Press("Down"); // Ini
        EXPECT_EQ(Items(OPEN_FILES_ID), (Names{"setup.ini"}));
        Press("Down"); // Programs: "*.H" matches "view.H", case ignored
        EXPECT_EQ(Items(OPEN_FILES_ID), (Names{"main.c", "view.H"}));
        Press("Home"); // All files: "*.*" takes names without an extension too
        EXPECT_EQ(Items(OPEN_FILES_ID),
                  (Names{"main.c", "notes.doc", "plain", "readme.md", "README.TXT", "setup.ini",
                         "view.H"}));
        // From the first filter, two steps down select Ini, the third, which is the index expected
        // back in the request.
        Press("Down");
        Press("Down");
        Enter("setup.ini");
    }));
    EXPECT_STREQ(file, (folder + "/setup.ini").c_str());
    EXPECT_EQ(request.nFilterIndex, 3u);
    // Both offsets count from the start of the buffer. With a folder of 10 characters the name
    // starts at 11, after the slash, and "ini" at 17, after the six characters of "setup.".
    EXPECT_EQ(request.nFileOffset, folder.size() + 1);
    EXPECT_EQ(request.nFileExtension, folder.size() + 1 + 6);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(std::filesystem::current_path().string(), former); // OFN_NOCHANGEDIR
}

// An index of no filter (0, or a negative 16-bit one widened with its sign) shows the first.
TEST_F(OpenFileNameTest, AFilterIndexOutOfRangeShowsTheFirstFilter) {
    request.nFilterIndex = 0xFFFFFFFF;
    ASSERT_TRUE(Run([&] {
        EXPECT_EQ(SendDlgItemMessage(dialog, OPEN_TYPES_ID, CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(Text(OPEN_FILE_NAME_ID), "*.*");
        Enter("plain");
    }));
    // The index comes back as that of the filter in use, so the value out of range is not kept.
    EXPECT_EQ(request.nFilterIndex, 1u);
    EXPECT_EQ(request.nFileExtension, std::strlen(file)); // no extension: at the zero
}

TEST_F(OpenFileNameTest, FoldersAreEnteredByEnterAndDoubleClickAndFollowTheCurrentDirectory) {
    std::vector<std::string> seen;
    ASSERT_FALSE(Run([&] {
        // While the dialog is open, the folder it shows is also the current directory;
        // OFN_NOCHANGEDIR matters only when it ends.
        EXPECT_EQ(std::filesystem::current_path().string(), folder);
        Focus(OPEN_FOLDERS_ID);
        Press("End"); // "sub"
        Press("Return");
        EXPECT_EQ(Text(OPEN_FOLDER_ID), folder + "/sub");
        EXPECT_EQ(std::filesystem::current_path().string(), folder + "/sub");
        EXPECT_EQ(Items(OPEN_FILES_ID), (Names{"inner.txt"}));
        EXPECT_EQ(Items(OPEN_FOLDERS_ID), (Names{".."}));
        const HWND folders = GetDlgItem(dialog, OPEN_FOLDERS_ID);
        // The point lies in the first row, which holds "..", the only entry here.
        TestMouse(folders, TestMouseAction::DoubleClick, 10, 3); // ".."
        TestMouse(folders, TestMouseAction::Release, 10, 3);
        Pump();
        EXPECT_EQ(Text(OPEN_FOLDER_ID), folder);
        TestClickDialogItem(dialog, IDCANCEL);
    }));
    // Zero tells a cancelled dialog from one that failed, since both return FALSE.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(std::filesystem::current_path().string(), former); // OFN_NOCHANGEDIR
}

// The folder shown is a host path, often wider than its label: the label shows its end,
// after "\x85" (the ellipsis), so the folder the user is in stays readable; the control's
// text is the whole path.
TEST_F(OpenFileNameTest, AFolderTooWideForItsLabelShowsItsEnd) {
    const std::string deep = folder + "/" + std::string(60, 'd') + "/the-last-folder";
    std::filesystem::create_directories(deep);
    request.lpstrInitialDir = deep.c_str();
    ASSERT_FALSE(Run([&] {
        EXPECT_EQ(Text(OPEN_FOLDER_ID), deep);
        const std::string shown = TestGetDialogItem(dialog, OPEN_FOLDER_ID).text;
        EXPECT_EQ(shown.front(), '\x85') << shown;
        EXPECT_TRUE(shown.ends_with("/the-last-folder")) << shown;
        EXPECT_LT(shown.size(), deep.size());
        // One step up, the path ends in the long run of 'd', so the label must have been shortened
        // anew for the new folder.
        Enter("..");
        EXPECT_EQ(TestGetDialogItem(dialog, OPEN_FOLDER_ID).text.back(), 'd');
        Enter("/");
        EXPECT_EQ(TestGetDialogItem(dialog, OPEN_FOLDER_ID).text, "/"); // fits: whole
        TestClickDialogItem(dialog, IDCANCEL);
    }));
}

TEST_F(OpenFileNameTest, TypedFoldersAndPatternsGoThereAndFilter) {
    request.Flags &= ~OFN_NOCHANGEDIR;
    ASSERT_TRUE(Run([&] {
        // A typed name that is a folder is entered instead of being returned, and the field goes
        // back to the patterns.
        Enter("sub");
        EXPECT_EQ(Text(OPEN_FOLDER_ID), folder + "/sub");
        EXPECT_EQ(Text(OPEN_FILE_NAME_ID), "*.*");
        // The part up to the last slash is a folder relative to the one shown, and the rest is the
        // new filter. From "sub" this goes up and then lists only the .c and .ini files.
        Enter("../*.c;*.ini");
        EXPECT_EQ(Text(OPEN_FOLDER_ID), folder);
        EXPECT_EQ(Items(OPEN_FILES_ID), (Names{"main.c", "setup.ini"}));
        EXPECT_EQ(Text(OPEN_FILE_NAME_ID), "*.c;*.ini");
        Enter("READ?E.*"); // '?' is one character, or none at the end of a part
        EXPECT_EQ(Items(OPEN_FILES_ID), (Names{"readme.md", "README.TXT"}));
        // The file lies in "sub" while the dialog still shows its parent, so the check of the
        // directory below can tell the two apart.
        Enter(folder + "/sub/inner.txt");
    }));
    EXPECT_STREQ(file, (folder + "/sub/inner.txt").c_str());
    // Without OFN_NOCHANGEDIR the current directory stays the one shown last.
    EXPECT_EQ(std::filesystem::current_path().string(), folder);
}

TEST_F(OpenFileNameTest, AMissingNameIsRefusedWithAMessageAndTheDialogStays) {
    ASSERT_TRUE(Run([&] {
        Enter("nothere.txt");
        // An ASSERT, because the next lines index the recorded calls.
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_NE(boxes.Calls()[0].text.find(folder + "/nothere.txt\nFile not found."),
                  std::string::npos);
        EXPECT_EQ(boxes.Calls()[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
        EXPECT_TRUE(IsWindow(dialog));
        // Here the folder part is missing, which has a message of its own, different from that for
        // a missing file.
        Enter("nowhere/x.txt");
        ASSERT_EQ(boxes.Calls().size(), 2u);
        EXPECT_NE(boxes.Calls()[1].text.find("Path not found."), std::string::npos);
        // A file picked in the list comes into the field; a double-click chooses it.
        Focus(OPEN_FILES_ID);
        Press("Home");
        EXPECT_EQ(Text(OPEN_FILE_NAME_ID), "main.c");
        const HWND files = GetDlgItem(dialog, OPEN_FILES_ID);
        TestMouse(files, TestMouseAction::DoubleClick, 10, 3);
        TestMouse(files, TestMouseAction::Release, 10, 3);
        Pump();
    }));
    EXPECT_STREQ(file, (folder + "/main.c").c_str());
}

TEST_F(OpenFileNameTest, WithoutFileMustExistAMissingNameComesBack) {
    request.Flags &= ~OFN_FILEMUSTEXIST;
    ASSERT_TRUE(Run([&] { Enter("new.txt"); }));
    // The name is completed with the folder shown even though no such file exists.
    EXPECT_STREQ(file, (folder + "/new.txt").c_str());
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(OpenFileNameTest, NamesWithOddBytesAreShownAndReturnedAsTheyAre) {
    // The bytes after the line break are not valid UTF-8: 0xFF never occurs in it, and 0xC3 would
    // need a continuation byte where 0x28 stands. A conversion on the way would change the name.
    const std::string odd = "a \"q\" 'x'\n\xFF\xC3\x28.txt";
    temp.Write(odd, "x");
    ASSERT_TRUE(Run([&] {
        EXPECT_EQ(Items(OPEN_FILES_ID).front(), odd);
        Focus(OPEN_FILES_ID);
        Press("Home");
        EXPECT_EQ(Text(OPEN_FILE_NAME_ID), odd);
        Press("Return");
    }));
    EXPECT_EQ(std::string(file), folder + "/" + odd);
}

TEST_F(OpenFileNameTest, NonAsciiNamesAreShownInTheCodePageAndReturnedAsTheirBytes) {
    const std::string latin1 = "caf\xE9.txt";                                   // first in the list
    // The literal is split before "and" because 'a' is a hexadecimal digit and would otherwise
    // become part of the escape for 0xB1.
    const std::string utf8 = "\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB \xC3\xB1" "and\xC3\xBA.txt"; // last
    temp.Write(latin1, "x");
    temp.Write(utf8, "x");
    struct Case {
        UINT codePage;
        const char* key;
        std::string name;
        std::string shown; // what the field shows, in the code page
    };
    // A lone 0xE9 is not valid UTF-8, yet under CP_UTF8 it is displayed as é while the program
    // still gets the one byte. Under 1252 the UTF-8 name is displayed byte for byte.
    const Case cases[] = {
        {CP_UTF8, "Home", latin1, "café.txt"},
        {CP_UTF8, "End", utf8, "файл ñandú.txt"},
        {1252, "Home", latin1, latin1},
        {1252, "End", utf8, utf8},
    };
    for (const Case& c : cases) {
        TestSetAnsiCodePage(c.codePage);
        // The path returned by the round before would otherwise be taken as the proposed name.
        std::memset(file, 0, sizeof file);
        ASSERT_TRUE(Run([&] {
            Focus(OPEN_FILES_ID);
            Press(c.key);
            EXPECT_EQ(Text(OPEN_FILE_NAME_ID), c.name) << c.key << " under " << c.codePage;
            EXPECT_EQ(TestGetDialogItem(dialog, OPEN_FILE_NAME_ID).text, c.shown) << c.key << " under " << c.codePage;
            Press("Return");
        }));
        EXPECT_EQ(std::string(file), folder + "/" + c.name) << c.key << " under " << c.codePage;
    }
    // The setting outlasts a round of the loop, so it is put back to the page in which "\x85" is
    // the ellipsis.
    TestSetAnsiCodePage(1252);
}

TEST_F(OpenFileNameTest, APathThatDoesNotFitTheBufferSaysHowMuchItNeeds) {
    // With a folder of 20 characters the buffer has 25 bytes, while the path takes 27 and its zero
    // one more, so 28 is reported: the folder's size plus 8.
    request.nMaxFile = static_cast<DWORD>(folder.size() + 5); // "/main.c" is 7 more
    EXPECT_FALSE(Run([&] { Enter("main.c"); }));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    WORD needed = 0;
    // The size needed is stored as a WORD at the front of the buffer in place of a path. It is
    // copied out because a char array need not be aligned for a WORD.
    std::memcpy(&needed, file, sizeof needed);
    EXPECT_EQ(needed, folder.size() + 8);
    // The array is really larger than nMaxFile says and was zeroed in SetUp, so a write past the
    // stated end would show here.
    EXPECT_EQ(file[folder.size() + 5], '\0'); // nothing written past the buffer
}

TEST_F(OpenFileNameTest, AFolderThatVanishesWhileShownIsSaidAndTheDialogGoesUp) {
    ASSERT_FALSE(Run([&] {
        Enter("sub");
        std::filesystem::remove_all(folder + "/sub");
        Focus(OPEN_TYPES_ID);
        // Choosing another filter forces a new listing, and only then does the dialog find out
        // that its folder is gone.
        Press("Down"); // lists the folder again
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_NE(boxes.Calls()[0].text.find(folder + "/sub\nThis folder cannot be opened:"),
                  std::string::npos);
        EXPECT_EQ(Text(OPEN_FOLDER_ID), folder);
        EXPECT_EQ(Items(OPEN_FOLDERS_ID), (Names{"..", "Another"}));
        Press("Escape");
    }));
}

TEST_F(OpenFileNameTest, AFolderWithoutReadPermissionIsSaidAndNotEntered) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    // Without any permission the folder is still seen in its parent but cannot be listed.
    chmod((folder + "/sub").c_str(), 0);
    ASSERT_FALSE(Run([&] {
        Enter("sub");
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_NE(boxes.Calls()[0].text.find("Permission denied"), std::string::npos);
        EXPECT_EQ(Text(OPEN_FOLDER_ID), folder);
        Press("Escape");
    }));
    // Given back because a folder of mode 0 cannot be listed to remove the file inside it.
    chmod((folder + "/sub").c_str(), 0700);
}

TEST_F(OpenFileNameTest, APathOverTheHostLimitIsSaid) {
    ASSERT_FALSE(Run([&] {
        Enter(std::string(PATH_MAX + 10, 'a'));
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_NE(boxes.Calls()[0].text.find("longer than the system allows"), std::string::npos);
        Press("Escape");
    }));
}

TEST_F(OpenFileNameTest, TheHookSeesInitDialogFirstThenEveryCommandBeforeTheDialog) {
    // The flag and the function go together: the flag alone makes the call fail with CDERR_NOHOOK.
    request.Flags |= OFN_ENABLEHOOK;
    request.lpfnHook = RecordingHook;
    ASSERT_TRUE(Run([&] {
        ASSERT_FALSE(hookCalls.empty());
        EXPECT_EQ(hookCalls[0].message, static_cast<UINT>(WM_INITDIALOG));
        // The hook receives the caller's own record, not a copy.
        EXPECT_EQ(hookCalls[0].lParam, reinterpret_cast<LPARAM>(&request));
        hookCalls.clear();
        // The field announces the program's own text too, and the hook sees it first.
        SetDlgItemText(dialog, OPEN_FILE_NAME_ID, "set by the program");
        // Nothing is pumped before this check, so both notifications must have been sent during
        // the call rather than posted.
        ASSERT_GE(hookCalls.size(), 2u);
        EXPECT_EQ(hookCalls[0].wParam, OPEN_FILE_NAME_ID);
        EXPECT_EQ(HIWORD(hookCalls[0].lParam), EN_UPDATE);
        EXPECT_EQ(HIWORD(hookCalls[1].lParam), EN_CHANGE);
        EXPECT_EQ(static_cast<HWND>(LOWORD(hookCalls[0].lParam)),
                  GetDlgItem(dialog, OPEN_FILE_NAME_ID));
        // The hook replaces the text on an update and posts End: the caret ends at the end.
        Focus(OPEN_FILE_NAME_ID);
        // The caret is put at the start, so finding it at the end later is the work of the posted
        // key.
        SendDlgItemMessage(dialog, OPEN_FILE_NAME_ID, EM_SETSEL, 0, MAKELPARAM(0, 0));
        hookText = "README.TXT";
        TestSetDialogItemText(dialog, OPEN_FILE_NAME_ID, "rea ");
        Pump();
        EXPECT_EQ(Text(OPEN_FILE_NAME_ID), "README.TXT");
        // "README.TXT" has 10 characters, so an empty selection at 10 is a caret after the last
        // one.
        EXPECT_EQ(SendDlgItemMessage(dialog, OPEN_FILE_NAME_ID, EM_GETSEL, 0, 0),
                  MAKELRESULT(10, 10));
        // A command the hook handles never reaches the dialog.
        hookBlocksOk = true;
        // Return becomes an IDOK command, and the hook's answer of 1 stops it there.
        Press("Return");
        EXPECT_TRUE(IsWindow(dialog));
        hookBlocksOk = false;
        Press("Return");
    }));
    EXPECT_STREQ(file, (folder + "/README.TXT").c_str());
}

// One way to make a valid request fail: spoil alters the record built by SetUp, and error is the
// code expected from CommDlgExtendedError.
struct FailureCase {
    const char* name;
    std::function<void(OPENFILENAME&)> spoil;
    DWORD error;
};

class OpenFileNameFailureTest : public OpenFileNameTest,
                                public ::testing::WithParamInterface<FailureCase> {};

TEST_P(OpenFileNameFailureTest, FailsWithTheReason) {
    GetParam().spoil(request);
    bool opened = false;
    // Run is not used, since no user is to act. The handler only notes whether a window appeared,
    // which shows that the request is refused before one is made.
    TestSetDialogCreatedHandler([&](HWND) { opened = true; });
    EXPECT_FALSE(GetOpenFileName(&request));
    EXPECT_FALSE(opened);
    EXPECT_EQ(CommDlgExtendedError(), GetParam().error);
}

// The last argument names each test after its case, so the names have to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Requests, OpenFileNameFailureTest,
    ::testing::Values(
        FailureCase{"WrongSize", [](OPENFILENAME& r) { r.lStructSize = 76; }, CDERR_STRUCTSIZE},
        FailureCase{"HookFlagWithoutHook", [](OPENFILENAME& r) { r.Flags |= OFN_ENABLEHOOK; },
                    CDERR_NOHOOK},
        FailureCase{"Template", [](OPENFILENAME& r) { r.Flags |= OFN_ENABLETEMPLATE; },
                    CDERR_NOTEMPLATE},
        FailureCase{"NoBuffer", [](OPENFILENAME& r) { r.nMaxFile = 0; }, FNERR_BUFFERTOOSMALL}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(OpenFileNameTest, TheHostSizeOfTheRecordIsTakenToo) {
    request.lStructSize = sizeof(OPENFILENAME);
    EXPECT_FALSE(Run([&] { Press("Escape"); }));
    // A refused size would also return FALSE, but with CDERR_STRUCTSIZE; zero shows that the
    // dialog ran and was cancelled.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

} // namespace
