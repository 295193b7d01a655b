// Copy Raw Data and the Distribution Statistics window from the graph
// windows of a small computed document: the clipboard's text of each family
// against the document's own records, written out here, and the statistics
// window following the active graph without keeping a closed document.
#include "GraphWindowSupport.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/DistributionStatsDlg.h"
#include "graphs/StatisticsReport.h"
#include "res/dialogs-shell.h"
#include "res/resource.h"

namespace {

struct RecordedState : CCmdUI {
    int enabled = -1;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
};

int EnabledState(CCmdTarget* target, UINT id)
{
    RecordedState ui;
    ui.m_nID = id;
    ui.DoUpdate(target, FALSE);
    return ui.enabled;
}

class GraphRawDataWindowTest : public GraphWindowTest
{
protected:
    std::string CopyOf(CTalusimOlectraView* view) { return CopyRawData(view); }

    // The graph's window brought forward and its Statistics command given.
    CDistStatsDlg* OpenStatistics(CTalusimOlectraView* view)
    {
        view->GetParentFrame()->ActivateFrame();
        Idle();
        view->SendMessage(WM_COMMAND, ID_GRAPH_STATISTICS);
        Idle();
        return mainFrame->m_pDistStatsDlg;
    }
};

} // namespace

TEST_F(GraphRawDataWindowTest, CopyRawDataOfEachFamilyIsTheDocumentsRecords)
{
    MakeSlope();
    CTalusimBarrier* collector = AddCollector(40, 3, 40, 20);
    CTalusimOlectraView* early = Open(2940);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(EnabledState(early, ID_GRAPH_COPY_RAW_DATA), 0);    // nothing computed yet
    Compute();
    EXPECT_EQ(EnabledState(early, ID_GRAPH_COPY_RAW_DATA), 1);

    // End points, numbered in the document's order.
    std::string expected = "Rock Endpoints (unsorted)\nNumber\tX_Coordinate\tY_Coordinate\n";
    bool passes = false;
    int n = 0;
    for (CVector2D p = doc->GetFirstEndPoint(passes); p.x != DBL_MAX && p.y != DBL_MAX; p = doc->GetNextEndPoint(passes))
        expected += Printf("%d\t%.3f\t%.3f\n", ++n, p.x, p.y);
    EXPECT_EQ(n, 12);
    EXPECT_EQ(CopyOf(early), expected);

    // The bounce-height envelope: the height above the slope at each location.
    CTalusimOlectraView* envelope = Open(2941);
    ASSERT_NE(envelope, nullptr);
    expected = "Maximum Height above Slope vs. Horizontal location\nX_Coordinate[m]\tHeight[m]\n";
    for (int i = 0; i < doc->GetEnvelopeCount() && doc->GetLocationMaxima(i).IsLocationSet(); ++i) {
        const CLocationEnvelope& e = doc->GetLocationMaxima(i);
        expected += e.GetMaxHeight() == -DBL_MAX
                        ? Printf("%.3f\tNo Data Available\n", e.GetLocation())
                        : Printf("%.3f\t%.3f\n", e.GetLocation(), e.GetMaxHeight() - e.GetSlopeHeight());
    }
    EXPECT_EQ(CopyOf(envelope), expected);

    // The collector's hits with their units.
    CTalusimOlectraView* impacts = Open(3142, collector);
    ASSERT_NE(impacts, nullptr);
    CArray<CBarrierHit, const CBarrierHit&> hits;
    collector->CopyHits(hits);
    ASSERT_GT(hits.GetSize(), 0);
    expected = "Impact Information\nX_Coordinate\tY_Coordinate\tTranslational_Velocity[m/s]\tRotational_Velocity[rad/s]"
               "\tTranslational_Energy[J]\tRotational_Energy[J]\tTotal_Energy[J]\n";
    for (int i = 0; i < hits.GetSize(); ++i) {
        const CBarrierHit& h = hits[i];
        expected += Printf("%.3f\t%.3f\t%g\t%g\t%g\t%g\t%g\n", h.GetX(), h.GetY(), h.GetVelocity(),
                           h.GetAngularVelocity(), h.GetTranslationalEnergy(), h.GetRotationalEnergy(),
                           h.GetTranslationalEnergy() + h.GetRotationalEnergy());
    }
    EXPECT_EQ(CopyOf(impacts), expected);

    // A distribution: every sample at the location shown.
    CTalusimOlectraView* distribution = Open(2905);
    ASSERT_NE(distribution, nullptr);
    const int location = distribution->GetGraphState().location.index;
    ASSERT_GE(location, 0);
    CDistributionSamples* samples = doc->GetDistribution(location);
    ASSERT_NE(samples, nullptr);
    expected = std::string(WindowText(distribution)) + "\nNumber\tTranslational Velocity [m/s]\n";
    for (int i = 0; i < samples->GetCount(2905); ++i)
        expected += Printf("%d\t%g\n", i + 1, samples->GetValue(i, 2905));
    EXPECT_EQ(CopyOf(distribution), expected);
}

TEST_F(GraphRawDataWindowTest, TheStatisticsWindowFollowsTheActiveGraph)
{
    MakeSlope();
    Compute();
    CTalusimOlectraView* endPoints = Open(2940);
    ASSERT_NE(endPoints, nullptr);
    CTalusimOlectraView* envelope = Open(2942);
    ASSERT_NE(envelope, nullptr);
    EXPECT_EQ(EnabledState(envelope, ID_GRAPH_STATISTICS), 0);    // envelopes count no values
    EXPECT_EQ(EnabledState(envelope, ID_CONTEXT_STATISTICS), 0);
    EXPECT_EQ(EnabledState(endPoints, ID_GRAPH_STATISTICS), 1);

    CDistStatsDlg* dlg = OpenStatistics(endPoints);
    ASSERT_NE(dlg, nullptr);
    const CString report = endPoints->BuildStatisticsReport();
    EXPECT_NE(std::string(report).find("Number of data points:\t12\r\n"), std::string::npos);
    EXPECT_EQ(std::string(dlg->m_strReport), std::string(report));
    char shown[8192] = {};
    ::GetDlgItemTextA(dlg->GetSafeHwnd(), IDC_STATISTICS_TEXT, shown, sizeof shown);
    EXPECT_EQ(std::string(shown), std::string(report).substr(0, sizeof shown - 1));

    // Two graph windows: the one in the background leaves the text alone.
    CTalusimOlectraView* distribution = Open(2902);
    ASSERT_NE(distribution, nullptr);
    distribution->GetParentFrame()->ActivateFrame();
    Idle();
    distribution->SetFocus();
    Idle();
    const std::string distributionReport(distribution->BuildStatisticsReport());
    EXPECT_EQ(std::string(dlg->m_strReport), distributionReport);
    endPoints->RebuildChart();
    EXPECT_EQ(std::string(dlg->m_strReport), distributionReport);

    // Copy puts the report on the clipboard; once the document is closed it
    // touches nothing of it.
    ClearClipboard();
    ::SendMessageA(dlg->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_STATISTICS_COPY, BN_CLICKED), 0);
    EXPECT_EQ(ClipboardText(), distributionReport);
    {
        MessageBoxRecorder boxes;
        app->CloseAllDocuments(FALSE);
        PumpPending();
    }
    ASSERT_EQ(mainFrame->m_pDistStatsDlg, dlg);
    ClearClipboard();
    ::SendMessageA(dlg->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_STATISTICS_COPY, BN_CLICKED), 0);
    EXPECT_EQ(ClipboardText(), "");
    dlg->DestroyWindow();
}

namespace {

// A line of a multi-line edit as it shows: its text up to the first tab, and
// the client x at which the text after each run of tabs starts.
struct ShownLine {
    std::string label;
    std::vector<int> columns;
};

std::vector<ShownLine> TabbedLines(HWND edit)
{
    std::vector<ShownLine> shown;
    const int lines = static_cast<int>(::SendMessageA(edit, EM_GETLINECOUNT, 0, 0));
    for (int i = 0; i < lines; ++i) {
        const int start = static_cast<int>(::SendMessageA(edit, EM_LINEINDEX, i, 0));
        const int length = static_cast<int>(::SendMessageA(edit, EM_LINELENGTH, start, 0));
        std::string line(static_cast<size_t>(length) + 2, '\0');
        *reinterpret_cast<WORD*>(line.data()) = static_cast<WORD>(line.size());
        line.resize(static_cast<size_t>(::SendMessageA(edit, EM_GETLINE, i, reinterpret_cast<LPARAM>(line.data()))));
        ShownLine entry{line.substr(0, line.find('\t')), {}};
        for (size_t k = 1; k < line.size(); ++k)
            if (line[k - 1] == '\t' && line[k] != '\t')
                entry.columns.push_back(static_cast<short>(
                    LOWORD(::SendMessageA(edit, EM_POSFROMCHAR, start + static_cast<int>(k), 0))));
        if (!entry.columns.empty())
            shown.push_back(entry);
    }
    return shown;
}

} // namespace

// The statistics of a collector's graph, as the window shows them: every
// value of the raw data's summary and of the fitted distribution stands in
// one column, "Maximum" too, and the table's columns stand under their heads.
TEST_F(GraphRawDataWindowTest, TheStatisticsWindowShowsItsValuesInColumns)
{
    MakeSlope();
    CTalusimBarrier* collector = AddCollector(40, 3, 40, 20);
    Compute();
    CTalusimOlectraView* impacts = Open(3142, collector);
    ASSERT_NE(impacts, nullptr);
    CDistStatsDlg* dlg = OpenStatistics(impacts);
    ASSERT_NE(dlg, nullptr);
    const std::vector<ShownLine> lines = TabbedLines(::GetDlgItem(dlg->GetSafeHwnd(), IDC_STATISTICS_TEXT));
    int values = -1, summaries = 0, rows = 0;
    const ShownLine* head = nullptr;
    for (const ShownLine& line : lines) {
        SCOPED_TRACE(line.label);
        if (line.label.back() == ':') {
            // "Number of data points:", "Maximum:", ..., "Mean value:", ...
            if (values < 0)
                values = line.columns.back();
            EXPECT_EQ(line.columns.back(), values);
            ++summaries;
        } else if (line.label == "Rank") {
            head = &line;
        } else if (head != nullptr) {
            EXPECT_EQ(line.columns, head->columns);
            ++rows;
        }
    }
    EXPECT_GE(summaries, 11);   // eight of the raw data, three or more of the fit
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->columns.size(), 2u);
    EXPECT_GE(rows, 2);
    dlg->DestroyWindow();
}

// A location that a hundred thousand passages crossed: the statistics window
// holds the whole report, a row for every value, shows the last row at its
// bottom, and follows the graph to another location and back.
TEST_F(GraphRawDataWindowTest, TheStatisticsWindowHoldsEveryValueOfALargeRun)
{
    MakeSlope();
    doc->PrepareResults(FALSE);    // locations at x = 0, 15, 30, 45 and 60
    const int rocks = 1000, values = 100000;
    unsigned state = 190274;
    double highest = 0.0;
    for (int r = 0; r < rocks; ++r) {
        CTalusimRockPath* path = doc->AddDiscRockPath();
        doc->SetCurrentRockPath(path);
        path->AddStraightSegment(2.0, 42.0, 40.0, 6.7, 1.0, 0.0);
        for (int k = 0; k < values / rocks; ++k) {
            state = state * 214013u + 2531011u;
            const double height = 3.0 * ((state >> 16) & 0x7FFF) / 32767.0;
            highest = std::max(highest, height);
            doc->RecordLocationPassage(30.0, 8.0 + height, 3.0, -1.0, 100.0, 2, 0.0);
        }
        if (r % 100 == 0)
            doc->RecordLocationPassage(45.0, 6.0, 3.0, -1.0, 100.0, 3, 0.0);
        doc->RecordEndPoint(40.0, 6.7);
    }
    doc->SetCurrentRockPath(nullptr);
    doc->UpdateAllViews(nullptr);
    CTalusimOlectraView* graph = Open(2901);
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->GetGraphState().location.index, 2);
    CDistStatsDlg* dlg = OpenStatistics(graph);
    ASSERT_NE(dlg, nullptr);
    HWND text = ::GetDlgItem(dlg->GetSafeHwnd(), IDC_STATISTICS_TEXT);

    const std::string report(graph->BuildStatisticsReport());
    EXPECT_NE(report.find("Number of data points:\t100000\r\n"), std::string::npos);
    std::string shown(static_cast<size_t>(::GetWindowTextLengthA(text)) + 1, '\0');
    shown.resize(static_cast<size_t>(::GetWindowTextA(text, shown.data(), static_cast<int>(shown.size()))));
    EXPECT_EQ(shown, report);
    const auto lineEnds = std::count(report.begin(), report.end(), '\n');
    const int lines = static_cast<int>(::SendMessageA(text, EM_GETLINECOUNT, 0, 0));
    ASSERT_EQ(lines, lineEnds + 1);
    std::string last(200, '\0');
    *reinterpret_cast<WORD*>(last.data()) = static_cast<WORD>(last.size());
    last.resize(static_cast<size_t>(::SendMessageA(text, EM_GETLINE, lines - 2, reinterpret_cast<LPARAM>(last.data()))));
    EXPECT_EQ(last, Printf("%d\t100.00%%\t\t%g", values, highest));
    ::SendMessageA(text, WM_VSCROLL, SB_BOTTOM, 0);
    RECT client{};
    ::GetClientRect(text, &client);
    const LRESULT at = ::SendMessageA(text, EM_POSFROMCHAR, ::SendMessageA(text, EM_LINEINDEX, lines - 2, 0), 0);
    EXPECT_GT(static_cast<short>(HIWORD(at)), 0);
    EXPECT_LT(static_cast<short>(HIWORD(at)), client.bottom);

    graph->SendMessage(WM_COMMAND, ID_VIEW_PAN_RIGHT);
    Idle();
    EXPECT_NE(std::string(dlg->m_strReport).find("Number of data points:\t10\r\n"), std::string::npos);
    graph->SendMessage(WM_COMMAND, ID_VIEW_PAN_LEFT);
    Idle();
    EXPECT_EQ(std::string(dlg->m_strReport), report);
    dlg->DestroyWindow();
}

// What a bound of the computation did to the results is said with every
// statistics report of them, after its header, so the Statistics window and
// Copy say it too; results no bound touched are reported as before.
TEST_F(GraphRawDataWindowTest, TheStatisticsReportSaysABoundThatApplied)
{
    MakeSlope();
    Compute();
    CTalusimOlectraView* distribution = Open(2905);
    ASSERT_NE(distribution, nullptr);
    const std::string plain(distribution->BuildStatisticsReport());
    const std::string header(distribution->GetGraphState().settings.computedHeader);
    ASSERT_EQ(plain.rfind(header + "\r\n\r\nStatistics of Raw Data\r\n", 0), 0u);

    doc->GetRockPath(0)->SetBounds({CRockBounds::kThinnedForBouncing, 1234});
    std::string said(DescribeResultBounds(doc->GetResultBounds(), doc->GetSlopeVertexCount(), true));
    for (size_t at = said.find('\n'); at != std::string::npos; at = said.find('\n', at + 2))
        said.replace(at, 1, "\r\n");
    EXPECT_NE(said.find("1234 of their crossings were not recorded"), std::string::npos) << said;
    distribution->SendMessage(WM_COMMAND, ID_GRAPH_STATISTICS);
    Idle();
    CDistStatsDlg* dlg = mainFrame->m_pDistStatsDlg;
    ASSERT_NE(dlg, nullptr);
    const std::string report(dlg->m_strReport);
    EXPECT_EQ(report, header + "\r\n\r\n" + said + plain.substr(header.size())) << report.substr(0, 600);
    dlg->DestroyWindow();
}
