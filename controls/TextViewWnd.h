// A read-only text window for texts of any length: a report with a table of a
// million rows opens at once, since the window keeps the text with where
// each line falls (controls/TextLayout.h) and draws only the lines in view.
// The system's multi-line edit lays out and measures every line when its
// text is set, which for such a table holds the program for minutes.
//
// It stands where a read-only multi-line edit with a vertical scroll bar
// would, and answers what one is asked: its text (WM_SETTEXT, WM_GETTEXT),
// font, tab stops (EM_SETTABSTOPS, in dialog units), lines and positions
// (EM_GETLINECOUNT, EM_LINEINDEX, EM_LINELENGTH, EM_GETLINE,
// EM_LINEFROMCHAR, EM_POSFROMCHAR, EM_CHARFROMPOS, EM_GETFIRSTVISIBLELINE),
// selection (EM_SETSEL, EM_GETSEL) and scrolling (WM_VSCROLL, EM_LINESCROLL,
// EM_SCROLL, EM_SCROLLCARET, the wheel). The user reads it as such an edit:
// the caret moves with the arrow, page, Home and End keys (Shift selects),
// the mouse selects, Ctrl+C and the right-click menu copy the selection,
// Ctrl+A selects everything. Lines wrap at the window's width; the colours
// come from the parent's WM_CTLCOLORSTATIC, as a read-only edit's do.
//
// A dialog names the class in its template (CONTROL, class "ClastorTextView");
// RegisterTextViewClass must have run before the dialog is created.
#pragma once

#include <windows.h>

constexpr const char kTextViewClassName[] = "ClastorTextView";

// Registers the window class for this module; does nothing when it exists.
void RegisterTextViewClass();
