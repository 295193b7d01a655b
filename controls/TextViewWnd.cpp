/*
 * A read-only multi-line text window: its state, a TextView, is allocated at WM_NCCREATE, kept in
 * the window's extra bytes and deleted at WM_NCDESTROY. The text and its line breaks live in
 * CTextLayout; pixel positions come from it plus the margins, the first line in view and the line
 * height. The selection is two byte offsets, anchor and caret, which SetCaret and Select change
 * before scrolling, placing the caret and redrawing. Edit messages are answered from the layout so
 * that code written for an edit can read it, and painting goes off screen through MemoryDC with
 * colours from the parent; Measure must run before LayOut, which uses its widths.
 */
#include "controls/TextViewWnd.h"

// Before <windowsx.h>: its macros (CopyRgn among them) would rename the
// framework's members.
#include "controls/MemoryDC.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "controls/TextLayout.h"

namespace {

constexpr int kMargin = 4;    // pixels between the border and the text, left and right, as in an edit
constexpr int kTop = 1;       // and above the first line
constexpr UINT_PTR kDragTimer = 1;
constexpr UINT kDragInterval = 60;    // ms between the lines a drag past an edge scrolls
constexpr UINT kMenuCopy = 1;
constexpr UINT kMenuSelectAll = 2;
// With an average width of 8 pixels this is 32*8/4 = 64 pixels between stops.
constexpr int kDefaultTabDialogUnits = 32;

struct TextView {
    HWND hwnd = nullptr;
    CTextLayout layout;
    HFONT font = nullptr;
    int lineHeight = 16;
    int averageWidth = 8;
    int widths[256] = {};
    std::vector<int> tabDialogUnits;    // as given; empty: every 32 dialog units
    int laidOutWidth = -1;              // the client width the lines were wrapped for
    int firstLine = 0;
    size_t anchor = 0;                  // the selection runs from the anchor to the caret
    size_t caret = 0;
    int caretX = -1;                    // the x that moves up and down keep; -1: the caret's own
    bool focused = false;
    bool dragging = false;
    // Wheel rotation short of one notch, carried from message to message.
    int wheelDelta = 0;
    // Kept in the state so its storage is reused from run to run.
    std::vector<int> advances;          // a run's character widths while it is drawn
};

// Null before WM_NCCREATE stores the state and after WM_NCDESTROY clears it.
TextView* Of(HWND hwnd) { return reinterpret_cast<TextView*>(::GetWindowLongPtrA(hwnd, 0)); }

size_t Length(const TextView& v) { return v.layout.Text().size(); }
size_t SelectionStart(const TextView& v) { return std::min(v.anchor, v.caret); }
size_t SelectionEnd(const TextView& v) { return std::max(v.anchor, v.caret); }

int ClientWidth(const TextView& v)
{
    RECT rc{};
    ::GetClientRect(v.hwnd, &rc);
    return static_cast<int>(rc.right);
}

int VisibleLines(const TextView& v)
{
    RECT rc{};
    ::GetClientRect(v.hwnd, &rc);
    // Whole lines only, and at least one: a client 100 pixels high with 16-pixel lines holds
    // (100-1)/16 = 6.
    return std::max(1, static_cast<int>(rc.bottom - kTop) / v.lineHeight);
}

// With 100 lines and 6 in view this is 94, so scrolling to the end leaves the last page full.
int LastFirstLine(const TextView& v) { return std::max(0, v.layout.LineCount() - VisibleLines(v)); }

// The font's heights and widths, and the lines laid out for them and the
// window's width; the first line in view keeps its first character.
void Measure(TextView& v)
{
    HDC dc = ::GetDC(v.hwnd);
    HGDIOBJ old = ::SelectObject(dc, v.font != nullptr ? v.font : ::GetStockObject(SYSTEM_FONT));
    TEXTMETRICA tm{};
    ::GetTextMetricsA(dc, &tm);
    v.lineHeight = std::max(1, static_cast<int>(tm.tmHeight));
    // Widths of codes 0 to 255; if the call fails every code gets the font's average width.
    if (!::GetCharWidth32A(dc, 0, 255, v.widths))
        std::fill(std::begin(v.widths), std::end(v.widths), std::max(1, static_cast<int>(tm.tmAveCharWidth)));
    // The average width dialog units are counted in.
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    ::GetTextExtentPoint32A(dc, kLetters, 52, &size);
    // The mean width of the 52 letters, rounded: a total of 364 gives (14+1)/2 = 7.
    v.averageWidth = std::max(1, static_cast<int>((size.cx / 26 + 1) / 2));
    ::SelectObject(dc, old);
    ::ReleaseDC(v.hwnd, dc);
}

void LayOut(TextView& v)
{
    // The first character in view is read before the lines change, so the view stays on the same
    // text after the new layout.
    const size_t firstChar = v.layout.LineStart(v.firstLine);
    std::vector<int> stops;
    for (int dlu : v.tabDialogUnits.empty() ? std::vector<int>{kDefaultTabDialogUnits} : v.tabDialogUnits)
        stops.push_back(dlu * v.averageWidth / 4);
    v.laidOutWidth = ClientWidth(v);
    // A client narrower than the two margins gives a wrap width of 0 or less, and the text is then
    // not wrapped.
    v.layout.SetMetrics(v.widths, std::move(stops), v.laidOutWidth - 2 * kMargin);
    v.firstLine = std::min(v.layout.LineFromChar(firstChar), LastFirstLine(v));
}

void UpdateScrollBar(const TextView& v)
{
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    // The page of visible lines sizes the thumb; SIF_DISABLENOSCROLL keeps the bar shown but
    // disabled when all lines fit.
    si.nMax = v.layout.LineCount() - 1;
    si.nPage = static_cast<UINT>(VisibleLines(v));
    si.nPos = v.firstLine;
    ::SetScrollInfo(v.hwnd, SB_VERT, &si, TRUE);
}

POINT PointOfChar(const TextView& v, size_t pos)
{
    const int line = v.layout.LineFromChar(pos);
    // Lines above the first in view give a negative y.
    return {kMargin + v.layout.XOfChar(line, pos), kTop + (line - v.firstLine) * v.lineHeight};
}

void PlaceCaret(const TextView& v)
{
    // The caret exists only between WM_SETFOCUS and WM_KILLFOCUS.
    if (!v.focused)
        return;
    const POINT p = PointOfChar(v, v.caret);
    ::SetCaretPos(p.x, p.y);
}

// No erase: Draw fills the background itself.
void Redraw(const TextView& v) { ::InvalidateRect(v.hwnd, nullptr, FALSE); }

void ScrollTo(TextView& v, int line)
{
    line = std::clamp(line, 0, LastFirstLine(v));
    if (line == v.firstLine)
        return;
    v.firstLine = line;
    UpdateScrollBar(v);
    PlaceCaret(v);
    Redraw(v);
}

void ScrollCaretIntoView(TextView& v)
{
    // A caret above the view brings its line to the top, one below the view brings it to the
    // bottom.
    const int line = v.layout.LineFromChar(v.caret);
    if (line < v.firstLine)
        ScrollTo(v, line);
    else if (line >= v.firstLine + VisibleLines(v))
        ScrollTo(v, line - VisibleLines(v) + 1);
}

// Moves the caret; without `extend` the selection collapses onto it.
void SetCaret(TextView& v, size_t pos, bool extend, bool keepX = false)
{
    pos = std::min(pos, Length(v));
    // The old selection is noted so that one collapsing onto the caret is repainted too; a caret
    // moving with no selection needs no redraw, the system drawing it.
    const bool hadSelection = v.anchor != v.caret;
    v.caret = pos;
    if (!extend)
        v.anchor = pos;
    if (!keepX)
        v.caretX = -1;
    ScrollCaretIntoView(v);
    PlaceCaret(v);
    if (hadSelection || v.anchor != v.caret)
        Redraw(v);
}

void Select(TextView& v, size_t from, size_t to)
{
    v.anchor = std::min(from, Length(v));
    v.caret = std::min(to, Length(v));
    v.caretX = -1;
    PlaceCaret(v);
    Redraw(v);
}

// A line end (CR LF) is passed over as one.
size_t NextPosition(const TextView& v, size_t pos)
{
    const std::string& t = v.layout.Text();
    if (pos >= t.size())
        return t.size();
    // A CR LF pair is one step so the caret never stands between its two characters; a lone CR or
    // LF is one step.
    return t[pos] == '\r' && pos + 1 < t.size() && t[pos + 1] == '\n' ? pos + 2 : pos + 1;
}

size_t PreviousPosition(const TextView& v, size_t pos)
{
    const std::string& t = v.layout.Text();
    if (pos == 0)
        return 0;
    return pos >= 2 && t[pos - 1] == '\n' && t[pos - 2] == '\r' ? pos - 2 : pos - 1;
}

// The caret `lines` lines up (negative) or down, at the x it had.
void MoveCaretByLines(TextView& v, int lines, bool extend)
{
    const int line = v.layout.LineFromChar(v.caret);
    if (v.caretX < 0)
        v.caretX = v.layout.XOfChar(line, v.caret);
    const int target = std::clamp(line + lines, 0, v.layout.LineCount() - 1);
    SetCaret(v, v.layout.CharFromX(target, v.caretX), extend, true);
}

size_t CharFromPoint(const TextView& v, int x, int y)
{
    const int dy = y - kTop;
    // Rounds downward above the text: dy -1 with 16-pixel lines gives row -1, the line before the
    // first in view, where plain division would give 0; a drag past the top edge selects upward
    // through this.
    const int row = dy >= 0 ? dy / v.lineHeight : -((-dy + v.lineHeight - 1) / v.lineHeight);
    const int line = std::clamp(v.firstLine + row, 0, v.layout.LineCount() - 1);
    return v.layout.CharFromX(line, x - kMargin);
}

void CopySelection(const TextView& v)
{
    const size_t from = SelectionStart(v), to = SelectionEnd(v);
    // An empty selection, or a clipboard another window holds open, copies nothing.
    if (from == to || !::OpenClipboard(v.hwnd))
        return;
    ::EmptyClipboard();
    // One byte more for the terminating zero CF_TEXT needs.
    if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, to - from + 1)) {
        if (auto* out = static_cast<char*>(::GlobalLock(memory))) {
            std::memcpy(out, v.layout.Text().data() + from, to - from);
            out[to - from] = '\0';
            ::GlobalUnlock(memory);
            // Once set, the memory belongs to the clipboard; only on failure is it freed here.
            if (::SetClipboardData(CF_TEXT, memory) == nullptr)
                ::GlobalFree(memory);
        } else {
            ::GlobalFree(memory);
        }
    }
    ::CloseClipboard();
}

void SelectWordAt(TextView& v, size_t pos)
{
    const std::string& t = v.layout.Text();
    // A word is a run of characters other than blanks and line ends; on a blank just after a word,
    // from walks back over that word while to stays, so the word is selected.
    const auto isWord = [&t](size_t i) { return i < t.size() && !std::strchr(" \t\r\n", t[i]); };
    size_t from = pos, to = pos;
    while (from > 0 && isWord(from - 1))
        --from;
    while (isWord(to))
        ++to;
    Select(v, from, to);
}

// One line: the selection's band, then the text in runs between tabs and
// selection edges, each character at the width the layout counted.
void DrawLine(TextView& v, HDC dc, int line, int y, int right, size_t selFrom, size_t selTo, COLORREF text)
{
    const std::string& t = v.layout.Text();
    const size_t start = v.layout.LineStart(line);
    const size_t end = start + v.layout.LineLength(line);
    // The band goes down first; the text is drawn transparently over it.
    if (selFrom < selTo && selFrom <= end && selTo > start) {
        const int a = v.layout.XOfChar(line, std::max(selFrom, start));
        const int b = v.layout.XOfChar(line, std::min(selTo, end));
        const RECT band{kMargin + a, y, kMargin + b, y + v.lineHeight};
        ::FillRect(dc, &band, ::GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    const auto selected = [selFrom, selTo](size_t i) { return i >= selFrom && i < selTo; };
    int x = 0;
    // Drawing stops once the next run would start past the client's right edge.
    for (size_t i = start; i < end && kMargin + x < right;) {
        // A tab draws nothing and only moves x to the layout's next stop.
        if (t[i] == '\t') {
            x = v.layout.NextTabStop(x);
            ++i;
            continue;
        }
        const bool inSelection = selected(i);
        size_t j = i;
        v.advances.clear();
        int width = 0;
        // A run ends at a tab, at the line's end or where the selection begins or ends, so each
        // run has one colour.
        while (j < end && t[j] != '\t' && selected(j) == inSelection) {
            v.advances.push_back(v.layout.CharWidth(static_cast<unsigned char>(t[j])));
            width += v.advances.back();
            ++j;
        }
        ::SetTextColor(dc, inSelection ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
        ::ExtTextOutA(dc, kMargin + x, y, 0, nullptr, t.data() + i, static_cast<UINT>(j - i), v.advances.data());
        x += width;
        i = j;
    }
}

// Draws the part `area` of the client into `target`: drawn off screen and put
// up at once, so that scrolling does not flicker.
void Draw(TextView& v, HDC target, const RECT& area)
{
    RECT client{};
    ::GetClientRect(v.hwnd, &client);
    CDC* targetDC = CDC::FromHandle(target);
    // The memory DC covers only the area and is copied to the target when it goes out of scope at
    // the end of this function.
    MemoryDC memory(targetDC, CRect(area));
    HDC dc = memory.GetSafeHdc();
    HGDIOBJ oldFont = ::SelectObject(dc, v.font != nullptr ? v.font : ::GetStockObject(SYSTEM_FONT));
    // The parent chooses the colours, as it does for a read-only edit.
    HWND parent = ::GetParent(v.hwnd);
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    ::SetBkColor(dc, ::GetSysColor(COLOR_3DFACE));
    // The defaults are set first; the parent may change the DC's text colour and return its own
    // brush, and a null answer keeps the face colour brush.
    auto brush = reinterpret_cast<HBRUSH>(
        parent != nullptr ? ::SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                           reinterpret_cast<LPARAM>(v.hwnd))
                          : 0);
    if (brush == nullptr)
        brush = ::GetSysColorBrush(COLOR_3DFACE);
    // Read after the message so the parent's text colour is used; a disabled window gets grey
    // text.
    const COLORREF text = ::IsWindowEnabled(v.hwnd) ? ::GetTextColor(dc) : ::GetSysColor(COLOR_GRAYTEXT);
    ::FillRect(dc, &area, brush);
    ::SetBkMode(dc, TRANSPARENT);

    // The selection shows only while the window has the focus.
    const bool showSelection = v.focused && v.anchor != v.caret;
    const size_t selFrom = showSelection ? SelectionStart(v) : 0;
    const size_t selTo = showSelection ? SelectionEnd(v) : 0;
    // Lines above the update area are skipped: an area starting at y 50 with 16-pixel lines begins
    // 49/16 = 3 lines below the first in view.
    const int first = v.firstLine + std::max(0, static_cast<int>(area.top) - kTop) / v.lineHeight;
    for (int line = first; line < v.layout.LineCount(); ++line) {
        const int y = kTop + (line - v.firstLine) * v.lineHeight;
        if (y >= area.bottom)
            break;
        DrawLine(v, dc, line, y, static_cast<int>(client.right), selFrom, selTo, text);
    }
    ::SelectObject(dc, oldFont);
}

void Paint(TextView& v)
{
    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(v.hwnd, &ps);
    Draw(v, dc, ps.rcPaint);
    ::EndPaint(v.hwnd, &ps);
}

void OnScroll(TextView& v, int code)
{
    switch (code) {
    case SB_LINEUP: ScrollTo(v, v.firstLine - 1); break;
    case SB_LINEDOWN: ScrollTo(v, v.firstLine + 1); break;
    case SB_PAGEUP: ScrollTo(v, v.firstLine - VisibleLines(v)); break;
    case SB_PAGEDOWN: ScrollTo(v, v.firstLine + VisibleLines(v)); break;
    case SB_TOP: ScrollTo(v, 0); break;
    case SB_BOTTOM: ScrollTo(v, LastFirstLine(v)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The 32-bit position: the message's own holds 16 bits.
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_TRACKPOS;
        if (::GetScrollInfo(v.hwnd, SB_VERT, &si))
            ScrollTo(v, si.nTrackPos);
        break;
    }
    default: break;
    }
}

void OnWheel(TextView& v, int delta)
{
    // Three lines when the setting cannot be read; a setting of 0 turns wheel scrolling off.
    UINT lines = 3;
    ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    if (lines == 0)
        return;
    // Fine-resolution wheels send less than WHEEL_DELTA at a time: three deltas of 40 add up to
    // one notch and one step. A positive delta scrolls toward the top, and WHEEL_PAGESCROLL steps
    // a page.
    v.wheelDelta += delta;
    while (std::abs(v.wheelDelta) >= WHEEL_DELTA) {
        const int sign = v.wheelDelta > 0 ? -1 : 1;
        const int step = lines == WHEEL_PAGESCROLL ? VisibleLines(v) : static_cast<int>(lines);
        ScrollTo(v, v.firstLine + sign * step);
        v.wheelDelta += sign * WHEEL_DELTA;
    }
}

void OnKey(TextView& v, UINT key)
{
    // GetKeyState is negative while the key is down.
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    const bool control = ::GetKeyState(VK_CONTROL) < 0;
    const int line = v.layout.LineFromChar(v.caret);
    switch (key) {
    case VK_LEFT: SetCaret(v, PreviousPosition(v, v.caret), shift); break;
    case VK_RIGHT: SetCaret(v, NextPosition(v, v.caret), shift); break;
    case VK_UP: MoveCaretByLines(v, -1, shift); break;
    case VK_DOWN: MoveCaretByLines(v, 1, shift); break;
    case VK_PRIOR:
        // The view moves a page first and the caret the same number of lines, so it keeps its row
        // on screen.
        ScrollTo(v, v.firstLine - VisibleLines(v));
        MoveCaretByLines(v, -VisibleLines(v), shift);
        break;
    case VK_NEXT:
        ScrollTo(v, v.firstLine + VisibleLines(v));
        MoveCaretByLines(v, VisibleLines(v), shift);
        break;
    // Home and End go to the ends of the displayed line, for a wrapped text a part of a logical
    // line; with Ctrl, to the ends of the text.
    case VK_HOME: SetCaret(v, control ? 0 : v.layout.LineStart(line), shift); break;
    case VK_END:
        SetCaret(v, control ? Length(v) : v.layout.LineStart(line) + v.layout.LineLength(line), shift);
        break;
    case VK_INSERT:
        if (control)
            CopySelection(v);
        break;
    default: break;
    }
}

void OnContextMenu(TextView& v, LPARAM at)
{
    ::SetFocus(v.hwnd);
    POINT p{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (at == -1) {
        // From the keyboard: at the caret.
        p = PointOfChar(v, v.caret);
        ::ClientToScreen(v.hwnd, &p);
    }
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING | (v.anchor == v.caret ? MF_GRAYED : 0), kMenuCopy, "&Copy");
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING | (Length(v) == 0 ? MF_GRAYED : 0), kMenuSelectAll, "Select &All");
    // TPM_RETURNCMD returns the chosen id, 0 when the menu is dismissed, and no WM_COMMAND is
    // sent; TPM_NONOTIFY keeps the menu's notifications from the window.
    const UINT chosen = static_cast<UINT>(
        ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, p.x, p.y, 0, v.hwnd, nullptr));
    ::DestroyMenu(menu);
    if (chosen == kMenuCopy)
        CopySelection(v);
    else if (chosen == kMenuSelectAll)
        Select(v, 0, Length(v));
}

// While the mouse selects past the top or bottom edge the text scrolls a line
// at a time under it.
void OnDragTimer(TextView& v)
{
    POINT p{};
    ::GetCursorPos(&p);
    ::ScreenToClient(v.hwnd, &p);
    RECT rc{};
    ::GetClientRect(v.hwnd, &rc);
    // Inside the client WM_MOUSEMOVE already moves the caret, so the timer acts only above or
    // below it.
    if (p.y < 0)
        ScrollTo(v, v.firstLine - 1);
    else if (p.y >= rc.bottom)
        ScrollTo(v, v.firstLine + 1);
    else
        return;
    SetCaret(v, CharFromPoint(v, p.x, p.y), true);
}

void EndDrag(TextView& v)
{
    // WM_LBUTTONUP and the WM_CAPTURECHANGED its ReleaseCapture sends both come here; the flag
    // makes the second call do nothing.
    if (!v.dragging)
        return;
    v.dragging = false;
    ::KillTimer(v.hwnd, kDragTimer);
}

void SetText(TextView& v, const char* text)
{
    v.layout.SetText(text, text != nullptr ? std::strlen(text) : 0);
    // New text starts at its top with an empty selection.
    v.firstLine = 0;
    v.anchor = v.caret = 0;
    v.caretX = -1;
    UpdateScrollBar(v);
    PlaceCaret(v);
    Redraw(v);
}

// The answers of a multi-line edit to what it is asked about its lines.
LRESULT OnEditMessage(TextView& v, UINT message, WPARAM w, LPARAM l)
{
    const CTextLayout& layout = v.layout;
    switch (message) {
    case EM_GETLINECOUNT: return layout.LineCount();
    case EM_GETFIRSTVISIBLELINE: return v.firstLine;
    case EM_LINEINDEX: {
        // A line of -1 means the caret's line; a line out of range answers -1.
        const int line = static_cast<int>(w) == -1 ? layout.LineFromChar(v.caret) : static_cast<int>(w);
        return line >= 0 && line < layout.LineCount() ? static_cast<LRESULT>(layout.LineStart(line)) : -1;
    }
    case EM_LINELENGTH: {
        // As for an edit, w is a character position and the answer is the length of the line
        // holding it; a position past the text gives 0.
        const int line = static_cast<int>(w) == -1 ? layout.LineFromChar(v.caret) : layout.LineFromChar(w);
        return static_cast<LRESULT>(w == static_cast<WPARAM>(-1) || w <= Length(v) ? layout.LineLength(line) : 0);
    }
    case EM_LINEFROMCHAR:
        return layout.LineFromChar(static_cast<int>(w) == -1 ? SelectionStart(v) : static_cast<size_t>(w));
    case EM_GETLINE: {
        const int line = static_cast<int>(w);
        auto* buffer = reinterpret_cast<char*>(l);
        if (buffer == nullptr || line < 0 || line >= layout.LineCount())
            return 0;
        // The buffer's first WORD holds its size in characters; the line is copied without a
        // terminating zero and the count returned.
        const size_t room = *reinterpret_cast<const WORD*>(buffer);
        const size_t n = std::min(room, layout.LineLength(line));
        std::memcpy(buffer, layout.Text().data() + layout.LineStart(line), n);
        return static_cast<LRESULT>(n);
    }
    case EM_POSFROMCHAR: {
        if (w > Length(v))
            return -1;
        const POINT p = PointOfChar(v, w);
        return MAKELRESULT(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
    }
    case EM_CHARFROMPOS: {
        const size_t pos = CharFromPoint(v, GET_X_LPARAM(l), GET_Y_LPARAM(l));
        // Position and line share one result, 16 bits each, so larger values are cut.
        return MAKELRESULT(static_cast<WORD>(pos), static_cast<WORD>(layout.LineFromChar(pos)));
    }
    case EM_GETSEL: {
        const size_t from = SelectionStart(v), to = SelectionEnd(v);
        if (w != 0)
            *reinterpret_cast<DWORD*>(w) = static_cast<DWORD>(from);
        if (l != 0)
            *reinterpret_cast<DWORD*>(l) = static_cast<DWORD>(to);
        // The pointers get the full 32-bit offsets; the packed result holds only 16 bits each,
        // hence -1 beyond them.
        return from > 0xFFFF || to > 0xFFFF ? -1 : MAKELRESULT(from, to);
    }
    case EM_SETSEL: {
        const int from = static_cast<int>(w), to = static_cast<int>(l);
        // A start of -1 collapses the selection onto the caret; an end of -1 runs it to the end of
        // the text.
        if (from < 0)
            Select(v, v.caret, v.caret);
        else
            Select(v, static_cast<size_t>(from), to < 0 ? Length(v) : static_cast<size_t>(to));
        return 0;
    }
    case EM_LINESCROLL: ScrollTo(v, v.firstLine + static_cast<int>(l)); return TRUE;
    case EM_SCROLL: {
        const int before = v.firstLine;
        OnScroll(v, static_cast<int>(w));
        // The lines moved in the low word, TRUE in the high word.
        return MAKELRESULT(static_cast<WORD>(v.firstLine - before), TRUE);
    }
    case EM_SCROLLCARET: ScrollCaretIntoView(v); return TRUE;
    case EM_SETTABSTOPS: {
        const auto* stops = reinterpret_cast<const int*>(l);
        // w stops in dialog units at l; none (w 0 or a null array) returns to every 32 units. The
        // stops change pixel positions, so the lines are laid out again.
        v.tabDialogUnits.assign(stops != nullptr ? stops : nullptr, stops != nullptr ? stops + w : nullptr);
        LayOut(v);
        UpdateScrollBar(v);
        PlaceCaret(v);
        Redraw(v);
        return TRUE;
    }
    case EM_GETMODIFY:
    // Nothing is ever modified or undoable, and EM_SETREADONLY reports success without a change.
    case EM_CANUNDO: return 0;
    case EM_SETREADONLY: return TRUE;
    default: return 0;
    }
}

LRESULT CALLBACK TextViewProc(HWND hwnd, UINT message, WPARAM w, LPARAM l)
{
    TextView* v = Of(hwnd);
    // Messages before WM_NCCREATE find no state and get the default handling.
    if (v == nullptr) {
        if (message == WM_NCCREATE) {
            v = new TextView;
            v->hwnd = hwnd;
            ::SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(v));
        }
        return ::DefWindowProcA(hwnd, message, w, l);
    }
    // Every edit message, EM_GETSEL through EM_GETIMESTATUS, goes to OnEditMessage; those it does
    // not handle answer 0.
    if (message >= EM_GETSEL && message <= EM_GETIMESTATUS)
        return OnEditMessage(*v, message, w, l);
    switch (message) {
    case WM_CREATE: {
        Measure(*v);
        LayOut(*v);
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(l);
        // The initial text is the window name; an ordinal name counts as empty.
        SetText(*v, create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName) ? create->lpszName : "");
        return 0;
    }
    case WM_NCDESTROY:
        ::SetWindowLongPtrA(hwnd, 0, 0);
        delete v;
        return ::DefWindowProcA(hwnd, message, w, l);
    case WM_SETTEXT: SetText(*v, reinterpret_cast<const char*>(l)); return TRUE;
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(Length(*v));
    case WM_GETTEXT: {
        auto* out = reinterpret_cast<char*>(l);
        if (out == nullptr || w == 0)
            return 0;
        // w counts the buffer with its terminating zero, so at most w-1 characters are copied.
        const size_t n = std::min<size_t>(w - 1, Length(*v));
        std::memcpy(out, v->layout.Text().data(), n);
        out[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_SETFONT:
        // The font is used, not owned, and is not deleted here; with the focus, the caret is made
        // again at the new line height.
        v->font = reinterpret_cast<HFONT>(w);
        Measure(*v);
        LayOut(*v);
        UpdateScrollBar(*v);
        if (v->focused) {
            ::DestroyCaret();
            ::CreateCaret(hwnd, nullptr, 1, v->lineHeight);
            PlaceCaret(*v);
            ::ShowCaret(hwnd);
        }
        if (LOWORD(l))
            Redraw(*v);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(v->font);
    case WM_SIZE:
        // Only a width change moves the wraps; a height change alters how many lines are in view,
        // so firstLine is clamped again.
        if (ClientWidth(*v) != v->laidOutWidth)
            LayOut(*v);
        v->firstLine = std::min(v->firstLine, LastFirstLine(*v));
        UpdateScrollBar(*v);
        PlaceCaret(*v);
        Redraw(*v);
        return 0;
    // Draw fills the background in its off-screen buffer; erasing here would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(*v); return 0;
    case WM_PRINTCLIENT: {
        RECT client{};
        ::GetClientRect(hwnd, &client);
        // Draws the whole client into the DC given, as for printing or a snapshot.
        Draw(*v, reinterpret_cast<HDC>(w), client);
        return 0;
    }
    case WM_VSCROLL: OnScroll(*v, LOWORD(w)); return 0;
    case WM_MOUSEWHEEL: OnWheel(*v, GET_WHEEL_DELTA_WPARAM(w)); return 0;
    // Arrows and characters stay with the window instead of the dialog's navigation;
    // DLGC_HASSETSEL lets the dialog select all text through EM_SETSEL when Tab brings the focus.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
    case WM_KEYDOWN: OnKey(*v, static_cast<UINT>(w)); return 0;
    case WM_CHAR:
        if (w == 1)    // Ctrl+A
            Select(*v, 0, Length(*v));
        else if (w == 3)    // Ctrl+C
            CopySelection(*v);
        return 0;
    case WM_COPY: CopySelection(*v); return 0;
    case WM_SETFOCUS:
        // The caret is 1 pixel wide and a line tall; the redraw shows the selection, hidden while
        // unfocused.
        v->focused = true;
        ::CreateCaret(hwnd, nullptr, 1, v->lineHeight);
        PlaceCaret(*v);
        ::ShowCaret(hwnd);
        Redraw(*v);
        return 0;
    case WM_KILLFOCUS:
        v->focused = false;
        ::DestroyCaret();
        Redraw(*v);
        return 0;
    case WM_LBUTTONDOWN:
        ::SetFocus(hwnd);
        // Shift extends the selection; the capture keeps mouse messages coming outside the window,
        // and the timer scrolls while the mouse is above or below it.
        SetCaret(*v, CharFromPoint(*v, GET_X_LPARAM(l), GET_Y_LPARAM(l)), (w & MK_SHIFT) != 0);
        v->dragging = true;
        ::SetCapture(hwnd);
        ::SetTimer(hwnd, kDragTimer, kDragInterval, nullptr);
        return 0;
    case WM_MOUSEMOVE:
        if (v->dragging)
            SetCaret(*v, CharFromPoint(*v, GET_X_LPARAM(l), GET_Y_LPARAM(l)), true);
        return 0;
    case WM_LBUTTONUP:
        if (v->dragging)
            ::ReleaseCapture();
        EndDrag(*v);
        return 0;
    case WM_CAPTURECHANGED: EndDrag(*v); return 0;
    case WM_TIMER:
        if (w == kDragTimer && v->dragging)
            OnDragTimer(*v);
        return 0;
    // Double clicks arrive only because the class has CS_DBLCLKS.
    case WM_LBUTTONDBLCLK: SelectWordAt(*v, CharFromPoint(*v, GET_X_LPARAM(l), GET_Y_LPARAM(l))); return 0;
    case WM_CONTEXTMENU: OnContextMenu(*v, l); return 0;
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE: Redraw(*v); return 0;
    default: return ::DefWindowProcA(hwnd, message, w, l);
    }
}

} // namespace

void RegisterTextViewClass()
{
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    // A class already registered in this module is left as it is, so calling again changes
    // nothing.
    if (::GetClassInfoA(instance, kTextViewClassName, &wc))
        return;
    wc = WNDCLASSA{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = TextViewProc;
    // Room for the TextView pointer at index 0.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_IBEAM);
    wc.lpszClassName = kTextViewClassName;
    ::RegisterClassA(&wc);
}
