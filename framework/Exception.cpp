/*
 * Defines the framework's exception classes, the text each one gives from GetErrorMessage, and the
 * throw helpers. The helpers throw pointers to objects made with new, which the catcher ends with
 * Delete; the out-of-memory helper throws one static object instead. ReportError asks the
 * exception for its text, falls back to a string resource and then to a fixed sentence, and passes
 * the result to the handler set by AfxSetReportErrorHandler.
 */
#include "framework/Exception.h"

#include "framework/MessageBox.h"
#include <algorithm>
#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)

namespace {

// Through the library's box, so that an error box has an owner like every
// other box (from a worker thread too) and cannot go behind the main window.
int DefaultReportError(LPCSTR lpszText, UINT nType)
{
    return AfxShowMessageBox(nullptr, lpszText, nullptr, nType, 0);
}

// Process-wide: every ReportError shows its message through this handler.
AfxReportErrorHandler g_reportError = DefaultReportError;

BOOL CopyMessage(const CString& text, LPSTR lpszError, UINT nMaxError)
{
    // With no buffer or a zero size, nothing is written.
    if (!lpszError || nMaxError == 0)
        return FALSE;
    // Keeps room for the terminator: with nMaxError 5, "Out of memory." copies "Out " and ends it
    // there.
    const size_t n = std::min<size_t>(static_cast<size_t>(text.GetLength()), nMaxError - 1);
    std::memcpy(lpszError, static_cast<LPCSTR>(text), n);
    lpszError[n] = '\0';
    // Empty text reports FALSE, so ReportError moves on to its fallbacks.
    return !text.IsEmpty();
}

// "the file" when no name is known, so every message reads as a sentence.
CString NameOrDefault(const CString& name)
{
    return name.IsEmpty() ? CString("the file") : name;
}

} // namespace

void AfxSetReportErrorHandler(AfxReportErrorHandler handler)
{
    // Null restores the default, so g_reportError is never null.
    g_reportError = handler ? handler : DefaultReportError;
}

void CException::Delete()
{
    // An object with m_bAutoDelete FALSE survives, so catch code may call Delete on every
    // exception it catches.
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    // The base class has no text of its own: it clears both outputs and returns FALSE, which sends
    // ReportError to its fallbacks.
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (lpszError && nMaxError)
        *lpszError = '\0';
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID)
{
    // Room for the longest file name a message may hold, so that none is cut.
    std::vector<char> text(40000);
    CString message;
    // Order of sources: the exception's own text, then the nMessageID resource, then a fixed
    // sentence; the handler's return value is passed back to the caller.
    if (GetErrorMessage(text.data(), static_cast<UINT>(text.size())))
        message = text.data();
    else if (nMessageID)
        message.LoadString(nMessageID);
    if (message.IsEmpty())
        message = "An unsupported operation was attempted.";
    return g_reportError(message, nType);
}

BOOL CMemoryException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    return CopyMessage("Out of memory.", lpszError, nMaxError);
}

BOOL CNotSupportedException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    return CopyMessage("An unsupported operation was attempted.", lpszError, nMaxError);
}

BOOL CArchiveException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    // Every cause, unknown ones included, yields a sentence, so this override returns TRUE
    // whenever it is given a buffer.
    const CString name = NameOrDefault(m_strFileName);
    CString text;
    switch (m_cause) {
    case readOnly: text = "Attempted to write to " + name + " while reading it."; break;
    case writeOnly: text = "Attempted to read from " + name + " while writing it."; break;
    case endOfFile: text = "Unexpected end of " + name + "."; break;
    case badIndex:
    case badClass:
    case badSchema:
    case generic:
    default: text = "Unexpected file format in " + name + "."; break;
    }
    return CopyMessage(text, lpszError, nMaxError);
}

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    const CString name = NameOrDefault(m_strFileName);
    CString text;
    // Each cause names the file; a cause not listed, generic included, gets the general sentence.
    switch (m_cause) {
    case fileNotFound: text = name + " was not found."; break;
    case badPath: text = name + " contains an invalid path."; break;
    case tooManyOpenFiles: text = name + " could not be opened because there are too many open files."; break;
    case accessDenied: text = "Access to " + name + " was denied."; break;
    case invalidFile: text = "An invalid file handle was associated with " + name + "."; break;
    case removeCurrentDir: text = name + " could not be removed because it is the current directory."; break;
    case directoryFull: text = name + " could not be created because the directory is full."; break;
    case badSeek: text = "Seek failed on " + name + "."; break;
    case hardIO: text = "A hardware I/O error was reported while accessing " + name + "."; break;
    case sharingViolation: text = "A sharing violation occurred while accessing " + name + "."; break;
    case lockViolation: text = "A locking violation occurred while accessing " + name + "."; break;
    case diskFull: text = "Disk full while accessing " + name + "."; break;
    case endOfFile: text = "An attempt was made to access " + name + " past its end."; break;
    default: text = "An unexpected error occurred while accessing " + name + "."; break;
    }
    return CopyMessage(text, lpszError, nMaxError);
}

int CFileException::OsErrorToException(LONG lOsError)
{
    // Maps a Windows error to a cause. For example, ERROR_ALREADY_EXISTS gives accessDenied and
    // ERROR_NO_MORE_FILES gives fileNotFound. Codes not listed give generic, and NO_ERROR gives
    // none.
    switch (lOsError) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_NO_MORE_FILES:
        return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_SAME_DEVICE:
    case ERROR_WRONG_DISK:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
        return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_SHARING_BUFFER_EXCEEDED:
        return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_CANNOT_MAKE:
    case ERROR_NETWORK_ACCESS_DENIED:
        return accessDenied;
    case ERROR_INVALID_HANDLE:
        return invalidFile;
    case ERROR_CURRENT_DIRECTORY:
    case ERROR_DIR_NOT_EMPTY:
        return removeCurrentDir;
    case ERROR_NEGATIVE_SEEK:
    case ERROR_SEEK_ON_DEVICE:
    case ERROR_SEEK:
        return badSeek;
    case ERROR_BAD_UNIT:
    case ERROR_NOT_READY:
    case ERROR_BAD_COMMAND:
    case ERROR_CRC:
    case ERROR_BAD_LENGTH:
    case ERROR_NOT_DOS_DISK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
        return hardIO;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
        return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return generic;
    }
}

void CFileException::ThrowOsError(LONG lOsError, LPCSTR lpszFileName)
{
    // Zero means no error, so nothing is thrown and the call simply returns.
    if (lOsError != 0)
        AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void AfxThrowMemoryException()
{
    // Shared and never deleted: making a new exception object may be the very
    // thing that cannot be done.
    static CMemoryException shared(FALSE);
    // Throws the address of the static, so every catch receives the same object.
    throw &shared;
}

void AfxThrowNotSupportedException()
{
    // Each of these helpers throws a new object; the catcher owns it and ends it with Delete, as
    // CDocument does.
    throw new CNotSupportedException;
}

void AfxThrowUserException()
{
    throw new CUserException;
}

void AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}

void AfxThrowFileException(int cause, LONG lOsError, LPCSTR lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}
