// The common dialogs: CFileDialog (open and save, filters written as
// "Text|*.ext|...||"), CColorDialog and CFontDialog.
//
// Tests (and nothing else) may set a hook that answers every common dialog
// instead of showing it: it fills in the dialog's result fields and returns
// IDOK or IDCANCEL.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <string>
#include <vector>

#include "framework/Dialog.h"
#include "framework/Position.h"

// Converts `length` wide characters (-1: up to and with the terminating zero)
// into the system's ANSI code page, character for character: false, and `out`
// with '?' for each character the code page has no exact form of, where the
// system's default conversion would put a look-alike ("a" for an alpha) and so
// name another file than the one typed.
bool AfxWideToAnsiExact(const wchar_t* text, int length, std::string& out);
// ANSI text (`length` bytes, -1: up to its zero) in wide characters.
std::wstring AfxAnsiToWide(const char* text, int length = -1);

// Tells the user that a file name cannot be used: `typed` is the name as the
// user typed or chose it (shown whole, with the characters the code page
// lacks), `advice` says what to do instead. Every way a name enters the
// program (the file dialogs, the command line, a dropped file, the
// recent-file list) refuses with it.
void AfxReportUnusableFileName(LPCWSTR typed, LPCSTR advice);
// The advice for a name the program did not ask for but was handed (a
// command line's, a dropped file's, a remembered one's): the file exists
// under that name, so it has to be renamed or moved.
extern const char AfxUnusableExistingNameAdvice[];

class CCommonDialog;
using AfxCommonDialogHook = INT_PTR (*)(CCommonDialog* pDialog);
AfxCommonDialogHook AfxSetCommonDialogHook(AfxCommonDialogHook hook);

class CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd) { m_pParentWnd = pParentWnd; }

protected:
    HWND OwnerWindow() const;
    // Runs the hook when one is set; false when the real dialog should show.
    static bool Hooked(CCommonDialog* dialog, INT_PTR& result);
};

class CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                CWnd* pParentWnd = nullptr);

    OPENFILENAMEA m_ofn{};
    BOOL m_bOpenFileDialog;

    // Runs the system's dialog with wide names and hands back the chosen name
    // in the ANSI code page, as the program opens its files. A name the code
    // page cannot hold exactly is refused with a message, and the dialog
    // returns IDCANCEL: the program would otherwise write (or read) a file of
    // another name than the one the user typed and was asked about.
    // A name longer than the system's calls take is refused the same way,
    // with a message that says so (see FileNames.h); a name proposed that is
    // too long opens the dialog in its folder, with its own name to shorten.
    INT_PTR DoModal() override;
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }
    // With OFN_ALLOWMULTISELECT: walks the chosen files.
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;
    // For the test hook: the file the user "chose".
    void SetPathName(LPCSTR lpszPathName);

protected:
    // After OK: every name chosen is one the program can use whole, or the
    // user is told why not and the dialog counts as cancelled.
    bool ChosenNamesUsable() const;

    std::vector<char> m_fileBuffer;
    CString m_strFilter;
    CString m_strDefExt;
    char m_szFileTitle[MAX_PATH] = {};
};

class CColorDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    CHOOSECOLORA m_cc{};
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF clr) { m_cc.rgbResult = clr; }
    static COLORREF* GetSavedCustomColors() { return c_customColors; }

private:
    static COLORREF c_customColors[16];
};

class CFontDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFontDialog)
public:
    explicit CFontDialog(LPLOGFONTA lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);

    CHOOSEFONTA m_cf{};
    LOGFONTA m_lf{};
    INT_PTR DoModal() override;
    void GetCurrentFont(LPLOGFONTA lplf) const { *lplf = m_lf; }
    CString GetFaceName() const { return m_lf.lfFaceName; }
    CString GetStyleName() const { return m_szStyleName; }
    int GetSize() const { return m_cf.iPointSize; }  // tenths of a point
    COLORREF GetColor() const { return m_cf.rgbColors; }
    int GetWeight() const { return m_lf.lfWeight; }
    BOOL IsStrikeOut() const { return m_lf.lfStrikeOut != 0; }
    BOOL IsUnderline() const { return m_lf.lfUnderline != 0; }
    BOOL IsBold() const { return m_lf.lfWeight >= FW_SEMIBOLD; }
    BOOL IsItalic() const { return m_lf.lfItalic != 0; }

private:
    char m_szStyleName[64] = {};
};
