// The File menu's commands on slope documents, as the user chooses them from
// the frame's menu (the file dialog answered by the test), the recent-file
// list, and a document named on the command line.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "app/DocumentLink.h"
#include "framework/Document.h"
#include "framework/FileDialog.h"
#include "model/DocumentDependencies.h"
#include "model/DocumentFormatServices.h"
#include "res/dialogs-shell.h"
#include "res/resource.h"
#include "tests/support/LongNames.h"
#include "view/TalusimView.h"

namespace {

std::wstring Widen(const std::string& text) {
    std::wstring wide(text.size() + 1, L'\0');
    wide.resize(static_cast<size_t>(
        ::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), static_cast<int>(wide.size())) - 1));
    return wide;
}

std::string ReadWholeFile(const std::wstring& path) {
    std::string text;
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "(missing)";
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(h, buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
    ::CloseHandle(h);
    return text;
}

void WriteWholeFile(const std::wstring& path, const std::string& text) {
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(h);
}

// What the shell hands a window that files are dropped on: a block of where
// the names begin, the drop point, and the names, here in wide characters.
// (The header that declares the block clashes with the program's ShellLink.)
struct DropBlock {
    DWORD namesOffset;
    POINT point;
    BOOL nonClient;
    BOOL wide;
};

HDROP DroppedFiles(const std::wstring& path) {
    const size_t bytes = sizeof(DropBlock) + (path.size() + 2) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GHND, bytes);
    auto* drop = static_cast<DropBlock*>(::GlobalLock(memory));
    drop->namesOffset = sizeof(DropBlock);
    drop->wide = TRUE;
    std::copy(path.begin(), path.end(), reinterpret_cast<wchar_t*>(drop + 1));
    ::GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

std::string TempPath(const char* name) {
    char folder[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

// The file dialog, answered with the file the user would choose.
struct ChosenFile {
    static inline std::string path;
    static inline int asked = 0;
    static inline BOOL open = FALSE;
    static INT_PTR Answer(CCommonDialog* dlg) {
        auto* file = dynamic_cast<CFileDialog*>(dlg);
        if (file == nullptr) return IDCANCEL;
        ++asked;
        open = file->m_bOpenFileDialog;
        file->SetPathName(path.c_str());
        return IDOK;
    }
    explicit ChosenFile(const std::string& chosen) {
        path = chosen;
        asked = 0;
        previous = AfxSetCommonDialogHook(&Answer);
    }
    ~ChosenFile() { AfxSetCommonDialogHook(previous); }
    AfxCommonDialogHook previous = nullptr;
};

} // namespace

class FileCommands : public ShellTest {
protected:
    void SetUp() override {
        MessageBoxRecorder boxes;
        app->CloseAllDocuments(FALSE);
        Idle();
    }

    static void Command(UINT id) {
        frame->SendMessage(WM_COMMAND, id);
        Idle();
    }

    static CTalusimDoc* ActiveSlopeDocument() {
        CView* view = ActiveChildView();
        return ShellLink::IsSlopeView(view) ? static_cast<CTalusimView*>(view)->GetDocument() : nullptr;
    }

    static int WindowCount() {
        int n = 0;
        for (HWND h = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
            if (::GetWindow(h, GW_OWNER) == nullptr) ++n;
        return n;
    }

    // A slope typed into the command line and ended, as the user draws one.
    static void TypeSlope(CTalusimDoc* doc) {
        auto* view = static_cast<CTalusimView*>(ActiveChildView());
        doc->BeginDefineSlope();
        for (const char* p : {"0,30", "20,15", "40,10"}) {
            frame->m_wndPromptBar.SetDlgItemText(IDC_COMMAND_LINE, p);
            view->SendDoneEvent();
        }
        view->SendDoneEvent();
    }

    static int SlopeVertexCount(CTalusimDoc* doc) { return doc->GetSlope() ? doc->GetSlope()->GetVertexCount() : 0; }
};

TEST_F(FileCommands, NewSaveCloseReopenOpenAndSaveAsFromTheMenu) {
    MessageBoxRecorder boxes;
    const std::string first = TempPath("shell-file-journey.cla");
    const std::string second = TempPath("shell-file-journey-2.cla");
    ::DeleteFileA(first.c_str());
    ::DeleteFileA(second.c_str());

    Command(ID_FILE_NEW);
    ASSERT_EQ(WindowCount(), 1);
    CTalusimDoc* doc = ActiveSlopeDocument();
    ASSERT_NE(doc, nullptr);
    TypeSlope(doc);
    ASSERT_EQ(SlopeVertexCount(doc), 3);
    EXPECT_TRUE(doc->IsModified());

    // Save of an untitled document asks for a name.
    {
        ChosenFile chosen(first);
        Command(ID_FILE_SAVE);
        EXPECT_EQ(ChosenFile::asked, 1);
        EXPECT_FALSE(ChosenFile::open);
    }
    EXPECT_NE(::GetFileAttributesA(first.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_STREQ(doc->GetTitle(), "shell-file-journey.cla");
    ASSERT_NE(app->m_pRecentFileList, nullptr);
    EXPECT_EQ(lstrcmpiA((*app->m_pRecentFileList)[0], first.c_str()), 0);

    // Close of a saved document asks nothing; the recent file brings it back.
    Command(ID_FILE_CLOSE);
    EXPECT_EQ(WindowCount(), 0);
    Command(ID_FILE_MRU_FILE1);
    ASSERT_EQ(WindowCount(), 1);
    doc = ActiveSlopeDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(SlopeVertexCount(doc), 3);

    // Close of a changed document asks; No closes it and leaves the file as saved.
    doc->SetModifiedFlag(TRUE);
    MessageBoxRecorder::answers.push_back(IDNO);
    Command(ID_FILE_CLOSE);
    ASSERT_EQ(MessageBoxRecorder::texts.size(), 1u);
    EXPECT_NE(MessageBoxRecorder::texts[0].find("shell-file-journey.cla"), std::string::npos);
    EXPECT_EQ(WindowCount(), 0);

    // Open asks for the file; Save As writes a second one under the new name.
    {
        ChosenFile chosen(first);
        Command(ID_FILE_OPEN);
        EXPECT_TRUE(ChosenFile::open);
    }
    doc = ActiveSlopeDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(SlopeVertexCount(doc), 3);
    {
        ChosenFile chosen(second);
        Command(ID_FILE_SAVE_AS);
        EXPECT_EQ(ChosenFile::asked, 1);
    }
    EXPECT_STREQ(doc->GetTitle(), "shell-file-journey-2.cla");
    EXPECT_NE(::GetFileAttributesA(second.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(lstrcmpiA((*app->m_pRecentFileList)[0], second.c_str()), 0);
    EXPECT_EQ(lstrcmpiA((*app->m_pRecentFileList)[1], first.c_str()), 0);
    EXPECT_EQ(MessageBoxRecorder::texts.size(), 1u);

    // The list is kept under the program's key for the next start.
    app->SaveStdProfileSettings();
    EXPECT_EQ(lstrcmpiA(app->GetProfileString("Recent File List", "File1"), second.c_str()), 0);
    EXPECT_EQ(lstrcmpiA(app->GetProfileString("Recent File List", "File2"), first.c_str()), 0);
    HKEY key = nullptr;
    EXPECT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Brevantics\\Clastor\\Recent File List", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    if (key != nullptr) ::RegCloseKey(key);

    app->CloseAllDocuments(FALSE);
    ::DeleteFileA(first.c_str());
    ::DeleteFileA(second.c_str());
}

TEST_F(FileCommands, ADocumentNamedOnTheCommandLineOpensInASlopeWindow) {
    MessageBoxRecorder boxes;
    const std::string path = TempPath("shell-command-line.cla");
    {
        Command(ID_FILE_NEW);
        CTalusimDoc* doc = ActiveSlopeDocument();
        ASSERT_NE(doc, nullptr);
        TypeSlope(doc);
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
        app->CloseAllDocuments(FALSE);
        Idle();
    }
    // The program started as "clastor.exe <path>".
    CCommandLineInfo info;
    CWinApp::ParseCommandLine(info, (L"clastor.exe \"" + Widen(path) + L"\"").c_str());
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_FALSE(info.m_bUnusableFileName);
    ASSERT_TRUE(app->ProcessShellCommand(info));
    Idle();
    CTalusimDoc* doc = ActiveSlopeDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_STREQ(doc->GetTitle(), "shell-command-line.cla");
    EXPECT_EQ(SlopeVertexCount(doc), 3);
    EXPECT_TRUE(boxes.texts.empty());

    // A file that cannot be read ends the start with the document layer's message.
    app->CloseAllDocuments(FALSE);
    Idle();
    CCommandLineInfo missing;
    missing.m_nShellCommand = CCommandLineInfo::FileOpen;
    missing.m_strFileName = TempPath("no-such-document.cla").c_str();
    EXPECT_FALSE(app->ProcessShellCommand(missing));
    EXPECT_EQ(boxes.texts.size(), 1u);
    ::DeleteFileA(path.c_str());
}

// The document's reader runs out of memory half-way through a file: the open
// ends as a refused one does, with the message and no document left behind.
TEST_F(FileCommands, AnOpenThatRunsOutOfMemoryLeavesNoDocumentBehind) {
    MessageBoxRecorder boxes;
    const std::string path = TempPath("shell-out-of-memory.cla");
    Command(ID_FILE_NEW);
    CTalusimDoc* saved = ActiveSlopeDocument();
    ASSERT_NE(saved, nullptr);
    TypeSlope(saved);
    ASSERT_TRUE(saved->OnSaveDocument(path.c_str()));
    app->CloseAllDocuments(FALSE);
    Idle();
    // A document the user is working on, which the open must not disturb.
    Command(ID_FILE_NEW);
    CTalusimDoc* working = ActiveSlopeDocument();
    ASSERT_NE(working, nullptr);
    TypeSlope(working);
    auto documents = [] {
        std::vector<CDocument*> list;
        for (POSITION t = app->GetFirstDocTemplatePosition(); t != nullptr;) {
            CDocTemplate* docTemplate = app->GetNextDocTemplate(t);
            for (POSITION d = docTemplate->GetFirstDocPosition(); d != nullptr;)
                list.push_back(docTemplate->GetNextDoc(d));
        }
        return list;
    };
    const std::vector<CDocument*> before = documents();
    ASSERT_EQ(before.size(), 1u);

    // The real reader fills the document, then an allocation cannot be met.
    struct Exhausted : CDocumentFormatServices {
        CDocumentFormatServices* real = nullptr;
        bool ReadTextDocument(CTalusimDoc& doc, LPCSTR file, bool* notText) override {
            real->ReadTextDocument(doc, file, notText);
            volatile size_t huge = size_t(1) << 62;
            std::unique_ptr<char[]> block(new char[huge]);
            return block[0] != 0;
        }
    } exhausted;
    exhausted.real = InstallDocumentFormatServices(&exhausted);
    {
        ChosenFile chosen(path);
        Command(ID_FILE_OPEN);
    }
    InstallDocumentFormatServices(exhausted.real);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Insufficient memory to perform operation."});
    EXPECT_EQ(documents(), before);
    EXPECT_EQ(WindowCount(), 1);
    EXPECT_EQ(ActiveSlopeDocument(), working);

    // With the memory there, the same file opens.
    {
        ChosenFile chosen(path);
        Command(ID_FILE_OPEN);
    }
    CTalusimDoc* opened = ActiveSlopeDocument();
    ASSERT_NE(opened, nullptr);
    EXPECT_STREQ(opened->GetTitle(), "shell-out-of-memory.cla");
    EXPECT_EQ(SlopeVertexCount(opened), 3);
    EXPECT_EQ(documents().size(), 2u);
    EXPECT_EQ(boxes.texts.size(), 1u);
    app->CloseAllDocuments(FALSE);
    ::DeleteFileA(path.c_str());
}

// A file named on the command line, dropped on the frame or kept in the
// recent-file list opens under its own name, or is refused with the file
// dialogs' message where the code page cannot hold the name: never in its
// place the look-alike file beside it, which stays as it was.
TEST_F(FileCommands, NamesFromTheCommandLineDropsAndTheRecentListAreExactOrRefused) {
    if (::GetACP() != 1252) GTEST_SKIP() << "the ANSI code page is not 1252";
    const std::string plain = TempPath("names-plain.cla");
    {
        MessageBoxRecorder boxes;
        Command(ID_FILE_NEW);
        CTalusimDoc* doc = ActiveSlopeDocument();
        ASSERT_NE(doc, nullptr);
        TypeSlope(doc);
        ASSERT_TRUE(doc->OnSaveDocument(plain.c_str()));
        app->CloseAllDocuments(FALSE);
        Idle();
    }
    const std::string saved = ReadWholeFile(Widen(plain));
    const std::wstring folder = Widen(TempPath(""));
    const std::wstring lookAlike = folder + L"gamma a.cla";
    for (const wchar_t* name : {L"gamma a.cla", L"gamma \u03b1.cla", L"caf\u00e9.cla"})
        WriteWholeFile(folder + name, saved);

    enum Way { commandLine, dropped, recentList };
    const struct {
        const char* what;
        Way way;
        const wchar_t* name;
        const char* title;  // null: refused
    } cases[] = {
        {"command line, alpha", commandLine, L"gamma \u03b1.cla", nullptr},
        {"command line, e acute", commandLine, L"caf\u00e9.cla", "caf\xe9.cla"},
        {"dropped, alpha", dropped, L"gamma \u03b1.cla", nullptr},
        {"dropped, e acute", dropped, L"caf\u00e9.cla", "caf\xe9.cla"},
        {"recent list, alpha", recentList, L"gamma \u03b1.cla", nullptr},
        {"recent list, e acute", recentList, L"caf\u00e9.cla", "caf\xe9.cla"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring path = folder + c.name;
        MessageBoxRecorder boxes;
        switch (c.way) {
        case commandLine: {
            CCommandLineInfo info;
            CWinApp::ParseCommandLine(info, (L"clastor.exe \"" + path + L"\"").c_str());
            EXPECT_EQ(app->ProcessShellCommand(info), c.title != nullptr);
            break;
        }
        case dropped:
            frame->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(DroppedFiles(path)));
            break;
        case recentList: {
            // As an earlier run (or another program) left it in the registry.
            app->WriteProfileString("Recent File List", nullptr, nullptr);
            HKEY key = nullptr;
            ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Brevantics\\Clastor\\Recent File List", 0,
                                        nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                      ERROR_SUCCESS);
            ::RegSetValueExW(key, L"File1", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                             static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
            ::RegCloseKey(key);
            app->LoadStdProfileSettings(4);
            ASSERT_EQ(app->m_pRecentFileList->GetCount(), 1);
            Command(ID_FILE_MRU_FILE1);
            // A name that cannot be used leaves the list, as a file that is gone does.
            EXPECT_EQ(app->m_pRecentFileList->GetCount(), c.title != nullptr ? 1 : 0);
            break;
        }
        }
        Idle();
        CTalusimDoc* doc = ActiveSlopeDocument();
        if (c.title != nullptr) {
            ASSERT_NE(doc, nullptr);
            EXPECT_STREQ(doc->GetTitle(), c.title);
            EXPECT_EQ(SlopeVertexCount(doc), 3);
            EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
        } else {
            EXPECT_EQ(doc, nullptr) << doc->GetPathName();
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_NE(boxes.texts[0].find("gamma ?.cla"), std::string::npos) << boxes.texts[0];
            // Shown as typed: the letter at fault is there to see.
            ASSERT_EQ(boxes.wideTexts.size(), 1u);
            EXPECT_NE(boxes.wideTexts[0].find(L"gamma \u03b1.cla"), std::wstring::npos);
            EXPECT_NE(boxes.texts[0].find("cannot use in a file name"), std::string::npos) << boxes.texts[0];
        }
        // Saved and closed: the look-alike is never written, nor opened.
        if (doc != nullptr) {
            doc->SetModifiedFlag(TRUE);
            EXPECT_TRUE(doc->DoFileSave());
        }
        EXPECT_EQ(ReadWholeFile(lookAlike), saved);
        app->CloseAllDocuments(FALSE);
        Idle();
    }
    for (const wchar_t* name : {L"gamma a.cla", L"gamma \u03b1.cla", L"caf\u00e9.cla"})
        ::DeleteFileW((folder + name).c_str());
    ::DeleteFileA(plain.c_str());
    while (app->m_pRecentFileList->GetCount() > 0) app->m_pRecentFileList->Remove(0);
}

// Every way a name comes in takes it whole or refuses it: a name of 259
// characters opens and saves as itself; a longer one is refused with a
// message that says it is too long, and the document its first 259
// characters name is neither opened nor written. A device's name ("aux.cla",
// "COM1.cla") is refused at once, with the reason, instead of being read for ever.
TEST_F(FileCommands, LongNamesAndDevicesThroughEveryWayANameComesIn) {
    LongNameFolder folder("commands");
    std::string saved;
    {
        MessageBoxRecorder boxes;
        Command(ID_FILE_NEW);
        CTalusimDoc* doc = ActiveSlopeDocument();
        ASSERT_NE(doc, nullptr);
        TypeSlope(doc);
        const std::string plain = folder.Folder() + "plain.cla";
        ASSERT_TRUE(doc->OnSaveDocument(plain.c_str()));
        saved = LongNameFolder::Read(plain);
        LongNameFolder::Remove(plain);
        app->CloseAllDocuments(FALSE);
        Idle();
    }
    enum Way { commandLine, dropped, recentList, fileOpen, saveAs };
    const char* const wayNames[] = {"command line", "dropped", "recent list", "File Open", "Save As"};
    // A name in the system's long-name form is the file of its plain name,
    // held to the same checks; a "\\.\" name is a device's.
    const std::string longForm = "\\\\?\\";
    std::string slashed = folder.Folder();
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    const struct {
        std::string name;
        const char* reason;  // null: used whole
        std::string file;    // the file's own name, where it is not the name given
    } names[] = {
        {folder.Name(259, ".cla"), nullptr, ""},
        {folder.Name(260, ".cla"), "too long", ""},
        {folder.Name(300, ".cla"), "too long", ""},
        {folder.Folder() + "aux.cla", "device", ""},
        {folder.Folder() + "COM1.cla", "device", ""},
        {longForm + folder.Folder() + "plain.cla", nullptr, folder.Folder() + "plain.cla"},
        {longForm + folder.Name(259, ".cla"), nullptr, folder.Name(259, ".cla")},
        {longForm + folder.Name(260, ".cla"), "too long", folder.Name(260, ".cla")},
        {"\\\\.\\" + folder.Folder() + "plain.cla", "device", ""},
        // The system reads "//?/" as "\\.\"; after "\\?\" it takes "/" as part of a name.
        {"//?/" + slashed + "plain.cla", "device", ""},
        {longForm + slashed + "plain.cla", "exactly as it stands", folder.Folder() + "plain.cla"},
    };
    for (const auto& n : names) {
        const std::string& file = n.file.empty() ? n.name : n.file;
        for (const Way way : {commandLine, dropped, recentList, fileOpen, saveAs}) {
            if (way == commandLine && n.name[0] == '/') continue;  // there a switch, not a name
            SCOPED_TRACE(std::string(wayNames[way]) + ", " + n.name.substr(0, 8) + "..." +
                         n.name.substr(n.name.size() - 12) + " of " + std::to_string(n.name.size()));
            const std::string lookAlike = LongNameFolder::Cut(file);
            const bool device = std::string(n.reason ? n.reason : "") == "device";
            if (!device) {
                LongNameFolder::Plant(file, saved);
                if (lookAlike != file) LongNameFolder::Plant(lookAlike, "the user's other file");
            }
            MessageBoxRecorder boxes;
            switch (way) {
            case commandLine: {
                CCommandLineInfo info;
                CWinApp::ParseCommandLine(info, (L"clastor.exe \"" + Widen(n.name) + L"\"").c_str());
                EXPECT_EQ(app->ProcessShellCommand(info), n.reason == nullptr);
                break;
            }
            case dropped:
                frame->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(DroppedFiles(Widen(n.name))));
                break;
            case recentList: {
                app->WriteProfileString("Recent File List", nullptr, nullptr);
                app->WriteProfileString("Recent File List", "File1", n.name.c_str());
                app->LoadStdProfileSettings(4);
                ASSERT_EQ(app->m_pRecentFileList->GetCount(), 1);
                Command(ID_FILE_MRU_FILE1);
                EXPECT_EQ(app->m_pRecentFileList->GetCount(), n.reason == nullptr ? 1 : 0);
                break;
            }
            case fileOpen: {
                ChosenFile chosen(n.name);
                Command(ID_FILE_OPEN);
                break;
            }
            case saveAs: {
                Command(ID_FILE_NEW);
                CTalusimDoc* fresh = ActiveSlopeDocument();
                ASSERT_NE(fresh, nullptr);
                TypeSlope(fresh);
                ChosenFile chosen(n.name);
                Command(ID_FILE_SAVE_AS);
                // Refused: the document keeps its changes and no name.
                if (n.reason != nullptr) {
                    EXPECT_TRUE(fresh->IsModified());
                    EXPECT_TRUE(fresh->GetPathName().IsEmpty());
                    fresh->SetModifiedFlag(FALSE);
                    app->CloseAllDocuments(FALSE);
                }
                break;
            }
            }
            Idle();
            CTalusimDoc* doc = ActiveSlopeDocument();
            if (n.reason == nullptr) {
                ASSERT_NE(doc, nullptr);
                EXPECT_EQ(std::string(doc->GetPathName()), file);
                EXPECT_EQ(SlopeVertexCount(doc), 3);
                EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
                // Ctrl+S writes the file of the whole name.
                doc->SetModifiedFlag(TRUE);
                EXPECT_TRUE(doc->DoFileSave());
                EXPECT_EQ(LongNameFolder::Read(file).substr(0, 30), saved.substr(0, 30));
            } else {
                EXPECT_EQ(doc, nullptr) << doc->GetPathName();
                ASSERT_EQ(boxes.texts.size(), 1u);
                EXPECT_NE(boxes.texts[0].find(n.name), std::string::npos) << boxes.texts[0];
                EXPECT_NE(boxes.texts[0].find(n.reason), std::string::npos) << boxes.texts[0];
            }
            if (!device && lookAlike != file) {
                EXPECT_EQ(LongNameFolder::Read(lookAlike), "the user's other file");
                EXPECT_EQ(LongNameFolder::Read(file), saved);
            }
            app->CloseAllDocuments(FALSE);
            Idle();
            for (const std::string& left : folder.Names()) LongNameFolder::Remove(folder.Folder() + left);
        }
    }
    app->WriteProfileString("Recent File List", nullptr, nullptr);
    app->LoadStdProfileSettings(4);
}
