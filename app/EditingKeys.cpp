/*
 * Decides whether a key press belongs to an edit control's own editing, so that the frame can let
 * it through ahead of its accelerators. The target's window class, the Alt, Ctrl and Shift states,
 * and the edit's text length settle the answer.
 */
#include "app/EditingKeys.h"

#include <cstring>

namespace {

bool IsEditControl(HWND hwnd)
{
    char cls[32] = {};
    if (hwnd == nullptr || ::GetClassNameA(hwnd, cls, sizeof cls) == 0)
        return false;
    return _stricmp(cls, "Edit") == 0 || _strnicmp(cls, "RichEdit", 8) == 0;
}

// GetKeyState sets the high bit, which makes the value negative, while the key is down.
bool Down(int key) { return ::GetKeyState(key) < 0; }

} // namespace

bool IsEditControlsOwnKey(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN || !IsEditControl(msg.hwnd) || Down(VK_MENU))
        return false;
    const bool ctrl = Down(VK_CONTROL), shift = Down(VK_SHIFT);
    const UINT key = static_cast<UINT>(msg.wParam);
    bool needsText = true;
    if (ctrl && !shift) {
        switch (key) {
        case 'V':
        case 'Z':
            needsText = false;
            break;
        case 'C':
        case 'X':
        case 'A':
        case VK_INSERT:
            break;
        default:
            return false;
        }
    } else if (!ctrl && shift && key == VK_INSERT) {
        needsText = false;
    } else if (ctrl || (key != VK_DELETE && key != VK_BACK)) {
        return false;
    }
    return !needsText || ::GetWindowTextLengthA(msg.hwnd) > 0;
}
