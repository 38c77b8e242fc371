// What the fuzz targets share: a private folder for the files made from an input, message
// boxes answered with OK and counted, a failed check that stops the run, and the text
// view laid out as the main window lays it out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <win/testing.h>

// A folder of the process's own, removed when the process ends.
const std::string& FuzzDir();
// Writes the bytes into a new file of that name in FuzzDir (a fresh file each time, so
// nothing kept about the last one applies) and returns its path.
std::string WriteFuzzFile(const std::string& name, const uint8_t* data, size_t size);

// From the first call on, every message box is answered with OK and kept here; Clear
// forgets them.
class MessageBoxes {
public:
    static void AnswerAll();
    static const std::vector<MessageBoxCall>& Calls();
    static void Clear();
};

// Reports a failed check and aborts, so libFuzzer saves the input as a crash.
[[noreturn]] void FuzzCheckFailed(const char* file, int line, const char* condition);
#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            FuzzCheckFailed(__FILE__, __LINE__, #condition);                                    \
        }                                                                                       \
    } while (0)

// Registers the classes and creates a parent window with a status bar and the text view
// (QT_QPA_PLATFORM defaults to offscreen). Call once; ViewState.ViewWindow is the view.
void CreateFuzzView();
// Gives the view's client area this size and dispatches what follows from it.
void SizeFuzzView(int width, int height);
// Loads the file as a whole load does (tables, scan, first window, scroll ranges, TopLine,
// LeftColumn and the Selection at the start). False when it could not be loaded.
bool LoadFuzzDocument(const std::string& path);
// A text position a caller can set: a line up to LineCount, a character index within the
// line's text ((LineCount, 0) just past the last line).
struct TextPos;
TextPos ValidTextPos(uint16_t line, uint16_t column);
// Drops the document and checks that every block of memory went back.
void DropFuzzDocument();
