/*
 * Runs the two graph choice dialogs. Create Graph lists the six quantities and turns the chosen
 * row, through KindOf, into a distribution or envelope kind kept in m_nGraphKind. Graph lists the
 * drawing's placed barriers, with their pointers kept as item data. FillKinds refills the kind
 * combo whenever the list selection changes and stores each kind as combo item data. OnOK hands
 * the chosen object and kind to the main frame. Without SetData the list stays empty and no window
 * can open.
 */
#include "graphs/GraphDialogs.h"

#include "model/MainFrameServices.h"
#include "framework/DataExchange.h"
#include "geometry/REGDatabase.h"
#include "model/TalusimBarrier.h"
#include "model/TalusimDoc.h"
#include "res/dialogs-graphs.h"

namespace {

// The order is the quantity index KindOf adds to the mode's first kind, so the combo row is the
// offset of the kind.
const char* const kQuantities[] = {"Bounce Height", "Total Kinetic Energy", "Translational Kinetic Energy",
                                   "Rotational Kinetic Energy", "Translational Velocity", "Rotational Velocity"};
// Must equal the number of entries of kQuantities, since KindOf rejects any index from this count
// up.
constexpr int kQuantityCount = 6;

} // namespace

// ---- CCreateGraphDlg ----------------------------------------------------------------

CCreateGraphDlg::CCreateGraphDlg(CWnd* pParent) : CDialog(IDD_CREATE_GRAPH, pParent) {}

// Adds the index to the mode's first kind: index 2 in mode 1 gives 2903, and in mode 0 gives 2943.
// The -1 the combo reports with no selection yields -1.
int CCreateGraphDlg::KindOf(int index, int mode)
{
    if (index < 0 || index >= kQuantityCount)
        return -1;
    return (mode ? 2901 : 2941) + index;
}

void CCreateGraphDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GRAPH_KIND, m_combo);
}

BOOL CCreateGraphDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_nMode ? "Graph Distribution" : "Graph Envelope");
    for (const char* text : kQuantities)
        m_combo.AddString(text);
    m_combo.SetCurSel(0);
    m_combo.SetFocus();
    // FALSE because focus was already set to the combo; returning TRUE would let the dialog move
    // it to its first control.
    return FALSE;
}

void CCreateGraphDlg::OnOK()
{
    const int kind = KindOf(m_combo.GetCurSel(), m_nMode);
    // With no valid row the dialog stays open and m_nGraphKind keeps -1.
    if (kind == -1)
        return;
    m_nGraphKind = kind;
    EndDialog(IDOK);
}

// ---- CGraphSelectDlg ----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CGraphSelectDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_GRAPH_OBJECTS, OnSelChangeList)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

CGraphSelectDlg::CGraphSelectDlg(CWnd* pParent) : CDialog(IDD_GRAPH_SELECT, pParent) {}

void CGraphSelectDlg::SetData(CREGDatabase* pDatabase, CTalusimDoc* pDocument, CMainFrameServices* pMainFrame)
{
    m_pDatabase = pDatabase;
    m_pDocument = pDocument;
    m_pMainFrame = pMainFrame;
}

void CGraphSelectDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GRAPH_KIND, m_combo);
    DDX_Control(pDX, IDC_GRAPH_OBJECTS, m_list);
}

BOOL CGraphSelectDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SetFocus();
    if (m_pDatabase) {
        for (int i = 0; i < m_pDatabase->GetEntityCount(); ++i) {
            CEntity* e = m_pDatabase->GetEntityAt(i);
            // Only entities of the barrier kind are cast; any other entity, or a failed cast, is
            // skipped.
            auto* barrier = e && e->GetKindId() == KIND_BARRIER ? dynamic_cast<CTalusimBarrier*>(e) : nullptr;
            // The next barrier or collector an add mode keeps ready is not one yet.
            if (!barrier || barrier->GetCategoryId() != CAT_PLACED)
                continue;
            const int item = m_list.AddString(barrier->GetName());
            // The pointer is kept with the row, so selection changes and OnOK need not search the
            // database again.
            m_list.SetItemDataPtr(item, barrier);
        }
    }
    m_list.SetCurSel(0);
    // With an empty list no row is shown, so FillKinds gets null, empties the combo and greys
    // Graph.
    m_nLastShown = m_list.GetCount() > 0 ? 0 : -1;
    FillKinds(m_nLastShown >= 0 ? static_cast<CTalusimBarrier*>(m_list.GetItemDataPtr(0)) : nullptr);
    return FALSE;
}

void CGraphSelectDlg::FillKinds(CTalusimBarrier* pObject)
{
    m_combo.ResetContent();
    // Kinds are offered only when GetHitUpperBound(false) is not negative; otherwise the combo
    // stays empty after the reset.
    if (pObject && pObject->GetHitUpperBound(false) >= 0) {
        struct Item { const char* text; int kind; };
        static const Item kItems[] = {
            {"Total Kinetic Energy", CTalusimBarrier::kGraphTotalEnergy},
            {"Translational Kinetic Energy", CTalusimBarrier::kGraphTranslationalEnergy},
            {"Rotational Kinetic Energy", CTalusimBarrier::kGraphRotationalEnergy},
            {"Translational Velocity", CTalusimBarrier::kGraphVelocity},
            {"Rotational Velocity", CTalusimBarrier::kGraphAngularVelocity},
        };
        auto add = [this](const char* text, int kind) {
            const int i = m_combo.AddString(text);
            // Each row carries its kind, because the rows differ per object and OnOK reads the
            // kind, not the row index.
            m_combo.SetItemData(i, static_cast<DWORD_PTR>(kind));
        };
        for (const Item& item : kItems)
            add(item.text, item.kind);
        // An object that is neither vertical nor horizontal gets both impact location kinds; a
        // vertical one loses the horizontal kind and a horizontal one the vertical kind.
        if (pObject->IsNotVertical())
            add("Horizontal Impact Location", CTalusimBarrier::kGraphImpactX);
        if (pObject->IsNotHorizontal())
            add("Vertical Impact Location", CTalusimBarrier::kGraphImpactY);
    }
    const bool any = m_combo.GetCount() > 0;
    m_combo.EnableWindow(any);
    // With no kind to offer "Graph" would open nothing: it is grey as well.
    if (CWnd* graph = GetDlgItem(IDOK))
        graph->EnableWindow(any);
    if (any)
        m_combo.SetCurSel(0);
}

void CGraphSelectDlg::OnSelChangeList()
{
    const int sel = m_list.GetCurSel();
    // A cleared selection keeps the kinds of the object shown last.
    if (sel < 0)
        return;
    FillKinds(static_cast<CTalusimBarrier*>(m_list.GetItemDataPtr(sel)));
    m_nLastShown = sel;
}

void CGraphSelectDlg::OnOK()
{
    // A greyed combo means FillKinds found no kind for the selected object, so nothing is opened.
    if (!m_combo.IsWindowEnabled())
        return;
    const int objectIndex = m_list.GetCurSel();
    const int kindIndex = m_combo.GetCurSel();
    if (objectIndex < 0 || kindIndex < 0)
        return;
    const int kind = static_cast<int>(m_combo.GetItemData(kindIndex));
    auto* object = static_cast<CTalusimBarrier*>(m_list.GetItemDataPtr(objectIndex));
    // The dialog closes only once both an object and a kind were read; otherwise it stays open.
    if (kind != -1 && object) {
        if (m_pMainFrame)
            m_pMainFrame->ToggleChartView(m_pDocument, kind, object, true);
        EndDialog(IDOK);
    }
}
