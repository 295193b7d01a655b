// The graph choice dialogs: the quantities and kinds they offer, and what
// they choose or open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/MainFrameServices.h"
#include "geometry/REGDatabase.h"
#include "graphs/GraphDialogs.h"
#include "model/TalusimBarrier.h"
#include "model/TalusimDoc.h"
#include "model/TalusimRockPath.h"
#include "res/dialogs-graphs.h"

namespace {

// Private command posted to a scripted dialog; it lies in the WM_APP range, so it cannot collide
// with system or control messages.
constexpr UINT WM_RUN_SCRIPT = WM_APP + 7;

// Runs a script once the dialog shows, as a user would act on it.
template <class Base>
class CScripted : public Base
{
public:
    std::function<void(CScripted&)> script;

    // The script is posted rather than called here, so it runs from DoModal's message loop after
    // the base class has filled the controls.
    BOOL OnInitDialog() override
    {
        const BOOL result = Base::OnInitDialog();
        this->PostMessage(WM_RUN_SCRIPT);
        return result;
    }
    // Consumes the private message and runs the script, if one is set; every other message goes to
    // the dialog unchanged.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_RUN_SCRIPT) {
            if (script)
                script(*this);
            return 0;
        }
        return Base::WindowProc(message, wParam, lParam);
    }
    // Returns the item texts of the IDC_GRAPH_KIND combo in list order, or an empty vector when it
    // holds no items.
    std::vector<std::string> ComboTexts()
    {
        std::vector<std::string> texts;
        HWND combo = ::GetDlgItem(this->m_hWnd, IDC_GRAPH_KIND);
        const int n = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[128] = {};
            ::SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            texts.push_back(text);
        }
        return texts;
    }
    bool Enabled(int id) { return ::IsWindowEnabled(::GetDlgItem(this->m_hWnd, id)) != 0; }
    // SendMessage is synchronous, so the dialog's click handler has finished before Press returns,
    // and a test can check the window's state on the next line.
    void Press(int id)
    {
        this->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                          reinterpret_cast<LPARAM>(::GetDlgItem(this->m_hWnd, id)));
    }
    // LB_SETCURSEL does not notify the parent, so LBN_SELCHANGE is sent by hand to make the dialog
    // react as it would to a user's click.
    void SelectObject(int index)
    {
        HWND list = ::GetDlgItem(this->m_hWnd, IDC_GRAPH_OBJECTS);
        ::SendMessageA(list, LB_SETCURSEL, index, 0);
        this->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GRAPH_OBJECTS, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    }
};

// Records each ToggleChartView request: the kind and object in opened, and the document at the
// same index in documents.
struct RecordingFrame : CMainFrameServices {
    void ToggleChartView(CTalusimDoc* document, int kind, CEntity* object, bool show) override
    {
        opened.push_back({kind, object});
        documents.push_back(document);
        // Each request these dialogs make must be one to show a chart.
        EXPECT_TRUE(show);
    }
    std::vector<std::pair<int, CEntity*>> opened;
    std::vector<CTalusimDoc*> documents;
};

} // namespace

// Each case uses a fresh dialog. In mode 1, index i gives kind 2901 + i (index 5 gives 2906); in
// mode 0, it gives 2941 + i (index 2 gives 2943).
TEST(CreateGraphDialogTest, OffersSixQuantitiesAndMapsThemByMode)
{
    struct Case { int mode; int index; int kind; const char* caption; };
    const Case cases[] = {
        {1, 0, 2901, "Graph Distribution"},
        {1, 5, 2906, "Graph Distribution"},
        {0, 2, 2943, "Graph Envelope"},
        {0, 0, 2941, "Graph Envelope"},
    };
    for (const Case& c : cases) {
        CScripted<CCreateGraphDlg> dlg;
        dlg.m_nMode = c.mode;
        std::vector<std::string> texts;
        std::string caption;
        // Texts and caption are read before the selection is changed and OK is pressed, so they
        // show what the dialog offered on opening.
        dlg.script = [&](CScripted<CCreateGraphDlg>& d) {
            texts = d.ComboTexts();
            char text[64] = {};
            ::GetWindowTextA(d.m_hWnd, text, sizeof text);
            caption = text;
            ::SendDlgItemMessageA(d.m_hWnd, IDC_GRAPH_KIND, CB_SETCURSEL, c.index, 0);
            d.Press(IDOK);
        };
        // DoModal returns IDOK only because the script pressed OK with an item selected.
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nGraphKind, c.kind);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(texts, (std::vector<std::string>{"Bounce Height", "Total Kinetic Energy",
                                                   "Translational Kinetic Energy", "Rotational Kinetic Energy",
                                                   "Translational Velocity", "Rotational Velocity"}));
    }
}

// With the selection cleared by CB_SETCURSEL -1, OK must leave the dialog open and m_nGraphKind at
// -1. Only Cancel ends it.
TEST(CreateGraphDialogTest, NoSelectionKeepsTheDialogOpen)
{
    CScripted<CCreateGraphDlg> dlg;
    bool stillOpen = false;
    dlg.script = [&](CScripted<CCreateGraphDlg>& d) {
        ::SendDlgItemMessageA(d.m_hWnd, IDC_GRAPH_KIND, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        d.Press(IDOK);
        // Checked right after Press, while the dialog would still exist if OK had ended it.
        stillOpen = ::IsWindow(d.m_hWnd) && ::IsWindowVisible(d.m_hWnd);
        d.Press(IDCANCEL);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(dlg.m_nGraphKind, -1);
}

namespace {

struct GraphSelectFixture : ::testing::Test {
    // Each of the `hits` hits is recorded at the barrier's first endpoint, with a value of 1.0 +
    // i, and all refer to the fixture's path.
    CTalusimBarrier* AddBarrier(const char* name, double x1, double y1, double x2, double y2, int hits)
    {
        auto* b = new CTalusimBarrier;
        b->SetName(name);
        b->SetPoints(x1, y1, x2, y2);
        b->SetCategoryId(CAT_PLACED);
        for (int i = 0; i < hits; ++i)
            b->AddHit(x1, y1, 1.0 + i, 0.0, 2.0, 0.0, 1.0, &path, 0.0, 0.0, false);
        db.AddEntity(b, false);
        return b;
    }
    // path is declared before db, so it is destroyed after db and the barriers added to it.
    CTalusimRockPath path;
    CREGDatabase db;
    CTalusimDoc owner;    // the document the graphs open for
    RecordingFrame frame;
};

// The quantities offered for any barrier with hits; the impact-location items are appended after
// these according to the barrier's slope.
const std::vector<std::string> kFive = {"Total Kinetic Energy", "Translational Kinetic Energy",
                                        "Rotational Kinetic Energy", "Translational Velocity",
                                        "Rotational Velocity"};

// Takes v by value, so callers get an extended copy and kFive stays unchanged.
std::vector<std::string> Plus(std::vector<std::string> v, std::vector<std::string> more)
{
    v.insert(v.end(), more.begin(), more.end());
    return v;
}

} // namespace

// Sloped (45 degrees) is offered both impact locations, Flat (rising 0.1 over 10) only the
// horizontal one, Upright only the vertical one, and Unhit nothing.
TEST_F(GraphSelectFixture, KindsFollowTheHitsAndTheOrientation)
{
    AddBarrier("Sloped", 0, 0, 10, 10, 2);
    AddBarrier("Flat", 0, 0, 10, 0.1, 1);
    AddBarrier("Upright", 5, 0, 5.1, 10, 3);
    AddBarrier("Unhit", 0, 0, 10, 10, 0);

    CScripted<CGraphSelectDlg> dlg;
    dlg.SetData(&db, &owner, &frame);
    std::vector<std::vector<std::string>> offered;
    std::vector<bool> enabled, graphEnabled;
    dlg.script = [&](CScripted<CGraphSelectDlg>& d) {
        // Item 0 is already selected when the dialog opens, so a selection change is sent only for
        // the later items.
        for (int i = 0; i < 4; ++i) {
            if (i > 0)
                d.SelectObject(i);
            offered.push_back(d.ComboTexts());
            enabled.push_back(d.Enabled(IDC_GRAPH_KIND));
            graphEnabled.push_back(d.Enabled(IDOK));
        }
        // The last item selected is Unhit, so OK opens nothing and the dialog stays up for the
        // next request.
        d.Press(IDOK);    // the barrier without hits: nothing opens
        d.SelectObject(2);
        ::SendDlgItemMessageA(d.m_hWnd, IDC_GRAPH_KIND, CB_SETCURSEL, 5, 0);
        d.Press(IDOK);
    };
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(offered.size(), 4u);
    EXPECT_EQ(offered[0], Plus(kFive, {"Horizontal Impact Location", "Vertical Impact Location"}));
    EXPECT_EQ(offered[1], Plus(kFive, {"Horizontal Impact Location"}));
    EXPECT_EQ(offered[2], Plus(kFive, {"Vertical Impact Location"}));
    EXPECT_TRUE(offered[3].empty());
    EXPECT_EQ(enabled, (std::vector<bool>{true, true, true, false}));
    // "Graph" has nothing to open for the barrier without hits, so it is grey.
    EXPECT_EQ(graphEnabled, enabled);
    ASSERT_EQ(frame.opened.size(), 1u);
    EXPECT_EQ(frame.opened[0].first, 3146);
    // Entity 2 is Upright, the third barrier added.
    EXPECT_EQ(frame.opened[0].second, db.GetEntityAt(2));
    EXPECT_EQ(frame.documents[0], &owner);
}

// The pending barrier at database index 0 is left out of the list, so the default first item and
// quantity open kind 3142 for entity 1.
TEST_F(GraphSelectFixture, TheFirstItemOpensTotalEnergyOfTheFirstBarrier)
{
    // The barrier Add Barrier keeps ready for the next placement is not listed.
    AddBarrier("Barrier002", 0, 0, 1, 1, 0)->SetCategoryId(CAT_PENDING);
    AddBarrier("First", 0, 0, 10, 10, 1);
    CScripted<CGraphSelectDlg> dlg;
    dlg.SetData(&db, &owner, &frame);
    int listed = -1;
    dlg.script = [&](CScripted<CGraphSelectDlg>& d) {
        listed = static_cast<int>(::SendDlgItemMessageA(d.m_hWnd, IDC_GRAPH_OBJECTS, LB_GETCOUNT, 0, 0));
        d.Press(IDOK);
    };
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(listed, 1);
    ASSERT_EQ(frame.opened.size(), 1u);
    EXPECT_EQ(frame.opened[0].first, 3142);
    EXPECT_EQ(frame.opened[0].second, db.GetEntityAt(1));
}

TEST_F(GraphSelectFixture, WithoutBarriersGraphClosesNothing)
{
    CScripted<CGraphSelectDlg> dlg;
    dlg.SetData(&db, &owner, &frame);
    bool stillOpen = false, comboEnabled = true, graphEnabled = true;
    int listCount = -1;
    dlg.script = [&](CScripted<CGraphSelectDlg>& d) {
        listCount = static_cast<int>(::SendDlgItemMessageA(d.m_hWnd, IDC_GRAPH_OBJECTS, LB_GETCOUNT, 0, 0));
        comboEnabled = d.Enabled(IDC_GRAPH_KIND);
        graphEnabled = d.Enabled(IDOK);
        // The WM_COMMAND reaches the handler even though the button is disabled, so the dialog
        // itself must refuse to act without barriers.
        d.Press(IDOK);
        stillOpen = ::IsWindowVisible(d.m_hWnd) != 0;
        d.Press(IDCANCEL);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(listCount, 0);
    EXPECT_FALSE(comboEnabled);
    EXPECT_FALSE(graphEnabled);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(frame.opened.empty());
}
