// The name a file dialog hands back is the name the user typed, or none: a
// character the ANSI code page cannot hold is never turned into a look-alike
// that names (and replaces) another file.
#include <gtest/gtest.h>

#include <windows.h>
#include <dlgs.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "framework/FileDialog.h"
#include "framework/FileNames.h"
#include "WindowTestSupport.h"

namespace {

TEST(FileDialogName, WideNamesConvertExactlyOrNotAtAll) {
    // The program's code page; other code pages hold other characters.
    if (::GetACP() != 1252) GTEST_SKIP() << "the ANSI code page is not 1252";
    struct Case {
        const wchar_t* wide;
        bool held;
        const char* ansi;
    };
    const Case cases[] = {
        {L"C:\\data\\slope.cla", true, "C:\\data\\slope.cla"},
        {L"caf\u00e9 \u20ac.cla", true, "caf\xe9 \x80.cla"},
        {L"", true, ""},
        // Each has a best-fit look-alike in the code page ("a", "c", "a").
        {L"gamma \u03b1.cla", false, "gamma ?.cla"},
        {L"\uff43liff.cla", false, "?liff.cla"},
        {L"\u0101.cla", false, "?.cla"},
        // A character of no look-alike at all.
        {L"\u4e00.cla", false, "?.cla"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ansi);
        std::string out;
        EXPECT_EQ(AfxWideToAnsiExact(c.wide, -1, out), c.held);
        EXPECT_EQ(out, c.ansi);
    }
    // A list of names (a folder and its files), as a multiple choice gives it.
    const wchar_t list[] = L"C:\\d\0a.cla\0\u03b2.cla\0";
    std::string out;
    EXPECT_FALSE(AfxWideToAnsiExact(list, sizeof(list) / sizeof(wchar_t), out));
    EXPECT_EQ(out, std::string("C:\\d\0a.cla\0?.cla\0\0", 18));
}

// Types into the file dialog that the interface thread shows, as a user
// would, and presses its OK button.
class DialogTyper {
public:
    explicit DialogTyper(std::wstring typed) : m_typed(std::move(typed)), m_uiThread(::GetCurrentThreadId()) {
        m_thread = std::thread([this] { Run(); });
    }
    ~DialogTyper() { Finish(); }
    bool Typed() const { return m_done; }
    // Whether the dialog, as shown, could be resized by its frame.
    bool Sizable() const { return m_sizable; }
    // Ends the typing; what was still up a while after OK was pressed
    // (dismissed so that the test goes on), or nothing.
    std::string Finish() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        return m_leftOpen;
    }

private:
    static std::vector<HWND> Dialogs(DWORD thread) {
        std::vector<HWND> found;
        ::EnumThreadWindows(
            thread,
            [](HWND h, LPARAM out) {
                char cls[32] = {};
                ::GetClassNameA(h, cls, sizeof(cls));
                if (::IsWindowVisible(h) && std::string(cls) == "#32770")
                    reinterpret_cast<std::vector<HWND>*>(out)->push_back(h);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    void Run() {
        HWND dialog = nullptr;
        for (int i = 0; i < 1500 && !m_stop && dialog == nullptr; ++i) {
            for (HWND h : Dialogs(m_uiThread))
                if (::GetDlgItem(h, cmb13) != nullptr || ::GetDlgItem(h, edt1) != nullptr) dialog = h;
            if (dialog == nullptr) ::Sleep(10);
        }
        if (dialog == nullptr) return;
        // Let the dialog finish filling itself in, or it may take the typed text back.
        ::Sleep(300);
        m_sizable = (::GetWindowLongW(dialog, GWL_STYLE) & WS_THICKFRAME) != 0;
        HWND combo = ::GetDlgItem(dialog, cmb13);
        HWND edit = combo != nullptr ? ::FindWindowExW(combo, nullptr, L"Edit", nullptr) : nullptr;
        if (edit == nullptr) edit = ::GetDlgItem(dialog, edt1);
        if (edit == nullptr) edit = combo;
        ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_typed.c_str()));
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
        m_done = true;
        // Whatever is still up after a while is noted and closed.
        for (int i = 0; i < 500 && !m_stop; ++i) ::Sleep(10);
        while (!m_stop) {
            for (HWND h : Dialogs(m_uiThread)) {
                wchar_t text[256] = {};
                ::GetWindowTextW(h, text, 256);
                m_leftOpen += "[window] ";
                for (const wchar_t* c = text; *c; ++c) m_leftOpen += *c < 128 ? static_cast<char>(*c) : '?';
                ::EnumChildWindows(
                    h,
                    [](HWND child, LPARAM out) {
                        char t[256] = {};
                        ::GetWindowTextA(child, t, sizeof(t));
                        if (*t) *reinterpret_cast<std::string*>(out) += std::string(" | ") + t;
                        return TRUE;
                    },
                    reinterpret_cast<LPARAM>(&m_leftOpen));
                m_leftOpen += "\n";
                ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            }
            for (int i = 0; i < 100 && !m_stop; ++i) ::Sleep(10);
        }
    }

    std::wstring m_typed;
    DWORD m_uiThread;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_sizable{false};
    std::string m_leftOpen;
};

std::wstring TempFolder() {
    wchar_t base[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, base);
    std::wstring folder = std::wstring(base) + L"clastor-file-dialog-" + std::to_wstring(::GetCurrentProcessId());
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

void WriteFile(const std::wstring& path, const char* text) {
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(h, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
    ::CloseHandle(h);
}

TEST(FileDialogName, TheRealDialogGivesTheTypedNameOrRefusesIt) {
    if (::GetACP() != 1252) GTEST_SKIP() << "the ANSI code page is not 1252";
    const std::wstring folder = TempFolder();
    std::string folderAnsi;
    ASSERT_TRUE(AfxWideToAnsiExact(folder.c_str(), -1, folderAnsi)) << "a temporary folder of plain letters";
    // The look-alike of the typed name exists: a save under it would replace it unasked.
    WriteFile(folder + L"\\gamma a.cla", "keep me");

    struct Case {
        const char* name;
        BOOL open;
        const wchar_t* typed;
        INT_PTR result;
        const char* chosen;  // the name handed back, or the message's name
        bool typedExists;    // an open needs the file; a save of a new name asks nothing
    };
    const Case cases[] = {
        {"save, a name the code page holds", FALSE, L"caf\u00e9.cla", IDOK, "caf\xe9.cla", false},
        {"save, a name it does not", FALSE, L"gamma \u03b1.cla", IDCANCEL, "gamma ?.cla", false},
        {"open, a name it does not", TRUE, L"gamma \u03b1.cla", IDCANCEL, "gamma ?.cla", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.typedExists)
            WriteFile(folder + L"\\" + c.typed, "typed");
        else
            ::DeleteFileW((folder + L"\\" + c.typed).c_str());
        MessageBoxRecorder boxes;
        CFileDialog dlg(c.open, "cla", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        "Clastor Files (*.cla)|*.cla|All Files (*.*)|*.*||");
        INT_PTR result = 0;
        {
            DialogTyper typer(folder + L"\\" + c.typed);
            result = dlg.DoModal();
            EXPECT_EQ(typer.Finish(), "");
            ASSERT_TRUE(typer.Typed()) << "the file dialog never showed";
        }
        EXPECT_EQ(result, c.result);
        if (c.result == IDOK) {
            EXPECT_EQ(std::string(dlg.GetPathName()), folderAnsi + "\\" + c.chosen);
            EXPECT_EQ(std::string(dlg.GetFileName()), c.chosen);
            EXPECT_EQ(std::string(dlg.GetFileExt()), "cla");
            EXPECT_TRUE(boxes.texts.empty());
        } else {
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_NE(boxes.texts[0].find(c.chosen), std::string::npos) << boxes.texts[0];
            EXPECT_NE(boxes.texts[0].find("cannot use in a file name"), std::string::npos);
            // The name shows as typed, not with '?' for the letters at fault.
            ASSERT_EQ(boxes.wideTexts.size(), 1u);
            EXPECT_NE(boxes.wideTexts[0].find(c.typed), std::wstring::npos);
        }
    }
    ::DeleteFileW((folder + L"\\gamma a.cla").c_str());
    ::DeleteFileW((folder + L"\\gamma \u03b1.cla").c_str());
    ::RemoveDirectoryW(folder.c_str());
}

// A name typed past 259 characters comes back whole or not at all: OK
// refuses it with a message that says it is too long, before the system's
// dialog copies it into a buffer of MAX_PATH (which ends the program on this
// platform), and leaves the dialog open; the file its first 259 characters
// name is neither chosen nor touched.
TEST(FileDialogName, TheRealDialogRefusesANameTooLong) {
    const std::wstring folder = TempFolder();
    for (const size_t length : {260u, 300u}) {
        for (const BOOL open : {FALSE, TRUE}) {
            SCOPED_TRACE(std::to_string(length) + (open ? " open" : " save"));
            std::wstring typed = folder + L"\\";
            while (typed.size() < length - 4) typed += L'n';
            typed += L".cla";
            const std::wstring lookAlike = typed.substr(0, MAX_PATH - 1);
            WriteFile(lookAlike, "keep me");
            MessageBoxRecorder boxes;
            CFileDialog dlg(open, "cla", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                            "Clastor Files (*.cla)|*.cla|All Files (*.*)|*.*||");
            INT_PTR result = 0;
            {
                DialogTyper typer(typed);
                result = dlg.DoModal();
                // Still open after the message, for a shorter name (the typer cancels it).
                EXPECT_NE(typer.Finish().find("[window]"), std::string::npos);
                ASSERT_TRUE(typer.Typed()) << "the file dialog never showed";
            }
            EXPECT_EQ(result, IDCANCEL) << dlg.GetPathName().GetLength();
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_NE(boxes.texts[0].find("too long"), std::string::npos) << boxes.texts[0];
            HANDLE h = ::CreateFileW(lookAlike.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            char bytes[16] = {};
            DWORD got = 0;
            ::ReadFile(h, bytes, sizeof bytes, &got, nullptr);
            ::CloseHandle(h);
            EXPECT_EQ(std::string(bytes, got), "keep me");
            ::DeleteFileW(lookAlike.c_str());
        }
    }
    ::RemoveDirectoryW(folder.c_str());
}

// A folder of exactly the given length below the temporary folder, made of
// as many levels as a deep project folder has.
std::wstring DeepFolder(const std::wstring& base, size_t length) {
    std::wstring folder = base;
    while (folder.size() + 1 < length) {
        const size_t left = length - folder.size();
        folder += L"\\" + std::wstring(left > 62 ? 60 : left - 1, L'd');
        ::CreateDirectoryW(folder.c_str(), nullptr);
    }
    return folder;
}

// Every name typed is measured whole before the system's dialog sees it, in
// quotes or not, relative to the dialog's folder or full: one past 259
// characters is refused with the long-name message (in quotes it used to end
// the program), and one that fits comes back whole without its quotes.
TEST(FileDialogName, QuotedAndRelativeNamesAreMeasuredWhole) {
    const std::wstring base = TempFolder();
    const std::wstring deep = DeepFolder(base, 236);
    ASSERT_EQ(deep.size(), 236u);
    std::string deepAnsi;
    ASSERT_TRUE(AfxWideToAnsiExact(deep.c_str(), -1, deepAnsi));
    // A name of the given whole length in the deep folder (its own part, or the full path).
    auto named = [&](size_t length, bool full) {
        std::wstring own;
        while (deep.size() + 1 + own.size() + 4 < length) own += L'n';
        own += L".cla";
        return full ? deep + L"\\" + own : own;
    };
    struct Case {
        const char* name;
        std::wstring typed;
        BOOL open;
        bool refused;
        size_t wholeLength;  // of the name handed back when it is not refused
    };
    const std::wstring copy1 = L"my rock fall model copy 1.cla";
    const Case cases[] = {
        {"quoted, relative, a user's copy", L"\"" + copy1 + L"\"", FALSE, true, 0},
        {"quoted, relative, a user's copy, open", L"\"" + copy1 + L"\"", TRUE, true, 0},
        {"unquoted, relative, a user's copy", copy1, FALSE, true, 0},
        {"quoted, full, 282", L"\"" + named(282, true) + L"\"", FALSE, true, 0},
        {"quoted, full, 282, open", L"\"" + named(282, true) + L"\"", TRUE, true, 0},
        {"quoted, full, 302", L"\"" + named(302, true) + L"\"", FALSE, true, 0},
        {"quoted, full, 302, open", L"\"" + named(302, true) + L"\"", TRUE, true, 0},
        {"quoted, relative, 260", L"\"" + named(260, false) + L"\"", FALSE, true, 0},
        {"quoted, relative, 302, open", L"\"" + named(302, false) + L"\"", TRUE, true, 0},
        {"unclosed quote, full, 282", L"\"" + named(282, true), FALSE, true, 0},
        {"the long one second of two", L"\"a.cla\" \"" + named(282, true) + L"\"", TRUE, true, 0},
        {"unquoted, full, 260", named(260, true), FALSE, true, 0},
        {"quoted, relative, 259", L"\"" + named(259, false) + L"\"", FALSE, false, 259},
        {"quoted, full, 258", L"\"" + named(258, true) + L"\"", FALSE, false, 258},
        {"unquoted, relative, 259", named(259, false), FALSE, false, 259},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxRecorder boxes;
        CFileDialog dlg(c.open, "cla", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        "Clastor Files (*.cla)|*.cla|All Files (*.*)|*.*||");
        dlg.m_ofn.lpstrInitialDir = deepAnsi.c_str();
        INT_PTR result = 0;
        std::string leftOpen;
        {
            DialogTyper typer(c.typed);
            result = dlg.DoModal();
            leftOpen = typer.Finish();
            ASSERT_TRUE(typer.Typed()) << "the file dialog never showed";
        }
        if (c.refused) {
            EXPECT_EQ(result, IDCANCEL);
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_NE(boxes.texts[0].find("too long"), std::string::npos) << boxes.texts[0];
            // Still open after the message, for a shorter name (the typer cancels it).
            EXPECT_NE(leftOpen.find("[window]"), std::string::npos);
        } else {
            EXPECT_EQ(leftOpen, "");
            EXPECT_TRUE(boxes.texts.empty());
            EXPECT_EQ(result, IDOK);
            const std::string chosen(dlg.GetPathName());
            EXPECT_EQ(chosen.size(), c.wholeLength) << chosen;
            EXPECT_EQ(chosen.find('"'), std::string::npos) << chosen;
            EXPECT_EQ(chosen.rfind(deepAnsi, 0), 0u) << chosen;
        }
    }
    for (std::wstring folder = deep; folder.size() > base.size(); folder.erase(folder.find_last_of(L'\\')))
        ::RemoveDirectoryW(folder.c_str());
    ::RemoveDirectoryW(base.c_str());
}

// A name typed without an extension is measured with the one the dialog
// puts on it before it closes: a full name of 256 to 259 characters without
// it is one of 260 to 263 with ".cla", refused with the long-name message and
// the dialog still open (it used to close, and the name was refused only
// after); one of 255 comes back whole, 259 characters with its extension.
TEST(FileDialogName, ANameWithoutAnExtensionIsMeasuredWithTheOneTheDialogAdds) {
    const std::wstring base = TempFolder();
    const std::wstring deep = DeepFolder(base, 236);
    std::string deepAnsi;
    ASSERT_TRUE(AfxWideToAnsiExact(deep.c_str(), -1, deepAnsi));
    const struct {
        size_t length;  // of the full name as typed, without an extension
        bool full;      // typed with its folder, or relative to the dialog's
    } cases[] = {{255, false}, {255, true}, {256, false}, {257, true}, {258, false}, {259, true}, {260, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + (c.full ? " typed full" : " typed relative"));
        std::wstring own;
        while (deep.size() + 1 + own.size() < c.length) own += L'n';
        MessageBoxRecorder boxes;
        CFileDialog dlg(FALSE, "cla", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        "Clastor Files (*.cla)|*.cla|All Files (*.*)|*.*||");
        dlg.m_ofn.lpstrInitialDir = deepAnsi.c_str();
        INT_PTR result = 0;
        std::string leftOpen;
        {
            DialogTyper typer(c.full ? deep + L"\\" + own : own);
            result = dlg.DoModal();
            leftOpen = typer.Finish();
            ASSERT_TRUE(typer.Typed()) << "the file dialog never showed";
        }
        const std::string named = deepAnsi + "\\" + std::string(own.begin(), own.end()) + ".cla";
        if (c.length + 4 > static_cast<size_t>(AFX_MAX_FILE_NAME)) {
            EXPECT_EQ(result, IDCANCEL);
            ASSERT_EQ(boxes.texts.size(), 1u);
            // The message names the file as the dialog would have made it.
            EXPECT_EQ(boxes.texts[0], "Unable to write file\n" + named + "\n" +
                                          std::string(AfxFileErrorText(ERROR_FILENAME_EXCED_RANGE)) +
                                          "\nPlease choose a shorter name, or a folder of a shorter name.");
            EXPECT_NE(leftOpen.find("[window]"), std::string::npos);  // still open, for a shorter name
        } else {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
            EXPECT_EQ(leftOpen, "");
            EXPECT_EQ(std::string(dlg.GetPathName()), named);
        }
    }
    for (std::wstring folder = deep; folder.size() > base.size(); folder.erase(folder.find_last_of(L'\\')))
        ::RemoveDirectoryW(folder.c_str());
    ::RemoveDirectoryW(base.c_str());
}

// File > Open of an existing file named without an extension: the dialog
// adds none to a name whose file exists, so a full name of 256 to 259
// characters opens as it stands (it used to be measured with ".cla" and
// refused as too long, naming a file that does not exist).
TEST(FileDialogName, AnExistingNameWithoutAnExtensionOpens) {
    const std::wstring base = TempFolder();
    const std::wstring deep = DeepFolder(base, 236);
    std::string deepAnsi;
    ASSERT_TRUE(AfxWideToAnsiExact(deep.c_str(), -1, deepAnsi));
    for (const size_t length : {255u, 256u, 257u, 258u, 259u}) {
        for (const bool full : {false, true}) {
            SCOPED_TRACE(std::to_string(length) + (full ? " typed full" : " typed relative"));
            std::wstring own;
            while (deep.size() + 1 + own.size() < length) own += L'n';
            const std::wstring path = deep + L"\\" + own;
            WriteFile(path, "a slope without an extension");
            MessageBoxRecorder boxes;
            CFileDialog dlg(TRUE, "cla", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                            "Clastor Files (*.cla)|*.cla|All Files (*.*)|*.*||");
            dlg.m_ofn.lpstrInitialDir = deepAnsi.c_str();
            INT_PTR result = 0;
            std::string leftOpen;
            {
                DialogTyper typer(full ? path : own);
                result = dlg.DoModal();
                leftOpen = typer.Finish();
                ASSERT_TRUE(typer.Typed()) << "the file dialog never showed";
            }
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
            EXPECT_EQ(leftOpen, "");
            EXPECT_EQ(std::string(dlg.GetPathName()), deepAnsi + "\\" + std::string(own.begin(), own.end()));
            ::DeleteFileW(path.c_str());
        }
    }
    for (std::wstring folder = deep; folder.size() > base.size(); folder.erase(folder.find_last_of(L'\\')))
        ::RemoveDirectoryW(folder.c_str());
    ::RemoveDirectoryW(base.c_str());
}

// A name proposed that is too long for the dialog (a drawings file beside a
// document of a long name) opens the dialog in that name's folder, with the
// name's own part: a name typed there lands in that folder, not elsewhere.
TEST(FileDialogName, AProposalTooLongOpensInItsFolder) {
    const std::wstring folder = TempFolder();
    std::string folderAnsi;
    ASSERT_TRUE(AfxWideToAnsiExact(folder.c_str(), -1, folderAnsi));
    std::string proposed = folderAnsi + "\\";
    while (proposed.size() < 266) proposed += 'p';
    proposed += " (window 2).clt";
    MessageBoxRecorder boxes;
    CFileDialog dlg(FALSE, "clt", proposed.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "Clastor Tools File(*.clt)|*.clt|All Files (*.*)|*.*||");
    INT_PTR result = 0;
    {
        DialogTyper typer(L"shorter.clt");
        result = dlg.DoModal();
        EXPECT_EQ(typer.Finish(), "");
        ASSERT_TRUE(typer.Typed()) << "the file dialog never showed";
    }
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(std::string(dlg.GetPathName()), folderAnsi + "\\shorter.clt");
    EXPECT_TRUE(boxes.texts.empty());
    ::RemoveDirectoryW(folder.c_str());
}

// The guard that refuses a name too long hooks the dialog; a hooked dialog
// keeps its sizing frame only when asked to, and a long name wants a wide one.
TEST(FileDialogName, TheGuardedDialogStaysResizable) {
    for (const BOOL open : {FALSE, TRUE}) {
        SCOPED_TRACE(open ? "open" : "save");
        MessageBoxRecorder boxes;
        CFileDialog dlg(open, "cla", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        "Clastor Files (*.cla)|*.cla|All Files (*.*)|*.*||");
        DialogTyper typer(L"no-such-slope.cla");
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(typer.Finish(), "");
        ASSERT_TRUE(typer.Typed()) << "the file dialog never showed";
        EXPECT_TRUE(typer.Sizable());
    }
}

}  // namespace
