/*
 * Checks a web service for a newer version of the product on a worker thread, lets the user choose
 * what to do, and arranges for an updater program to start. Init sets the product, settings key
 * and query address once, clears the download folder, asks on first run whether to check
 * automatically, and starts a check when one is automatic and due. StartCheck uses an atomic flag
 * so only one check runs; the worker reads one reply line, classifies it with ParseReply and, for
 * an update, accepts only an address under the configured download host. Choosing install stores
 * the updater in a mutex-guarded pending slot, which LaunchPendingUpdater empties as it starts it.
 * The automatic flag and the next check time are kept as registry values under the settings key.
 */
#include "app/WebUpdateClient.h"

#include <shellapi.h>

#include <atomic>
#include <cctype>
#include <mutex>

#include "app/MakerContact.h"
#include "app/PercentEncoding.h"
#include "app/UpdateAvailableDlg.h"
#include "framework/RegistryAccess.h"
#include "framework/FileNames.h"
#include "framework/Internet.h"
#include "framework/MessageBox.h"
#include "framework/OleDateTime.h"
#include "framework/WinApp.h"

// Shared by every method: Init fills the first three only while they are empty, and Reset empties
// them so that a later Init sets them again.
CString CWebUpdateClient::s_strProduct;
CString CWebUpdateClient::s_strSettingsKey;
CString CWebUpdateClient::s_strQueryUrl;
CString CWebUpdateClient::s_strHistoryUrl;
// Defaults that SetService can replace; the query address is composed from the query base only
// inside Init, so a later SetService changes it only after Reset and a new Init.
CString CWebUpdateClient::s_strQueryBase = MakerContact::kUpdateQuery;
CString CWebUpdateClient::s_strDownloadHost = MakerContact::kUpdateHost;

namespace {

// The updater chosen for installing, waiting for the program to close.
std::mutex g_pendingMutex;
// An empty program means nothing is pending; the mutex is needed because these are set on the
// check's worker thread and taken on whichever thread launches them.
CString g_pendingProgram;
CString g_pendingParameters;

// One check at a time: taken on the thread that asks for a check, before the
// worker starts, and given back by the worker when it ends.
std::atomic<bool> g_checkRunning{false};

void ShellLaunch(LPCSTR program, LPCSTR parameters) {
    ::ShellExecuteA(nullptr, "open", program, parameters, nullptr, SW_SHOWNORMAL);
}
// The launcher used by LaunchPendingUpdater and RunUpdater; ReplaceLauncher substitutes
// ShellLaunch for null, so it is never null.
CWebUpdateClient::LaunchFn g_launch = ShellLaunch;

// Letters, digits and ".-_" as they are; anything else percent-encoded.
CString EncodeQueryText(const CString& text) { return PercentEncode(text, ".-_"); }

// Excludes '%', '?', '#', ':', quotes and blanks, so an address carrying a query, fragment,
// encoded character or quote is refused.
bool IsAddressPathCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' || c == '~' || c == '/';
}

// Removes everything inside the folder but leaves the folder itself; failed deletions are ignored,
// so files in use stay behind.
void DeleteBelow(const CString& folder) {
    WIN32_FIND_DATAA found{};
    HANDLE h = ::FindFirstFileA(folder + "\\*.*", &found);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        const CString name = found.cFileName;
        // Without this skip the recursion would enter the folder itself and its parent.
        if (name == "." || name == "..") continue;
        const CString path = folder + "\\" + name;
        const DWORD attributes = found.dwFileAttributes;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            // A junction or a linked folder: the link goes, never what it points to.
            ::RemoveDirectoryA(path);
        } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            DeleteBelow(path);
            ::RemoveDirectoryA(path);
        } else {
            ::DeleteFileA(path);
        }
    } while (::FindNextFileA(h, &found));
    ::FindClose(h);
}

// The one %s takes the product name.
const char kFirstRunQuestion[] =
    "Would you like to enable automatic updates feature?\n\nIf you choose YES, %s will connect to Brevantics\n"
    "website once a day to check if there is a free update or patch available.\n\nNo personal information will be "
    "transmitted - only program name and version number.\n\nYou can also enable or disable this feature at any "
    "time by going to\nHelp -> Product Updates menu option";

} // namespace

// ---- set-up ----

void CWebUpdateClient::SetService(LPCSTR queryBase, LPCSTR downloadHost) {
    s_strQueryBase = queryBase != nullptr ? queryBase : MakerContact::kUpdateQuery;
    s_strDownloadHost = downloadHost != nullptr ? downloadHost : MakerContact::kUpdateHost;
}

void CWebUpdateClient::Reset() {
    s_strProduct.Empty();
    s_strSettingsKey.Empty();
    s_strQueryUrl.Empty();
}

// Returns the replaced launcher, or null when the default was in place, so passing the result back
// restores the previous state.
CWebUpdateClient::LaunchFn CWebUpdateClient::ReplaceLauncher(LaunchFn fn) {
    LaunchFn previous = g_launch;
    g_launch = fn != nullptr ? fn : ShellLaunch;
    return previous == ShellLaunch ? nullptr : previous;
}

// Returns StartCheck's result: 1 when a check was started, otherwise 0.
int CWebUpdateClient::Init(LPCSTR product) {
    if (s_strProduct.IsEmpty()) s_strProduct = product;
    if (s_strSettingsKey.IsEmpty()) {
        s_strSettingsKey = CString("Software\\Brevantics\\") + product;
        // BuildQuery reads under s_strSettingsKey, so the key must be set first; an empty query
        // leaves the query address empty, which makes StartCheck and RunCheck do nothing.
        const CString query = BuildQuery();
        s_strQueryUrl = query.IsEmpty() ? CString() : s_strQueryBase + query;
    }
    ClearTempFolder();
    if (!s_strSettingsKey.IsEmpty()) {
        CRegistryAccess registry;
        // A missing key or value means first run; SetAutomatic then creates the key and erases the
        // next check time, so answering yes makes a check due at once.
        if (!registry.SetKey(s_strSettingsKey, FALSE, KEY_ALL_ACCESS) || !registry.ValueExists("CheckWebAutomatic")) {
            CString question;
            question.Format(kFirstRunQuestion, static_cast<LPCSTR>(s_strProduct));
            SetAutomatic(AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES);
        }
    }
    if (IsAutomatic() && IsCheckDue()) return StartCheck(FALSE);
    return 0;
}

// Reads Version from HKEY_LOCAL_MACHINE, unlike the settings, which use the registry helper's
// default root. Example: product "My Tool", version "2.1" gives "My-Tool_2.1_", the space made a
// hyphen before encoding.
CString CWebUpdateClient::BuildQuery() {
    CRegistryAccess registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    if (s_strSettingsKey.IsEmpty() || !registry.SetKey(s_strSettingsKey, FALSE, KEY_READ)) return CString();
    CString product = s_strProduct;
    product.Replace(' ', '-');
    return EncodeQueryText(product) + "_" + EncodeQueryText(registry.ReadString("Version", CString())) + "_";
}

// ---- the check ----

bool CWebUpdateClient::IsCheckRunning() { return g_checkRunning.load(); }

int CWebUpdateClient::StartCheck(BOOL bInteractive) {
    if (s_strSettingsKey.IsEmpty() || s_strQueryUrl.IsEmpty()) return 0;
    bool idle = false;
    // Atomically turns the flag from false to true; if another check holds it, the exchange fails.
    if (!g_checkRunning.compare_exchange_strong(idle, true)) return 0;  // one is running: this request does nothing
    if (AfxBeginThread(CheckThread, reinterpret_cast<LPVOID>(static_cast<INT_PTR>(bInteractive ? 1 : 0)),
                       THREAD_PRIORITY_NORMAL, 0, 0, nullptr) == nullptr) {
        // No worker started, so nothing else would clear the flag.
        g_checkRunning = false;
        return 0;
    }
    return 1;
}

// Clears the running flag after RunCheck whether it returned or threw, so the next request can
// start a check.
UINT CWebUpdateClient::CheckThread(LPVOID pParam) {
    try {
        RunCheck(reinterpret_cast<INT_PTR>(pParam) == 1);
    } catch (...) {
        // Nothing of a failed check may reach the program; the next request tries again.
    }
    g_checkRunning = false;
    return 0;
}

// Runs on the worker thread. Messages appear only when interactive, except the update dialog; only
// a non-interactive "no update" schedules the next check, so other outcomes leave the check due.
void CWebUpdateClient::RunCheck(bool interactive) {
    if (s_strQueryUrl.IsEmpty() || s_strProduct.IsEmpty()) return;
    CInternetSession session(nullptr, 1, INTERNET_OPEN_TYPE_PRECONFIG);
    DWORD state = 0;
    session.QueryOption(INTERNET_OPTION_CONNECTED_STATE, state);
    if (!(state & INTERNET_STATE_CONNECTED)) {
        if (interactive) AfxMessageBox("You must activate your Internet connection, before using this feature");
        return;
    }
    CString line;
    bool read = false;
    try {
        // Only the first line of the reply is read.
        CInternetFile* file = session.OpenURL(
            s_strQueryUrl, 1, INTERNET_FLAG_RELOAD | INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_TRANSFER_BINARY);
        try {
            read = file->ReadString(line) != FALSE;
        } catch (...) {
            delete file;
            throw;
        }
        file->Close();
        delete file;
    } catch (CException* e) {
        if (interactive) e->ReportError(MB_ICONEXCLAMATION);
        e->Delete();
        return;
    }
    session.Close();
    if (!read) return;
    // A line containing both markers counts as an update, since YES_UPDATE is tested first.
    switch (ParseReply(line)) {
    case kUpdate: OnUpdateAvailable(line, interactive); break;
    case kNoUpdate:
        if (interactive)
            AfxMessageBox("This is the latest version available");
        else
            SetNextCheck(s_nRemindDays);
        break;
    case kNotFound:
        if (interactive)
            AfxMessageBox("Unable to determine update status\nPlease visit the Brevantics Website to determine\nif "
                          "updates are available");
        break;
    case kUnknown:
        if (interactive) AfxMessageBox("Error\nPlease contact technical support");
        break;
    }
}

void CWebUpdateClient::OnUpdateAvailable(const CString& line, bool interactive) {
    const CString address = ExtractDownloadAddress(line);
    if (address.IsEmpty()) {
        // A reply that names no trustworthy download is refused, whatever it claims.
        if (interactive)
            AfxMessageBox("The update service's answer could not be used.\nPlease visit the Brevantics Website to "
                          "determine\nif updates are available",
                          MB_ICONEXCLAMATION);
        return;
    }
    CUpdateAvailableDlg dialog;
    dialog.m_strHistoryUrl = s_strHistoryUrl;
    if (dialog.DoModal() != IDOK) return;
    switch (dialog.m_nChoice) {
    case CUpdateAvailableDlg::kInstall: {
        // The updater replaces the program's files, so it starts only once the
        // program has really closed: the program closes the normal way, asking to
        // save what is modified, and starts it on its way out. A close the user
        // cancels drops it.
        SetPendingUpdater(GetAppPath() + "UpdateBrevantics.exe", " -install \"" + address + "\"");
        CWinApp* app = AfxGetApp();
        // Posting WM_CLOSE lets the main window's own thread close the program, since this code
        // runs on the worker.
        if (app != nullptr && app->m_pMainWnd != nullptr && app->m_pMainWnd->GetSafeHwnd() != nullptr)
            ::PostMessageA(app->m_pMainWnd->GetSafeHwnd(), WM_CLOSE, 0, 0);
        else
            LaunchPendingUpdater();  // no window to close: nothing holds the program's files
        break;
    }
    // Remind and Never both change only the schedule; Never also erases the stored next check time
    // through SetAutomatic.
    case CUpdateAvailableDlg::kRemind: SetNextCheck(dialog.m_nDays); break;
    case CUpdateAvailableDlg::kNever: SetAutomatic(false); break;
    default: break;
    }
}

CWebUpdateClient::Reply CWebUpdateClient::ParseReply(const CString& line) {
    if (line.Find("YES_UPDATE") >= 0) return kUpdate;
    if (line.Find("NO_UPDATE") >= 0) return kNoUpdate;
    if (line.Find("NOT_FOUND") >= 0) return kNotFound;
    return kUnknown;
}

CString CWebUpdateClient::ExtractDownloadAddress(const CString& line) {
    const CString site = "https://" + s_strDownloadHost + "/";
    CString lower = line;
    lower.MakeLower();
    CString siteLower = site;
    siteLower.MakeLower();
    const int start = lower.Find(siteLower);
    // The address is a word of its own, not the tail of another address.
    if (start < 0 || (start > 0 && !std::isspace(static_cast<unsigned char>(line[start - 1])))) return CString();
    // The address runs to the next blank or the end of the line.
    int end = start;
    while (end < line.GetLength() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
    const CString address = line.Mid(start, end - start);
    const CString path = address.Mid(site.GetLength());
    // Four characters or fewer would leave only ".exe" with no file name.
    if (path.GetLength() <= 4) return CString();
    for (int i = 0; i < path.GetLength(); ++i)
        if (!IsAddressPathCharacter(path[i])) return CString();
    CString tail = path.Right(4);
    tail.MakeLower();
    if (tail != ".exe") return CString();
    return address;
}

// ---- settings ----

int CWebUpdateClient::ReadAutomatic() {
    // 0 without a settings key; an unopenable key counts as automatic, and a missing value reads
    // as 1.
    if (s_strSettingsKey.IsEmpty()) return 0;
    CRegistryAccess registry;
    if (!registry.SetKey(s_strSettingsKey, FALSE, KEY_ALL_ACCESS)) return 1;
    return registry.ReadBool("CheckWebAutomatic", 1);
}

bool CWebUpdateClient::IsAutomatic() { return !s_strSettingsKey.IsEmpty() && ReadAutomatic() > 0; }

void CWebUpdateClient::SetAutomatic(bool bAutomatic) {
    if (s_strSettingsKey.IsEmpty()) return;
    CRegistryAccess registry;
    if (!registry.SetKey(s_strSettingsKey, TRUE, KEY_ALL_ACCESS)) return;
    registry.WriteBool("CheckWebAutomatic", bAutomatic ? TRUE : FALSE);
    // Erasing the next check time makes IsCheckDue true at the next Init.
    registry.DeleteValue("CheckWebDateTime");
}

void CWebUpdateClient::ToggleAutomatic() {
    if (!s_strSettingsKey.IsEmpty()) SetAutomatic(!IsAutomatic());
}

void CWebUpdateClient::SetNextCheck(int nDays) {
    if (s_strSettingsKey.IsEmpty()) return;
    CRegistryAccess registry;
    if (!registry.SetKey(s_strSettingsKey, TRUE, KEY_ALL_ACCESS)) return;
    // Stores now plus nDays whole days; zero days makes the check due immediately.
    registry.WriteDateTime("CheckWebDateTime",
                           COleDateTime::GetCurrentTime() + COleDateTimeSpan(static_cast<long>(nDays), 0, 0, 0));
}

bool CWebUpdateClient::IsCheckDue() {
    CRegistryAccess registry;
    if (s_strSettingsKey.IsEmpty() || !registry.SetKey(s_strSettingsKey, FALSE, KEY_ALL_ACCESS)) return true;
    const COleDateTime now = COleDateTime::GetCurrentTime();
    // A missing value defaults to now, so the check is due.
    return now >= registry.ReadDateTime("CheckWebDateTime", now);
}

// ---- the updater and its download folder ----

void CWebUpdateClient::SetPendingUpdater(const CString& program, const CString& parameters) {
    std::lock_guard<std::mutex> lock(g_pendingMutex);
    g_pendingProgram = program;
    g_pendingParameters = parameters;
}

bool CWebUpdateClient::HasPendingUpdater() {
    std::lock_guard<std::mutex> lock(g_pendingMutex);
    return !g_pendingProgram.IsEmpty();
}

void CWebUpdateClient::DropPendingUpdater() { SetPendingUpdater(CString(), CString()); }

// Takes and empties the slot under the lock and launches outside it, so each stored updater starts
// at most once and a second call returns false.
bool CWebUpdateClient::LaunchPendingUpdater() {
    CString program, parameters;
    {
        std::lock_guard<std::mutex> lock(g_pendingMutex);
        program = g_pendingProgram;
        parameters = g_pendingParameters;
        g_pendingProgram.Empty();
        g_pendingParameters.Empty();
    }
    if (program.IsEmpty()) return false;
    g_launch(program, parameters);
    return true;
}

// Starts the updater with no parameters, independent of the pending slot.
void CWebUpdateClient::RunUpdater() { g_launch(GetAppPath() + "UpdateBrevantics.exe", nullptr); }

CString CWebUpdateClient::GetAppPath() {
    // Whole and exact, or none: a cut or look-alike folder would start
    // another program than the updater beside this one.
    CString dir;
    if (!AfxGetModuleFileName(nullptr, dir)) return CString();
    const int slash = dir.ReverseFind('\\');
    // Keeps the trailing backslash, so "C:\Prog\app.exe" gives "C:\Prog\"; a name with no
    // backslash gives an empty string.
    return slash >= 0 ? dir.Left(slash + 1) : CString();
}

CString CWebUpdateClient::GetTempFolder() {
    // Whole and exact, or none: the folder's contents are deleted, and a
    // look-alike or a name left empty would be another folder's.
    CString path;
    // An empty result makes ClearTempFolder delete nothing.
    if (!AfxGetTempFolder(path)) return CString();
    return path + "BrevanticsUpdateTemp";
}

void CWebUpdateClient::ClearTempFolder() {
    const CString folder = GetTempFolder();
    if (!folder.IsEmpty()) DeleteBelow(folder);
}
