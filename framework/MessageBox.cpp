#include "framework/MessageBox.h"

#include <atomic>

#include "framework/Exception.h"
#include "framework/FileDialog.h"
#include "framework/String.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"

namespace {

std::atomic<AfxMessageBoxHook> messageBoxHook{nullptr};
std::atomic<AfxMessageBoxHookW> wideMessageBoxHook{nullptr};

// A box asked for on a thread other than the main window's; its text is
// either ANSI or wide.
struct BoxRequest {
    LPCSTR text;
    LPCSTR caption;
    UINT type;
    LPCWSTR wideText = nullptr;
};

template <class Char> bool IsBlank(Char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Breaks every run of characters without a blank that does not fit on one
// line into pieces that do: `fits(piece, length)` says whether a piece fits.
// A piece ends after a backslash or slash in its second half where there is
// one, so that a file name breaks between its folders.
template <class Char, class Fits> std::basic_string<Char> WrapRuns(const Char* text, Fits fits) {
    std::basic_string<Char> out;
    if (text == nullptr) return out;
    const std::basic_string<Char> in(text);
    size_t i = 0;
    while (i < in.size()) {
        if (IsBlank(in[i])) {
            out += in[i++];
            continue;
        }
        size_t end = i;
        while (end < in.size() && !IsBlank(in[end])) ++end;
        while (!fits(in.data() + i, end - i)) {
            size_t length = 1;
            while (i + length < end && fits(in.data() + i, length + 1)) ++length;
            size_t cut = i + length;
            for (size_t k = cut; k > i + length / 2; --k) {
                if (in[k - 1] == '\\' || in[k - 1] == '/') {
                    cut = k;
                    break;
                }
            }
            out.append(in, i, cut - i);
            out += static_cast<Char>('\n');
            i = cut;
        }
        out.append(in, i, end - i);
        i = end;
    }
    return out;
}

template <class Char> std::basic_string<Char> WrapRuns(const Char* text, int width) {
    if (width < 8) width = 8;
    return WrapRuns(text, [width](const Char*, size_t length) { return length <= static_cast<size_t>(width); });
}

// The width, in pixels of the system's message font, that a run may take on
// one line: a box sizes itself to its widest line, and one wider than the
// box's own text area is clipped at its end on some systems.
constexpr int kMessageRunPixels = 160;

// The text broken for the box: by the width the message font gives a piece.
template <class Char> std::basic_string<Char> WrapForBox(const Char* text) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    HFONT font = ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)
                     ? ::CreateFontIndirectW(&metrics.lfMessageFont)
                     : nullptr;
    HDC dc = ::GetDC(nullptr);
    if (font == nullptr || dc == nullptr) {
        if (dc != nullptr) ::ReleaseDC(nullptr, dc);
        if (font != nullptr) ::DeleteObject(font);
        return WrapRuns(text, kMessageRunWidth);
    }
    HGDIOBJ old = ::SelectObject(dc, font);
    auto fits = [dc](const Char* piece, size_t length) {
        SIZE size{};
        if constexpr (sizeof(Char) == 1)
            ::GetTextExtentPoint32A(dc, piece, static_cast<int>(length), &size);
        else
            ::GetTextExtentPoint32W(dc, piece, static_cast<int>(length), &size);
        return size.cx <= kMessageRunPixels;
    };
    std::basic_string<Char> wrapped = WrapRuns(text, fits);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    ::DeleteObject(font);
    return wrapped;
}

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

namespace {

// The box of either kind of text, once no hook has taken it.
int ShowBox(HWND owner, LPCSTR text, LPCWSTR wideText, LPCSTR caption, UINT type) {
    if (caption == nullptr) {
        CWinApp* app = AfxGetApp();
        caption = app && app->m_pszAppName ? app->m_pszAppName : "";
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
            BoxRequest request{text, caption, type, wideText};
            return static_cast<int>(
                ::SendMessageA(main, AfxMessageBoxRequestMessage(), 0, reinterpret_cast<LPARAM>(&request)));
        }
        // The box belongs to the window the user works in, so that it is modal to it.
        owner = ::GetActiveWindow();
        if (owner == nullptr && main != nullptr) owner = ::GetLastActivePopup(main);
    }
    // A long name is broken into lines: on one line it would make the box
    // wider than the screen, its end and its buttons out of reach.
    if (wideText != nullptr)
        return ::MessageBoxW(owner, WrapForBox(wideText).c_str(), AfxAnsiToWide(caption).c_str(), type);
    return ::MessageBoxA(owner, WrapForBox(text != nullptr ? text : "").c_str(), caption, type);
}

// Without an icon, the icon follows the buttons, as users expect.
UINT WithDefaultIcon(UINT type) {
    if ((type & MB_ICONMASK) == 0) {
        switch (type & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL: type |= MB_ICONEXCLAMATION; break;
        case MB_YESNO:
        case MB_YESNOCANCEL: type |= MB_ICONQUESTION; break;
        default: break;
        }
    }
    return type;
}

} // namespace

LRESULT AfxAnswerMessageBoxRequest(LPARAM request) {
    const auto* r = reinterpret_cast<const BoxRequest*>(request);
    if (r == nullptr) return 0;
    return ShowBox(nullptr, r->text, r->wideText, r->caption, r->type);
}

AfxMessageBoxHook AfxSetMessageBoxHook(AfxMessageBoxHook hook) {
    // Exceptions report through the same box (the default report handler),
    // so the hook answers them too.
    return messageBoxHook.exchange(hook);
}

AfxMessageBoxHookW AfxSetMessageBoxHookW(AfxMessageBoxHookW hook) { return wideMessageBoxHook.exchange(hook); }

int AfxShowMessageBox(HWND owner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType, UINT) {
    if (AfxMessageBoxHook hook = messageBoxHook.load()) return hook(lpszText ? lpszText : "", nType);
    return ShowBox(owner, lpszText ? lpszText : "", nullptr, lpszCaption, nType);
}

CString AfxWrapLongRuns(LPCSTR lpszText, int width) { return WrapRuns(lpszText, width).c_str(); }

std::wstring AfxWrapLongRuns(LPCWSTR lpszText, int width) { return WrapRuns(lpszText, width); }

int AfxMessageBoxW(LPCWSTR lpszText, UINT nType) {
    nType = WithDefaultIcon(nType);
    const std::wstring text = lpszText != nullptr ? lpszText : L"";
    if (AfxMessageBoxHookW hook = wideMessageBoxHook.load()) return hook(text.c_str(), nType);
    if (AfxMessageBoxHook hook = messageBoxHook.load()) {
        std::string ansi;
        AfxWideToAnsiExact(text.c_str(), -1, ansi);
        return hook(ansi.c_str(), nType);
    }
    return ShowBox(nullptr, nullptr, text.c_str(), nullptr, nType);
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp) {
    return AfxShowMessageBox(nullptr, lpszText, nullptr, WithDefaultIcon(nType), nIDHelp);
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
