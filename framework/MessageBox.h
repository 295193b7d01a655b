// AfxMessageBox and the one place every message box of the library goes
// through, so that tests can answer the boxes instead of a user.
#pragma once

#include <windows.h>

#include <string>

class CString;

// The longest run of characters without a blank that AfxWrapLongRuns leaves on one line.
constexpr int kMessageRunWidth = 40;

// Shows a message box with a text or a string-table text; the caption is the
// application's name. Returns the button pressed (IDOK, IDYES...).
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = UINT(-1));

// The box itself; owner may be null: the active window of the thread, else
// the main window's last active popup, owns it. Asked for on another thread
// than the main window's, the box is shown by that thread (the caller waits).
int AfxShowMessageBox(HWND owner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType, UINT nIDHelp);

// The same for a text the code page may not hold (a name as the user typed
// it): shown wide. Under the ANSI hook alone the hook sees it in the code
// page, '?' for what it lacks.
int AfxMessageBoxW(LPCWSTR lpszText, UINT nType = MB_OK);

// A text broken as the box breaks it: every run of characters without a
// blank that is longer than `width` characters (a long file name) is broken
// into lines, after a backslash where one is near. The box itself measures
// the pieces in its font, so that it fits the screen and clips no line.
CString AfxWrapLongRuns(LPCSTR lpszText, int width = kMessageRunWidth);
std::wstring AfxWrapLongRuns(LPCWSTR lpszText, int width = kMessageRunWidth);

// The message through which another thread asks the main window's thread for
// a box, and its answer there (AfxWndProc calls it for every window).
UINT AfxMessageBoxRequestMessage();
LRESULT AfxAnswerMessageBoxRequest(LPARAM request);

// When set, every box calls the hook instead of showing itself, and the
// hook's return value is the button. Tests use it to answer the boxes.
using AfxMessageBoxHook = int (*)(LPCSTR lpszText, UINT nType);
AfxMessageBoxHook AfxSetMessageBoxHook(AfxMessageBoxHook hook);
// The hook of the wide boxes; when it is not set, they go to the ANSI hook.
using AfxMessageBoxHookW = int (*)(LPCWSTR lpszText, UINT nType);
AfxMessageBoxHookW AfxSetMessageBoxHookW(AfxMessageBoxHookW hook);

// Formats a string-table text with %1..%9 replaced by the arguments.
void AfxFormatStrings(class CString& rString, UINT nIDS, LPCSTR const* rglpsz, int nString);
void AfxFormatString1(class CString& rString, UINT nIDS, LPCSTR lpsz1);
void AfxFormatString2(class CString& rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2);
