// The ANSI character set of the platform (Windows-1252) and its mapping to Unicode.
#pragma once

#include <QString>
#include <string>

#include "win/types.h"

// The Unicode character of one ANSI byte. The five bytes 1252 leaves undefined map to the
// C1 control of the same number, as Windows maps them.
QChar AnsiToUnicode(BYTE byte);
// count bytes (-1: up to the zero byte), one character per byte.
QString AnsiToQString(const char* text, int count = -1);
// The ANSI byte of a character; false when 1252 has no such character.
bool UnicodeToAnsi(QChar character, BYTE* byte);
// Every character that 1252 lacks becomes '?'.
std::string QStringToAnsi(const QString& text);
