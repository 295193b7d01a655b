/*
 * An owner-drawn menu that keeps one heap-allocated KsMenuItemData per item and hands that pointer
 * to Windows as the item's data, so owner drawing can reach text, flags and images. Items arrive
 * through AppendMenu, or through LoadMenu, which parses a menu resource template level by level;
 * popups are themselves KsMenu objects, and their handles go into a static list that IsKsMenu
 * searches. Top-level items of a loaded menu bar are turned back into plain system strings. When
 * other code changes a menu, SynchronizeItems pairs its positions with stored data again. Lookups
 * recurse into popups through the permanent handle map.
 */
#include "controls/KsMenu.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "controls/KsMenuSupport.h"
#include "framework/DC.h"
#include "framework/ResourceHandle.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"

IMPLEMENT_DYNAMIC(KsMenu, CMenu)

CImageList KsMenu::s_SharedImages;
std::vector<UINT_PTR> KsMenu::s_SharedImageIds;
// Popup handles registered by AppendMenu; IsKsMenu searches it and DestroyMenu takes entries out.
std::vector<HMENU> KsMenu::s_MenuHandles;
BOOL KsMenu::s_bUnmappedBitmaps = FALSE;
// Computed once during static initialisation, before any menu is built.
int KsMenu::s_nWindowsVersion = KsMenu::DetectWindowsVersion();

namespace {

// The first call measures the length including the terminator, so "abc" gives n = 4 and a string
// of 3 characters; the second call's terminator lands in the string's own null slot.
std::wstring Widen(const char* text) {
    if (text == nullptr) return std::wstring();
    int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring w(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1) ::MultiByteToWideChar(CP_ACP, 0, text, -1, w.data(), n);
    return w;
}

// Same two-pass conversion as Widen, back to the ANSI code page; characters missing from that code
// page come out as the default character.
CString Narrow(const wchar_t* text) {
    if (text == nullptr) return CString();
    int n = ::WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) ::WideCharToMultiByte(CP_ACP, 0, text, -1, s.data(), n, nullptr, nullptr);
    return CString(s.c_str());
}

} // namespace

// ---- KsMenuItemData ----

KsMenuItemData::~KsMenuItemData() {
    // The item data owns both its image list and its text buffer.
    DestroyImageList();
    delete[] m_szText;
}

void KsMenuItemData::DestroyImageList() {
    delete m_pImageList;
    m_pImageList = nullptr;
}

// Copies the terminator too; a null pointer leaves the item with no text rather than an empty one.
void KsMenuItemData::SetText(const wchar_t* text) {
    delete[] m_szText;
    m_szText = nullptr;
    if (text == nullptr) return;
    size_t n = std::wcslen(text);
    m_szText = new wchar_t[n + 1];
    std::wmemcpy(m_szText, text, n + 1);
}

void KsMenuItemData::SetText(const char* text) {
    if (text == nullptr) {
        // A null pointer is routed to the wide overload so the stored text becomes null, not an
        // empty string.
        SetText(static_cast<const wchar_t*>(nullptr));
        return;
    }
    SetText(Widen(text).c_str());
}

CString KsMenuItemData::GetText() const { return Narrow(m_szText); }

// ---- environment ----

int KsMenu::DetectWindowsVersion() {
    // A set high bit in GetVersion marks the 9x family; there, a major version below 4 gives 0,
    // 4.10 gives 3, 4.90 gives 4 and anything else 2. On the NT family, 4.x gives 5, 5.0 gives 6,
    // 5.1 gives 7, later systems 8, and a failed query 1.
    DWORD v = ::GetVersion();
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(info);
    BOOL ok = ::GetVersionExA(&info);
    if (v & 0x80000000u) {
        if (LOBYTE(LOWORD(v)) < 4) return 0;
        if (!ok) return 2;
        if (info.dwMajorVersion == 4 && info.dwMinorVersion == 10) return 3;
        if (info.dwMajorVersion == 4 && info.dwMinorVersion == 90) return 4;
        return 2;
    }
    if (!ok) return 1;
    if (info.dwMajorVersion == 4) return 5;
    if (info.dwMajorVersion == 5 && info.dwMinorVersion == 0) return 6;
    if (info.dwMajorVersion == 5 && info.dwMinorVersion == 1) return 7;
    // Every later system has the new shell too: counted as old, its menus
    // would show no mark on a checked item with a picture.
    if (info.dwMajorVersion >= 5) return 8;
    return 1;
}

BOOL KsMenu::IsClassicTheme() {
    // The answer is cached on the first call, including a 0 when the key cannot be read.
    static int answer = -1;
    if (answer >= 0) return answer;
    answer = 0;
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Plus!\\Themes\\Current", 0, KEY_READ, &key) ==
        ERROR_SUCCESS) {
        char value[260] = {};
        // One byte is held back so the buffer stays terminated even when the stored value fills
        // it.
        DWORD type = 0, size = sizeof(value) - 1;
        if (::RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS &&
            type == REG_SZ) {
            const char* classic = "Windows Classic.theme";
            size_t len = std::strlen(value), n = std::strlen(classic);
            // Matches only when the current theme path ends with the classic theme file name,
            // compared case-insensitively.
            if (len >= n && lstrcmpiA(value + len - n, classic) == 0) answer = 1;
        }
        ::RegCloseKey(key);
    }
    return answer;
}

// True only for version code 7 with a non-classic theme.
BOOL KsMenu::IsXPThemed() { return s_nWindowsVersion == 7 && !IsClassicTheme(); }

// ---- construction and destruction ----

KsMenu::~KsMenu() { KsMenu::DestroyMenu(); }

BOOL KsMenu::DestroyMenu() {
    // This level and its popups leave the list of menus drawn by the program.
    if (m_hMenu != nullptr)
        s_MenuHandles.erase(std::remove(s_MenuHandles.begin(), s_MenuHandles.end(), m_hMenu), s_MenuHandles.end());
    // Each popup leaves the handle list before its object is deleted; deleting a KsMenu popup runs
    // its own DestroyMenu, so whole subtrees are freed. Popups with no KsMenu object are only
    // unregistered.
    for (auto it = m_SubMenus.rbegin(); it != m_SubMenus.rend(); ++it) {
        HMENU sub = *it;
        s_MenuHandles.erase(std::remove(s_MenuHandles.begin(), s_MenuHandles.end(), sub), s_MenuHandles.end());
        CMenu* menu = CMenu::FromHandlePermanent(sub);
        if (menu != nullptr && menu->IsKindOf(RUNTIME_CLASS(KsMenu))) delete menu;
    }
    m_SubMenus.clear();
    for (KsMenuItemData* d : m_ItemData) delete d;
    m_ItemData.clear();
    // The handle is destroyed last, after every item data it referred to is gone.
    return CMenu::DestroyMenu();
}

// ---- loading ----

BOOL KsMenu::LoadMenu(LPCSTR lpszResourceName) {
    // Looks in the resource module first and falls back to the executable.
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC res = ::FindResourceA(hInst, lpszResourceName, reinterpret_cast<LPCSTR>(RT_MENU));
    if (res == nullptr) {
        hInst = ::GetModuleHandleA(nullptr);
        res = ::FindResourceA(hInst, lpszResourceName, reinterpret_cast<LPCSTR>(RT_MENU));
    }
    if (res == nullptr) return FALSE;
    HGLOBAL data = ::LoadResource(hInst, res);
    if (data == nullptr) return FALSE;
    const BYTE* base = static_cast<const BYTE*>(::LockResource(data));
    DWORD size = ::SizeofResource(hInst, res);
    if (base == nullptr || size < 4) return FALSE;

    // Any earlier contents and their data are dropped before the new menu is built.
    KsMenu::DestroyMenu();
    if (!CreateMenu()) return FALSE;

    const WORD* end = reinterpret_cast<const WORD*>(base + size);
    // Skips the template header: a version word, then an offset word counting extra bytes after
    // the 4-byte header.
    const WORD* p = reinterpret_cast<const WORD*>(base + 4 + reinterpret_cast<const WORD*>(base)[1]);
    std::vector<KsMenu*> stack{this};
    std::vector<bool> ends{false};
    // Each item is a flags word, an ID word for non-popups, then null-terminated UTF-16 text. The
    // stack holds the open levels, and ends marks a level whose last item has been read.
    while (!stack.empty() && p < end) {
        WORD flags = *p++;
        UINT id = 0;
        if (!(flags & MF_POPUP)) {
            if (p >= end) break;
            id = *p++;
        }
        const wchar_t* text = reinterpret_cast<const wchar_t*>(p);
        // The text may not run past the resource.
        while (p < end && *p != 0) ++p;
        if (p >= end) break;
        ++p;
        // MF_END is a template marker with the same value as MF_HILITE, so it must not reach the
        // menu.
        UINT itemFlags = flags & ~MF_END;
        if (flags & MF_POPUP) {
            // A popup with MF_END closes its parent only after its own items close. For File
            // (MF_END) containing Open and Exit (MF_END), reading Exit pops File and then the top
            // level, which empties the stack.
            if (flags & MF_END) ends.back() = true;
            auto* sub = new KsMenu;
            sub->CreatePopupMenu();
            stack.back()->AppendMenu(itemFlags, reinterpret_cast<UINT_PTR>(sub->m_hMenu), text);
            stack.push_back(sub);
            ends.push_back(false);
        } else {
            stack.back()->AppendMenu(itemFlags, id, text);
            if (flags & MF_END) ends.back() = true;
            while (!stack.empty() && ends.back()) {
                // Each level has its accelerator text aligned as it closes, once all its items are
                // present.
                stack.back()->AlignAccelerators();
                stack.pop_back();
                ends.pop_back();
            }
        }
    }
    // The menu bar is drawn by the system: its items become plain strings again.
    int count = ::GetMenuItemCount(m_hMenu);
    // The bar items lose MF_OWNERDRAW, but their data stays, with flags updated to match.
    for (int i = 0; i < count && i < GetItemDataCount(); ++i) {
        KsMenuItemData* d = m_ItemData[i];
        CString text = d->GetText();
        if (HMENU sub = ::GetSubMenu(m_hMenu, i)) {
            d->m_nFlags = MF_BYPOSITION | MF_POPUP;
            ::ModifyMenuA(m_hMenu, i, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text);
        } else {
            d->m_nFlags = MF_BYPOSITION;
            ::ModifyMenuA(m_hMenu, i, MF_BYPOSITION, ::GetMenuItemID(m_hMenu, i), text);
        }
    }
    // From now on AppendMenu restores bar items after each addition.
    m_bMenuBar = TRUE;
    return TRUE;
}

BOOL KsMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const wchar_t* text) {
    // An ID of 0 without MF_POPUP becomes a separator, and only MF_BYPOSITION survives from the
    // caller's flags.
    if (nIDNewItem == 0 && !(nFlags & MF_POPUP)) {
        nFlags = MF_SEPARATOR | MF_OWNERDRAW | (nFlags & MF_BYPOSITION);
    } else {
        nFlags |= MF_OWNERDRAW;
    }
    // For a popup, the ID is the popup's handle, which is registered both globally and as this
    // menu's child.
    if (nFlags & MF_POPUP) {
        s_MenuHandles.push_back(reinterpret_cast<HMENU>(nIDNewItem));
        m_SubMenus.push_back(reinterpret_cast<HMENU>(nIDNewItem));
    }
    auto* d = new KsMenuItemData;
    d->SetText(text);
    d->m_nGlobalImage = FindGlobalImage(nIDNewItem);
    d->m_nFlags = nFlags;
    d->m_nID = nIDNewItem;
    m_ItemData.push_back(d);
    // For an owner-drawn item the last argument is the item data, not a string, so the pointer
    // goes in place of the text.
    BOOL ok = ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, reinterpret_cast<LPCWSTR>(d));
    if (m_bMenuBar) RestoreMenuBarItems();
    return ok;
}

void KsMenu::AlignAccelerators() {
    HWND wnd = ksmenu::MainWindowOrDesktop();
    HDC dc = ::GetDC(wnd);
    HFONT font = ksmenu::CreateMenuFont();
    HGDIOBJ old = ::SelectObject(dc, font);
    auto width = [dc](const CString& s) {
        SIZE sz{0, 0};
        ::GetTextExtentPoint32A(dc, s, s.GetLength(), &sz);
        return static_cast<int>(sz.cx);
    };
    // The target is the widest label before a tab plus one space, measured in the menu font. For
    // example, if "Open" is the widest at 30 pixels and a space adds 4, the target is 34; a
    // 28-pixel "Save" is padded with spaces until it reaches 34.
    int target = 0;
    for (KsMenuItemData* d : m_ItemData) {
        CString text = d->GetText();
        int tab = text.Find('\t');
        CString label = tab >= 0 ? text.Left(tab) : text;
        target = std::max(target, width(label + " "));
    }
    // Items without a tab count toward the target but are left unchanged.
    for (KsMenuItemData* d : m_ItemData) {
        CString text = d->GetText();
        int tab = text.Find('\t');
        if (tab < 0) continue;
        CString label = text.Left(tab);
        while (width(label) < target) label += " ";
        d->SetText(static_cast<LPCSTR>(label + text.Mid(tab)));
    }
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::ReleaseDC(wnd, dc);
}

int KsMenu::CountLeadingForeignItems() const {
    // Finds the first position whose string equals a stored text at index j; the i - j items
    // before it were not added through this object. For example, stored item 0 found at position 2
    // gives 2. With no match the result is 0.
    int count = ::GetMenuItemCount(m_hMenu);
    for (int i = 0; i < count; ++i) {
        char buf[256] = {};
        if (::GetMenuStringA(m_hMenu, i, buf, sizeof(buf), MF_BYPOSITION) <= 0) continue;
        for (int j = 0; j < GetItemDataCount(); ++j)
            if (m_ItemData[j]->GetText() == buf) return i >= j ? i - j : 0;
    }
    return 0;
}

void KsMenu::RestoreMenuBarItems() {
    int count = ::GetMenuItemCount(m_hMenu);
    int i = CountLeadingForeignItems();
    // Positions after the foreign items are paired with the stored data in order, and only popups
    // are turned back into plain strings.
    for (int j = 0; i < count && j < GetItemDataCount(); ++i, ++j) {
        HMENU sub = ::GetSubMenu(m_hMenu, i);
        if (sub == nullptr) continue;
        m_ItemData[j]->m_nFlags = MF_BYPOSITION | MF_POPUP;
        ::ModifyMenuA(m_hMenu, i, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), m_ItemData[j]->GetText());
    }
}

// ---- queries ----

CMenu* KsMenu::GetSubMenu(int nPos) const {
    HMENU sub = ::GetSubMenu(m_hMenu, nPos);
    return sub != nullptr ? CMenu::FromHandle(sub) : nullptr;
}

BOOL KsMenu::IsKsMenu(const CMenu* pMenu) {
    if (pMenu == nullptr || pMenu->m_hMenu == nullptr) return FALSE;
    // Only registered popup handles count, so a top menu never added as a popup is not found.
    return std::find(s_MenuHandles.begin(), s_MenuHandles.end(), pMenu->m_hMenu) != s_MenuHandles.end();
}

void KsMenu::UpdateMenu(CMenu* pMenu) {
    if (pMenu == nullptr) return;
    CMenu* own = CMenu::FromHandlePermanent(pMenu->m_hMenu);
    if (own != nullptr && own->IsKindOf(RUNTIME_CLASS(KsMenu))) static_cast<KsMenu*>(own)->SynchronizeItems();
}

int KsMenu::GetMenuString(UINT id, CString& text, UINT flags) const {
    // By command, the position is the first non-popup item with that ID.
    int pos = (flags & MF_BYPOSITION) ? static_cast<int>(id) : -1;
    for (int i = 0; pos < 0 && i < static_cast<int>(::GetMenuItemCount(m_hMenu)); ++i)
        if (::GetSubMenu(m_hMenu, i) == nullptr && ::GetMenuItemID(m_hMenu, i) == id) pos = i;
    // An owner-drawn item holds no system string, so its text comes from the data at the same
    // index.
    if (pos >= 0 && (::GetMenuState(m_hMenu, pos, MF_BYPOSITION) & MF_OWNERDRAW) != 0) {
        if (KsMenuItemData* d = GetItemData(pos)) {
            text = d->GetText();
            return text.GetLength();
        }
    }
    return CMenu::GetMenuString(id, text, flags);
}

CString KsMenu::GetItemText(int nPos) const {
    KsMenuItemData* d = GetItemData(nPos);
    return d != nullptr ? d->GetText() : CString();
}

char KsMenu::AccessKey(const CString& text) {
    // The character after the first single '&' ("&&" shows an ampersand), lower case.
    for (int i = 0; i + 1 < text.GetLength(); ++i) {
        // "Save &&As &Copy" yields 'c': the doubled ampersand is skipped whole, and an ampersand
        // in last place is ignored.
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') {
            char key = text[i + 1];
            ::CharLowerBuffA(&key, 1);
            return key;
        }
        ++i;
    }
    return '\0';
}

LRESULT KsMenu::FindKeyboardShortcut(UINT nChar, UINT nFlags, CMenu* pMenu) {
    // Only popups are handled; returning 0 leaves the key to the system's default handling of
    // WM_MENUCHAR.
    if (pMenu == nullptr || !(nFlags & MF_POPUP)) return 0;
    CMenu* own = CMenu::FromHandlePermanent(pMenu->m_hMenu);
    if (own == nullptr || !own->IsKindOf(RUNTIME_CLASS(KsMenu))) return 0;
    auto* menu = static_cast<KsMenu*>(own);
    char key = static_cast<char>(nChar);
    ::CharLowerBuffA(&key, 1);
    if (key == '\0') return 0;
    // Positions index m_ItemData, so the data is resynchronised when the counts differ.
    if (static_cast<int>(::GetMenuItemCount(menu->m_hMenu)) != menu->GetItemDataCount()) menu->SynchronizeItems();
    const int count = ::GetMenuItemCount(menu->m_hMenu);
    // The items the key belongs to, and the one the selection is on.
    std::vector<int> matches;
    int selected = -1;
    for (int i = 0; i < count; ++i) {
        if (AccessKey(menu->GetItemText(i)) == key) matches.push_back(i);
        if (::GetMenuState(menu->m_hMenu, i, MF_BYPOSITION) & MF_HILITE) selected = i;
    }
    if (matches.empty()) return 0;
    // A key of one item runs it. A key that several items share only moves
    // the selection, to the next of them after the selected item (round to
    // the first), as a menu drawn by the system does: the first of them must
    // not run when the user may mean another.
    if (matches.size() == 1) return MAKELONG(matches.front(), MNC_EXECUTE);
    // With matches {1, 4, 6}, a selection on 4 moves to 6, one on 6 wraps to 1, and no selection
    // (-1) goes to 1.
    const auto next = std::upper_bound(matches.begin(), matches.end(), selected);
    return MAKELONG(next != matches.end() ? *next : matches.front(), MNC_SELECT);
}

// ---- synchronising with changes made by others ----

KsMenuItemData* KsMenu::AdoptItem(UINT pos, UINT flags, UINT_PTR id, const CString& text) {
    // Creates data for an item that other code put in the menu. When owner drawn, the system gets
    // the data pointer; otherwise it gets the text. The caller keeps the returned pointer.
    auto* d = new KsMenuItemData;
    d->SetText(static_cast<LPCSTR>(text));
    d->m_nFlags = flags;
    d->m_nID = id;
    ::ModifyMenuW(m_hMenu, pos, flags, id, (flags & MF_OWNERDRAW) ? reinterpret_cast<LPCWSTR>(d) : Widen(text).c_str());
    return d;
}

void KsMenu::SynchronizeItems() {
    // Every stored item starts unclaimed; take claims the first unclaimed one with a matching ID,
    // so items with duplicate IDs pair up in order.
    for (KsMenuItemData* d : m_ItemData) d->m_bSynced = FALSE;
    std::vector<KsMenuItemData*> fresh;
    int count = ::GetMenuItemCount(m_hMenu);
    for (int i = 0; i < count; ++i) {
        UINT state = ::GetMenuState(m_hMenu, i, MF_BYPOSITION);
        char buf[512] = {};
        ::GetMenuStringA(m_hMenu, i, buf, sizeof(buf), MF_BYPOSITION);
        CString text(buf);
        auto take = [&](UINT_PTR id) -> KsMenuItemData* {
            for (KsMenuItemData* d : m_ItemData)
                if (!d->m_bSynced && d->m_nID == id) {
                    d->m_bSynced = TRUE;
                    return d;
                }
            return nullptr;
        };
        KsMenuItemData* d = nullptr;
        if (HMENU sub = ::GetSubMenu(m_hMenu, i)) {
            d = take(reinterpret_cast<UINT_PTR>(sub));
            if (d != nullptr) {
                // An owner-drawn popup reads back as empty text, so an empty string keeps the
                // stored text.
                if (!text.IsEmpty()) d->SetText(static_cast<LPCSTR>(text));
            } else {
                // GetMenuState puts a popup's item count in the high byte, so only the low flag
                // byte is kept.
                d = AdoptItem(i, (state & 0xFF) | MF_POPUP | MF_BYPOSITION | MF_OWNERDRAW, reinterpret_cast<UINT_PTR>(sub),
                              text);
            }
        } else if (state & MF_SEPARATOR) {
            // Separators are matched by ID 0.
            d = take(0);
            if (d != nullptr) ::ModifyMenuW(m_hMenu, i, MF_BYPOSITION | MF_SEPARATOR | MF_OWNERDRAW, 0, reinterpret_cast<LPCWSTR>(d));
            else d = AdoptItem(i, state | MF_SEPARATOR | MF_OWNERDRAW | MF_BYPOSITION, 0, CString());
        } else {
            UINT id = ::GetMenuItemID(m_hMenu, i);
            d = take(id);
            UINT flags = (state & ~MF_POPUP) | MF_BYPOSITION | MF_OWNERDRAW;
            if (d != nullptr) {
                d->m_nFlags = flags;
                if (!text.IsEmpty()) d->SetText(static_cast<LPCSTR>(text));
                ::ModifyMenuW(m_hMenu, i, flags, id, reinterpret_cast<LPCWSTR>(d));
            } else {
                d = AdoptItem(i, flags, id, text);
            }
        }
        fresh.push_back(d);
    }
    // Data that no position claimed is freed; the new vector follows the menu's current positions.
    for (KsMenuItemData* d : m_ItemData)
        if (!d->m_bSynced && std::find(fresh.begin(), fresh.end(), d) == fresh.end()) delete d;
    m_ItemData = fresh;
}

// ---- finding items ----

KsMenu* KsMenu::FindCommand(UINT_PTR nID, int& pos) {
    // An empty visited list makes this the first match in depth-first order.
    static const std::vector<std::pair<KsMenu*, int>> none;
    return FindNextCommand(nID, pos, none);
}

KsMenu* KsMenu::FindNextCommand(UINT_PTR nID, int& pos, const std::vector<std::pair<KsMenu*, int>>& visited) {
    int count = ::GetMenuItemCount(m_hMenu);
    // Popups are searched at their own position, before later items of this level. Pairs in
    // visited are skipped, so a caller can step through repeated IDs, and pos is -1 on a miss.
    for (int i = 0; i < count; ++i) {
        if (HMENU sub = ::GetSubMenu(m_hMenu, i)) {
            CMenu* own = CMenu::FromHandlePermanent(sub);
            if (own != nullptr && own->IsKindOf(RUNTIME_CLASS(KsMenu))) {
                if (KsMenu* hit = static_cast<KsMenu*>(own)->FindNextCommand(nID, pos, visited)) return hit;
            }
        } else if (::GetMenuItemID(m_hMenu, i) == nID) {
            if (std::find(visited.begin(), visited.end(), std::make_pair(this, i)) != visited.end()) continue;
            pos = i;
            return this;
        }
    }
    pos = -1;
    return nullptr;
}

KsMenuItemData* KsMenu::FindItemDataByText(const wchar_t* text) {
    int count = ::GetMenuItemCount(m_hMenu);
    // Order of search: the first popup's subtree, then all of this level's data, then later
    // popups, which are searched only when this level has no match.
    for (int i = 0; i < count; ++i) {
        if (HMENU sub = ::GetSubMenu(m_hMenu, i)) {
            CMenu* own = CMenu::FromHandlePermanent(sub);
            if (own != nullptr && own->IsKindOf(RUNTIME_CLASS(KsMenu)))
                if (KsMenuItemData* d = static_cast<KsMenu*>(own)->FindItemDataByText(text)) return d;
        }
        // The items of this level, the popups' own entries among them.
        for (KsMenuItemData* d : m_ItemData)
            if (d->m_szText != nullptr && std::wcscmp(d->m_szText, text) == 0) return d;
    }
    return nullptr;
}

int KsMenu::SetItemImageByText(LPCSTR newText, LPCSTR itemText, int bitmapId) {
    std::wstring n = Widen(newText), t = Widen(itemText);
    return SetItemImageByText(newText != nullptr ? n.c_str() : nullptr, t.c_str(), bitmapId);
}

int KsMenu::SetItemImageByText(const wchar_t* newText, const wchar_t* itemText, int bitmapId) {
    KsMenuItemData* d = FindItemDataByText(itemText);
    if (d == nullptr) return 0;
    if (newText != nullptr) d->SetText(newText);
    d->m_nBitmapId = bitmapId;
    d->m_nImageIndex = -1;
    // A negative bitmap ID clears the image index but keeps any existing image list, and still
    // counts as found.
    if (bitmapId < 0) return 1;
    d->m_nImageIndex = 0;
    d->DestroyImageList();
    d->m_pImageList = new CImageList;
    // On failure the new list is freed and both IDs go back to -1, yet the result is still 1
    // because the item was found.
    if (!CreateIconList(*d->m_pImageList) || !AddBitmapToImageList(d->m_pImageList, static_cast<UINT>(bitmapId))) {
        d->DestroyImageList();
        d->m_nBitmapId = -1;
        d->m_nImageIndex = -1;
    }
    return 1;
}
