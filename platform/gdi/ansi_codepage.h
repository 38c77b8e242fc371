// The ANSI text of the program and the Unicode text of the desktop, under the code page
// of the run (Windows-1252 or UTF-8, see win/codepage.h).
#pragma once

#include <QString>
#include <string>

#include "win/types.h"

// The Windows-1252 character of one byte. The five bytes 1252 leaves undefined map to the
// C1 control of the same number, as Windows maps them.
QChar AnsiToUnicode(BYTE byte);
// count bytes (-1: up to the zero byte). Under 1252 one character per byte; under UTF-8 a
// valid sequence is one character and every other byte its 1252 character.
QString AnsiToQString(const char* text, int count = -1);
// The Windows-1252 byte of a character; false when 1252 has no such character.
bool UnicodeToAnsi(QChar character, BYTE* byte);
// Under 1252 every character that 1252 lacks becomes '?'; under UTF-8 the text is written
// as UTF-8 (a lone surrogate, which no character is, becomes '?').
std::string QStringToAnsi(const QString& text);

// Desktop text shown for ANSI bytes, and the bytes back for the text after the user may
// have changed it: the characters left as they were shown keep their own bytes, so a
// name read by the 1252 fallback ("caf\xE9" under UTF-8) goes back exactly; only what
// was typed or pasted is written anew by QStringToAnsi.
class AnsiTextMemory {
public:
    QString Show(const std::string& bytes);
    std::string BytesOf(const QString& now) const;

private:
    std::string bytes_;
    QString shown_;
};
