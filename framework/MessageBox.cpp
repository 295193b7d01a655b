#include "framework/MessageBox.h"

#include <atomic>

#include "framework/Exception.h"
#include "framework/String.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"

namespace {

std::atomic<AfxMessageBoxHook> messageBoxHook{nullptr};

// A box asked for on a thread other than the main window's.
struct BoxRequest {
    LPCSTR text;
    LPCSTR caption;
    UINT type;
};

HWND MainWindowHandle() {
    CWnd* main = AfxGetMainWnd();
    HWND h = main != nullptr ? main->GetSafeHwnd() : nullptr;
    return h != nullptr && ::IsWindow(h) ? h : nullptr;
}

} // namespace

UINT AfxMessageBoxRequestMessage() {
    static const UINT message = ::RegisterWindowMessageA("Clastor message box request");
    return message;
}

LRESULT AfxAnswerMessageBoxRequest(LPARAM request) {
    const auto* r = reinterpret_cast<const BoxRequest*>(request);
    return r != nullptr ? AfxShowMessageBox(nullptr, r->text, r->caption, r->type, 0) : 0;
}

AfxMessageBoxHook AfxSetMessageBoxHook(AfxMessageBoxHook hook) {
    // Exceptions report through the same box (the default report handler),
    // so the hook answers them too.
    return messageBoxHook.exchange(hook);
}

int AfxShowMessageBox(HWND owner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType, UINT) {
    if (AfxMessageBoxHook hook = messageBoxHook.load()) return hook(lpszText ? lpszText : "", nType);
    if (lpszCaption == nullptr) {
        CWinApp* app = AfxGetApp();
        lpszCaption = app && app->m_pszAppName ? app->m_pszAppName : "";
    }
    if (owner == nullptr) {
        HWND main = MainWindowHandle();
        if (main != nullptr && ::GetWindowThreadProcessId(main, nullptr) != ::GetCurrentThreadId()) {
            // A worker thread's box is shown by the main window's thread and
            // owned there like every other box: above the frame, which it
            // disables until it is answered. A box of its own thread would
            // have no owner (the thread has no windows) and could go behind the
            // frame unanswered; one owned across threads would tie the two
            // threads' input together. The worker waits for the answer.
            BoxRequest request{lpszText, lpszCaption, nType};
            return static_cast<int>(
                ::SendMessageA(main, AfxMessageBoxRequestMessage(), 0, reinterpret_cast<LPARAM>(&request)));
        }
        // The box belongs to the window the user works in, so that it is modal to it.
        owner = ::GetActiveWindow();
        if (owner == nullptr && main != nullptr) owner = ::GetLastActivePopup(main);
    }
    return ::MessageBoxA(owner, lpszText, lpszCaption, nType);
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp) {
    // Without an icon, the icon follows the buttons, as users expect.
    if ((nType & MB_ICONMASK) == 0) {
        switch (nType & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL: nType |= MB_ICONEXCLAMATION; break;
        case MB_YESNO:
        case MB_YESNOCANCEL: nType |= MB_ICONQUESTION; break;
        case MB_ABORTRETRYIGNORE:
        case MB_RETRYCANCEL: break;
        }
    }
    return AfxShowMessageBox(nullptr, lpszText, nullptr, nType, nIDHelp);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp == UINT(-1) ? nIDPrompt : nIDHelp);
}

void AfxFormatStrings(CString& rString, UINT nIDS, LPCSTR const* rglpsz, int nString) {
    CString format;
    format.LoadString(nIDS);
    CString result;
    for (int i = 0; i < format.GetLength(); ++i) {
        char c = format[i];
        if (c == '%' && i + 1 < format.GetLength() && format[i + 1] >= '1' && format[i + 1] <= '9') {
            int n = format[i + 1] - '1';
            if (n < nString && rglpsz[n] != nullptr) result += rglpsz[n];
            ++i;
        } else {
            result += c;
        }
    }
    rString = result;
}

void AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1) { AfxFormatStrings(rString, nIDS, &lpsz1, 1); }

void AfxFormatString2(CString& rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2) {
    LPCSTR args[2] = {lpsz1, lpsz2};
    AfxFormatStrings(rString, nIDS, args, 2);
}
