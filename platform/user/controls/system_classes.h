// The system window classes: the dialog class and the predefined controls, which exist
// for every instance from the moment the layer is loaded, as on Windows.
#pragma once

#include <windows.h>

// Registers every system class that is not registered. The layer does it when it is
// loaded; the test reset, which unregisters every class, does it again.
void RegisterSystemClasses();

// The window procedures of the control classes, each in its class's file. The dialog
// class's procedure is DefDlgProc.
LRESULT CALLBACK ButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListBoxProcedure(HWND listBox, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboBoxProcedure(HWND comboBox, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ScrollBarProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
