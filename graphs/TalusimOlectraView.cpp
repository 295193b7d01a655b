// The graph window builds only once the document does: it reads the results,
// the slope and the drawing through it.
#include "model/DocumentDependencies.h"

#include "graphs/TalusimOlectraView.h"

#include <algorithm>
#include <cfloat>

#include <commctrl.h>

#include "model/MainFrameServices.h"
#include "framework/AfxRes.h"
#include "framework/FileNames.h"
#include "framework/Frame.h"
#include "framework/MessageBox.h"
#include "framework/Preview.h"
#include "graphs/ChartPropertiesDlg.h"
#include "res/resource.h"
#include "geometry/AxesEnt.h"
#include "geometry/ExtentsAccumulator.h"
#include "geometry/ViewContext.h"
#include "graphs/GraphChart.h"
#include "graphs/GraphDialogs.h"
#include "graphs/GraphModeHost.h"
#include "excel/ExcelAutomation.h"
#include "excel/XlsxWorkbook.h"
#include "graphs/GraphRawData.h"
#include "model/GraphServices.h"
#include "graphs/StatisticsReport.h"
#include "model/InteractionModes.h"
#include "model/MarkerLine.h"
#include "view/PrintPreviewStart.h"
#include "tools/Measure.h"

namespace {

// The document's results as the graph builders read them.
class CDocGraphResults : public CGraphResults
{
public:
    // Passes the graph builders' questions on to a document it does not own. The view makes one in
    // OnCreate, once the document is known, and keeps it for its own lifetime.
    explicit CDocGraphResults(CTalusimDoc* doc) : m_doc(doc) {}

    int GetLocationCount() override { return m_doc->GetLocationCount(); }
    // The count is the last index plus one, so a last index of -1 gives no distributions.
    int GetDistributionCount() override { return m_doc->GetLastDistributionIndex() + 1; }
    CDistributionSamples* GetDistribution(int i) override
    {
        // An index out of range gives nullptr and never reaches the document.
        return i >= 0 && i < GetDistributionCount() ? m_doc->GetDistribution(i) : nullptr;
    }
    std::vector<CLocationEnvelope> GetLocationMaxima() override
    {
        std::vector<CLocationEnvelope> out;
        for (int i = 0; i < m_doc->GetEnvelopeCount(); ++i) {
            const CLocationEnvelope& e = m_doc->GetLocationMaxima(i);
            // The list stops at the first envelope without a location; any set envelopes after it
            // are left out.
            if (!e.IsLocationSet())
                break;
            out.push_back(e);
        }
        return out;
    }
    std::vector<GraphEndPoint> GetEndPoints() override
    {
        std::vector<GraphEndPoint> out;
        bool passes = false;
        // The walk ends as soon as either coordinate is DBL_MAX. `passes` is refreshed by each
        // call and copied with its point.
        for (CVector2D p = m_doc->GetFirstEndPoint(passes); p.x != DBL_MAX && p.y != DBL_MAX;
             p = m_doc->GetNextEndPoint(passes))
            out.push_back({p.x, p.y, passes});
        return out;
    }
    bool IsFilteredOnlyActive() override { return m_doc->IsFilteredOnlyActive(); }
    void ComputeHistogramMaxCount(int kind, int bins, double& maxValue, double& maxCount) override
    {
        m_doc->ComputeHistogramMaxCount(kind, bins, maxValue, maxCount);
    }
    bool GetSlopeXExtent(double& minX, double& maxX) override
    {
        // Without a slope this returns false and leaves minX and maxX as they were.
        if (!m_doc->GetSlope())
            return false;
        CVector2D tl, br;
        m_doc->GetSlopeExtents(tl, br);
        minX = tl.x;
        maxX = br.x;
        return true;
    }
    bool HoldsObject(const CEntity* object) override
    {
        CREGDatabase* db = m_doc->GetDatabase();
        // A linear search by pointer identity over every entity in the database, so its cost grows
        // with the drawing.
        for (int i = 0; i < db->GetEntityCount(); ++i)
            if (db->GetEntityAt(i) == object)
                return true;
        return false;
    }

private:
    CTalusimDoc* m_doc;
};

} // namespace

IMPLEMENT_DYNCREATE(CTalusimOlectraView, CView)

BEGIN_MESSAGE_MAP(CTalusimOlectraView, CView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEWHEEL()
    ON_COMMAND(ID_GRAPH_SPLIT_VIEW, OnSplitView)
    ON_UPDATE_COMMAND_UI(ID_GRAPH_SPLIT_VIEW, OnUpdateSplitView)
    ON_COMMAND(ID_VIEW_GRAYSCALE, OnGrayscale)
    ON_COMMAND(ID_CONTEXT_GRAPH_GRAYSCALE, OnGrayscale)
    ON_UPDATE_COMMAND_UI(ID_VIEW_GRAYSCALE, OnUpdateGrayscale)
    ON_COMMAND(ID_GRAPH_MARKERS, OnMarkers)
    ON_COMMAND(ID_VIEW_PAN_LEFT, OnPanLeft)
    ON_COMMAND(ID_VIEW_PAN_RIGHT, OnPanRight)
    ON_UPDATE_COMMAND_UI(ID_MATERIAL_EDITOR, OnUpdateAlwaysDisabled)
    ON_UPDATE_COMMAND_UI(ID_MATERIAL_WIZARD, OnUpdateAlwaysDisabled)
    ON_COMMAND(ID_GRAPH_CHART_PROPERTIES, OnChartProperties)
    ON_UPDATE_COMMAND_UI(ID_GRAPH_CHART_PROPERTIES, OnUpdateChartProperties)
    ON_UPDATE_COMMAND_UI(ID_GRAPH_ENDPOINTS, OnUpdateEndpoints)
    ON_WM_CONTEXTMENU()
    ON_WM_SETFOCUS()
    ON_COMMAND(ID_GRAPH_COPY_RAW_DATA, OnCopyRawData)
    ON_UPDATE_COMMAND_UI(ID_GRAPH_COPY_RAW_DATA, OnUpdateCopyRawData)
    ON_COMMAND(ID_GRAPH_STATISTICS, OnStatistics)
    ON_COMMAND(ID_CONTEXT_STATISTICS, OnStatistics)
    ON_UPDATE_COMMAND_UI(ID_GRAPH_STATISTICS, OnUpdateGraphStatistics)
    ON_UPDATE_COMMAND_UI(ID_CONTEXT_STATISTICS, OnUpdateContextStatistics)
    ON_COMMAND(ID_GRAPH_CHART_IN_EXCEL, OnChartInExcel)
    ON_COMMAND(ID_CONTEXT_CHART_IN_EXCEL, OnContextChartInExcel)
    ON_UPDATE_COMMAND_UI(ID_GRAPH_CHART_IN_EXCEL, OnUpdateChartInExcel)
    ON_UPDATE_COMMAND_UI(ID_CONTEXT_CHART_IN_EXCEL, OnUpdateChartInExcel)
    ON_NOTIFY_EX(TTN_NEEDTEXTA, 0, OnToolTipNeedText)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
    ON_COMMAND(ID_EXPORT_IMAGE, OnExportImage)
    ON_COMMAND(ID_CONTEXT_EXPORT_IMAGE, OnExportImage)
    // The drawing tools on the slope panel, picking rock paths, and their events.
    ON_COMMAND_EX(ID_TOOL_MEASURE, OnModeCommand)
    ON_COMMAND_EX(ID_TOOL_ARROW, OnModeCommand)
    ON_COMMAND_EX(ID_TOOL_RECTANGLE, OnModeCommand)
    ON_COMMAND_EX(ID_TOOL_CIRCLE, OnModeCommand)
    ON_COMMAND_EX(ID_TOOL_LINE, OnModeCommand)
    ON_COMMAND_EX(ID_TOOL_AXIS, OnModeCommand)
    ON_COMMAND_EX(ID_TOOL_TEXT_BOX, OnModeCommand)
    ON_COMMAND_EX(ID_TOOL_DELETE_DRAWINGS, OnModeCommand)
    ON_COMMAND_EX(ID_FILTER_BY_PICKING, OnModeCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_MEASURE, OnUpdateModeCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_ARROW, OnUpdateModeCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_RECTANGLE, OnUpdateModeCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_CIRCLE, OnUpdateModeCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_LINE, OnUpdateModeCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_AXIS, OnUpdateModeCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_TEXT_BOX, OnUpdateModeCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_DELETE_DRAWINGS, OnUpdateModeCommand)
    ON_UPDATE_COMMAND_UI(ID_FILTER_BY_PICKING, OnUpdateModeCommand)
    ON_COMMAND(ID_TOOL_PICTURE, OnPictureFromFile)
    ON_COMMAND(ID_TOOL_SCALE_PICTURE, OnScalePicture)
    ON_UPDATE_COMMAND_UI(ID_TOOL_PICTURE, OnUpdatePictureCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_SCALE_PICTURE, OnUpdatePictureCommand)
    ON_COMMAND_EX(ID_EVENT_CANCEL, OnEventCommand)
    ON_COMMAND_EX(ID_EVENT_SELECTED, OnEventCommand)
    ON_COMMAND_EX(ID_SNAP_VERTEX, OnSnapCommand)
    ON_COMMAND_EX(ID_SNAP_GRID, OnSnapCommand)
    ON_COMMAND_EX(ID_SNAP_NONE, OnSnapCommand)
    ON_COMMAND_EX(ID_TOOL_DELETE_ALL_DRAWINGS, OnDeleteAllDrawings)
    ON_COMMAND_EX(ID_CONTEXT_DELETE_ALL_DRAWINGS, OnDeleteAllDrawings)
    ON_UPDATE_COMMAND_UI(ID_TOOL_DELETE_ALL_DRAWINGS, OnUpdateDeleteAllDrawings)
    ON_COMMAND_EX(ID_CONTEXT_DELETE_TOOL, OnDrawingCommand)
    ON_COMMAND_EX(ID_CONTEXT_DELETE_TEXT, OnDrawingCommand)
    ON_COMMAND_EX(ID_CONTEXT_FORMAT_TOOL, OnDrawingCommand)
    ON_COMMAND_EX(ID_CONTEXT_FORMAT_TEXT, OnDrawingCommand)
    ON_COMMAND_EX(ID_CONTEXT_EDIT_TEXT, OnDrawingCommand)
    ON_COMMAND(ID_TOOLS_FILE_SAVE, OnSaveToolsFile)
    ON_COMMAND(ID_TOOLS_FILE_OPEN, OnOpenToolsFile)
    ON_UPDATE_COMMAND_UI(ID_TOOLS_FILE_SAVE, OnUpdateToolsFile)
    ON_UPDATE_COMMAND_UI(ID_TOOLS_FILE_OPEN, OnUpdateToolsFile)
    ON_UPDATE_COMMAND_UI(ID_FILTERED_PATHS_ONLY, OnUpdateFilterCommand)
    ON_UPDATE_COMMAND_UI(ID_FILTER_BY_IMPACT, OnUpdateFilterCommand)
    ON_UPDATE_COMMAND_UI(ID_FILTER_BY_VALUE, OnUpdateFilterCommand)
    ON_UPDATE_COMMAND_UI(ID_REMOVE_FILTER, OnUpdateFilterCommand)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
END_MESSAGE_MAP()

CTalusimOlectraView::CTalusimOlectraView() = default;

CTalusimOlectraView::~CTalusimOlectraView()
{
    // Releases the series data attached to the chart.
    ReleaseSeries(m_chart, m_hData);
}

CTalusimDoc* CTalusimOlectraView::Doc() const
{
    // Null until OnCreate sets it.
    return m_pDocument;
}

void CTalusimOlectraView::SetGraph(int kind, CEntity* object)
{
    m_graph.kind = kind;
    m_graph.object = object;
    // Whole-run graphs open with the slope panel below the chart and impact graphs open without
    // it; every other kind keeps the current setting.
    if (IsWholeRunGraph(kind))
        m_bSplitView = 1;
    else if (IsImpactGraph(kind))
        m_bSplitView = 0;
}

bool CTalusimOlectraView::IsShowing(int kind, CEntity* object) const
{
    return GraphMatches(m_graph.kind, m_graph.object, kind, object);
}

int CTalusimOlectraView::OnCreate(LPCREATESTRUCTA lpcs)
{
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    // Created as child 1 at a placeholder size; OnSize and LayoutChart give it its real size.
    if (!m_chart.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), this, 1))
        return -1;
    m_pDocument = static_cast<CTalusimDoc*>(GetDocument());
    if (!m_pDocument)
        return -1;
    // Everything that reads results checks m_pResults, so until this line a rebuild does nothing.
    m_pResults = std::make_unique<CDocGraphResults>(m_pDocument);
    return 0;
}

void CTalusimOlectraView::OnDestroy()
{
    // The window's drawings belong to it alone and close with it.
    if (Doc())
        CGraphModes(*this).DropDrawings();
    CView::OnDestroy();
}

GraphUnits CTalusimOlectraView::DocUnits() const
{
    // With no document, the units keep their default labels.
    GraphUnits units;
    if (CTalusimDoc* doc = Doc()) {
        units.length = doc->GetLengthUnitLabel();
        units.velocity = doc->GetVelocityUnitLabel();
        units.angularVelocity = doc->GetAngularVelocityUnitLabel();
        units.energy = doc->GetEnergyUnitLabel();
    }
    return units;
}

void CTalusimOlectraView::SetAxisTitles()
{
    if (!Doc())
        return;
    GraphAxisTitles(m_graph.kind, DocUnits(), m_graph.settings.computedXTitle, m_graph.settings.computedYTitle);
}

void CTalusimOlectraView::ApplyStyle()
{
    ApplySeriesStyle(m_chart, m_graph.kind, m_seriesColour, m_bGrayscale != 0, m_bMarkers != 0);
}

void CTalusimOlectraView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // Styles and fonts come first, then the titles and colour, then the rebuild, which fills the
    // computed titles and header.
    SetUpChartStyles(m_chart);
    ApplyChartFonts(m_chart, false);
    SetAxisTitles();
    m_seriesColour = GraphSeriesColour(m_graph.kind);
    ApplyStyle();
    RebuildChart();
    ChartSettings& s = m_graph.settings;
    // The custom titles start as copies of the computed ones, which exist only once RebuildChart
    // has run.
    s.customXTitle = s.computedXTitle;
    s.customYTitle = s.computedYTitle;
    s.customHeader = s.computedHeader;
    ApplyChartTitles(m_chart, s);
    static const UINT kMenuPictures[] = {IDR_TOOLBAR_GRAPH, IDR_TOOLBAR_CONTEXT_IMAGES};
    if (m_contextMenu.LoadMenu(IDR_CONTEXT_MENU))
        m_contextMenu.LoadToolbars(kMenuPictures, 2);
    // The view is the tip's one tool; its text is asked for, and is always empty.
    if (m_toolTip.Create(this, TTS_ALWAYSTIP) && m_toolTip.AddTool(this)) {
        // A width of 0x7FFF allows tips of several lines; the autopop delay of 0x7FFF ms keeps a
        // tip up for about half a minute.
        m_toolTip.SetMaxTipWidth(0x7FFF);
        m_toolTip.SetDelayTime(TTDT_AUTOPOP, 0x7FFF);
        m_toolTip.SetDelayTime(TTDT_INITIAL, 200);
        m_toolTip.SetDelayTime(TTDT_RESHOW, 200);
    }
    // MapSlopePanel returns false until this context exists, so the slope panel draws nothing
    // before it.
    m_pViewContext = std::make_unique<CViewContext>();
    m_pViewContext->SetOwnerView(this);
}

void CTalusimOlectraView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // What only follows the mouse in a slope view changes no result: at
    // most the slope panel shows it.
    if (lHint == CTalusimDoc::HINT_FOLLOWS_MOUSE) {
        if (ShowsSlopePanel())
            RepaintSlopePanel();
        return;
    }
    // A drawing changes no result: only the panel it shows on is repainted.
    if (auto* drawing = dynamic_cast<CEntity*>(pHint); drawing && drawing->GetKindId() == kToolKindId) {
        // Drawings of other groups are ignored, but still return without a rebuild.
        if (drawing->GetGroupId() == ToolGroupOf(this))
            RepaintSlopePanel();
        return;
    }
    // The chart is rebuilt before CView::OnUpdate, which in MFC invalidates the client area, so
    // the repaint shows the new data.
    RebuildChart();
    CView::OnUpdate(pSender, lHint, pHint);
}

void CTalusimOlectraView::ApplyTitlesAndRanges()
{
    // The same title names the window, feeds the frame caption and becomes the chart's computed
    // header.
    CString title = GraphWindowTitle(m_graph.kind, m_graph.object, m_graph.location);
    SetWindowText(title);
    // The frame's caption is the document's title with the view's text after it.
    if (CFrameWnd* frame = GetParentFrame())
        frame->OnUpdateFrameTitle(TRUE);
    m_graph.settings.computedHeader = title;
    ApplyChartTitles(m_chart, m_graph.settings);
    ApplyAxisRanges(m_chart, m_graph.settings);
}

void CTalusimOlectraView::RebuildChart()
{
    if (!m_pResults)
        return;
    RebuildGraphData(*m_pResults, m_graph);
    // New data makes the cached report stale, so the refresh below rebuilds it rather than reusing
    // the old text.
    m_statisticsReport.current = false;
    CommitSeries(m_chart, m_hData, m_graph.series);
    ApplyTitlesAndRanges();
    // Comes last, so that a statistics window following this view gets a report of the series just
    // committed.
    RefreshStatisticsDialog();
}

// ---- raw data and statistics ------------------------------------------------------------

BOOL CTalusimOlectraView::OnGraphDataCopy(BOOL textMode, CExcelAutomation* excel, int firstColumn, int firstRow)
{
    // With neither the clipboard nor a workbook as a target there is nothing to write; the result
    // only echoes textMode.
    if (!textMode && !excel)
        return textMode;
    // A million values take a moment to write out.
    CWaitCursor wait;
    RawDataTable table;
    if (!m_pResults || !CollectRawData(*m_pResults, m_graph, DocUnits(), table)) {
        AfxMessageBox(kRawDataInternalError);
        return textMode;
    }
    // A table with too many rows is still written after the message.
    if (table.tooManyRows)
        AfxMessageBox(kRawDataInternalError);
    if (textMode) {
        if (CTalusimDoc* doc = Doc())
            doc->GetDatabase()->CopyTextToClipboard(this, table.text);
    } else {
        WriteRawDataToSheet(*excel, table, firstColumn, firstRow);
    }
    return textMode;
}

// Returns DBL_MAX, meaning no capacity line, for every other graph kind, for an object that is not
// a barrier or is no longer in the database, and for an infinite capacity.
double CTalusimOlectraView::ReportCapacity() const
{
    // Translational-energy hits of a barrier with a finite capacity mark
    // where the capacity is exceeded.
    if (m_graph.kind == CTalusimBarrier::kGraphTranslationalEnergy)
        if (auto* barrier = dynamic_cast<CTalusimBarrier*>(m_graph.object);
            barrier && m_pResults && m_pResults->HoldsObject(barrier) && !barrier->HasInfiniteCapacity())
            return barrier->GetCapacity();
    return DBL_MAX;
}

// The -DBL_MAX default lets the report take the sample's own maximum.
double CTalusimOlectraView::ReportLargest() const
{
    // A bounded run keeps a sample of a rock's hits; the barrier keeps the
    // largest of all of them. Filtered, the hits are those of some rocks only.
    if (IsImpactGraph(m_graph.kind) && m_pResults && !m_pResults->IsFilteredOnlyActive())
        if (auto* barrier = dynamic_cast<CTalusimBarrier*>(m_graph.object);
            barrier && m_pResults->HoldsObject(barrier))
            return barrier->GetGraphMaximum(m_graph.kind);
    return -DBL_MAX;
}

CString CTalusimOlectraView::ReportHeader() const
{
    // What the bounds of the computations did to the results is said with
    // every report of them.
    CString header = m_graph.settings.computedHeader;
    if (CTalusimDoc* doc = Doc())
        if (CString bounded = DescribeResultBounds(doc->GetResultBounds(), doc->GetSlopeVertexCount(), true);
            !bounded.IsEmpty()) {
            // Report lines end in "\r\n", so the description's bare line feeds are widened to
            // match.
            bounded.Replace("\n", "\r\n");
            header += "\r\n\r\n" + bounded;
        }
    return header;
}

CString CTalusimOlectraView::BuildStatisticsReport() const
{
    // Builds afresh on every call, unlike StatisticsReport, which caches.
    return ::BuildStatisticsReport(ReportHeader(), m_graph.raw, ReportCapacity(), ReportLargest());
}

// Returns the cached text, rebuilt only when the cache is stale or the header, capacity or largest
// value has changed. The reference stays valid until the next rebuild replaces the text.
const CString& CTalusimOlectraView::StatisticsReport()
{
    StatisticsReportCache& cache = m_statisticsReport;
    const double capacity = ReportCapacity();
    const double largest = ReportLargest();
    const CString header = ReportHeader();
    // The doubles are compared exactly; the sentinels DBL_MAX and -DBL_MAX compare equal to
    // themselves, so an unchanged graph hits the cache.
    if (!cache.current || cache.header != header || cache.capacity != capacity || cache.largest != largest) {
        // Its table of every value takes a second or two at a million.
        CWaitCursor wait;
        cache.text = ::BuildStatisticsReport(header, m_graph.raw, capacity, largest);
        cache.header = header;
        cache.capacity = capacity;
        cache.largest = largest;
        cache.current = true;
    }
    return cache.text;
}

void CTalusimOlectraView::RefreshStatisticsDialog()
{
    CMainFrameServices& frame = MainFrameServices();
    // The report is built only when the statistics window follows this view; otherwise no time is
    // spent on it.
    if (!frame.StatisticsFollowView(this))
        return;
    CWaitCursor wait;
    frame.SetStatisticsReport(Doc(), StatisticsReport());
}

void CTalusimOlectraView::OnCopyRawData()
{
    OnGraphDataCopy(TRUE, nullptr, 1, 1);
}

void CTalusimOlectraView::OnUpdateCopyRawData(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasData());
}

void CTalusimOlectraView::OnStatistics()
{
    m_bContextMenu = 0;
    // Made before the window opens, so that it opens with its text.
    StatisticsReport();
    MainFrameServices().ShowDistributionStatistics(Doc());
    // The report was made at 619, so this refresh normally finds the cache current and only hands
    // the text on.
    RefreshStatisticsDialog();
}

void CTalusimOlectraView::OnUpdateGraphStatistics(CCmdUI* pCmdUI)
{
    // The menu command is offered only for these kinds, or for no graph; the context-menu command
    // checks only for values.
    const bool kind = m_graph.kind == GRAPH_NONE || IsDistributionGraph(m_graph.kind) ||
                      IsEndPointGraph(m_graph.kind) || IsImpactGraph(m_graph.kind);
    pCmdUI->Enable(kind && m_graph.raw.GetCount() > 0);
}

void CTalusimOlectraView::OnUpdateContextStatistics(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_graph.raw.GetCount() > 0);
}

CString CTalusimOlectraView::WorkbookFileName(CString* noneFree) const
{
    // The current folder whole, or none: a relative name then meets the
    // writer's own check of the folder it lies in.
    CString folder;
    AfxGetCurrentFolder(folder);
    const CTalusimDoc* doc = Doc();
    return WorkbookPathBeside(doc ? doc->GetPathName() : CString(), folder, m_graph.settings.Header(), noneFree);
}

void CTalusimOlectraView::OnChartInExcel()
{
    if (!m_hData)
        return;
    // Only series 0 goes to the sheet.
    const int n = XrtDataGetNPoints(m_hData, 0);
    const double* x = XrtDataGetXData(m_hData, 0);
    const double* y = XrtDataGetYData(m_hData, 0);
    if (!x || !y)
        return;

    // Every raw value goes into the workbook too: a large run's take seconds.
    CWaitCursor wait;
    CExcelAutomation excel;
    excel.SetShowMessages(TRUE);
    // Without a spreadsheet program the workbook is written beside the
    // document, as a new file: the user's earlier workbooks are never
    // written over.
    CString noneFree;
    const CString workbook = WorkbookFileName(&noneFree);
    // The fallback file is named before Excel is started, so a start that fails still has a name
    // ready for the writer.
    excel.SetNewWorkbookFile(workbook, noneFree);
    try {
        // Starting can fail half way (a workbook that will not open): that
        // is reported like any later failure.
        if (!excel.StartExcel())
            return;
        excel.SetVisible(TRUE);
        const ChartSettings& s = m_graph.settings;
        const CString header = s.Header(), xTitle = s.XTitle(), yTitle = s.YTitle();
        // The header sits at (2, 1) and the axis titles at (4, 1) and (4, 2). The n points fill a
        // two-column block starting at row 5, ending at row 4 + n.
        excel.SetCellText(header, CExcelAutomation::CellName(2, 1));
        excel.SetCellText(xTitle, CExcelAutomation::CellName(4, 1));
        excel.SetCellText(yTitle, CExcelAutomation::CellName(4, 2));
        excel.AutoFitColumns(CExcelCellRange::Columns(1, 2));
        excel.BeginNumberBlock(CExcelCellRange(5, 1, 4 + n, 2));
        for (int i = 0; i < n; ++i) {
            excel.SetBlockNumber(x[i], i, 0);
            excel.SetBlockNumber(y[i], i, 1);
        }
        excel.FlushBlock();
        const bool envelope = IsEnvelopeGraph(m_graph.kind);
        // The chart covers the title row and the n data rows. Envelope graphs pass a different
        // pair of chart-type arguments from the other kinds.
        excel.AddChart(4, 1, 4 + n, 2, FALSE, header, xTitle, yTitle, envelope ? -4169 : -4100, envelope ? 74 : 51,
                       -4107, FALSE, TRUE);
        // The raw data starts at row 6 + n, one row below the points, with an empty row between.
        // For n = 100 the points fill rows 5..104 and the raw data starts at row 106.
        OnGraphDataCopy(FALSE, &excel, 1, 6 + n);
        excel.SetUserControl(TRUE);
    } catch (const CExcelError& e) {
        // Errors from Excel at any step are reported here; the wait cursor ends as the scope
        // closes.
        AfxMessageBox(e.what(), MB_OK | MB_ICONEXCLAMATION);
    }
}

void CTalusimOlectraView::OnContextChartInExcel()
{
    m_bContextMenu = 0;
    OnChartInExcel();
}

void CTalusimOlectraView::OnUpdateChartInExcel(CCmdUI* pCmdUI)
{
    // Needs both a series handle, for the points, and data, for the raw values.
    pCmdUI->Enable(m_hData != nullptr && HasData());
}

void CTalusimOlectraView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    RefreshStatisticsDialog();
}

bool CTalusimOlectraView::HasData()
{
    return ::HasData(m_pResults.get(), m_graph);
}

void CTalusimOlectraView::SelectLocation(double x, int index)
{
    if (!m_pResults)
        return;
    ::SelectLocation(*m_pResults, x, index, m_graph.location);
    // `chosen` mirrors the location, and MapSlopePanel picks a default location only while it is
    // unset.
    m_graph.chosen = m_graph.location;
}

void CTalusimOlectraView::LayoutChart(int cx, int cy)
{
    // An impact graph (or no graph) keeps the whole height even when split.
    const bool half = m_bSplitView && IsWholeRunGraph(m_graph.kind);
    // Only whole-run graphs give half the height to the slope panel; impact graphs keep the whole
    // height even when split.
    const int h = half ? cy / 2 : cy;
    m_chart.MoveWindow(0, 0, cx, h);
    // Fonts switch at a chart height of 197 px. For cy = 380 split, h = 190 and the small fonts
    // are applied. m_bSmallFont keeps the fonts from being reapplied on every resize.
    if (h > 197 && m_bSmallFont) {
        ApplyChartFonts(m_chart, false);
        m_bSmallFont = 0;
    } else if (h <= 197 && !m_bSmallFont) {
        ApplyChartFonts(m_chart, true);
        m_bSmallFont = 1;
    }
}

void CTalusimOlectraView::OnSize(UINT, int cx, int cy)
{
    // A zero size, as when the window is minimised, leaves the layout as it was.
    if (cx > 0 && cy > 0)
        LayoutChart(cx, cy);
}

void CTalusimOlectraView::SetSplitView(bool split)
{
    m_bSplitView = split ? 1 : 0;
    CRect r;
    GetClientRect(&r);
    if (r.Width() > 0 && r.Height() > 0)
        LayoutChart(r.Width(), r.Height());
    // The panel may have appeared or gone, so the whole client area is repainted.
    Invalidate();
}

void CTalusimOlectraView::OnSplitView()
{
    SetSplitView(!m_bSplitView);
}

void CTalusimOlectraView::OnUpdateSplitView(CCmdUI* pCmdUI)
{
    // Splitting means something only for whole-run graphs, but the check mark shows the flag
    // whatever the kind.
    pCmdUI->Enable(IsWholeRunGraph(m_graph.kind));
    pCmdUI->SetCheck(m_bSplitView != 0);
}

void CTalusimOlectraView::OnGrayscale()
{
    m_bContextMenu = 0;
    m_bGrayscale = !m_bGrayscale;
    ApplyStyle();
    Invalidate();
}

void CTalusimOlectraView::OnUpdateGrayscale(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bGrayscale != 0);
}

void CTalusimOlectraView::OnMarkers()
{
    m_bContextMenu = 0;
    m_bMarkers = !m_bMarkers;
    ApplyStyle();
    Invalidate();
}

void CTalusimOlectraView::OnPanLeft()
{
    StepLocation(-1);
}

void CTalusimOlectraView::OnPanRight()
{
    StepLocation(1);
}

void CTalusimOlectraView::OnUpdateAlwaysDisabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

void CTalusimOlectraView::OnChartProperties()
{
    CChartPropertiesDlg dlg;
    dlg.SetView(this);
    dlg.SetBinsEditable(!IsEnvelopeGraph(m_graph.kind));
    // Apply and Default change the graph at once; anything but OK undoes them.
    const ChartSettings before = m_graph.settings;
    // Apply and Default write straight into m_graph.settings, so Cancel restores the copy taken
    // before the dialog.
    if (dlg.DoModal() != IDOK)
        m_graph.settings = before;
    ApplyAxisRanges(m_chart, m_graph.settings);
    // After the ranges from the settings are applied, each of these chart settings is set to 0
    // before the rebuild.
    for (int id : {XRT_X_MAX_AUTO, XRT_X_MIN_AUTO, XRT_AUTO_3584, XRT_Y_MAX_AUTO, XRT_Y_MIN_AUTO, XRT_AUTO_3585})
        m_chart.SetInt(id, 0);
    RebuildChart();
    Invalidate();
}

void CTalusimOlectraView::OnUpdateChartProperties(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasData());
}

void CTalusimOlectraView::OnUpdateEndpoints(CCmdUI* pCmdUI)
{
    CTalusimDoc* doc = Doc();
    pCmdUI->Enable(doc && doc->GetEnvelopeCount() > 0);
    // Enabled when the document has envelopes, but never shown checked.
    pCmdUI->SetCheck(0);
}

CMenu* CTalusimOlectraView::PrepareContextMenu(CPoint client)
{
    CTalusimDoc* doc = Doc();
    if (!doc || !m_contextMenu.GetSafeHmenu())
        return nullptr;
    CREGDatabase* db = doc->GetDatabase();
    db->SetDefaultContextMenu(IDR_CONTEXT_MENU, 1000);
    const int mode = doc->GetMode();
    // The popup depends on the document's mode; the range tests rely on those mode constants being
    // contiguous.
    int index = CONTEXT_POPUP_CHART;
    if (mode == MODE_PICK_PATHS) {
        index = CONTEXT_POPUP_ZOOM_DONE;
    } else if (mode >= MODE_IMAGE_OLD_TOP_LEFT && mode <= MODE_IMAGE_NEW_BOTTOM_RIGHT) {
        index = CONTEXT_POPUP_ZOOM_CANCEL;
    } else if (mode == MODE_DELETE_TOOLS) {
        index = CONTEXT_POPUP_DELETING;
    } else if (mode >= MODE_MEASURE_FROM && mode <= MODE_ARROW_TAIL) {
        index = CONTEXT_POPUP_DRAWING;
    } else if (mode == MODE_IDLE || mode == MODE_EDIT_TOOL_SELECT) {
        // An entity of the slope panel offers its own menu first. Only where
        // the panel is shown: elsewhere nothing of the drawing is under the mouse.
        CVector2D world;
        if (SlopePanelPoint(client, world)) {
            CContextMenuRequest request;
            request.x = client.x;
            request.y = client.y;
            request.view = this;
            request.viewContext = m_pViewContext.get();
            request.commandWindow = AfxGetMainWnd() ? AfxGetMainWnd() : this;
            request.menu = &m_contextMenu;
            // When the database has shown an entity's own menu, nullptr is returned so that
            // OnContextMenu shows no second menu.
            if (db->ShowContextMenu(request))
                return nullptr;
        }
    }
    CMenu* menu = m_contextMenu.GetSubMenu(index);
    if (!menu)
        return nullptr;
    // The split item is checked for whole-run graphs and removed from the menu for the others.
    if (IsWholeRunGraph(m_graph.kind))
        menu->CheckMenuItem(ID_GRAPH_SPLIT_VIEW, MF_BYCOMMAND | (m_bSplitView ? MF_CHECKED : MF_UNCHECKED));
    else
        menu->DeleteMenu(ID_GRAPH_SPLIT_VIEW, MF_BYCOMMAND);
    menu->CheckMenuItem(ID_CONTEXT_GRAPH_GRAYSCALE, MF_BYCOMMAND | (m_bGrayscale ? MF_CHECKED : MF_UNCHECKED));
    menu->EnableMenuItem(ID_GRAPH_CHART_PROPERTIES, MF_BYCOMMAND | (HasData() ? MF_ENABLED : MF_GRAYED));
    // Envelope graphs lose the statistics item and keep markers; other graphs lose the markers
    // item.
    if (IsEnvelopeGraph(m_graph.kind)) {
        menu->DeleteMenu(ID_CONTEXT_STATISTICS, MF_BYCOMMAND);
        menu->CheckMenuItem(ID_GRAPH_MARKERS, MF_BYCOMMAND | (m_bMarkers ? MF_CHECKED : MF_UNCHECKED));
    } else {
        menu->DeleteMenu(ID_GRAPH_MARKERS, MF_BYCOMMAND);
    }
    // Snap checks are set only on the drawing popup, the only one that carries them.
    if (index == CONTEXT_POPUP_DRAWING) {
        const int snap = db->GetSnapMode();
        menu->CheckMenuItem(ID_SNAP_NONE, MF_BYCOMMAND | (snap == SNAP_NONE ? MF_CHECKED : MF_UNCHECKED));
        menu->CheckMenuItem(ID_SNAP_GRID, MF_BYCOMMAND | (snap == SNAP_GRID ? MF_CHECKED : MF_UNCHECKED));
        menu->CheckMenuItem(ID_SNAP_VERTEX, MF_BYCOMMAND | (snap == SNAP_VERTEX ? MF_CHECKED : MF_UNCHECKED));
    }
    return menu;
}

void CTalusimOlectraView::OnContextMenu(CWnd*, CPoint point)
{
    if (CFrameWnd* frame = GetParentFrame())
        frame->ActivateFrame();
    // From the keyboard the point is (-1, -1): the menu opens at the window's corner.
    if (point.x == -1 && point.y == -1) {
        // Client point (0, 0) is turned into screen coordinates, as TrackPopupMenu expects.
        point = CPoint(0, 0);
        ClientToScreen(&point);
    }
    CPoint client = point;
    ScreenToClient(&client);
    if (CMenu* menu = PrepareContextMenu(client)) {
        CWnd* owner = AfxGetMainWnd();
        // The main window is the owner, so menu commands pass through the frame's command routing.
        menu->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, owner ? owner : this);
    }
}

BOOL CTalusimOlectraView::OnToolTipNeedText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    // The notification is handled, with empty text, only for this view's own tooltip; anything
    // else is left to other handlers.
    if (pResult)
        *pResult = 0;
    if (!pNMHDR || pNMHDR->hwndFrom != m_toolTip.GetSafeHwnd())
        return FALSE;
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
    info->lpszText = nullptr;
    info->szText[0] = '\0';
    return TRUE;
}

BOOL CTalusimOlectraView::PreTranslateMessage(MSG* pMsg)
{
    // Relays mouse messages from WM_MOUSEMOVE to WM_MBUTTONUP so the tooltip can track the
    // pointer; the two double-click messages are not relayed.
    if (m_toolTip.GetSafeHwnd() && pMsg->message >= WM_MOUSEMOVE && pMsg->message <= WM_MBUTTONUP &&
        pMsg->message != WM_LBUTTONDBLCLK && pMsg->message != WM_RBUTTONDBLCLK)
        m_toolTip.RelayEvent(pMsg);
    return CView::PreTranslateMessage(pMsg);
}

CSize CTalusimOlectraView::SlopePanelRulerBand(CDC* pDC)
{
    CTalusimDoc* doc = Doc();
    CAxesEnt* rulers = doc != nullptr ? doc->GetRulers() : nullptr;
    // No band when the rulers are missing, hidden or not selectable.
    if (rulers == nullptr || !rulers->IsVisible() || !rulers->IsSelectable())
        return CSize(0, 0);
    // A DC gives the ruler size in that DC's pixels, as for printing; without one the size is
    // taken for the view on screen.
    return pDC != nullptr ? rulers->GetRulerSizeOnDC(pDC) : rulers->GetRulerSize(this);
}

bool CTalusimOlectraView::MapSlopePanel(const CRect& area, int chartWidth, double& top, double& bottom,
                                        double scale, CSize band)
{
    CTalusimDoc* doc = Doc();
    if (!doc || !m_pViewContext || !doc->GetSlope())
        return false;
    CViewContext& vc = *m_pViewContext;
    int left = 0, right = 0;
    // The chart's plot-area columns are scaled by `scale` so that the printed slope lines up with
    // the printed chart.
    GetPlotAreaColumns(m_chart, chartWidth, left, right);
    left = static_cast<int>(left * scale + 0.5);
    right = static_cast<int>(right * scale + 0.5);
    // At least one pixel, since the world width below divides by it.
    const int plotWidth = std::max(right - left, 1);
    // The rulers draw their bands along the left and bottom edges of the
    // mapped area. The left band goes before the plot area, so that the slope
    // still lines up with the chart's x axis; the bottom band is kept free
    // below the slope, as Zoom All keeps it in the slope window.
    if (band.cy >= area.Height())
        band.cy = 0;
    vc.SetIsotropic(false);
    // The origin moves left by the band's width, so the slope's left edge still meets the plot
    // area's left column.
    vc.SetDeviceOrigin(area.left + left - band.cx, area.top);
    vc.SetDeviceExtent(plotWidth + band.cx, area.Height());

    // x over the slope, y over the slope and every rock path.
    CVector2D tl, br;
    doc->GetSlopeExtents(tl, br);
    CExtentsAccumulator acc;
    acc.AddX(tl.x);
    acc.AddX(br.x);
    acc.AddY(tl.y);
    acc.AddY(br.y);
    for (CEntity* e : CollectEntities(*doc->GetDatabase(), ID_ANY_CATEGORY, CTalusimRockPath::kKindId, ID_ANY_GROUP))
        e->AddToExtents(&acc);
    double ext[4];
    acc.GetExtents(ext);
    // The 1e-9 floor keeps a flat or zero-width extent from dividing by zero.
    const double xSpan = std::max(br.x - tl.x, 1e-9);
    const double ySpan = std::max(ext[1] - ext[3], 1e-9);
    // The band's width in world units. For a 200 m span over 400 px, a 40 px band is 20 m.
    const double bandWorldX = xSpan * band.cx / plotWidth;
    // The y span plus 5% above and below, enlarged so that the part above the band holds it. For
    // an area of 300 px with a 30 px band, the factor is 300 / 270.
    vc.SetWorldExtent(xSpan + bandWorldX, 1.1 * ySpan * area.Height() / (area.Height() - band.cy));
    vc.SetWorldOrigin(tl.x - bandWorldX, ext[1] + 0.05 * ySpan);
    top = ext[1] + 0.05 * ySpan;
    // Top and bottom, with their margins, are the ends of the marker line drawn in DrawSlopePanel.
    bottom = ext[3] - 0.05 * ySpan;

    // A choice made stays while the results are cleared: the next rebuild
    // finds it in the new records.
    if (!m_graph.chosen.IsSet())
        SelectLocation((tl.x + br.x) / 2, -1);
    return true;
}

CRect CTalusimOlectraView::SlopePanelRect() const
{
    CRect client;
    GetClientRect(&client);
    // The slope panel is the lower half of the client area, the half the chart leaves free when
    // split.
    client.top += client.Height() / 2;
    return client;
}

bool CTalusimOlectraView::ShowsSlopePanel() const
{
    return m_bSplitView && IsWholeRunGraph(m_graph.kind);
}

void CTalusimOlectraView::DrawSlopePanel(CDC* pDC, const CRect& area, int chartWidth, double scale)
{
    CTalusimDoc* doc = Doc();
    double top = 0.0, bottom = 0.0;
    if (!MapSlopePanel(area, chartWidth, top, bottom, scale, SlopePanelRulerBand(pDC)))
        return;
    CViewContext& vc = *m_pViewContext;
    vc.SetDC(pDC);
    // The marker line is shown only for a distribution graph with at least two locations and a
    // chosen one, and is hidden again after drawing.
    if (IsDistributionGraph(m_graph.kind) && doc->GetLastDistributionIndex() >= 1 && m_graph.location.IsSet())
        doc->ShowMarkerLine(CVector2D(m_graph.location.x, top), CVector2D(m_graph.location.x, bottom));

    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(area);
    vc.SetColourMode(m_bGrayscale ? COLOUR_BLACK_WHITE : COLOUR_NORMAL);
    // A panel 7 px high or less is only filled white.
    if (area.Height() > 7) {
        doc->GetDatabase()->Draw(pDC, &vc);
    } else {
        pDC->FillSolidRect(area, RGB(255, 255, 255));
    }
    // The colour mode and the DC state are put back so that later drawing is unaffected.
    vc.SetColourMode(COLOUR_NORMAL);
    pDC->RestoreDC(saved);
    doc->HideMarkerLine();
}

bool CTalusimOlectraView::SlopePanelPoint(CPoint point, CVector2D& world)
{
    if (!ShowsSlopePanel())
        return false;
    const CRect panel = SlopePanelRect();
    if (!panel.PtInRect(point))
        return false;
    double top = 0.0, bottom = 0.0;
    CRect client;
    GetClientRect(&client);
    // The mapping uses scale 1.0 and the screen ruler size, the same as for drawing on screen, so
    // a click maps to the point drawn under it.
    if (!MapSlopePanel(panel, client.Width(), top, bottom, 1.0, SlopePanelRulerBand(nullptr)))
        return false;
    world = m_pViewContext->DeviceToWorld(point.x, point.y);
    return true;
}

void CTalusimOlectraView::ChooseLocationAt(CPoint point)
{
    CVector2D world;
    if (!IsDistributionGraph(m_graph.kind) || !SlopePanelPoint(point, world))
        return;
    const int before = m_graph.location.index;
    SelectLocation(world.x, -1);
    // Clicking the same location again causes no rebuild.
    if (m_graph.location.index == before)
        return;
    RebuildChart();
    Invalidate();
}

void CTalusimOlectraView::StepLocation(int step)
{
    CTalusimDoc* doc = Doc();
    if (!doc || !m_bSplitView || !m_graph.location.IsSet())
        return;
    const int index = m_graph.location.index + step;
    // The step stays within 0 to the last distribution index; a step past either end does nothing.
    if (index < 0 || index > doc->GetLastDistributionIndex())
        return;
    SelectLocation(0.0, index);
    RebuildChart();
    Invalidate();
}

BOOL CTalusimOlectraView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // Up goes back along the slope, down goes on.
    if (zDelta > 0)
        StepLocation(-1);
    else if (zDelta < 0)
        StepLocation(1);
    // The wheel is always reported handled, and a zero delta does nothing.
    return TRUE;
}

void CTalusimOlectraView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CRect chartArea = client;
    const bool split = ShowsSlopePanel();
    if (split)
        chartArea.bottom = client.top + client.Height() / 2;

    if (HasData()) {
        // Either the chart is drawn straight into this DC, or its child window is sized to the
        // chart area and paints itself.
        if (m_bDrawChartItself)
            XrtDrawToDC(m_chart.GetHandle(), pDC->GetSafeHdc(), XRT_DRAW_CHART, XRT_FIT_RECT, chartArea.left,
                        chartArea.top, chartArea.Width(), chartArea.Height());
        else
            m_chart.MoveWindow(0, 0, chartArea.Width(), chartArea.Height());
    } else {
        // With no data, the chart window shrinks to nothing and a message is drawn in its place.
        m_chart.MoveWindow(0, 0, 0, 0);
        const COLORREF bk = Doc() ? Doc()->GetDatabase()->GetBackgroundColour() : RGB(255, 255, 255);
        DrawNoDataAvailable(pDC->GetSafeHdc(), chartArea, bk);
    }
    if (split) {
        CRect lower(client.left, chartArea.bottom, client.right, client.bottom);
        DrawSlopePanel(pDC, lower, client.Width());
    }
}

BOOL CTalusimOlectraView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CTalusimOlectraView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    // The command line is inactive from the start of printing until OnEndPrinting makes it active
    // again.
    MainFrameServices().SetCommandLineActive(false);
    CView::OnBeginPrinting(pDC, pInfo);
}

void CTalusimOlectraView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    CView::OnEndPrinting(pDC, pInfo);
    MainFrameServices().SetCommandLineActive(true);
}

void CTalusimOlectraView::OnFilePrint()
{
    MainFrameServices().ValidatePageSettings();
    CView::OnFilePrint();
}

void CTalusimOlectraView::OnFilePrintPreview()
{
    StartPrintPreview(this);
}

// Margins in inches times the DPI give pixels, measured from the printable area's origin. At 600
// DPI a 1.0 inch margin is 600 px; with a 100 px unprintable offset that leaves 500 px. A 0.1 inch
// margin (60 px) is less than the offset and gives 0.
CRect GraphPrintRect(CDC* pDC, double left, double top, double right, double bottom)
{
    const int dpiX = std::max(1, pDC->GetDeviceCaps(LOGPIXELSX));
    const int dpiY = std::max(1, pDC->GetDeviceCaps(LOGPIXELSY));
    const int width = pDC->GetDeviceCaps(HORZRES);
    const int height = pDC->GetDeviceCaps(VERTRES);
    int paperW = pDC->GetDeviceCaps(PHYSICALWIDTH);
    int paperH = pDC->GetDeviceCaps(PHYSICALHEIGHT);
    int offX = pDC->GetDeviceCaps(PHYSICALOFFSETX);
    int offY = pDC->GetDeviceCaps(PHYSICALOFFSETY);
    // A screen or memory DC reports a page no larger than its drawable area, so it is treated as
    // having no border.
    if (paperW < width || paperH < height) {    // not a printer: the page is what the DC shows
        paperW = width;
        paperH = height;
        offX = offY = 0;
    }
    const int offRight = std::max(0, paperW - width - offX);
    const int offBottom = std::max(0, paperH - height - offY);
    // A margin narrower than the printer's unprintable border would put the
    // picture where the printer cannot reach: the border wins.
    const int l = std::max(static_cast<int>(left * dpiX + 0.5), offX) - offX;
    const int t = std::max(static_cast<int>(top * dpiY + 0.5), offY) - offY;
    const int r = std::max(static_cast<int>(right * dpiX + 0.5), offRight) - offRight;
    const int b = std::max(static_cast<int>(bottom * dpiY + 0.5), offBottom) - offBottom;
    // Width and height are at least one pixel, even when the margins exceed the page.
    return CRect(l, t, l + std::max(1, width - l - r), t + std::max(1, height - t - b));
}

void CTalusimOlectraView::OnPrint(CDC* pDC, CPrintInfo*)
{
    // The printable area inside the application's margins, in printer pixels.
    double left = 1.0, top = 1.0, right = 1.0, bottom = 1.0;
    bool showOnPaper = false;
    // The margins start at 1.0, the values used if the call leaves them unchanged.
    MainFrameServices().GetPrintMargins(left, top, right, bottom, showOnPaper);
    const CRect draw = GraphPrintRect(pDC, left, top, right, bottom);
    // The chart lays itself out at screen size, then the DC scales it to paper.
    const int printerDpiX = std::max(1, pDC->GetDeviceCaps(LOGPIXELSX));
    const int printerDpiY = std::max(1, pDC->GetDeviceCaps(LOGPIXELSY));
    HDC screen = ::GetDC(nullptr);
    const int screenDpiX = ::GetDeviceCaps(screen, LOGPIXELSX), screenDpiY = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    // The chart's size on screen for the printed rectangle. A 4800 px width at 600 DPI is 768 px
    // at 96 DPI.
    const int w = std::max(1, ::MulDiv(draw.Width(), screenDpiX, printerDpiX));
    const int h = std::max(1, ::MulDiv(draw.Height(), screenDpiY, printerDpiY));

    CRect old;
    m_chart.GetWindowRect(&old);
    ScreenToClient(&old);
    m_chart.ShowWindow(SW_HIDE);
    // The chart is hidden and resized without repainting; the size and visibility it had are
    // restored at the end.
    m_chart.MoveWindow(0, 0, w, h, FALSE);

    const int saved = pDC->SaveDC();
    // Isotropic mapping scales the w × h chart to fit the printed rectangle while keeping its
    // proportions.
    pDC->SetMapMode(MM_ISOTROPIC);
    pDC->SetWindowExt(w, h);
    pDC->SetViewportExt(draw.Width(), draw.Height());
    pDC->SetViewportOrg(draw.left, draw.top);
    const bool split = ShowsSlopePanel();
    // When split, the chart takes the top half of the page, as it does on screen.
    const int chartHeight = split ? h / 2 : h;
    if (HasData())
        XrtDrawToDC(m_chart.GetHandle(), pDC->GetSafeHdc(), XRT_DRAW_CHART, XRT_FIT_RECT, 0, 0, w, chartHeight);
    else
        DrawNoDataAvailable(pDC->GetSafeHdc(), CRect(0, 0, w, chartHeight), RGB(255, 255, 255));
    pDC->RestoreDC(saved);
    if (split) {
        // The slope is drawn in printer pixels, as the slope window prints it:
        // its pens, markers and rulers take their size from the printer's
        // resolution and would grow twice under the chart's stretching.
        const CRect panel(draw.left, draw.top + ::MulDiv(chartHeight, draw.Height(), h), draw.right, draw.bottom);
        // The plot area's columns are those of the chart as it was drawn.
        m_chart.MoveWindow(0, 0, w, chartHeight, FALSE);
        // A hollow brush and a red pen are selected for the slope drawing, then restored, and the
        // pen is deleted.
        HGDIOBJ oldBrush = ::SelectObject(pDC->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
        HPEN red = ::CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        HGDIOBJ oldPen = ::SelectObject(pDC->GetSafeHdc(), red);
        // The ratio of printer pixels to the chart's screen pixels, used to scale the plot-area
        // columns.
        DrawSlopePanel(pDC, panel, w, static_cast<double>(draw.Width()) / w);
        ::SelectObject(pDC->GetSafeHdc(), oldPen);
        ::SelectObject(pDC->GetSafeHdc(), oldBrush);
        ::DeleteObject(red);
    }
    m_chart.MoveWindow(&old, FALSE);
    m_chart.ShowWindow(SW_SHOW);
}

// ---- the document's seams -----------------------------------------------------------

namespace {

// Lets the document reach graph views and their dialogs through CGraphServices; each view call
// first checks that the view is a CTalusimOlectraView.
class CGraphViewServices : public CGraphServices
{
public:
    bool IsGraphView(CView* view) override
    {
        return view && view->IsKindOf(RUNTIME_CLASS(CTalusimOlectraView));
    }
    bool IsShowing(CView* view, int kind, CEntity* object) override
    {
        return IsGraphView(view) && static_cast<CTalusimOlectraView*>(view)->IsShowing(kind, object);
    }
    void ClearContextMenuFlag(CView* view) override
    {
        if (IsGraphView(view))
            static_cast<CTalusimOlectraView*>(view)->ClearContextMenuFlag();
    }
    void SetAxisTitles(CView* view) override
    {
        if (IsGraphView(view))
            static_cast<CTalusimOlectraView*>(view)->SetAxisTitles();
    }
    INT_PTR RunGraphSelect(CTalusimDoc* document) override
    {
        CGraphSelectDlg dlg;
        dlg.SetData(document ? document->GetDatabase() : nullptr, document, &MainFrameServices());
        return dlg.DoModal();
    }
    INT_PTR RunCreateGraph(int mode, int& kind) override
    {
        CCreateGraphDlg dlg;
        dlg.m_nMode = mode;
        const INT_PTR result = dlg.DoModal();
        // The chosen kind is written only when the dialog ends with OK.
        if (result == IDOK)
            kind = dlg.m_nGraphKind;
        return result;
    }
};

} // namespace

void InstallGraphViewServices()
{
    // A static object, so the installed pointer stays valid until the program ends.
    static CGraphViewServices services;
    InstallGraphServices(&services);
}

