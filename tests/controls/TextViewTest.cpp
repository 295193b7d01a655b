// The read-only text window on a real window: a report of 200,000 rows kept
// whole and answered line by line as a multi-line edit answers, scrolled by
// the bar, the wheel and the keys to its last row, selected with the keys and
// the mouse and copied, drawn in its parent's colours with only the lines in
// view, and wrapped at its width.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "controls/TextViewWnd.h"
#include "support/Clipboard.h"
#include "support/Printf.h"

namespace {

constexpr COLORREF kBackground = RGB(200, 220, 240);
constexpr int kViewId = 16011;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM w, LPARAM l)
{
    static HBRUSH background = ::CreateSolidBrush(kBackground);
    if (message == WM_CTLCOLORSTATIC) {
        ::SetTextColor(reinterpret_cast<HDC>(w), RGB(0, 0, 0));
        return reinterpret_cast<LRESULT>(background);
    }
    return ::DefWindowProcA(hwnd, message, w, l);
}

void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Holds keys down in the thread's keyboard state while it lives.
class Holding
{
public:
    explicit Holding(int key)
    {
        ::GetKeyboardState(m_saved);
        BYTE state[256];
        std::copy(m_saved, m_saved + 256, state);
        state[key] |= 0x80;
        ::SetKeyboardState(state);
    }
    ~Holding() { ::SetKeyboardState(m_saved); }

private:
    BYTE m_saved[256];
};

// A text window 300 x 200 in a parent that colours it, focused.
struct TextViewOnWindow {
    HWND parent = nullptr;
    HWND view = nullptr;

    TextViewOnWindow()
    {
        RegisterTextViewClass();
        WNDCLASSA wc{};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "TextViewTestParent";
        ::RegisterClassA(&wc);
        parent = ::CreateWindowExA(0, wc.lpszClassName, "text view", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 360,
                                   300, nullptr, nullptr, wc.hInstance, nullptr);
        view = ::CreateWindowExA(WS_EX_CLIENTEDGE, kTextViewClassName, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL,
                                 10, 10, 300, 200, parent, reinterpret_cast<HMENU>(kViewId), wc.hInstance, nullptr);
        ::SendMessageA(view, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
        ::SetForegroundWindow(parent);
        ::SetFocus(view);
        Pump();
    }
    ~TextViewOnWindow()
    {
        ::DestroyWindow(parent);
        Pump();
    }

    LRESULT Send(UINT message, WPARAM w = 0, LPARAM l = 0) const { return ::SendMessageA(view, message, w, l); }
    void SetText(const std::string& text) const { ::SetWindowTextA(view, text.c_str()); }
    std::string Text() const
    {
        std::string text(static_cast<size_t>(Send(WM_GETTEXTLENGTH)) + 1, '\0');
        text.resize(static_cast<size_t>(Send(WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
        return text;
    }
    std::string Line(int line) const
    {
        std::string text(1000, '\0');
        *reinterpret_cast<WORD*>(text.data()) = static_cast<WORD>(text.size());
        text.resize(static_cast<size_t>(Send(EM_GETLINE, line, reinterpret_cast<LPARAM>(text.data()))));
        return text;
    }
    POINT PosOf(size_t pos) const
    {
        const LRESULT at = Send(EM_POSFROMCHAR, pos);
        return {static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    }
    std::pair<DWORD, DWORD> Selection() const
    {
        DWORD from = 0, to = 0;
        Send(EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        return {from, to};
    }
    int FirstVisible() const { return static_cast<int>(Send(EM_GETFIRSTVISIBLELINE)); }
    int LineHeight() const { return PosOf(Send(EM_LINEINDEX, FirstVisible() + 1)).y - PosOf(Send(EM_LINEINDEX, FirstVisible())).y; }
    int VisibleLines() const
    {
        RECT rc{};
        ::GetClientRect(view, &rc);
        return (rc.bottom - 1) / LineHeight();
    }
    void Key(UINT key) const
    {
        Send(WM_KEYDOWN, key, 1);
        Pump();
    }
    void MouseDown(POINT p, UINT flags = 0) const { Send(WM_LBUTTONDOWN, MK_LBUTTON | flags, MAKELPARAM(p.x, p.y)); }
    void MouseUp(POINT p) const { Send(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y)); }

    // The client drawn into a bitmap, as the window paints it.
    std::vector<COLORREF> Drawn(int& width, int& height) const
    {
        RECT rc{};
        ::GetClientRect(view, &rc);
        width = rc.right;
        height = rc.bottom;
        HDC screen = ::GetDC(view);
        HDC dc = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        Send(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(::GetPixel(dc, x, y));
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        ::ReleaseDC(view, screen);
        return pixels;
    }
};

// Rows as the statistics report writes them.
std::string Rows(int n)
{
    std::string text;
    text.reserve(static_cast<size_t>(n) * 32);
    for (int i = 0; i < n; ++i)
        text += Printf("%d\t%.2f%%\t\t%g\r\n", i + 1, 100.0 * i / (n - 1), 0.001 * i);
    return text;
}

bool IsInk(COLORREF c) { return GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100; }

int InkIn(const std::vector<COLORREF>& pixels, int width, int top, int bottom)
{
    int ink = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < width; ++x)
            ink += IsInk(pixels[static_cast<size_t>(y * width + x)]) ? 1 : 0;
    return ink;
}

} // namespace

TEST(TextView, TheWholeTextIsKeptAndAnsweredLineByLine)
{
    TextViewOnWindow w;
    const int rows = 200000;
    const std::string text = Rows(rows);
    w.SetText(text);
    EXPECT_EQ(w.Send(WM_GETTEXTLENGTH), static_cast<LRESULT>(text.size()));
    EXPECT_EQ(w.Text(), text);
    // Each row a line, and the empty one after the last line end.
    ASSERT_EQ(w.Send(EM_GETLINECOUNT), rows + 1);
    const size_t last = text.rfind("200000\t");
    EXPECT_EQ(w.Send(EM_LINEINDEX, rows - 1), static_cast<LRESULT>(last));
    EXPECT_EQ(w.Line(rows - 1), Printf("%d\t%.2f%%\t\t%g", rows, 100.0, 0.001 * (rows - 1)));
    EXPECT_EQ(w.Line(99999), Printf("%d\t%.2f%%\t\t%g", 100000, 100.0 * 99999 / (rows - 1), 0.001 * 99999));
    EXPECT_EQ(w.Send(EM_LINELENGTH, last), static_cast<LRESULT>(w.Line(rows - 1).size()));
    EXPECT_EQ(w.Send(EM_LINEFROMCHAR, last + 2), rows - 1);
    EXPECT_EQ(w.Send(EM_LINEINDEX, rows + 1), -1);
    EXPECT_EQ(w.Send(EM_POSFROMCHAR, text.size() + 1), -1);
    // A new text starts at its top, with nothing selected.
    w.Send(WM_VSCROLL, SB_BOTTOM);
    w.SetText("one\r\ntwo");
    EXPECT_EQ(w.FirstVisible(), 0);
    EXPECT_EQ(w.Send(EM_GETLINECOUNT), 2);
    EXPECT_EQ(w.Selection(), std::make_pair(DWORD{0}, DWORD{0}));
}

TEST(TextView, ScrollsByTheBarTheWheelAndTheKeysToTheLastRow)
{
    TextViewOnWindow w;
    const int rows = 200000;
    w.SetText(Rows(rows));
    const int lines = rows + 1, visible = w.VisibleLines();
    ASSERT_GT(visible, 3);
    w.Send(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(w.FirstVisible(), lines - visible);
    RECT rc{};
    ::GetClientRect(w.view, &rc);
    EXPECT_LE(w.PosOf(w.Send(EM_LINEINDEX, lines - 1)).y + w.LineHeight(), rc.bottom);
    SCROLLINFO si{sizeof si, SIF_ALL};
    ::GetScrollInfo(w.view, SB_VERT, &si);
    EXPECT_EQ(si.nMax, lines - 1);
    EXPECT_EQ(si.nPos, lines - visible);
    EXPECT_EQ(static_cast<int>(si.nPage), visible);
    w.Send(WM_VSCROLL, SB_PAGEUP);
    EXPECT_EQ(w.FirstVisible(), lines - 2 * visible);
    w.Send(WM_VSCROLL, SB_TOP);
    EXPECT_EQ(w.FirstVisible(), 0);
    UINT wheelLines = 3;
    ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &wheelLines, 0);
    w.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA * 2), 0);
    EXPECT_EQ(w.FirstVisible(), 2 * static_cast<int>(wheelLines));
    w.Send(EM_LINESCROLL, 0, 10);
    EXPECT_EQ(w.FirstVisible(), 2 * static_cast<int>(wheelLines) + 10);
    w.Send(EM_LINESCROLL, 0, -1000);
    EXPECT_EQ(w.FirstVisible(), 0);

    // The caret's keys bring the view along: Ctrl+End to the last row, Page Up
    // a page back, Ctrl+Home to the top.
    {
        Holding control(VK_CONTROL);
        w.Key(VK_END);
    }
    EXPECT_EQ(static_cast<LRESULT>(w.Selection().second), w.Send(WM_GETTEXTLENGTH));
    EXPECT_EQ(w.FirstVisible(), lines - visible);
    w.Key(VK_PRIOR);
    EXPECT_EQ(w.FirstVisible(), lines - 2 * visible);
    EXPECT_EQ(static_cast<int>(w.Send(EM_LINEFROMCHAR, w.Selection().second)), lines - 1 - visible);
    {
        Holding control(VK_CONTROL);
        w.Key(VK_HOME);
    }
    EXPECT_EQ(w.FirstVisible(), 0);
    EXPECT_EQ(w.Selection(), std::make_pair(DWORD{0}, DWORD{0}));
}

TEST(TextView, KeysAndTheMouseSelectAndCopyTakesTheSelection)
{
    TextViewOnWindow w;
    const std::string text = "alpha beta\r\ngamma\tdelta\r\nepsilon\r\n";
    w.SetText(text);
    // Shift+Down twice from the top: the first two lines with their ends.
    {
        Holding shift(VK_SHIFT);
        w.Key(VK_DOWN);
        w.Key(VK_DOWN);
    }
    EXPECT_EQ(w.Selection(), std::make_pair(DWORD{0}, static_cast<DWORD>(text.find("epsilon"))));
    ClearClipboard();
    w.Send(WM_COPY);
    EXPECT_EQ(ClipboardText(), "alpha beta\r\ngamma\tdelta\r\n");
    // Right and Left pass a line end as one.
    w.Send(EM_SETSEL, 10, 10);
    w.Key(VK_RIGHT);
    EXPECT_EQ(w.Selection().second, 12u);
    w.Key(VK_LEFT);
    EXPECT_EQ(w.Selection().second, 10u);
    // Ctrl+A and Ctrl+C as the keys come: everything.
    ClearClipboard();
    w.Send(WM_CHAR, 1);
    w.Send(WM_CHAR, 3);
    EXPECT_EQ(ClipboardText(), text);
    // EM_SETSEL as an edit takes it.
    w.Send(EM_SETSEL, 6, 10);
    EXPECT_EQ(w.Selection(), std::make_pair(DWORD{6}, DWORD{10}));
    w.Send(EM_SETSEL, 2, -1);
    EXPECT_EQ(w.Selection(), std::make_pair(DWORD{2}, static_cast<DWORD>(text.size())));
    w.Send(EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(w.Selection().first, w.Selection().second);

    // A click puts the caret where it is; a drag selects to where it ends;
    // Shift extends; a double click takes the word.
    const size_t gamma = text.find("gamma"), delta = text.find("delta");
    w.MouseDown(w.PosOf(gamma));
    w.MouseUp(w.PosOf(gamma));
    EXPECT_EQ(w.Selection(), std::make_pair(static_cast<DWORD>(gamma), static_cast<DWORD>(gamma)));
    const POINT end = w.PosOf(delta + 3);
    w.MouseDown(w.PosOf(gamma + 1));
    w.Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(end.x, end.y));
    w.MouseUp(end);
    EXPECT_EQ(w.Selection(), std::make_pair(static_cast<DWORD>(gamma + 1), static_cast<DWORD>(delta + 3)));
    w.MouseDown(w.PosOf(2), MK_SHIFT);
    w.MouseUp(w.PosOf(2));
    EXPECT_EQ(w.Selection(), std::make_pair(DWORD{2}, static_cast<DWORD>(gamma + 1)));
    const POINT inBeta = w.PosOf(text.find("beta") + 1);
    w.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(inBeta.x, inBeta.y));
    ClearClipboard();
    w.Send(WM_COPY);
    EXPECT_EQ(ClipboardText(), "beta");
    Pump();
}

TEST(TextView, DrawsTheLinesInViewInItsParentsColours)
{
    TextViewOnWindow w;
    // Short lines, then a few wide ones at the very end.
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += ".\r\n";
    for (int i = 0; i < 30; ++i)
        text += "WWWWWWWWWWWWWWWWWWWW\r\n";
    w.SetText(text);
    int width = 0, height = 0;
    std::vector<COLORREF> top = w.Drawn(width, height);
    const int line = w.LineHeight();
    EXPECT_EQ(top[static_cast<size_t>((height - 2) * width + width - 2)], kBackground);
    const int dots = InkIn(top, width, 0, line);
    EXPECT_GT(dots, 0);
    w.Send(WM_VSCROLL, SB_BOTTOM);
    std::vector<COLORREF> bottom = w.Drawn(width, height);
    EXPECT_GT(InkIn(bottom, width, 0, line), 10 * dots);

    // Values after tabs stand in one column, drawn where the window says they are.
    w.SetText("a\tb\r\naaaa\tb\r\n");
    const POINT b1 = w.PosOf(2), b2 = w.PosOf(10);
    EXPECT_EQ(b1.x, b2.x);
    EXPECT_GT(b1.x, w.PosOf(9).x);    // past "aaaa"
    std::vector<COLORREF> columns = w.Drawn(width, height);
    const auto firstInk = [&](int row) {
        for (int x = b1.x - 2; x < width; ++x)
            for (int y = row * line; y < (row + 1) * line; ++y)
                if (IsInk(columns[static_cast<size_t>(y * width + x)]))
                    return x;
        return -1;
    };
    EXPECT_GE(firstInk(0), b1.x);
    EXPECT_EQ(firstInk(0), firstInk(1));

    // The selection shows in the system's colours while the window has the focus.
    w.Send(EM_SETSEL, 0, 1);
    std::vector<COLORREF> selected = w.Drawn(width, height);
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    const POINT a = w.PosOf(0);
    EXPECT_EQ(selected[static_cast<size_t>((a.y + 1) * width + a.x)], highlight);
}

// A paint of part of the window (a band of rows below the top) puts up what
// the whole client drawn at once shows there, text and background alike.
TEST(TextView, PaintsAPartAsTheWholeShowsIt)
{
    TextViewOnWindow w;
    w.SetText(Rows(400));
    w.Send(EM_LINESCROLL, 0, 7);
    int width = 0, height = 0;
    const std::vector<COLORREF> whole = w.Drawn(width, height);
    const int line = w.LineHeight();
    const RECT band{3, line + line / 2, width - 5, 4 * line + 3};
    // Only the band is painted, over a client filled with another colour.
    HDC screen = ::GetDC(w.view);
    const RECT client{0, 0, width, height};
    ::FillRect(screen, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::ValidateRect(w.view, nullptr);
    ::InvalidateRect(w.view, &band, FALSE);
    ::UpdateWindow(w.view);
    int differ = 0, inked = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF shown = ::GetPixel(screen, x, y);
            const bool inBand = x >= band.left && x < band.right && y >= band.top && y < band.bottom;
            const COLORREF expected = inBand ? whole[static_cast<size_t>(y * width + x)] : RGB(255, 255, 255);
            differ += shown != expected ? 1 : 0;
            inked += inBand && IsInk(shown) ? 1 : 0;
        }
    ::ReleaseDC(w.view, screen);
    EXPECT_EQ(differ, 0);
    EXPECT_GT(inked, 0);
}

TEST(TextView, WrapsAtItsWidthAndAgainWhenResized)
{
    TextViewOnWindow w;
    std::string words;
    for (int i = 0; i < 200; ++i)
        words += "word" + std::to_string(i) + " ";
    const std::string text = "head\r\n" + words + "\r\ntail";
    w.SetText(text);
    const auto lines = w.Send(EM_GETLINECOUNT);
    EXPECT_GT(lines, 4);
    // Every wrap comes after a blank, and the line that ends the paragraph is intact.
    for (int i = 2; i < lines - 1; ++i)
        EXPECT_EQ(text[static_cast<size_t>(w.Send(EM_LINEINDEX, i)) - 1], ' ') << i;
    EXPECT_EQ(w.Line(static_cast<int>(lines) - 1), "tail");
    RECT rc{};
    ::GetClientRect(w.view, &rc);
    for (int i = 0; i < lines; ++i) {
        const size_t start = static_cast<size_t>(w.Send(EM_LINEINDEX, i));
        const std::string shown = w.Line(i);
        const size_t lastInk = shown.find_last_not_of(' ');
        if (lastInk != std::string::npos)
            EXPECT_LE(w.PosOf(start + lastInk).x, rc.right) << i;
    }
    // Narrower: more lines, and the line in view at the top keeps its start.
    w.Send(EM_LINESCROLL, 0, 2);
    ASSERT_EQ(w.FirstVisible(), 2);
    const LRESULT firstChar = w.Send(EM_LINEINDEX, w.FirstVisible());
    ::SetWindowPos(w.view, nullptr, 0, 0, 150, 200, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_GT(w.Send(EM_GETLINECOUNT), lines);
    const LRESULT nowFirst = w.Send(EM_LINEINDEX, w.FirstVisible());
    EXPECT_LE(nowFirst, firstChar);
    EXPECT_GT(w.Send(EM_LINEINDEX, w.FirstVisible() + 1), firstChar);
}
