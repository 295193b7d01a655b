#include "framework/FileDialog.h"

#include <commctrl.h>
#include <dlgs.h>

#include <algorithm>
#include <atomic>
#include <cwchar>

#include "framework/FileNames.h"
#include "framework/MessageBox.h"
#include "framework/WinApp.h"

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)

namespace {
std::atomic<AfxCommonDialogHook> commonDialogHook{nullptr};
constexpr size_t fileBufferSize = 64 * 1024; // room for many names with OFN_ALLOWMULTISELECT
} // namespace

bool AfxWideToAnsiExact(const wchar_t* text, int length, std::string& out) {
    out.clear();
    if (text == nullptr || length == 0) return true;
    // No best fit: a character the code page lacks becomes the default
    // character and is reported, instead of silently turning into a look-alike.
    const DWORD flags = WC_NO_BEST_FIT_CHARS;
    const int size = ::WideCharToMultiByte(CP_ACP, flags, text, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return false;
    out.resize(static_cast<size_t>(size));
    BOOL usedDefault = FALSE;
    if (::WideCharToMultiByte(CP_ACP, flags, text, length, out.data(), size, nullptr, &usedDefault) != size) {
        out.clear();
        return false;
    }
    if (length < 0 && !out.empty() && out.back() == '\0') out.pop_back();
    if (usedDefault) return false;
    // Some code pages hold a character only in a form that does not convert
    // back to it; the name must come back as typed.
    const int wideSize = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, out.data(),
                                               static_cast<int>(out.size()), nullptr, 0);
    std::wstring back(static_cast<size_t>(wideSize > 0 ? wideSize : 0), L'\0');
    if (wideSize > 0)
        ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, out.data(), static_cast<int>(out.size()), back.data(),
                              wideSize);
    const size_t typed = length < 0 ? std::wcslen(text) : static_cast<size_t>(length);
    return back.size() == typed && back.compare(0, typed, text, typed) == 0;
}

const char AfxUnusableExistingNameAdvice[] =
    "Please give the file, and the folders it is in, names without them, and open it again.";

void AfxReportUnusableFileName(LPCWSTR typed, LPCSTR advice) {
    // Wide, so that the name shows as typed: in the code page the characters
    // at fault would show as '?', and the user could not tell which they are.
    std::wstring message = L"The file name\n";
    message += typed != nullptr ? typed : L"";
    message += L"\nholds characters that this program cannot use in a file name.\n";
    message += AfxAnsiToWide(advice);
    AfxMessageBoxW(message.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

std::wstring AfxAnsiToWide(const char* text, int length) {
    if (text == nullptr) return std::wstring();
    if (length < 0) length = lstrlenA(text);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    if (length > 0) {
        const int n = ::MultiByteToWideChar(CP_ACP, 0, text, length, wide.data(), length);
        wide.resize(static_cast<size_t>(n > 0 ? n : 0));
    }
    return wide;
}

namespace {

// The message of a chosen name too long for the program's file calls.
CString NameTooLongMessage(BOOL open, LPCSTR name) {
    return AfxFileFailureMessage(open ? "Unable to open file" : "Unable to write file", name,
                                 ERROR_FILENAME_EXCED_RANGE) +
           "\nPlease choose a shorter name, or a folder of a shorter name.";
}

// The names in the dialog's name box as the system's dialog reads them: the
// pieces between pairs of quotes when the text holds a quote (an unclosed
// quote runs to the end; what lies outside the quotes is not a name), or else
// the whole text.
std::vector<std::wstring> TypedNames(const std::wstring& typed) {
    std::vector<std::wstring> names;
    if (typed.find(L'"') == std::wstring::npos) {
        names.push_back(typed);
        return names;
    }
    for (size_t at = typed.find(L'"'); at != std::wstring::npos; at = typed.find(L'"', at)) {
        const size_t end = typed.find(L'"', at + 1);
        names.push_back(typed.substr(at + 1, (end == std::wstring::npos ? typed.size() : end) - at - 1));
        if (end == std::wstring::npos) break;
        at = end + 1;
    }
    return names;
}

// What the guard of a dialog knows of it: an Open or a Save As dialog, and
// what it puts on a name typed without an extension.
struct DialogGuard {
    BOOL open = FALSE;
    bool hasDefaultExtension = false;
    std::wstring defaultExtension;        // without its dot
    std::vector<std::wstring> patterns;   // of the filters, in their order ("*.cla")
};

// Whether the system's dialog takes the name to have an extension: a dot in
// its last part with no space after it.
bool HasExtension(const std::wstring& name) {
    bool dot = false;
    for (const wchar_t c : name) {
        if (c == L'\\' || c == L' ') dot = false;
        else if (c == L'.') dot = true;
    }
    return dot;
}

// The extension, with its dot, that the system's dialog puts on a name typed
// without one before it closes: the chosen filter's ("*.cla"), or the
// default extension where the filter names none ("*.*"); none when the
// dialog has no default extension.
std::wstring AddedExtension(HWND dialog, const DialogGuard& guard) {
    if (!guard.hasDefaultExtension) return std::wstring();
    std::wstring extension = guard.defaultExtension;
    const LRESULT chosen = ::SendDlgItemMessageW(dialog, cmb1, CB_GETCURSEL, 0, 0);
    if (chosen >= 0 && static_cast<size_t>(chosen) < guard.patterns.size()) {
        std::wstring pattern = guard.patterns[static_cast<size_t>(chosen)];
        pattern.erase(std::min(pattern.find(L';'), pattern.size()));
        const size_t dot = pattern.find_last_of(L'.');
        const std::wstring own = dot == std::wstring::npos ? std::wstring() : pattern.substr(dot + 1);
        if (!own.empty() && own.find_first_of(L"*?") == std::wstring::npos) extension = own;
    }
    return extension.empty() ? extension : L"." + extension;
}

// The system's dialog on this platform copies its folder and the name typed
// into a buffer of MAX_PATH characters before it looks at them: a longer name
// overflows the buffer and ends the program, and a name in quotes does so as
// surely as one without. So OK (a click, or Enter in the name's box) is looked
// at first: each name typed, quoted or not, relative or full, is measured
// whole as the dialog will join it to its folder, and one too long is refused
// there, with the dialog left open for the user to shorten it. A single name
// typed without an extension is measured with the one the dialog will put
// on it: a name that fits only without it would pass here and be refused
// once the dialog had closed. An Open dialog puts it on only where the file
// with it exists, so an existing file named without one opens by its name.
bool TypedNameTooLong(HWND dialog, const DialogGuard& guard, std::wstring& full) {
    HWND box = ::GetDlgItem(dialog, cmb13);
    if (box == nullptr) box = ::GetDlgItem(dialog, edt1);
    if (box == nullptr) return false;
    std::wstring typed(static_cast<size_t>(::GetWindowTextLengthW(box)) + 1, L'\0');
    typed.resize(static_cast<size_t>(::GetWindowTextW(box, typed.data(), static_cast<int>(typed.size()))));
    if (typed.empty()) return false;
    std::wstring folder(32768, L'\0');
    const LRESULT n = ::SendMessageW(dialog, CDM_GETFOLDERPATH, folder.size(), reinterpret_cast<LPARAM>(folder.data()));
    folder.resize(n > 0 ? static_cast<size_t>(n) - 1 : 0);
    const std::vector<std::wstring> names = TypedNames(typed);
    for (const std::wstring& name : names) {
        if (name.size() > static_cast<size_t>(AFX_MAX_FILE_NAME)) {
            full = name;
            return true;
        }
        if (name.empty()) continue;
        const bool absolute = name.size() > 1 && (name[1] == L':' || (name[0] == L'\\' && name[1] == L'\\'));
        if (absolute || folder.empty())
            full = name;
        else if (name[0] == L'\\' || name[0] == L'/')
            full = folder.substr(0, 2) + name;  // from the root of the folder's drive
        else
            full = folder + (folder.back() == L'\\' ? L"" : L"\\") + name;
        if (names.size() == 1 && !HasExtension(full)) {
            // An Open dialog tries the name with the extension, and keeps it
            // only where a file of that name exists; else it opens the name
            // as typed (a file without an extension).
            const std::wstring added = full + AddedExtension(dialog, guard);
            if (!guard.open || ::GetFileAttributesW(added.c_str()) != INVALID_FILE_ATTRIBUTES) full = added;
        }
        if (full.size() > static_cast<size_t>(AFX_MAX_FILE_NAME)) return true;
    }
    full.clear();
    return false;
}

LRESULT CALLBACK GuardedFileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR data) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        const auto& guard = *reinterpret_cast<const DialogGuard*>(data);
        std::wstring full;
        if (TypedNameTooLong(dialog, guard, full)) {
            std::string name;
            AfxWideToAnsiExact(full.c_str(), static_cast<int>(full.size()), name);
            AfxMessageBox(NameTooLongMessage(guard.open, name.c_str()), MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
    }
    if (message == WM_NCDESTROY) ::RemoveWindowSubclass(dialog, GuardedFileDialogProc, id);
    return ::DefSubclassProc(dialog, message, wParam, lParam);
}

// The hook of the dialog's (empty) child: it guards the dialog once it is set up.
UINT_PTR CALLBACK FileDialogHook(HWND child, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        const auto* ofn = reinterpret_cast<const OPENFILENAMEW*>(lParam);
        ::SetWindowLongPtrW(child, GWLP_USERDATA, static_cast<LONG_PTR>(ofn != nullptr ? ofn->lCustData : 0));
    } else if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE) {
        ::SetWindowSubclass(::GetParent(child), GuardedFileDialogProc, 1,
                            static_cast<DWORD_PTR>(::GetWindowLongPtrW(child, GWLP_USERDATA)));
    }
    return 0;
}

// Length of a list of zero-ended strings up to and with the zero that ends the list.
template <class Char> int ListLength(const Char* list, int limit) {
    int n = 0;
    while (n + 1 < limit && !(list[n] == 0 && list[n + 1] == 0)) ++n;
    return n + 2 <= limit ? n + 2 : limit;
}

} // namespace

AfxCommonDialogHook AfxSetCommonDialogHook(AfxCommonDialogHook hook) { return commonDialogHook.exchange(hook); }

bool CCommonDialog::Hooked(CCommonDialog* dialog, INT_PTR& result) {
    AfxCommonDialogHook hook = commonDialogHook.load();
    if (hook == nullptr) return false;
    result = hook(dialog);
    return true;
}

HWND CCommonDialog::OwnerWindow() const {
    HWND owner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    if (owner == nullptr) {
        CWnd* main = AfxGetMainWnd();
        owner = main ? main->GetSafeHwnd() : nullptr;
    }
    return owner;
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog), m_fileBuffer(fileBufferSize, 0) {
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    m_ofn.lpstrFile = m_fileBuffer.data();
    m_ofn.nMaxFile = static_cast<DWORD>(m_fileBuffer.size());
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = MAX_PATH;
    if (lpszDefExt != nullptr) {
        m_strDefExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    if (lpszFileName != nullptr) lstrcpynA(m_fileBuffer.data(), lpszFileName, static_cast<int>(m_fileBuffer.size()));
    if (lpszFilter != nullptr) {
        // "Name|*.ext|...||": the bars become the zeros the system expects.
        m_strFilter = lpszFilter;
        if (m_strFilter.Right(1) != "|") m_strFilter += "|";
        m_strFilter += "|";
        m_strFilter.Replace('|', '\0');
        m_ofn.lpstrFilter = m_strFilter;
    }
}

INT_PTR CFileDialog::DoModal() {
    INT_PTR result;
    if (Hooked(this, result)) return result == IDOK && !ChosenNamesUsable() ? IDCANCEL : result;
    m_ofn.hwndOwner = OwnerWindow();
    m_ofn.lpstrFile = m_fileBuffer.data();

    // The system's ANSI dialog would hand back a name it cannot express in the
    // code page by its nearest look-alike, after asking about the name typed.
    // The wide dialog returns what was typed, and the conversion below either
    // keeps it exactly or refuses it.
    const std::wstring filter =
        m_ofn.lpstrFilter != nullptr
            ? AfxAnsiToWide(m_ofn.lpstrFilter, ListLength(m_ofn.lpstrFilter, static_cast<int>(m_strFilter.GetLength()) + 1))
            : std::wstring();
    const std::wstring defExt = AfxAnsiToWide(m_ofn.lpstrDefExt);
    const std::wstring title = AfxAnsiToWide(m_ofn.lpstrTitle);
    const std::wstring initialDir = AfxAnsiToWide(m_ofn.lpstrInitialDir);
    std::vector<wchar_t> file(m_fileBuffer.size(), L'\0');
    std::wstring initialName = AfxAnsiToWide(m_fileBuffer.data());
    std::wstring proposedFolder = initialDir;
    if (initialName.size() > static_cast<size_t>(AFX_MAX_FILE_NAME)) {
        // The system's dialog takes no name this long: it would open in some
        // other folder with no name at all. It opens in the name's folder
        // instead, with the name's own part, for the user to shorten.
        const size_t slash = initialName.find_last_of(L"\\/");
        if (slash != std::wstring::npos) {
            proposedFolder = initialName.substr(0, slash);
            initialName.erase(0, slash + 1);
        }
    }
    initialName.copy(file.data(), std::min(initialName.size(), file.size() - 1));
    std::vector<wchar_t> fileTitle(MAX_PATH, L'\0');

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = m_ofn.hwndOwner;
    ofn.hInstance = m_ofn.hInstance;
    ofn.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = m_ofn.nFilterIndex;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrFileTitle = m_ofn.lpstrFileTitle != nullptr ? fileTitle.data() : nullptr;
    ofn.nMaxFileTitle = m_ofn.lpstrFileTitle != nullptr ? static_cast<DWORD>(fileTitle.size()) : 0;
    ofn.lpstrInitialDir = m_ofn.lpstrInitialDir != nullptr || !proposedFolder.empty() ? proposedFolder.c_str() : nullptr;
    ofn.lpstrTitle = m_ofn.lpstrTitle != nullptr ? title.c_str() : nullptr;
    // The hook guards OK; a hooked dialog keeps its sizing frame only when
    // asked, and a long name wants the room.
    ofn.Flags = (m_ofn.Flags & ~static_cast<DWORD>(OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE)) |
                OFN_ENABLEHOOK | OFN_EXPLORER | OFN_ENABLESIZING;
    ofn.lpfnHook = FileDialogHook;
    ofn.lpstrDefExt = m_ofn.lpstrDefExt != nullptr ? defExt.c_str() : nullptr;
    DialogGuard guard;
    guard.open = m_bOpenFileDialog;
    guard.hasDefaultExtension = ofn.lpstrDefExt != nullptr;
    guard.defaultExtension = defExt;
    // The filter list is pairs of a description and its patterns.
    for (const wchar_t* f = ofn.lpstrFilter; f != nullptr && *f != L'\0'; ) {
        const wchar_t* pattern = f + std::wcslen(f) + 1;
        guard.patterns.emplace_back(pattern);
        if (*pattern == L'\0') break;
        f = pattern + std::wcslen(pattern) + 1;
    }
    ofn.lCustData = reinterpret_cast<LPARAM>(&guard);

    const BOOL ok = m_bOpenFileDialog ? ::GetOpenFileNameW(&ofn) : ::GetSaveFileNameW(&ofn);
    m_ofn.nFilterIndex = ofn.nFilterIndex;
    if (!ok) return IDCANCEL;

    // Several names come as a list (the folder, then each name); one as a path.
    const bool list = (m_ofn.Flags & OFN_ALLOWMULTISELECT) && file[std::wcslen(file.data()) + 1] != 0;
    const int length = list ? ListLength(file.data(), static_cast<int>(file.size())) : -1;
    std::string chosen;
    if (!AfxWideToAnsiExact(file.data(), length, chosen)) {
        // The names as typed, one a line.
        std::wstring typed(file.data(), length < 0 ? std::wcslen(file.data()) : static_cast<size_t>(length));
        while (!typed.empty() && typed.back() == L'\0') typed.pop_back();
        std::replace(typed.begin(), typed.end(), L'\0', L'\n');
        AfxReportUnusableFileName(typed.c_str(), "Please choose a name without them.");
        return IDCANCEL;
    }
    if (chosen.size() + 2 > m_fileBuffer.size()) {
        // A code page of two-byte characters can make the name longer than the buffer.
        m_fileBuffer.resize(chosen.size() + 2);
        m_ofn.lpstrFile = m_fileBuffer.data();
        m_ofn.nMaxFile = static_cast<DWORD>(m_fileBuffer.size());
    }
    std::fill(m_fileBuffer.begin(), m_fileBuffer.end(), '\0');
    std::copy(chosen.begin(), chosen.end(), m_fileBuffer.begin());
    m_ofn.Flags = (m_ofn.Flags & ~static_cast<DWORD>(OFN_READONLY | OFN_EXTENSIONDIFFERENT)) |
                  (ofn.Flags & (OFN_READONLY | OFN_EXTENSIONDIFFERENT));
    // The offsets count characters of the wide name; in the ANSI name they count bytes.
    auto ansiOffset = [&](WORD wideOffset) -> WORD {
        if (wideOffset == 0) return 0;
        const int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, file.data(), wideOffset, nullptr, 0,
                                            nullptr, nullptr);
        return static_cast<WORD>(n > 0 ? n : 0);
    };
    m_ofn.nFileOffset = ansiOffset(ofn.nFileOffset);
    m_ofn.nFileExtension = ansiOffset(ofn.nFileExtension);
    if (m_ofn.lpstrFileTitle != nullptr) {
        std::string fileTitleAnsi;
        AfxWideToAnsiExact(fileTitle.data(), -1, fileTitleAnsi);
        lstrcpynA(m_ofn.lpstrFileTitle, fileTitleAnsi.c_str(), static_cast<int>(m_ofn.nMaxFileTitle));
    }
    return ChosenNamesUsable() ? IDOK : IDCANCEL;
}

bool CFileDialog::ChosenNamesUsable() const {
    for (POSITION pos = GetStartPosition(); pos != nullptr;) {
        const CString name = GetNextPathName(pos);
        // A name longer than the system's calls take is refused whole, never
        // cut to the file its first characters name.
        if (AfxCheckFileName(name) == ERROR_FILENAME_EXCED_RANGE) {
            AfxMessageBox(NameTooLongMessage(m_bOpenFileDialog, name), MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    return true;
}

void CFileDialog::SetPathName(LPCSTR lpszPathName) {
    lstrcpynA(m_fileBuffer.data(), lpszPathName, static_cast<int>(m_fileBuffer.size()));
    // Where the name begins and the extension, as the real dialog reports them.
    const char* name = lpszPathName;
    for (const char* p = lpszPathName; *p; ++p)
        if (*p == '\\' || *p == '/') name = p + 1;
    m_ofn.nFileOffset = static_cast<WORD>(name - lpszPathName);
    const char* dot = nullptr;
    for (const char* p = name; *p; ++p)
        if (*p == '.') dot = p;
    m_ofn.nFileExtension = static_cast<WORD>(dot ? dot + 1 - lpszPathName : 0);
}

CString CFileDialog::GetPathName() const {
    if (m_ofn.Flags & OFN_ALLOWMULTISELECT) {
        // Several names: the first is the folder; a single one is the whole path.
        const char* first = m_fileBuffer.data();
        const char* second = first + lstrlenA(first) + 1;
        if (*second != 0) return CString(first) + "\\" + second;
    }
    return m_fileBuffer.data();
}

CString CFileDialog::GetFileName() const {
    CString path = GetPathName();
    int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return slash < 0 ? path : path.Mid(slash + 1);
}

CString CFileDialog::GetFileExt() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

POSITION CFileDialog::GetStartPosition() const {
    return m_fileBuffer[0] ? reinterpret_cast<POSITION>(const_cast<char*>(m_fileBuffer.data())) : nullptr;
}

CString CFileDialog::GetNextPathName(POSITION& pos) const {
    const char* at = reinterpret_cast<const char*>(pos);
    const char* base = m_fileBuffer.data();
    if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT) || base[lstrlenA(base) + 1] == 0) {
        pos = nullptr;
        return base;
    }
    // The first string is the folder; each later one a name in it.
    if (at == base) at += lstrlenA(at) + 1;
    CString path = CString(base) + "\\" + at;
    const char* next = at + lstrlenA(at) + 1;
    pos = *next ? reinterpret_cast<POSITION>(const_cast<char*>(next)) : nullptr;
    return path;
}

COLORREF CColorDialog::c_customColors[16] = {
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd) {
    m_cc.lStructSize = sizeof(m_cc);
    m_cc.lpCustColors = c_customColors;
    m_cc.Flags = dwFlags | CC_ENABLEHOOK;
    m_cc.Flags &= ~CC_ENABLEHOOK; // no hook procedure of ours
    m_cc.rgbResult = clrInit;
    if (clrInit != 0) m_cc.Flags |= CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal() {
    INT_PTR result;
    if (Hooked(this, result)) return result;
    m_cc.hwndOwner = OwnerWindow();
    return ::ChooseColorA(&m_cc) ? IDOK : IDCANCEL;
}

CFontDialog::CFontDialog(LPLOGFONTA lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd) {
    m_cf.lStructSize = sizeof(m_cf);
    m_cf.lpLogFont = &m_lf;
    m_cf.lpszStyle = m_szStyleName;
    m_cf.Flags = dwFlags;
    if (lplfInitial != nullptr) {
        m_lf = *lplfInitial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
    if (pdcPrinter != nullptr) {
        m_cf.hDC = pdcPrinter->GetSafeHdc();
        m_cf.Flags |= CF_PRINTERFONTS;
    }
}

INT_PTR CFontDialog::DoModal() {
    INT_PTR result;
    if (Hooked(this, result)) return result;
    m_cf.hwndOwner = OwnerWindow();
    return ::ChooseFontA(&m_cf) ? IDOK : IDCANCEL;
}
