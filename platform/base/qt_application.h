// The one QApplication of the program, created when the layer first needs it.
#pragma once

class QApplication;

// Creates the application on first use with an argv holding only the program name, so Qt
// never sees the program's arguments.
QApplication& PlatformApplication();
