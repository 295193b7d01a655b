/*
 * Edits the end time, the dependent or independent throws and the 2D flag of a disc run.
 * EditDiscParameters fills the dialog from the document's parameters, runs it modally, writes the
 * values back only on OK, and marks the document modified only when a value changed.
 */
#include "discs/DiscSetupDlg.h"

#include "framework/DataExchange.h"
#include "model/SettingLimits.h"
#include "model/TalusimDoc.h"
#include "res/dialogs-discs.h"

BEGIN_MESSAGE_MAP(CDiscSetupDlg, CDialog)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

CDiscSetupDlg::CDiscSetupDlg() : CDialog(IDD_DISC_SETUP) {}

void CDiscSetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DISC_END_TIME, m_dEndTime);
    // An end time outside kDiscEndTimeRange fails validation, so OK does not close the dialog.
    DDV_MinMaxDouble(pDX, m_dEndTime, kDiscEndTimeRange.low, kDiscEndTimeRange.high);
    // The radio index counts from IDC_DISC_DEPENDENT: 0 dependent, 1 independent.
    DDX_Radio(pDX, IDC_DISC_DEPENDENT, m_nIndependent);
    DDX_Check(pDX, IDC_DISC_2D, m_b2D);
}

void EditDiscParameters(CTalusimDoc* doc)
{
    CDiscParameters& block = doc->GetDiscParameters();
    CDiscSetupDlg dlg;
    dlg.m_dEndTime = block.GetEndTime();
    dlg.m_nIndependent = block.IsIndependent() ? 1 : 0;
    // The box shows what the document holds, so that OK keeps it.
    dlg.m_b2D = block.Is2DSimulation() ? 1 : 0;
    if (dlg.DoModal() != IDOK)
        return;
    // The copy taken before the writes is what the change test compares against.
    const CDiscParameters before = block;
    block.SetIndependent(dlg.m_nIndependent == 1);
    block.SetEndTime(dlg.m_dEndTime);
    block.Set2DSimulation(dlg.m_b2D > 0);
    // The document saves these settings: a change is a change to the document.
    if (block.GetEndTime() != before.GetEndTime() || block.IsIndependent() != before.IsIndependent() ||
        block.Is2DSimulation() != before.Is2DSimulation())
        doc->SetModifiedFlag();
}
