/*
 * Runs the disc player: sliders, spin buttons and an edit box that read and set a document's time
 * step, skip count, display mode, contact display and label choice. Refresh reads the whole disc
 * state from the document into the controls and decides which groups are enabled. Each handler
 * writes one change back to the document and then updates only what that change touches, or calls
 * Refresh. m_bRefreshing is raised while the dialog writes the skip box itself, so OnSkipEdit
 * ignores those writes. SetDocument may come before the window exists, and OnInitDialog applies it
 * again once the controls are made.
 */
#include "app/DiscTimeDialog.h"

#include <algorithm>
#include "framework/DataExchange.h"
#include "model/SettingLimits.h"
#include "model/TalusimDoc.h"
#include "res/dialogs-discs.h"
#include "res/dialogs-shell.h"

IMPLEMENT_DYNAMIC(CDiscSlider, CSliderCtrl)
IMPLEMENT_DYNAMIC(CDiscTimedlg, CCaptionBarDialog)

namespace {

// The data list's entries stand for these label codes.
const int kDataCodes[] = {0, 1, 2, 4, 8, 15};
// Pairs by index with kDataCodes: list entry i stands for kDataCodes[i], so both arrays keep the
// same length and order; entry 3, "Acceleration", writes label code 4.
const char* const kDataNames[] = {"No Data", "Position", "Velocity", "Acceleration", "Energy", "ALL"};

// The controls of each group that rest while they have nothing to do. The
// group boxes themselves stay enabled: a disabled group box has its title
// drawn through a bitmap as wide as the measured text, which cuts the last
// letters where the drawn font runs wider than measured ("...to ski" under
// Wine with a substituted dialog font).
const int kOneStepControls[] = {
    IDC_DT_STEP_SPIN,      IDC_DT_STEP_SLIDER,     IDC_DT_SECONDS_HEADING, IDC_DT_STEP_HEADING,
    IDC_DT_INITIAL_STEP,   IDC_DT_CURRENT_STEP,    IDC_DT_FINAL_STEP,      IDC_DT_INITIAL_LABEL,
    IDC_DT_CURRENT_LABEL,  IDC_DT_FINAL_LABEL,     IDC_DT_INITIAL_SECONDS, IDC_DT_CURRENT_SECONDS,
    IDC_DT_FINAL_SECONDS,
};
// The reverse of kOneStepControls: Refresh enables these only when steps exist and the mode is not
// One Step.
const int kSkipControls[] = {IDC_DT_SKIP_EDIT, IDC_DT_SKIP_SPIN, IDC_DT_SKIP_SLIDER};
// CheckRadioButton in Refresh takes IDC_DT_ALL_DISCS and IDC_DT_ALL_PATHS as the bounds of its
// range, so IDC_DT_ONE_STEP must lie between them.
const int kModeControls[] = {IDC_DT_ALL_DISCS, IDC_DT_ONE_STEP, IDC_DT_ALL_PATHS};

}  // namespace

// Both sliders report through WM_HSCROLL, and OnHScroll tells them apart by window handle; each
// spin button sends its own UDN_DELTAPOS.
BEGIN_MESSAGE_MAP(CDiscTimedlg, CCaptionBarDialog)
    ON_WM_HSCROLL()
    ON_WM_HELPINFO()
    ON_NOTIFY(UDN_DELTAPOS, IDC_DT_STEP_SPIN, OnStepSpin)
    ON_NOTIFY(UDN_DELTAPOS, IDC_DT_SKIP_SPIN, OnSkipSpin)
    ON_EN_CHANGE(IDC_DT_SKIP_EDIT, OnSkipEdit)
    ON_BN_CLICKED(IDC_DT_ONE_STEP, OnOneStep)
    ON_BN_CLICKED(IDC_DT_ALL_DISCS, OnAllDiscs)
    ON_BN_CLICKED(IDC_DT_ALL_PATHS, OnAllPaths)
    ON_BN_CLICKED(IDC_DT_CONTACTS, OnContacts)
    ON_CBN_SELCHANGE(IDC_DT_DATA, OnDataChange)
END_MESSAGE_MAP()

CDiscTimedlg::CDiscTimedlg(CWnd* pParentWnd) : CCaptionBarDialog(IDD_DISC_TIME_STEP, pParentWnd) {}

// On FALSE the caller deletes the object; on success the window deletes itself in PostNcDestroy.
BOOL CDiscTimedlg::Create() {
    // Unowned, the player would go behind the maximised frame at the first
    // click on a view, and Time Step would show it there, out of sight.
    return CDialog::Create(IDD_DISC_TIME_STEP, AfxGetMainWnd());
}

CDocument* CDiscTimedlg::GetDocument() const { return m_pDocument; }

void CDiscTimedlg::SetDocument(CDocument* doc) {
    // Any document that is not a CTalusimDoc leaves m_pDocument null and is treated as no
    // document.
    m_pDocument = dynamic_cast<CTalusimDoc*>(doc);
    // Before the window exists only the pointer is kept; OnInitDialog calls back here to apply it.
    if (m_hWnd == nullptr) return;
    // A negative frame count means no disc results. A real document still goes on to Refresh,
    // which sets each control again from that document's own state; a null one leaves everything
    // disabled.
    if (m_pDocument == nullptr || m_pDocument->GetDiscParameters().GetFrameCount() < 0) {
        // Nothing to play: every control rests.
        EnableControls(kOneStepControls, static_cast<int>(std::size(kOneStepControls)), false);
        EnableControls(kSkipControls, static_cast<int>(std::size(kSkipControls)), false);
        EnableControls(kModeControls, static_cast<int>(std::size(kModeControls)), false);
        GetDlgItem(IDC_DT_CONTACTS)->EnableWindow(FALSE);
        m_data.EnableWindow(FALSE);
        if (m_pDocument == nullptr) return;
    }
    Refresh();
}

void CDiscTimedlg::DoDataExchange(CDataExchange* pDX) {
    CCaptionBarDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DT_DATA, m_data);
    DDX_Control(pDX, IDC_DT_SKIP_SLIDER, m_skipSlider);
    DDX_Control(pDX, IDC_DT_STEP_SLIDER, m_stepSlider);
    DDX_Text(pDX, IDC_DT_SKIP_EDIT, m_nSkip);
    // The range check runs only when data are saved from the controls; the handlers here set
    // m_nSkip themselves.
    DDV_MinMaxUInt(pDX, m_nSkip, kDiscSkipRange.low, kDiscSkipRange.high);
}

BOOL CDiscTimedlg::OnInitDialog() {
    CCaptionBarDialog::OnInitDialog();
    // The pairing with kDataCodes holds only while the list keeps the order the strings are added
    // in.
    for (const char* name : kDataNames) m_data.AddString(name);
    // Starts on "No Data"; Refresh moves the selection to the document's label code when it has a
    // disc entity.
    m_data.SetCurSel(0);
    SetDocument(m_pDocument);
    return TRUE;
}

// An id with no control in the template is skipped.
void CDiscTimedlg::EnableControls(const int* ids, int count, bool enable) {
    for (int i = 0; i < count; ++i)
        if (CWnd* w = GetDlgItem(ids[i])) w->EnableWindow(enable ? TRUE : FALSE);
}

// Writing only on a difference spares a redraw and, for the skip box, an EN_CHANGE at every
// Refresh.
void CDiscTimedlg::SetTextIfChanged(int id, const CString& text) {
    CWnd* w = GetDlgItem(id);
    if (w == nullptr) return;
    CString now;
    w->GetWindowText(now);
    if (now != text) w->SetWindowText(text);
}

// Writes the final step, the current step, the end time and the current step's time. The
// document's own step time is used; the linear share current * endTime / last is used only without
// a document, so step 25 of 100 with an end of 2.0 s gives 0.500.
void CDiscTimedlg::UpdateLabels(int current, int last, double endTime) {
    CString text;
    text.Format("%d", last);
    SetTextIfChanged(IDC_DT_FINAL_STEP, text);
    text.Format("%d", current);
    SetTextIfChanged(IDC_DT_CURRENT_STEP, text);
    text.Format("%.3f", endTime);
    SetTextIfChanged(IDC_DT_FINAL_SECONDS, text);
    // Fewer than one step shows no time and keeps the division from being by zero.
    if (last < 1)
        text = "0.0";
    else
        text.Format("%.3f", m_pDocument ? m_pDocument->GetDiscStepTime(current) : current * endTime / last);
    SetTextIfChanged(IDC_DT_CURRENT_SECONDS, text);
}

void CDiscTimedlg::Refresh() {
    if (m_pDocument == nullptr || m_hWnd == nullptr) return;
    int first, current, mode;
    double endTime;
    // The return value is the last step; a negative one, meaning no results, is held to 0, and so
    // is a negative current step.
    const int last = std::max(0, m_pDocument->GetDiscPlayback(first, current, endTime, mode));
    current = std::max(0, current);
    m_dEndTime = endTime;
    m_nLast = last;
    const int skip = m_pDocument->GetDiscSkip();
    // Keeps the skip box text written below from running OnSkipEdit and writing back to the
    // document.
    m_bRefreshing = true;
    if (current == 0) m_stepSlider.MoveTo(0);
    if (skip == 0) m_skipSlider.MoveTo(0);
    m_stepSlider.SetRange(0, last, TRUE);
    // The skip slider covers a tenth of the steps: 250 steps give 0 to 25, and a larger skip count
    // leaves the thumb at the top while the box shows the full count.
    m_skipSlider.SetRange(0, last / 10, TRUE);
    m_stepSlider.MoveTo(current);
    m_skipSlider.MoveTo(std::min(skip, m_skipSlider.GetMaximum()));
    UpdateLabels(current, last, endTime);
    // Any mode other than all discs or all paths checks One Step.
    CheckRadioButton(IDC_DT_ALL_DISCS, IDC_DT_ALL_PATHS,
                     mode == CDiscParameters::DISPLAY_ALL_DISCS ? IDC_DT_ALL_DISCS
                     : (mode == CDiscParameters::DISPLAY_ALL_PATHS ? IDC_DT_ALL_PATHS : IDC_DT_ONE_STEP));
    const bool hasSteps = last > 0;
    const bool oneStep = mode == CDiscParameters::DISPLAY_ONE_STEP;
    // With no steps all three groups rest; otherwise either the One Step group or the skip group
    // is enabled, never both.
    EnableControls(kOneStepControls, static_cast<int>(std::size(kOneStepControls)), hasSteps && oneStep);
    EnableControls(kSkipControls, static_cast<int>(std::size(kSkipControls)), hasSteps && !oneStep);
    EnableControls(kModeControls, static_cast<int>(std::size(kModeControls)), hasSteps);
    // The contacts switch and the data list depend on a disc entity, not on the steps.
    const bool entity = m_pDocument->HasDiscEntity();
    GetDlgItem(IDC_DT_CONTACTS)->EnableWindow(entity ? TRUE : FALSE);
    m_data.EnableWindow(entity ? TRUE : FALSE);
    if (entity) {
        const CDiscParameters block = m_pDocument->GetDiscViewSettings();
        CheckDlgButton(IDC_DT_CONTACTS, block.GetShowContacts() ? BST_CHECKED : BST_UNCHECKED);
        // A label code missing from kDataCodes leaves the list's selection as it was.
        for (int i = 0; i < static_cast<int>(std::size(kDataCodes)); ++i)
            if (kDataCodes[i] == block.GetLabelMode()) m_data.SetCurSel(i);
    }
    CString text;
    text.Format("%d", skip);
    SetTextIfChanged(IDC_DT_SKIP_EDIT, text);
    m_bRefreshing = false;
}

void CDiscTimedlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    if (m_pDocument != nullptr && bar != nullptr) {
        if (bar->m_hWnd == m_stepSlider.m_hWnd) {
            // The labels use the step the document reports after SetDiscStep, not the slider's
            // position.
            m_pDocument->SetDiscStep(m_stepSlider.GetPosition());
            int first, current, mode;
            double endTime;
            const int last = std::max(0, m_pDocument->GetDiscPlayback(first, current, endTime, mode));
            UpdateLabels(std::max(0, current), last, endTime);
        } else if (bar->m_hWnd == m_skipSlider.m_hWnd) {
            // The box shows the count the document reports back, not the slider's position.
            m_pDocument->SetDiscSkip(m_skipSlider.GetPosition());
            CString text;
            text.Format("%d", m_pDocument->GetDiscSkip());
            m_bRefreshing = true;
            SetTextIfChanged(IDC_DT_SKIP_EDIT, text);
            m_bRefreshing = false;
        }
    }
    CCaptionBarDialog::OnHScroll(code, pos, bar);
}

void CDiscTimedlg::OnStepSpin(NMHDR* header, LRESULT* result) {
    *result = 0;
    if (m_pDocument == nullptr) return;
    const auto* spin = reinterpret_cast<const NMUPDOWN*>(header);
    int first, current, mode;
    double endTime;
    const int last = std::max(0, m_pDocument->GetDiscPlayback(first, current, endTime, mode));
    current = std::max(0, current);
    // One step per notification whatever the delta's size: a delta of zero or less steps forward
    // and a positive one steps back, so from step 7 the next is 8 or 6.
    const int next = spin->iDelta <= 0 ? current + 1 : current - 1;
    // At step 0 or at the last step a click in that direction does nothing.
    if (next < 0 || next > last) return;
    m_stepSlider.MoveTo(next);
    m_pDocument->SetDiscStep(next);
    UpdateLabels(next, last, endTime);
}

void CDiscTimedlg::OnSkipSpin(NMHDR* header, LRESULT* result) {
    *result = 0;
    if (m_pDocument == nullptr) return;
    const auto* spin = reinterpret_cast<const NMUPDOWN*>(header);
    const int skip = m_pDocument->GetDiscSkip();
    // Same direction rule as the step spin: one count per notification.
    const int next = spin->iDelta <= 0 ? skip + 1 : skip - 1;
    // At either end of the player's range a click changes nothing: a count
    // past it would be saved and then refused by the reader.
    if (!kDiscSkipRange.Holds(next)) return;
    m_pDocument->SetDiscSkip(next);
    // The thumb stops at the slider's top; the full count is shown in the box.
    m_skipSlider.MoveTo(std::min(next, m_skipSlider.GetMaximum()));
    // Refresh rewrites the box under m_bRefreshing, so the change does not come back through
    // OnSkipEdit.
    Refresh();
}

void CDiscTimedlg::OnSkipEdit() {
    // Text written by Refresh or OnHScroll raises m_bRefreshing and is not read back.
    if (m_bRefreshing || m_pDocument == nullptr || m_hWnd == nullptr) return;
    // Half-typed text is no error worth a message: the count waits for a number.
    CString text;
    GetDlgItem(IDC_DT_SKIP_EDIT)->GetWindowText(text);
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    // Empty text, or text with anything after the digits such as "12a", is left as typed and
    // changes nothing.
    if (text.IsEmpty() || end == nullptr || *end != '\0') return;
    // Only the top of the range is checked here; the document receives the count and reports back
    // what it uses.
    if (value > static_cast<unsigned long>(kDiscSkipRange.high)) {
        // A count past the range is held to its top, and the box shows the
        // count the player uses rather than the one typed.
        m_pDocument->SetDiscSkip(kDiscSkipRange.high);
        Refresh();
        // A start and end past any short text put the caret after the text Refresh wrote, so
        // typing goes on at its end.
        GetDlgItem(IDC_DT_SKIP_EDIT)->SendMessage(EM_SETSEL, 0x7fff, 0x7fff);
        return;
    }
    m_nSkip = static_cast<UINT>(value);
    m_pDocument->SetDiscSkip(static_cast<int>(m_nSkip));
    // The thumb is capped at the slider's top, as in Refresh.
    m_skipSlider.MoveTo(std::min(static_cast<int>(m_nSkip), m_skipSlider.GetMaximum()));
}

void CDiscTimedlg::SetMode(int mode) {
    if (m_pDocument == nullptr) return;
    // Refresh then checks the new mode's button and switches which groups are enabled.
    m_pDocument->SetDiscDisplayMode(mode);
    Refresh();
}

void CDiscTimedlg::OnContacts() {
    // Without a disc entity the box is disabled by Refresh, and a stray click is ignored here.
    if (m_pDocument == nullptr || !m_pDocument->HasDiscEntity()) return;
    // The view settings are copied, changed and written back whole, then every view of the
    // document redraws.
    CDiscParameters block = m_pDocument->GetDiscViewSettings();
    block.SetShowContacts(!block.GetShowContacts());
    m_pDocument->SetDiscViewSettings(block);
    m_pDocument->UpdateAllViews(nullptr);
}

void CDiscTimedlg::OnDataChange() {
    if (m_pDocument == nullptr || !m_pDocument->HasDiscEntity()) return;
    const int entry = m_data.GetCurSel();
    // CB_ERR (-1), when nothing is selected, or an index past kDataCodes changes nothing.
    if (entry < 0 || entry >= static_cast<int>(std::size(kDataCodes))) return;
    CDiscParameters block = m_pDocument->GetDiscViewSettings();
    block.SetLabelMode(kDataCodes[entry]);
    m_pDocument->SetDiscViewSettings(block);
    m_pDocument->UpdateAllViews(nullptr);
}
