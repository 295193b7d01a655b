/*
 * Runs the Page Setup dialog over a working copy of the page settings, kept in inches, while the
 * spins, the paper fields and the auto-format list show them in the chosen unit. ShowSettings
 * pushes the record into the controls and ReadControls pulls it back. m_bBusy is held across every
 * refill so that the change notifications it raises return at once. Margin typing is debounced by
 * a timer before MarginsEdited runs. Apply reads the controls, puts the record on the printer and
 * sends it to the main frame. OnOK applies and closes; OnCancel restores the copy taken in
 * OnInitDialog and sends that instead.
 */
#include "app/PageSetupDlg.h"

#include <cmath>

#include "app/MainFrame.h"
#include "framework/RegistryAccess.h"
#include "framework/DataExchange.h"
#include "framework/MessageBox.h"
#include "framework/WinApp.h"
#include "res/dialogs-pagesetup.h"
#include "res/resource.h"

namespace {

// The timer id, the pause in milliseconds after the last keystroke, and the factor from the
// record's inches to the shown centimetres.
constexpr UINT_PTR kTypingTimer = 1;
constexpr UINT kTypingDelay = 500;
constexpr double kCmPerInch = 2.54;

// The four margins in the order of the edits and spins: top, right, left, bottom.
double* Margin(CPageSettings& s, int i)
{
    // Index 0 is top, 1 right, 2 left and 3 bottom, matching kEditIds and kSpinIds; i must be 0 to
    // 3.
    double* margins[] = {&s.m_dTop, &s.m_dRight, &s.m_dLeft, &s.m_dBottom};
    return margins[i];
}
const int kEditIds[] = {IDC_PAGE_MARGIN_TOP, IDC_PAGE_MARGIN_RIGHT, IDC_PAGE_MARGIN_LEFT, IDC_PAGE_MARGIN_BOTTOM};
const int kSpinIds[] = {IDC_PAGE_SPIN_TOP, IDC_PAGE_SPIN_RIGHT, IDC_PAGE_SPIN_LEFT, IDC_PAGE_SPIN_BOTTOM};
// Top and bottom run along the paper's height, left and right along its width.
bool Vertical(int i)
{
    return i == 0 || i == 3;
}

// A length as the height and width fields show it: to the margins' two decimals.
double ShownLength(double inches, double perInch)
{
    // Rounds to hundredths after converting, e.g. 8.27 in shown in cm: 8.27 × 2.54 = 21.0058, ×
    // 100 = 2100.58, rounded 2101, shown 21.01.
    return std::round(inches * perInch * 100.0) / 100.0;
}

}  // namespace

// Filled in by the application at start-up; the dialog reads and appends format names to it.
CString CPageSetupDlg::s_strAutoFormatsKey;

BEGIN_MESSAGE_MAP(CPageSetupDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_PAGE_AUTO_FORMAT, OnSelChangeAutoFormat)
    ON_BN_CLICKED(IDC_PAGE_PORTRAIT, OnOrientation)
    ON_BN_CLICKED(IDC_PAGE_LANDSCAPE, OnOrientation)
    ON_EN_CHANGE(IDC_PAGE_MARGIN_TOP, OnMarginEditChange)
    ON_EN_CHANGE(IDC_PAGE_MARGIN_LEFT, OnMarginEditChange)
    ON_EN_CHANGE(IDC_PAGE_MARGIN_RIGHT, OnMarginEditChange)
    ON_EN_CHANGE(IDC_PAGE_MARGIN_BOTTOM, OnMarginEditChange)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_PAGE_AUTO_APPLY, OnAutoApply)
    ON_BN_CLICKED(IDC_PAGE_PRINT_MARGINS, OnPrintMargins)
    ON_BN_CLICKED(IDC_PAGE_INCHES, OnInches)
    ON_BN_CLICKED(IDC_PAGE_CENTIMETERS, OnCentimeters)
    ON_BN_CLICKED(IDC_PAGE_SAVE_FORMAT, OnSaveAutoFormat)
    ON_BN_CLICKED(IDC_PAGE_DELETE_FORMAT, OnDeleteAutoFormat)
    ON_WM_DESTROY()
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

CPageSetupDlg::CPageSetupDlg(CWnd* pParent) : CDialog(IDD_PAGE_SETUP, pParent) {}

void CPageSetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_AUTO_FORMAT, m_autoFormats);
    // The four edits and spins are subclassed in kEditIds order, so m_edits[i] and m_spins[i] are
    // the margin Margin(…, i) addresses.
    for (int i = 0; i < 4; ++i) {
        DDX_Control(pDX, kEditIds[i], m_edits[i]);
        DDX_Control(pDX, kSpinIds[i], m_spins[i]);
    }
    DDX_Radio(pDX, IDC_PAGE_PORTRAIT, m_nOrientation);
    DDX_Check(pDX, IDC_PAGE_PRINT_MARGINS, m_bPrintMargins);
    DDX_Check(pDX, IDC_PAGE_AUTO_APPLY, m_bAutoApply);
    DDX_Text(pDX, IDC_PAGE_PAPER_HEIGHT, m_dShownHeight);
    DDX_Text(pDX, IDC_PAGE_PAPER_WIDTH, m_dShownWidth);
}

BOOL CPageSetupDlg::OnInitDialog()
{
    m_bBusy = TRUE;
    // Set before CDialog::OnInitDialog, whose UpdateData(FALSE) puts m_nOrientation into the radio
    // buttons.
    m_nOrientation = m_settings.m_bPortrait ? 0 : 1;
    CDialog::OnInitDialog();
    m_hPortrait = AfxGetApp()->LoadIcon(IDI_PORTRAIT);
    m_hLandscape = AfxGetApp()->LoadIcon(IDI_LANDSCAPE);
    CheckUnit(m_settings.m_bInches);
    FillAutoFormats();
    // Clamped before the backup is taken, so Cancel restores the clamped values rather than the
    // caller's originals.
    ClampMargins(m_settings);
    m_backup = m_settings;
    m_bBackupPrintMargins = m_bPrintMargins;
    ShowSettings();
    m_bBusy = FALSE;
    EnableDelete();
    return TRUE;
}

void CPageSetupDlg::FillAutoFormats()
{
    m_autoFormats.ResetContent();
    for (int i = 0; i < kBuiltInFormats; ++i)
        m_autoFormats.AddString(BuiltInFormatName(i));
    if (s_strAutoFormatsKey.IsEmpty())
        return;
    HKEY key = nullptr;
    // With the key missing or unopenable the list holds only the built-in rows.
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, s_strAutoFormatsKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    char name[261];
    for (DWORD i = 0;; ++i) {
        // Reset on each pass because RegEnumKeyExA overwrites it with the name's length.
        DWORD length = sizeof(name);
        if (::RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        // User rows follow the built-ins, so every row index >= kBuiltInFormats is a user format.
        m_autoFormats.AddString(name);
    }
    ::RegCloseKey(key);
}

void CPageSetupDlg::ShowSettings()
{
    m_bBusy = TRUE;
    // The working settings stay in inches; only what is shown is converted,
    // so that no path through the dialog can convert them twice.
    const BOOL inches = m_settings.m_bInches;
    const double perInch = inches ? 1.0 : kCmPerInch;
    for (int i = 0; i < 4; ++i) {
        const double offset = (Vertical(i) ? m_settings.m_dOffsetY : m_settings.m_dOffsetX) * perInch;
        const double paper = (Vertical(i) ? m_settings.m_dPaperHeight : m_settings.m_dPaperWidth) * perInch;
        m_spins[i].SetDecimals(2);
        // The spin runs from the printer offset to the paper length less two offsets. With 0.25 in
        // offsets on 11 in paper that is 0.25 to 10.5 in steps of 0.25. In cm it is 0.635 to 26.67
        // in steps of 0.5.
        m_spins[i].SetRange(offset, paper - 2 * offset, inches ? 0.25 : 0.5);
        m_spins[i].SetValue(*Margin(m_settings, i) * perInch);
    }
    m_dShownHeight = ShownLength(m_settings.m_dPaperHeight, perInch);
    m_dShownWidth = ShownLength(m_settings.m_dPaperWidth, perInch);
    m_nOrientation = m_settings.m_bPortrait ? 0 : 1;
    // An index of -1 clears the list's selection, which is how a custom set-up is shown.
    m_autoFormats.SetCurSel(m_settings.m_nAutoFormat);
    if (CWnd* save = GetDlgItem(IDC_PAGE_SAVE_FORMAT))
        save->EnableWindow(m_settings.m_nAutoFormat == -1);
    ShowOrientationIcon(m_nOrientation == 1);
    // Pushes the paper fields and the orientation radio; margin edits are filled by the spins
    // above.
    UpdateData(FALSE);
    m_bBusy = FALSE;
}

int CPageSetupDlg::ReadControls()
{
    UpdateData(TRUE);
    // A margin whose text is not a number keeps the value it had: letters are no 0.
    const double perInch = m_settings.m_bInches ? 1.0 : kCmPerInch;
    for (int i = 0; i < 4; ++i) {
        double shown = 0.0;
        // The shown value is divided back to inches, e.g. 2.54 shown in cm becomes 1.0.
        if (m_spins[i].ReadValue(shown))
            *Margin(m_settings, i) = shown / perInch;
    }
    m_settings.m_bPortrait = m_nOrientation == 0;
    // After MarkCustom this reads -1, so a hand-set record is stored as having no auto-format.
    m_settings.m_nAutoFormat = m_autoFormats.GetCurSel();
    return m_settings.m_nAutoFormat;
}

int CPageSetupDlg::MarginNotANumber() const
{
    for (int i = 0; i < 4; ++i) {
        double value = 0.0;
        if (!m_spins[i].ReadValue(value))
            return i;
    }
    return -1;
}

bool CPageSetupDlg::CheckMargins()
{
    const int i = MarginNotANumber();
    if (i < 0)
        return true;
    AfxMessageBox(AfxLoadLibraryString(AFX_IDP_PARSE_REAL), MB_ICONEXCLAMATION, AFX_IDP_PARSE_REAL);
    if (CWnd* edit = GetDlgItem(kEditIds[i])) {
        // WM_NEXTDLGCTL with a TRUE lParam moves the dialog's focus to that edit handle; the text
        // is then selected whole for retyping.
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit->GetSafeHwnd()), TRUE);
        edit->SendMessage(EM_SETSEL, 0, -1);
    }
    return false;
}

void CPageSetupDlg::SendToFrame()
{
    // Lives on the stack; SendMessage returns only after the frame has handled it, so the pointer
    // passed stays valid throughout.
    CPageSetupResult result;
    result.settings = m_settings;
    result.printMargins = m_bPrintMargins;
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_PAGE_SETUP_RESULT, reinterpret_cast<WPARAM>(&result));
}

void CPageSetupDlg::Apply()
{
    // The controls are read first, so the printer and frame get what the user sees, not the last
    // stored record.
    ReadControls();
    ApplyRecordToPrinter(m_settings);
    SendToFrame();
}

void CPageSetupDlg::ApplyRecordToPrinter(CPageSettings& settings)
{
    // The user's own formats need the list's row; the rest the printer side knows.
    if (settings.m_nAutoFormat >= kBuiltInFormats) {
        // Clearing the flag means a later ClampMargins only clamps, since the printer has now been
        // set from this record.
        s_bFirstUse = FALSE;
        ApplyAutoFormat(settings, settings.m_nAutoFormat, TRUE);
        return;
    }
    ApplyToPrinter(settings);
}

void CPageSetupDlg::ApplyAutoFormat(CPageSettings& settings, int index, BOOL toPrinter)
{
    if (index >= 0 && index < kBuiltInFormats) {
        ApplyBuiltInFormat(settings, index, toPrinter);
        return;
    }
    // Index -1, the custom set-up, takes neither branch: the record keeps its margins and is only
    // clamped.
    if (index >= kBuiltInFormats) {
        if (!toPrinter) {
            // Without the printer, its page is read first and the saved format's margins and
            // orientation are laid over it. With the printer, the format turns the printer first
            // and the page is read afterwards, so paper size follows the new orientation.
            ReadPrinterPage(settings);
            LoadUserFormat(settings, FALSE);
        } else {
            LoadUserFormat(settings, TRUE);
            ReadPrinterPage(settings);
        }
    }
    settings.m_nAutoFormat = index;
    ClampToOffsets(settings);
}

void CPageSetupDlg::LoadUserFormat(CPageSettings& settings, BOOL toPrinter)
{
    // Uses the list's current row rather than an index argument, so the selection must already be
    // on the format.
    const int row = m_autoFormats.GetCurSel();
    if (row < kBuiltInFormats || s_strAutoFormatsKey.IsEmpty())
        return;
    CString name;
    m_autoFormats.GetLBText(row, name);
    CRegistryAccess registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    if (!registry.SetKey(s_strAutoFormatsKey + name, FALSE, KEY_ALL_ACCESS))
        return;
    // A value absent from the key keeps the record's current one; an absent orientation means
    // portrait.
    settings.m_dTop = registry.ReadDouble("top", settings.m_dTop);
    settings.m_dBottom = registry.ReadDouble("bottom", settings.m_dBottom);
    settings.m_dLeft = registry.ReadDouble("left", settings.m_dLeft);
    settings.m_dRight = registry.ReadDouble("right", settings.m_dRight);
    settings.m_bPortrait = registry.ReadBool("portrait", TRUE);
    if (toPrinter)
        SetPrinterOrientation(!settings.m_bPortrait);
}

void CPageSetupDlg::OnSelChangeAutoFormat()
{
    if (m_bBusy)
        return;
    // The format picked replaces margins typed just before it: their pause
    // must not come later and make the set-up custom again.
    KillTimer(kTypingTimer);
    m_bBusy = TRUE;
    if (m_bAutoApply) {
        Apply();
    } else {
        ReadControls();
        // Without auto-apply only the record changes; the printer is untouched until OK.
        ApplyAutoFormat(m_settings, m_autoFormats.GetCurSel(), FALSE);
    }
    ShowSettings();
    m_bBusy = FALSE;
    EnableDelete();
    // A just-picked format is not custom, so there is nothing new to save.
    if (CWnd* save = GetDlgItem(IDC_PAGE_SAVE_FORMAT))
        save->EnableWindow(FALSE);
}

void CPageSetupDlg::OnOrientation()
{
    if (m_bBusy)
        return;
    m_bBusy = TRUE;
    // Done before reading, so ReadControls stores -1 as the auto-format.
    MarkCustom();
    if (m_bAutoApply) {
        Apply();
        ShowSettings();
    } else {
        const BOOL wasPortrait = m_settings.m_bPortrait;
        ReadControls();
        // Clicking the radio already checked changes nothing, and the margins are not swapped.
        if (m_settings.m_bPortrait != wasPortrait) {
            ShowOrientationIcon(!m_settings.m_bPortrait);
            SwapOrientation(m_settings);
            ShowSettings();
        }
    }
    m_bBusy = FALSE;
    EnableDelete();
}

void CPageSetupDlg::OnMarginEditChange()
{
    if (m_bBusy)
        return;
    // The notification's wParam carries the edit's id in its low word, telling which of the four
    // edits changed.
    const MSG* message = GetCurrentMessage();
    const int id = message != nullptr ? LOWORD(message->wParam) : 0;
    DWORD start = 0, end = 0;
    if (CWnd* edit = GetDlgItem(id))
        edit->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Each keystroke restarts the 500 ms timer, since SetTimer with the same id replaces it. A
    // caret and selection both at 0 take the margins at once.
    if (start != 0 || end != 0) {
        // The user is typing: the margins are taken once the typing pauses.
        SetTimer(kTypingTimer, kTypingDelay, nullptr);
    } else {
        KillTimer(kTypingTimer);
        MarginsEdited();
    }
}

void CPageSetupDlg::OnTimer(UINT_PTR id)
{
    // Other timer ids go to the base class.
    if (id != kTypingTimer) {
        CDialog::OnTimer(id);
        return;
    }
    KillTimer(kTypingTimer);
    MarginsEdited();
}

void CPageSetupDlg::MarginsEdited()
{
    // Text that is no number yet is still being typed: nothing is applied,
    // and OK says what is wrong.
    if (m_bBusy || MarginNotANumber() >= 0)
        return;
    m_bBusy = TRUE;
    MarkCustom();
    // Without auto-apply the edit only marks the set-up custom; OK reads the margins later.
    if (m_bAutoApply)
        Apply();
    m_bBusy = FALSE;
    EnableDelete();
}

void CPageSetupDlg::OnAutoApply()
{
    UpdateData(TRUE);
    // Turning auto-apply off does nothing at once; turning it on pushes the current state out.
    if (m_bAutoApply) {
        Apply();
        ShowSettings();
    }
}

void CPageSetupDlg::OnPrintMargins()
{
    UpdateData(TRUE);
    if (m_bAutoApply)
        Apply();
}

void CPageSetupDlg::SetUnit(BOOL inches)
{
    if (!CheckMargins()) {
        // Resets the radio buttons the click has just changed.
        CheckUnit(m_settings.m_bInches);   // the unit stays until the margins are numbers
        return;
    }
    // Read in the old unit before switching, so 2.54 shown in cm becomes 1.0 in and is then shown
    // as 1.00.
    ReadControls();
    m_settings.m_bInches = inches;
    CheckUnit(inches);
    ShowSettings();
}

void CPageSetupDlg::CheckUnit(BOOL inches)
{
    CheckDlgButton(IDC_PAGE_INCHES, inches ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_PAGE_CENTIMETERS, inches ? BST_UNCHECKED : BST_CHECKED);
}

void CPageSetupDlg::OnInches()
{
    SetUnit(TRUE);
}

void CPageSetupDlg::OnCentimeters()
{
    SetUnit(FALSE);
}

void CPageSetupDlg::OnSaveAutoFormat()
{
    CAutoFormatNameDlg name(this);
    // CheckMargins runs first, so a bad margin stops the name dialog from opening; a one-character
    // name is dropped silently.
    if (!CheckMargins() || name.DoModal() != IDOK || name.m_strName.GetLength() < 2)
        return;
    // The record is stored in inches whatever unit is shown.
    ReadControls();
    if (!s_strAutoFormatsKey.IsEmpty()) {
        CRegistryAccess registry;
        registry.SetRootKey(HKEY_CURRENT_USER);
        if (registry.SetKey(s_strAutoFormatsKey + name.m_strName, TRUE, KEY_ALL_ACCESS)) {
            registry.WriteBool("portrait", m_settings.m_bPortrait);
            registry.WriteDouble("top", m_settings.m_dTop);
            registry.WriteDouble("bottom", m_settings.m_dBottom);
            registry.WriteDouble("left", m_settings.m_dLeft);
            registry.WriteDouble("right", m_settings.m_dRight);
        }
    }
    FillAutoFormats();
    // If nothing was written, FindUserFormat gives -1 and the selection is cleared.
    m_autoFormats.SetCurSel(FindUserFormat(name.m_strName));
    EnableDelete();
}

int CPageSetupDlg::FindUserFormat(const CString& name)
{
    // Only the user's rows, and only the whole name: a name that begins a
    // built-in one ("Port") must not select it, or OK would put the built-in
    // margins in place of the ones just saved. Registry names ignore case.
    const int count = m_autoFormats.GetCount();
    // Starts after the seven built-in rows.
    for (int row = kBuiltInFormats; row < count; ++row) {
        CString text;
        m_autoFormats.GetLBText(row, text);
        if (text.CompareNoCase(name) == 0)
            return row;
    }
    return -1;
}

void CPageSetupDlg::OnDeleteAutoFormat()
{
    const int row = m_autoFormats.GetCurSel();
    // Nothing selected, as in a custom set-up: nothing to delete.
    if (row < 0)
        return;
    if (row < kBuiltInFormats) {
        AfxMessageBox("The built-in Auto-Formats cannot be deleted");
        return;
    }
    CString name;
    m_autoFormats.GetLBText(row, name);
    HKEY key = nullptr;
    if (s_strAutoFormatsKey.IsEmpty() ||
        ::RegOpenKeyExA(HKEY_CURRENT_USER, s_strAutoFormatsKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
        AfxMessageBox("Error occured while trying to remove the entry");
        return;
    }
    ::RegDeleteKeyA(key, name);
    ::RegCloseKey(key);
    // The refilled list has no selection, so EnableDelete disables Delete again.
    FillAutoFormats();
    EnableDelete();
}

void CPageSetupDlg::MarkCustom()
{
    // Set up by hand: no auto-format, and one that can be saved as one.
    m_autoFormats.SetCurSel(-1);
    // Setting the selection to -1 sends no CBN_SELCHANGE, so OnSelChangeAutoFormat is not
    // re-entered.
    if (CWnd* save = GetDlgItem(IDC_PAGE_SAVE_FORMAT))
        save->EnableWindow(TRUE);
}

void CPageSetupDlg::EnableDelete()
{
    if (CWnd* del = GetDlgItem(IDC_PAGE_DELETE_FORMAT))
        del->EnableWindow(m_autoFormats.GetCurSel() >= kBuiltInFormats);
}

void CPageSetupDlg::ShowOrientationIcon(bool landscape)
{
    // The static control shows whichever of the two icons loaded in OnInitDialog matches the
    // orientation.
    SendDlgItemMessage(IDC_PAGE_ORIENTATION_ICON, STM_SETICON,
                       reinterpret_cast<WPARAM>(landscape ? m_hLandscape : m_hPortrait), 0);
}

void CPageSetupDlg::OnOK()
{
    // Margins typed and confirmed before their pause are taken as the pause
    // would have taken them (a custom set-up), not lost to the format still
    // selected.
    if (KillTimer(kTypingTimer))
        MarginsEdited();
    // UpdateData(TRUE) also fails on paper fields that are not numbers.
    if (!CheckMargins() || !UpdateData(TRUE))
        return;   // the dialog stays open on the value to mend
    Apply();
    EndDialog(IDOK);
}

void CPageSetupDlg::OnCancel()
{
    KillTimer(kTypingTimer);
    // Undoes any auto-applied change: the backup goes back to the printer's orientation and to the
    // frame.
    m_settings = m_backup;
    m_bPrintMargins = m_bBackupPrintMargins;
    SetPrinterOrientation(!m_settings.m_bPortrait);
    SendToFrame();
    EndDialog(IDCANCEL);
}

void CPageSetupDlg::OnDestroy()
{
    // A timer left running would fire at a window about to be destroyed.
    KillTimer(kTypingTimer);
    CDialog::OnDestroy();
}

// ---------------------------------------------------------------------------

CAutoFormatNameDlg::CAutoFormatNameDlg(CWnd* pParent) : CDialog(IDD_AUTO_FORMAT_NAME, pParent) {}

void CAutoFormatNameDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PAGE_FORMAT_NAME, m_strName);
    // Refuses names longer than 40 characters.
    DDV_MaxChars(pDX, m_strName, 40);
}

BOOL CAutoFormatNameDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CWnd* edit = GetDlgItem(IDC_PAGE_FORMAT_NAME))
        edit->SetFocus();
    // Returning FALSE keeps the dialog from moving the focus set above.
    return FALSE;  // the focus is set
}

void CAutoFormatNameDlg::OnOK()
{
    // An empty name keeps the dialog open without a message.
    if (!UpdateData(TRUE) || m_strName.IsEmpty())
        return;
    // A format is kept as a registry key of its name: a "\" would store it
    // as keys within keys, which the list does not show and Delete cannot
    // remove.
    if (m_strName.Find('\\') >= 0) {
        AfxMessageBox("An Auto-Format name cannot contain \"\\\". Please choose another name.", MB_ICONEXCLAMATION);
        if (CWnd* edit = GetDlgItem(IDC_PAGE_FORMAT_NAME)) {
            edit->SetFocus();
            edit->SendMessage(EM_SETSEL, 0, -1);
        }
        return;
    }
    EndDialog(IDOK);
}
