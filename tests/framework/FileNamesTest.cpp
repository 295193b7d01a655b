// Every name is used whole or refused, and only files on a disk are read or
// written: a name longer than the system's calls take is never cut to the
// file its first characters name, and a device's name ("aux.cla", "COM1.dxf")
// or a character device is refused before anything waits on it.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "framework/Afx.h"
#include "framework/FileDialog.h"
#include "framework/FileNames.h"
#include "framework/ReplacingFile.h"
#include "tests/support/LongNames.h"
#include "tests/support/UnixCommand.h"
#include "WindowTestSupport.h"


TEST(FileNames, FullNamesAreWholeOrRefusedWithTheReason)
{
    LongNameFolder folder("full");
    struct Case {
        std::string name;
        DWORD error;
    };
    const Case cases[] = {
        {folder.Name(259, ".cla"), ERROR_SUCCESS},
        {folder.Name(260, ".cla"), ERROR_FILENAME_EXCED_RANGE},
        {folder.Name(300, ".cla"), ERROR_FILENAME_EXCED_RANGE},
        // Devices, whatever their case, extension or folder.
        {"aux.cla", AFX_ERROR_NOT_DISK_FILE},
        {"AUX.dxf", AFX_ERROR_NOT_DISK_FILE},
        {folder.Folder() + "com1.cla", AFX_ERROR_NOT_DISK_FILE},
        {"com1.clm", AFX_ERROR_NOT_DISK_FILE},
        {"Nul", AFX_ERROR_NOT_DISK_FILE},
        {"nul.tar.gz", AFX_ERROR_NOT_DISK_FILE},
        {"con.txt", AFX_ERROR_NOT_DISK_FILE},
        {"LPT1.bmp", AFX_ERROR_NOT_DISK_FILE},
        // Names that only look like devices.
        {folder.Folder() + "com10.cla", ERROR_SUCCESS},
        {folder.Folder() + "auxiliary.cla", ERROR_SUCCESS},
        {folder.Folder() + "my aux.cla", ERROR_SUCCESS},
        {"", ERROR_INVALID_NAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.substr(c.name.size() > 40 ? c.name.size() - 40 : 0) + " of " +
                     std::to_string(c.name.size()));
        CString full;
        EXPECT_EQ(AfxGetFullFileName(c.name.c_str(), full), c.error);
        EXPECT_EQ(std::string(full), c.name);  // whole, and never cut when refused
        EXPECT_EQ(AfxCheckFileName(c.name.c_str()), c.error);
    }
    // A relative name is completed from the current folder.
    CString full;
    EXPECT_EQ(AfxGetFullFileName("slope.cla", full), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(std::string(full).substr(std::string(full).size() - 10), "\\slope.cla");
}

// A name in the system's long-name form ("\\?\C:\...", "\\?\UNC\...") is a
// file's name: it is held to the checks of its plain name, which it comes
// back as, and is read and written as that file. What follows "\\?\" and
// is no drive's or server's path, and every "\\.\" name, stays a device.
TEST(FileNames, LongNameFormsNameTheFileOfTheirPlainName)
{
    LongNameFolder folder("prefixed");
    const std::string lp = "\\\\?\\";
    struct Case {
        std::string name;
        DWORD error;
        std::string full;  // when it is used
    };
    const Case cases[] = {
        {lp + folder.Folder() + "plain.cla", ERROR_SUCCESS, folder.Folder() + "plain.cla"},
        {lp + folder.Name(259, ".cla"), ERROR_SUCCESS, folder.Name(259, ".cla")},
        {lp + folder.Name(260, ".cla"), ERROR_FILENAME_EXCED_RANGE, ""},
        {lp + "UNC\\clastor-server\\share\\models\\plain.cla", ERROR_SUCCESS,
         "\\\\clastor-server\\share\\models\\plain.cla"},
        {lp + "unc\\clastor-server\\share\\plain.cla", ERROR_SUCCESS, "\\\\clastor-server\\share\\plain.cla"},
        // Its plain name is a device's, which is how the program would open it.
        {lp + folder.Folder() + "aux.cla", AFX_ERROR_NOT_DISK_FILE, ""},
        // The long-name form takes a name as it stands; its plain name, completed, would be another file,
        // and a drive's relative or mixed name is no name there.
        {lp + folder.Folder() + "plain.cla.", AFX_ERROR_LONG_NAME_FORM, ""},
        {lp + folder.Folder() + "sub\\..\\plain.cla", AFX_ERROR_LONG_NAME_FORM, ""},
        {lp + "C:/models/plain.cla", AFX_ERROR_LONG_NAME_FORM, ""},
        {lp + "C:models\\plain.cla", AFX_ERROR_LONG_NAME_FORM, ""},
        {lp + "C:\\models/plain.cla", AFX_ERROR_LONG_NAME_FORM, ""},
        // The system's device space, after either prefix, with either slash.
        {lp + "pipe\\clastor-no-such-pipe", AFX_ERROR_PIPE, ""},
        {"//./pipe/clastor-no-such-pipe", AFX_ERROR_PIPE, ""},
        {lp + "C:", AFX_ERROR_DEVICE_PREFIX, ""},
        {lp + "COM1", AFX_ERROR_DEVICE_PREFIX, ""},
        {"\\\\.\\" + folder.Folder() + "plain.cla", AFX_ERROR_DEVICE_PREFIX, ""},
        {"\\\\.\\C:", AFX_ERROR_DEVICE_PREFIX, ""},
        {"//?/C:/models/plain.cla", AFX_ERROR_DEVICE_PREFIX, ""},
        {"//./C:/models/plain.cla", AFX_ERROR_DEVICE_PREFIX, ""},
        {"\\\\?/C:/models/plain.cla", AFX_ERROR_DEVICE_PREFIX, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 40) + "..." + c.name.substr(c.name.size() > 20 ? c.name.size() - 20 : 0));
        CString full;
        EXPECT_EQ(AfxGetFullFileName(c.name.c_str(), full), c.error);
        EXPECT_EQ(std::string(full), c.error == ERROR_SUCCESS ? c.full : c.name);
        EXPECT_EQ(AfxCheckFileName(c.name.c_str()), c.error);
        // The message says what the name holds: no reserved device name is among them.
        if (c.error != ERROR_SUCCESS && c.error != AFX_ERROR_NOT_DISK_FILE) {
            EXPECT_EQ(std::string(AfxFileErrorText(c.error)).find("aux, con"), std::string::npos);
        }
    }
    // Written, replaced and read by the long name, the file is the plain name's.
    for (const size_t length : {40u, 259u}) {
        const std::string plain = folder.Name(length, ".txt", 'p');
        SCOPED_TRACE(length);
        for (const char* text : {"first", "second"}) {
            DWORD error = 1;
            EXPECT_TRUE(CReplacingFile::WriteWhole((lp + plain).c_str(), std::string(text), &error));
            EXPECT_EQ(error, static_cast<DWORD>(ERROR_SUCCESS));
            EXPECT_EQ(LongNameFolder::Read(plain), text);
        }
        std::string content;
        EXPECT_TRUE(AfxReadWholeFile((lp + plain).c_str(), content, nullptr));
        EXPECT_EQ(content, "second");
        CFile file;
        ASSERT_TRUE(file.Open((lp + plain).c_str(), CFile::modeRead));
        EXPECT_EQ(std::string(file.GetFilePath()), plain);
        file.Close();
        LongNameFolder::Remove(plain);
    }
    // A server's share, where Wine finds one: written and read through
    // "\\?\UNC\...", the file is the share's.
    const std::string unixFolder = UnixNameOf(folder.Folder());
    const std::string shares = "${WINEPREFIX:-$HOME/.wine}/dosdevices/unc/clastor-server";
    if (!unixFolder.empty() &&
        RunUnixScript("mkdir -p " + shares + " && ln -sfn '" + unixFolder + "' " + shares + "/share") == 0) {
        const std::string share = "\\\\clastor-server\\share\\plain.txt";
        EXPECT_TRUE(CReplacingFile::WriteWhole((lp + "UNC" + share.substr(1)).c_str(), std::string("shared")));
        EXPECT_EQ(LongNameFolder::Read(folder.Folder() + "plain.txt"), "shared");
        std::string content;
        EXPECT_TRUE(AfxReadWholeFile((lp + "UNC" + share.substr(1)).c_str(), content, nullptr));
        EXPECT_EQ(content, "shared");
        LongNameFolder::Remove(folder.Folder() + "plain.txt");
        RunUnixScript("rm -rf " + shares + "; rmdir " + shares + "/.. 2>/dev/null; true");
    }
    EXPECT_TRUE(folder.Names().empty());  // no temporary file left
}

// A device is neither read nor written, and the refusal comes at once: a
// reader of a serial port or of Z:\dev\zero would never come back.
TEST(FileNames, DevicesAreNeverOpenedForReadingOrWriting)
{
    LongNameFolder folder("devices");
    std::vector<std::string> devices = {"aux.cla", folder.Folder() + "COM1.dxf", "nul", "com1.clm"};
    for (const std::string& device : CharacterDevices())
        devices.push_back(device);
    for (const std::string& device : devices) {
        SCOPED_TRACE(device);
        // A device's name is refused by its name; a device in a folder once opened.
        const DWORD refusal = device.rfind("Z:\\", 0) == 0 ? AFX_ERROR_DEVICE : AFX_ERROR_NOT_DISK_FILE;
        DWORD error = 0;
        EXPECT_EQ(AfxOpenDiskFileForReading(device.c_str(), &error), INVALID_HANDLE_VALUE);
        EXPECT_EQ(error, refusal);
        std::string content;
        EXPECT_FALSE(AfxReadWholeFile(device.c_str(), content, &error));
        EXPECT_EQ(error, refusal);

        CFile file;
        CFileException e;
        EXPECT_FALSE(file.Open(device.c_str(), CFile::modeRead, &e));
        EXPECT_EQ(e.m_lOsError, static_cast<LONG>(refusal));
        CStdioFile text;
        EXPECT_FALSE(text.Open(device.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText, &e));

        CReplacingFile writer;
        EXPECT_FALSE(writer.Begin(device.c_str()));
        EXPECT_EQ(writer.Error(), refusal);
    }
    // A file on a disk reads whole.
    const std::string plain = folder.Folder() + "plain.txt";
    LongNameFolder::Plant(plain, "line 1\r\nline 2");
    std::string content;
    DWORD error = 1;
    EXPECT_TRUE(AfxReadWholeFile(plain.c_str(), content, &error));
    EXPECT_EQ(content, "line 1\r\nline 2");
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_SUCCESS));
}

// What is no file on a disk is refused with a reason that says what it is: a
// pipe or a device in a folder is no name of the system's reserved ones, and
// the message says nothing of aux or com1 for it.
TEST(FileNames, EachThingThatIsNoFileSaysWhatItIs)
{
    struct Case {
        std::string name;
        DWORD error;
        const char* words;
    };
    std::vector<Case> cases = {
        {"aux.cla", AFX_ERROR_NOT_DISK_FILE, "names aux, con"},
        {"\\\\.\\pipe\\clastor-no-such-pipe", AFX_ERROR_PIPE, "It is a pipe"},
        {"\\\\.\\PIPE\\clastor.cla", AFX_ERROR_PIPE, "It is a pipe"},
        {"\\\\.\\C:", AFX_ERROR_DEVICE_PREFIX, "a prefix that this system reads as a device's"},
        {"//?/C:/models/plain.cla", AFX_ERROR_DEVICE_PREFIX, "a prefix that this system reads as a device's"},
    };
    for (const std::string& device : CharacterDevices())
        cases.push_back({device, AFX_ERROR_DEVICE, "It is a device, not a file on a disk."});
    // A FIFO that ctest's set-up made beside the program (absent when the
    // program runs on its own).
    if (::GetFileAttributesA("names-test.fifo") != INVALID_FILE_ATTRIBUTES)
        cases.push_back({"names-test.fifo", AFX_ERROR_PIPE, "It is a pipe"});
    // A pipe that is there: still refused by its name, never written.
    const HANDLE pipe = ::CreateNamedPipeA("\\\\.\\pipe\\clastor-names-test", PIPE_ACCESS_INBOUND,
                                           PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 64, 64, 0, nullptr);
    if (pipe != INVALID_HANDLE_VALUE)
        cases.push_back({"\\\\.\\pipe\\clastor-names-test", AFX_ERROR_PIPE, "It is a pipe"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DWORD error = 0;
        EXPECT_EQ(AfxOpenDiskFileForReading(c.name.c_str(), &error), INVALID_HANDLE_VALUE);
        EXPECT_EQ(error, c.error);
        CReplacingFile writer;
        EXPECT_FALSE(writer.Begin(c.name.c_str()));
        EXPECT_EQ(writer.Error(), c.error);
        EXPECT_TRUE(AfxIsNotDiskFile(c.error));
        const std::string text(AfxFileErrorText(c.error));
        EXPECT_NE(text.find(c.words), std::string::npos) << text;
        if (c.error != AFX_ERROR_NOT_DISK_FILE) {
            EXPECT_EQ(text.find("aux"), std::string::npos) << text;
        }
    }
    if (pipe != INVALID_HANDLE_VALUE)
        ::CloseHandle(pipe);
}

// A write to a name past the limit, or into a folder whose name leaves no
// room for the temporary file beside the target, fails before a byte is
// written, and the file the cut name would give keeps its bytes.
TEST(FileNames, WritersTakeWholeNamesOrNone)
{
    LongNameFolder folder("writers");
    for (size_t length : {260u, 261u, 300u}) {
        SCOPED_TRACE(length);
        const std::string name = folder.Name(length, ".bmp");
        const std::string lookAlike = LongNameFolder::Cut(name);
        LongNameFolder::Plant(lookAlike, "the user's own file");
        DWORD error = 0;
        EXPECT_FALSE(CReplacingFile::WriteWhole(name.c_str(), std::string(1000, 'p'), &error));
        EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
        EXPECT_EQ(LongNameFolder::Read(lookAlike), "the user's own file");
        EXPECT_FALSE(LongNameFolder::Exists(name));
        EXPECT_EQ(folder.Names().size(), 1u);  // no temporary file left
        ::DeleteFileA(lookAlike.c_str());
    }
    // 259 characters are whole.
    const std::string longest = folder.Name(259, ".bmp");
    EXPECT_TRUE(CReplacingFile::WriteWhole(longest.c_str(), std::string("whole")));
    EXPECT_EQ(LongNameFolder::Read(longest), "whole");
    ::DeleteFileA(longest.c_str());

    // A folder of 250 characters takes a short name, but no temporary name
    // of eleven characters beside it.
    std::string deep = folder.Folder();
    while (deep.size() < 249)
        deep += 'd';
    deep += '\\';
    ASSERT_TRUE(::CreateDirectoryA(deep.c_str(), nullptr));
    DWORD error = 0;
    EXPECT_FALSE(CReplacingFile::WriteWhole((deep + "a.cla").c_str(), std::string("x"), &error));
    EXPECT_EQ(error, AFX_ERROR_FOLDER_TOO_LONG);
    ::RemoveDirectoryA(deep.c_str());
}

TEST(FileNames, EveryReasonIsWorded)
{
    struct Case {
        DWORD error;
        const char* words;
    };
    const Case cases[] = {
        {ERROR_FILENAME_EXCED_RANGE, "too long"},
        {AFX_ERROR_FOLDER_TOO_LONG, "folder's name is too long"},
        {AFX_ERROR_NOT_DISK_FILE, "device"},
        {AFX_ERROR_PIPE, "pipe"},
        {AFX_ERROR_DEVICE, "device"},
        {ERROR_ALREADY_EXISTS, "exists already"},
        {ERROR_DISK_FULL, "disk is full"},
        {ERROR_HANDLE_DISK_FULL, "disk is full"},
        {ERROR_ACCESS_DENIED, "denied"},
        {ERROR_FILE_NOT_FOUND, "does not exist"},
        {ERROR_NO_UNICODE_TRANSLATION, "current folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_NE(std::string(AfxFileErrorText(c.error)).find(c.words), std::string::npos);
    }
    EXPECT_TRUE(AfxFileErrorText(ERROR_SUCCESS).IsEmpty());
    EXPECT_FALSE(AfxFileErrorText(ERROR_CRC).IsEmpty());  // the system's words, or the code
    EXPECT_EQ(std::string(AfxFileFailureMessage("Unable to write file", "C:\\a.cla", ERROR_DISK_FULL)),
              "Unable to write file\nC:\\a.cla\nThe disk is full.");
}

TEST(FileNames, TheProgramsOwnNamesAreWholeAndExact)
{
    wchar_t wide[32768];
    const DWORD n = ::GetModuleFileNameW(nullptr, wide, 32768);
    CString name;
    ASSERT_TRUE(AfxGetModuleFileName(nullptr, name));
    EXPECT_EQ(static_cast<DWORD>(name.GetLength()), n);
    EXPECT_EQ(AfxAnsiToWide(name), std::wstring(wide, n));

    CString folder;
    ASSERT_TRUE(AfxGetTempFolder(folder));
    EXPECT_EQ(folder.Right(1), "\\");
    ASSERT_TRUE(AfxGetCurrentFolder(folder));
    EXPECT_FALSE(folder.IsEmpty());
}

// A long name breaks into lines, between its folders where it can, so that a
// message box that shows it fits the screen.
TEST(FileNames, LongNamesBreakIntoLinesInMessages)
{
    EXPECT_EQ(std::string(AfxWrapLongRuns("Unable to open file\nC:\\data\\slope.cla", 40)),
              "Unable to open file\nC:\\data\\slope.cla");
    const std::string name = "C:\\Users\\engineer\\Documents\\Projects\\Highway_12\\" + std::string(70, 'x') + ".cla";
    const std::string wrapped(AfxWrapLongRuns(("Unable to open file\n" + name + "\nThe name is too long.").c_str(), 40));
    std::string joined;
    size_t longest = 0, start = 0;
    for (size_t i = 0; i <= wrapped.size(); ++i) {
        if (i == wrapped.size() || wrapped[i] == '\n') {
            longest = std::max(longest, i - start);
            start = i + 1;
        } else {
            joined += wrapped[i];
        }
    }
    EXPECT_LE(longest, 40u);
    EXPECT_EQ(joined, "Unable to open file" + name + "The name is too long.");  // nothing lost
    EXPECT_NE(wrapped.find("Projects\\\n"), std::string::npos) << wrapped;  // broken after a folder
    EXPECT_EQ(AfxWrapLongRuns(L"a \u03b1\u03b1\u03b1\u03b1\u03b1\u03b1\u03b1\u03b1\u03b1\u03b1", 8),
              L"a \u03b1\u03b1\u03b1\u03b1\u03b1\u03b1\u03b1\u03b1\n\u03b1\u03b1");
}

namespace {

// The rectangle of the message box the interface thread shows, taken from
// another thread, which then closes it.
struct BoxWatcher {
    explicit BoxWatcher(DWORD uiThread) : thread([this, uiThread] { Watch(uiThread); }) {}
    ~BoxWatcher()
    {
        if (thread.joinable())
            thread.join();
    }
    void Watch(DWORD uiThread)
    {
        for (int i = 0; i < 500 && !found; ++i) {
            ::EnumThreadWindows(
                uiThread,
                [](HWND h, LPARAM self) {
                    auto* w = reinterpret_cast<BoxWatcher*>(self);
                    char cls[32] = {};
                    ::GetClassNameA(h, cls, sizeof cls);
                    if (std::string(cls) == "#32770" && ::IsWindowVisible(h)) {
                        ::GetWindowRect(h, &w->rect);
                        w->found = true;
                        ::PostMessageA(h, WM_COMMAND, IDOK, 0);
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(this));
            if (!found)
                ::Sleep(10);
        }
    }
    RECT rect{};
    std::atomic<bool> found{false};
    std::thread thread;
};

}  // namespace

TEST(FileNames, AMessageWithALongNameFitsTheScreen)
{
    LongNameFolder folder("box");
    const std::string text = "Unable to open file\n" + folder.Name(300, ".cla") + "\nThe name is too long.";
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "wide" : "ANSI");
        BoxWatcher watcher(::GetCurrentThreadId());
        if (wide)
            AfxMessageBoxW(AfxAnsiToWide(text.c_str()).c_str(), MB_OK);
        else
            AfxMessageBox(text.c_str(), MB_OK);
        watcher.thread.join();
        ASSERT_TRUE(watcher.found);
        EXPECT_GE(watcher.rect.left, 0);
        EXPECT_LE(watcher.rect.right, screenWidth);
        EXPECT_LT(watcher.rect.right - watcher.rect.left, screenWidth / 2);
    }
}

namespace {

struct ChosenName {
    static inline std::string path;
    static INT_PTR Answer(CCommonDialog* dialog)
    {
        static_cast<CFileDialog*>(dialog)->SetPathName(path.c_str());
        return IDOK;
    }
};

}  // namespace

// Every file dialog hands back the whole name, or none with a message that
// says the name is too long.
TEST(FileNames, FileDialogsRefuseNamesTooLong)
{
    LongNameFolder folder("dialog");
    const AfxCommonDialogHook previous = AfxSetCommonDialogHook(&ChosenName::Answer);
    for (BOOL open : {TRUE, FALSE}) {
        for (size_t length : {259u, 260u, 300u}) {
            SCOPED_TRACE(std::to_string(length) + (open ? " open" : " save"));
            ChosenName::path = folder.Name(length, ".cla");
            MessageBoxRecorder boxes;
            CFileDialog dialog(open, "cla", nullptr, OFN_HIDEREADONLY, "Clastor Files (*.cla)|*.cla||");
            if (length <= 259) {
                EXPECT_EQ(dialog.DoModal(), IDOK);
                EXPECT_EQ(std::string(dialog.GetPathName()), ChosenName::path);
                EXPECT_TRUE(boxes.texts.empty());
            } else {
                EXPECT_EQ(dialog.DoModal(), IDCANCEL);
                ASSERT_EQ(boxes.texts.size(), 1u);
                EXPECT_NE(boxes.texts[0].find("too long"), std::string::npos) << boxes.texts[0];
                EXPECT_NE(boxes.texts[0].find(ChosenName::path), std::string::npos);
            }
        }
    }
    AfxSetCommonDialogHook(previous);
}
