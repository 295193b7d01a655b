// The prompt line's edit keeps its editing keys: with text in it, Ctrl+C and
// Ctrl+X work on that text, not on the frame's accelerators (Ctrl+C copies a
// picture of the drawing); with it empty, the frame's keys work as before.
#include "ShellFixture.h"

#include <cstring>
#include <string>

#include "res/dialogs-shell.h"
#include "res/resource.h"
#include "tests/support/HeldKey.h"

namespace {

class PromptLineKeysTest : public ShellTest {};

using Holding = HoldingKey;

// A key pressed in a window as the program's message loop takes it.
void Press(CWinApp* app, HWND target, UINT key)
{
    for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
        MSG msg{};
        msg.hwnd = target;
        msg.message = message;
        msg.wParam = key;
        msg.lParam = message == WM_KEYDOWN ? 1 : 0xC0000001;
        if (!app->PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    PumpPending();
}

// Another window may hold the clipboard open for a moment.
bool OpenClipboardSoon()
{
    for (int i = 0; i < 50; ++i) {
        if (::OpenClipboard(nullptr))
            return true;
        ::Sleep(20);
    }
    return false;
}

std::string ClipboardText()
{
    std::string text;
    if (!OpenClipboardSoon())
        return text;
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(::GlobalLock(data))) {
            text = p;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

bool ClipboardHoldsAPicture()
{
    return ::IsClipboardFormatAvailable(CF_ENHMETAFILE) || ::IsClipboardFormatAvailable(CF_METAFILEPICT) ||
           ::IsClipboardFormatAvailable(CF_BITMAP) || ::IsClipboardFormatAvailable(CF_DIB);
}

void ClearClipboard()
{
    if (OpenClipboardSoon()) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
}

}  // namespace

TEST_F(PromptLineKeysTest, EditingKeysWorkOnTheTextInThePromptLine)
{
    app->OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
    Idle();
    ASSERT_NE(frame->MDIGetActive(), nullptr);
    HWND edit = ::GetDlgItem(frame->m_wndPromptBar.m_hWnd, IDC_COMMAND_LINE);
    ASSERT_NE(edit, nullptr);
    const struct {
        UINT key;
        const char* clipboard;   // what the key leaves on the clipboard
        const char* left;        // and in the prompt line
    } cases[] = {
        {'C', "12.5,-3", "12.5,-3"},
        {'X', "12.5,-3", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<char>(c.key));
        ClearClipboard();
        ::SetWindowTextA(edit, "12.5,-3");
        ::SetFocus(edit);
        ::SendMessageA(edit, EM_SETSEL, 0, -1);
        {
            Holding ctrl(VK_CONTROL);
            Press(app, edit, c.key);
        }
        EXPECT_EQ(ClipboardText(), c.clipboard);
        EXPECT_FALSE(ClipboardHoldsAPicture());
        char text[64] = {};
        ::GetWindowTextA(edit, text, sizeof text);
        EXPECT_STREQ(text, c.left);
    }

    // An empty prompt line has nothing to copy: Ctrl+C is the frame's, a picture of the drawing.
    ClearClipboard();
    ::SetWindowTextA(edit, "");
    ::SetFocus(edit);
    {
        Holding ctrl(VK_CONTROL);
        Press(app, edit, 'C');
    }
    EXPECT_TRUE(ClipboardHoldsAPicture());
    app->CloseAllDocuments(FALSE);
    Idle();
}
