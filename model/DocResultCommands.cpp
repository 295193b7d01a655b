// The result side of the document: clearing results, project settings, graph
// windows, filters, units, display options, the accessors the graphs and
// reports read, and the drawing tool being placed.
#include "model/DocumentDependencies.h"

#include "model/MainFrameServices.h"
#include "model/DiscResultsKind.h"
#include "model/GraphServices.h"
#include "model/FilterDialogServices.h"
#include "model/InteractionModes.h"
#include "tools/DrawingToolServices.h"
#include "tools/Measure.h"
#include "model/SlopeViewServices.h"

namespace {

// Base registry key handed to every tool that CreateTool makes; each new tool loads its style from
// under it.
const char kToolsRegistryBase[] = "Software\\Brevantics\\Clastor\\EditTools\\";

}  // namespace

// ---- results ------------------------------------------------------------------

void CTalusimDoc::ClearRockPaths()
{
    SetModifiedFlag();
    // Results are emptied in one pass. KeepSampleRoom must run before m_distributions.RemoveAll so
    // that the capacity of each record moves into m_sampleRoom before the records go; in the other
    // order that room would be lost.
    m_endPoints.RemoveAll();
    m_rockPaths.RemoveAll();
    m_locationMaxima.RemoveAll();
    KeepSampleRoom();
    m_distributions.RemoveAll();
    // The current path and both cursors return to their start, so GetNextEndPoint and
    // GetNextLocationMaxima read the next run from index 0.
    m_pCurrentRockPath = nullptr;
    m_nEndPointCursor = 0;
    m_nMaximaCursor = 0;
    // One pass over the drawing, not one search per path.
    m_database.DeleteMatching(ID_ANY_CATEGORY, KIND_ROCK_PATH, ID_ANY_GROUP, false);
    m_pathSegments.Empty();
    // Hits are stored on placed barriers and collectors. Clearing them lets OnFilterByImpact find
    // no impacts until a new run records some.
    for (auto* b : CollectAs<CTalusimBarrier>(m_database, CAT_PLACED, KIND_BARRIER, ID_ANY_GROUP))
        b->ClearHits();
    // Disc results are deleted from the drawing, and m_pDiscEntity is nulled after them because it
    // pointed at one of those entities.
    m_database.DeleteMatching(ID_ANY_CATEGORY, DISC_RESULTS_KIND, ID_ANY_GROUP, false);
    m_pDiscEntity = nullptr;
    m_discParameters.Reset();
    MainFrameServices().RefreshTimeStepDialog(this);
    RedrawEntity(nullptr);
}

CResultBounds CTalusimDoc::GetResultBounds() const
{
    // Union of the bounds of each non-null rock path. With no paths the default-built
    // CResultBounds is returned.
    CResultBounds bounds;
    for (int i = 0; i < m_rockPaths.GetSize(); ++i)
        if (const CTalusimRockPath* path = m_rockPaths[i])
            bounds.Add(path->GetBounds());
    return bounds;
}

void CTalusimDoc::KeepSampleRoom(int first)
{
    // m_sampleRoom grows to match the number of records but never shrinks, so room from an
    // earlier, larger run is kept.
    const size_t n = static_cast<size_t>(m_distributions.GetSize());
    if (m_sampleRoom.size() < n)
        m_sampleRoom.resize(n);
    // A negative first is clamped to 0. Records before first keep their samples.
    for (size_t i = static_cast<size_t>(std::max(first, 0)); i < n; ++i) {
        m_distributions[static_cast<int>(i)].Empty();
        // The room of a larger run stays: only an empty record is swapped out.
        if (m_distributions[static_cast<int>(i)].GetCapacity() > m_sampleRoom[i].GetCapacity())
            m_sampleRoom[i].Swap(m_distributions[static_cast<int>(i)]);
    }
}

void CTalusimDoc::TakeSampleRoom()
{
    // The reverse of KeepSampleRoom. n is the smaller of the two sizes, so neither container is
    // indexed past its end.
    const size_t n = std::min(static_cast<size_t>(m_distributions.GetSize()), m_sampleRoom.size());
    for (size_t i = 0; i < n; ++i) {
        CDistributionSamples& record = m_distributions[static_cast<int>(i)];
        // Only a record with no bounce-height samples that holds less room than the store takes
        // the stored buffer. Example: capacity 0 against 5000 swaps; a record already holding
        // samples is never swapped.
        if (record.GetCount(DIST_BOUNCE_HEIGHT) == 0 && record.GetCapacity() < m_sampleRoom[i].GetCapacity())
            record.Swap(m_sampleRoom[i]);
    }
}

void CTalusimDoc::ApplyPathColours()
{
    // Every rock path in any category gets both colours: the main one and the alt one from
    // m_crFilteredPathColour.
    for (CEntity* p : CollectEntities(m_database, ID_ANY_CATEGORY, KIND_ROCK_PATH, ID_ANY_GROUP)) {
        p->SetColour(m_crPathColour);
        p->SetAltColour(m_crFilteredPathColour);
    }
}

void CTalusimDoc::ShowProjectSettings()
{
    // The lock flags depend on the seeder counts. Example: 0 point and 3 line seeders leave both
    // unlocked; 1 point and 2 line seeders lock only by-length; a single seeder of either kind
    // locks both.
    const int points = CountPlaced(KIND_SEEDER, GROUP_POINT_SEEDER);
    const int lines = CountPlaced(KIND_SEEDER, GROUP_LINE_SEEDER);
    CProjectSettingsData data;
    data.equalLocked = points + lines <= 1;
    data.byLengthLocked = !(points == 0 && lines > 1);
    data.seed = m_nRandomSeed;
    data.randomChoice = m_nRandomMode;
    data.frictionAngleMode = m_nFrictionAngleMode;
    data.rnVelocityConstant = m_dRnVelocityConstant;
    data.considerAngularVelocity = m_bConsiderAngularVelocity ? 1 : 0;
    data.scaleRnByVelocity = m_bScaleRnByVelocity ? 1 : 0;
    data.scaleRnByMass = m_bScaleRnByMass ? 1 : 0;
    data.rnMassConstant = m_dRnMassConstant;
    data.rocks = m_nRocks;
    data.divisions = m_nLocations - 1;
    data.seederProbability = m_nSeederProbability;
    data.minimumVelocity = m_dMinimumVelocity;
    data.pathColour = m_crPathColour;
    data.filteredPathColour = m_crFilteredPathColour;
    data.velocityUnit = GetVelocityUnitLabel();
    data.massUnit = GetMassUnitLabel();
    if (SlopeViewServices().RunProjectSettings(data) == IDOK) {
        // Any OK discards the current results before the new values are stored, even when no value
        // changed.
        ClearResults();
        m_dRnVelocityConstant = data.rnVelocityConstant;
        m_dRnMassConstant = data.rnMassConstant;
        m_bConsiderAngularVelocity = data.considerAngularVelocity > 0;
        m_bScaleRnByVelocity = data.scaleRnByVelocity > 0;
        m_bScaleRnByMass = data.scaleRnByMass > 0;
        m_nRocks = data.rocks;
        m_nLocations = data.divisions + 1;
        m_nSeederProbability = data.seederProbability;
        m_dMinimumVelocity = data.minimumVelocity;
        // Compared before the members are overwritten; afterwards the two would always be equal.
        const bool coloursChanged =
            data.pathColour != m_crPathColour || data.filteredPathColour != m_crFilteredPathColour;
        m_crPathColour = data.pathColour;
        m_crFilteredPathColour = data.filteredPathColour;
        // Time or fixed keeps the stored seed, and only a user choice takes the dialog's seed. Any
        // other value leaves the random mode as it was.
        if (data.randomChoice == RANDOM_TIME || data.randomChoice == RANDOM_FIXED) {
            m_nRandomMode = data.randomChoice;
        } else if (data.randomChoice == RANDOM_USER) {
            m_nRandomMode = RANDOM_USER;
            m_nRandomSeed = data.seed;
        }
        // Only 0, 1 and 2 are accepted; any other value keeps the current friction angle mode.
        if (data.frictionAngleMode >= 0 && data.frictionAngleMode <= 2)
            m_nFrictionAngleMode = static_cast<BYTE>(data.frictionAngleMode);
        SetModifiedFlag();
        if (coloursChanged) {
            ApplyPathColours();
            RedrawEntity(nullptr);
        }
    }
    // Runs after both OK and Cancel.
    FocusCommandLine();
}

// ---- graphs and reports -------------------------------------------------------------

void CTalusimDoc::ShowChart(int kind)
{
    MainFrameServices().ToggleChartView(this, kind, nullptr, true);
}

void CTalusimDoc::OnBarrierCollectorGraphs()
{
    for (auto* b : CollectAs<CTalusimBarrier>(m_database, CAT_PLACED, KIND_BARRIER, ID_ANY_GROUP)) {
        // For each placed barrier and each graph kind from 3140 to 3146, records whether any graph
        // view of this document already shows it. The while loop stops at the first view that
        // does.
        for (int kind = 3140; kind <= 3146; ++kind) {
            bool shown = false;
            POSITION pos = GetFirstViewPosition();
            while (pos && !shown) {
                CView* v = GetNextView(pos);
                shown = GraphServices().IsGraphView(v) && GraphServices().IsShowing(v, kind, b);
            }
            b->SetGraphShown(kind, shown ? 1 : 0);
        }
    }
    // The selection dialog runs after every flag is set, so it starts from the graphs actually
    // open.
    GraphServices().RunGraphSelect(this);
    RedrawEntity(nullptr);
    FocusCommandLine();
}

void CTalusimDoc::OnGraphEnvelope()
{
    int kind = 0;
    // The first argument picks the dialog variant and the call fills kind. A chart opens only on
    // OK.
    if (GraphServices().RunCreateGraph(0, kind) == IDOK)
        ShowChart(kind);
}

void CTalusimDoc::OnGraphDistribution()
{
    int kind = 0;
    if (GraphServices().RunCreateGraph(1, kind) == IDOK)
        ShowChart(kind);
}

void CTalusimDoc::OnUnits()
{
    bool metric = m_bMetric;
    if (SlopeViewServices().RunUnits(metric) == IDOK) {
        // SetMetric also passes the new units to every drawing tool. Results are cleared on OK,
        // and each graph view of this document retitles its axes.
        SetMetric(metric);
        ClearResults();
        POSITION pos = GetFirstViewPosition();
        while (pos) {
            CView* v = GetNextView(pos);
            if (GraphServices().IsGraphView(v))
                GraphServices().SetAxisTitles(v);
        }
        RedrawEntity(nullptr);
    }
    FocusCommandLine();
}

void CTalusimDoc::SetMetric(bool metric)
{
    m_bMetric = metric;
    // Each tool entity in any category or group gets the option.
    for (CEntity* t : CollectEntities(m_database, ID_ANY_CATEGORY, TOOL_ENTITY_KIND, ID_ANY_GROUP))
        DrawingToolServices().SetDocumentOption(t, metric);
}

void CTalusimDoc::OnInfoViewer()
{
    MainFrameServices().OpenInfoViewer(this);
}

void CTalusimDoc::WriteAnalysisReport(CView* pViewer)
{
    MainFrameServices().WriteAnalysisReport(pViewer, this);
}

void CTalusimDoc::OnMaterialWizard()
{
    FilterDialogServices().RunMaterialWizard(&m_database, this);
    FocusCommandLine();
}

int CTalusimDoc::AddWizardItem(const CWizardItem& item)
{
    m_wizardItems.push_back(item);
    // Returns the index of the appended item: 0 for the first, then 1, and so on.
    return (int)m_wizardItems.size() - 1;
}

void CTalusimDoc::OnDisplayOptions()
{
    // Without a slope there is nothing to set, and the command line is not focused.
    if (!m_pSlope)
        return;
    CDisplayOptionsData data;
    data.pathColour = m_crPathColour;
    data.filteredPathColour = m_crFilteredPathColour;
    data.fillColour = m_pSlope->GetFillColour();
    data.hatchPattern = m_pSlope->GetHatchStyle();
    data.fillLength = m_pSlope->GetFillLength();
    data.lengthUnit = GetLengthUnitLabel();
    // 1 means filled and 2 means hatched, and filled wins when both hold; 0 means neither.
    data.fillMode = m_pSlope->IsFilled() ? 1 : m_pSlope->IsHatched() ? 2 : 0;
    if (SlopeViewServices().RunDisplayOptions(data) == IDOK) {
        m_pSlope->SetFillOptions(data.fillColour, data.hatchPattern, data.fillLength);
        // Both flags are cleared first, then at most one is set from the dialog's choice.
        m_pSlope->SetFillMode(false, false);
        m_pSlope->SetFillMode(data.fillMode == 1, data.fillMode == 2);
        const bool coloursChanged =
            data.pathColour != m_crPathColour || data.filteredPathColour != m_crFilteredPathColour;
        m_crPathColour = data.pathColour;
        m_crFilteredPathColour = data.filteredPathColour;
        if (coloursChanged)
            ApplyPathColours();
        SetModifiedFlag();
        RedrawEntity(nullptr);
    }
    FocusCommandLine();
}

// ---- filters -----------------------------------------------------------------------------

bool CTalusimDoc::AnyPathPassesFilter()
{
    // A filter counts as existing when at least one rock path is in CAT_PATH_PASSES.
    return !CollectEntities(m_database, CAT_PATH_PASSES, KIND_ROCK_PATH, ID_ANY_GROUP).empty();
}

void CTalusimDoc::OnFilterByValue()
{
    CFilterPathsData data;
    const bool filterExists = AnyPathPassesFilter();
    data.filterExists = filterExists;
    if (FilterDialogServices().RunFilterPaths(data) != IDOK)
        return;
    // A path matches when any enabled test holds. Example: with endAbove set and endAboveX 100, a
    // path whose last point has x 120 matches.
    ApplyRockPathFilter(data.mode, filterExists, [&data](const CTalusimRockPath& p) {
        const CVector2D end = p.GetLastPoint();
        return (data.endAbove && end.x > data.endAboveX) || (data.endBelow && end.x < data.endBelowX)
               || (data.largestAbove && p.GetRight() > data.largestAboveX)
               || (data.smallestBelow && p.GetLeft() < data.smallestBelowX);
    });
    RedrawEntity(nullptr);
}

void CTalusimDoc::ApplyRockPathFilter(int mode, bool filterExists,
                                      const std::function<bool(const CTalusimRockPath&)>& matches)
{
    // In mode 0 an existing filter is reset first and every path is tested afresh.
    if (mode == 0 && filterExists)
        RemoveFilter();
    // Narrowing looks only at the paths already filtered.
    std::vector<CTalusimRockPath*> selected;
    for (auto* p : CollectAs<CTalusimRockPath>(m_database, ID_ANY_CATEGORY, KIND_ROCK_PATH, ID_ANY_GROUP)) {
        // Mode 1 tests only paths now passing. In any mode other than 0 or 1, nothing is reset and
        // matches join the paths already passing.
        if (mode == 1 && p->GetCategoryId() != CAT_PATH_PASSES)
            continue;
        if (matches(*p))
            selected.push_back(p);
    }
    // The reset waits until the loop has read the categories that mode 1 tests against.
    // RemoveFilter also turns show-all on and redraws.
    if (mode == 1)
        RemoveFilter();
    for (auto* p : selected)
        p->SetCategoryId(CAT_PATH_PASSES);
    // The drawing is re-sorted after the category changes.
    m_database.SortEntities(72);
}

void CTalusimDoc::OnFilterByImpact(CTalusimBarrier* pInitial)
{
    bool anyHit = false;
    for (auto* b : CollectAs<CTalusimBarrier>(m_database, CAT_PLACED, KIND_BARRIER, ID_ANY_GROUP))
        anyHit = anyHit || b->GetHitUpperBound(false) >= 0;
    if (!anyHit) {
        AfxMessageBox("There must be at least one rock\nimpact on a barrier or collector.");
        return;
    }
    if (FilterDialogServices().RunFilterByImpact(&m_database, this, pInitial, AnyPathPassesFilter()) == IDOK)
        RedrawEntity(nullptr);
}

void CTalusimDoc::RemoveFilter()
{
    // Every path goes back to not-filtered and selectable, and show-all is turned on.
    for (CEntity* p : CollectEntities(m_database, ID_ANY_CATEGORY, KIND_ROCK_PATH, ID_ANY_GROUP)) {
        p->SetCategoryId(CAT_PATH_NOT_FILTERED);
        p->MakeSelectable();
    }
    SetShowAllPaths(true);
    RedrawEntity(nullptr);
}

void CTalusimDoc::OnInvertFilter()
{
    for (CEntity* p : CollectEntities(m_database, ID_ANY_CATEGORY, KIND_ROCK_PATH, ID_ANY_GROUP)) {
        // Only these two categories swap; paths in any other category stay as they are.
        if (p->GetCategoryId() == CAT_PATH_PASSES)
            p->SetCategoryId(CAT_PATH_NOT_FILTERED);
        else if (p->GetCategoryId() == CAT_PATH_NOT_FILTERED)
            p->SetCategoryId(CAT_PATH_PASSES);
    }
    RedrawEntity(nullptr);
}

void CTalusimDoc::SetShowAllPaths(bool show)
{
    m_bShowFilteredOut = show;
    // Not-filtered paths can be picked only while they are shown.
    for (CEntity* p : CollectEntities(m_database, CAT_PATH_NOT_FILTERED, KIND_ROCK_PATH, ID_ANY_GROUP))
        p->SetSelectable(show);
    RedrawEntity(nullptr);
}

// ---- accessors -------------------------------------------------------------------------

CVector2D CTalusimDoc::GetFirstEndPoint(bool& passes)
{
    m_nEndPointCursor = 0;
    return GetNextEndPoint(passes);
}

CVector2D CTalusimDoc::GetNextEndPoint(bool& passes)
{
    passes = false;
    const int n = (int)m_endPoints.GetSize();
    // The end point and rock path arrays must be the same length. A mismatch or the end of the
    // list returns the (DBL_MAX, DBL_MAX) sentinel with passes false.
    if (n != m_rockPaths.GetSize() || m_nEndPointCursor >= n)
        return CVector2D(DBL_MAX, DBL_MAX);
    const int i = m_nEndPointCursor++;
    CTalusimRockPath* path = m_rockPaths[i];
    // passes holds only when the path at the same index is non-null and in CAT_PATH_PASSES.
    passes = path && path->GetCategoryId() == CAT_PATH_PASSES;
    return m_endPoints[i];
}

int CTalusimDoc::CountEndPoints(bool filteredOnly)
{
    // A filtered count is taken from the passing paths in the drawing, not from m_endPoints.
    if (!filteredOnly)
        return (int)m_endPoints.GetSize();
    return (int)CollectEntities(m_database, CAT_PATH_PASSES, KIND_ROCK_PATH, ID_ANY_GROUP).size();
}

bool CTalusimDoc::IsFilteredOnlyActive()
{
    // Only filtered paths count when a filter exists and filtered-out paths are hidden.
    return AnyPathPassesFilter() && !m_bShowFilteredOut;
}

const CLocationEnvelope& CTalusimDoc::GetFirstLocationMaxima()
{
    m_nMaximaCursor = 0;
    return GetNextLocationMaxima();
}

const CLocationEnvelope& CTalusimDoc::GetNextLocationMaxima()
{
    // Past the last location, m_overallMaxima comes back and the cursor stays put, so each later
    // call also returns it.
    if (m_nMaximaCursor >= m_locationMaxima.GetSize())
        return m_overallMaxima;
    return m_locationMaxima[m_nMaximaCursor++];
}

CDistributionSamples* CTalusimDoc::GetDistribution(int i)
{
    // An index outside the records returns nullptr.
    if (i < 0 || i >= (int)m_distributions.GetSize())
        return nullptr;
    return &m_distributions[i];
}

void CTalusimDoc::GetSlopeExtents(CVector2D& topLeft, CVector2D& bottomRight) const
{
    topLeft = bottomRight = CVector2D(DBL_MAX, DBL_MAX);
    // With no slope or no vertices, both corners are the (DBL_MAX, DBL_MAX) sentinel.
    if (!m_pSlope || m_pSlope->GetVertexCount() == 0)
        return;
    double xmin = DBL_MAX, xmax = -DBL_MAX, ymin = DBL_MAX, ymax = -DBL_MAX;
    for (int i = 0; i < m_pSlope->GetVertexCount(); ++i) {
        CVector2D p = m_pSlope->GetVertexPoint(i);
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    // y grows upward here, so the top left takes ymax. Example: vertices (0,10) and (50,0) give
    // top left (0,10) and bottom right (50,0).
    topLeft = CVector2D(xmin, ymax);
    bottomRight = CVector2D(xmax, ymin);
}

CString CTalusimDoc::GetLengthUnitLabel() const { return m_bMetric ? "[m]" : "[ft]"; }
CString CTalusimDoc::GetMassUnitLabel() const { return m_bMetric ? "[Kg]" : "[lb]"; }
CString CTalusimDoc::GetVelocityUnitLabel() const { return m_bMetric ? "[m/s]" : "[ft/s]"; }
CString CTalusimDoc::GetEnergyUnitLabel() const { return m_bMetric ? "[J]" : "[lb ft^2/s^2]"; }
// Angular velocity has the same label in both unit systems.
CString CTalusimDoc::GetAngularVelocityUnitLabel() const { return "[rad/s]"; }

CVector2D CTalusimDoc::SnapToSlope(double x, double y)
{
    // Without a slope the sentinel point is returned.
    return m_pSlope ? m_pSlope->GetNearestPoint(x, y) : CVector2D(DBL_MAX, DBL_MAX);
}

CVector2D CTalusimDoc::SnapToSlopeSegment(double x, double y, int* pSegment)
{
    bool found = false;
    // found is not passed back; only pSegment reaches the caller.
    return m_pSlope ? m_pSlope->GetNearestSegmentPoint(x, y, &found, pSegment) : CVector2D(DBL_MAX, DBL_MAX);
}

// ---- drawing tools ------------------------------------------------------------------------

void CTalusimDoc::CreateTool(int type)
{
    // Only one tool is drawn at a time, so an earlier unfinished one is deleted first.
    if (m_pCurrentTool) {
        m_database.DeleteEntity(m_pCurrentTool, true);
        m_pCurrentTool = nullptr;
    }
    CEntity* tool = DrawingToolServices().CreateTool(type);
    if (!tool)
        return;
    tool->SetContextMenu(6002, type == TOOL_TEXT_BOX ? 16 : 15);
    DrawingToolServices().SetDocumentOption(tool, m_bMetric);
    DrawingToolServices().SetRegistryBase(tool, kToolsRegistryBase);
    // The style is read from under kToolsRegistryBase, which is set on the line above.
    DrawingToolServices().LoadStyleFromRegistry(tool);
    m_database.AddEntity(tool, false);
    m_database.SortEntities(72);
    // While it is being drawn the tool cannot be picked; FinishCurrentTool makes it selectable.
    tool->MakeUnselectable();
    m_pCurrentTool = tool;
}

void CTalusimDoc::SetToolStartPoint(double x, double y)
{
    // Control point 0 is the start, and SetToolEndPoint sets point 1.
    if (m_pCurrentTool)
        DrawingToolServices().SetControlPoint(m_pCurrentTool, 0, x, y);
}

void CTalusimDoc::SetToolEndPoint(double x, double y)
{
    if (m_pCurrentTool)
        DrawingToolServices().SetControlPoint(m_pCurrentTool, 1, x, y);
}

void CTalusimDoc::DragToolEndPoint(double x, double y)
{
    if (!m_pCurrentTool)
        return;
    // Drawn before the change to wipe the old position and after it to show the new one.
    RedrawEntity(m_pCurrentTool);
    DrawingToolServices().SetControlPoint(m_pCurrentTool, 1, x, y);
    RedrawEntity(m_pCurrentTool);
}

void CTalusimDoc::SetToolShiftConstrain(bool held)
{
    if (!m_pCurrentTool)
        return;
    // The square a held Shift drew is wiped where it stood, even when the key
    // went up unseen (while a message box had the keyboard).
    RedrawEntity(m_pCurrentTool);
    // The constraint changes after the wipe; FinishCurrentTool always turns it off.
    DrawingToolServices().SetShiftConstrain(m_pCurrentTool, held);
}

void CTalusimDoc::SetToolOwner(CWnd* pView)
{
    if (m_pCurrentTool)
        m_pCurrentTool->SetOwner(pView);
}

void CTalusimDoc::SetToolSelectable(bool selectable)
{
    if (m_pCurrentTool)
        m_pCurrentTool->SetSelectable(selectable);
}

void CTalusimDoc::SetToolText(LPCSTR text)
{
    if (m_pCurrentTool)
        DrawingToolServices().SetText(m_pCurrentTool, text);
}

bool CTalusimDoc::FinishCurrentTool()
{
    if (!m_pCurrentTool)
        return true;   // nothing being drawn, nothing refused
    // When the tool refuses to finish, it stays current and unselectable and the caller gets
    // false.
    if (!DrawingToolServices().FinishTool(m_pCurrentTool))
        return false;
    m_pCurrentTool->MakeSelectable();
    DrawingToolServices().SetShiftConstrain(m_pCurrentTool, false);
    m_pCurrentTool = nullptr;
    return true;
}

void CTalusimDoc::DeleteCurrentTool()
{
    if (!m_pCurrentTool)
        return;
    // The tool is redrawn before it is deleted so that its image is wiped from the window.
    RedrawEntity(m_pCurrentTool);
    m_database.DeleteEntity(m_pCurrentTool, true);
    m_pCurrentTool = nullptr;
}

void CTalusimDoc::BeginEntityDrag(const CVector2D& point)
{
    // DragEntityBy compares each point against this start.
    m_dragStart = point;
    if (m_pCurrentEntity)
        m_pCurrentEntity->SetReferencePoint(point.x, point.y);
}

// The grabbed grip of the current entity goes to the point (the whole
// entity follows from where the drag began when it was grabbed as a whole).
// At the point the drag began the entity stands as it was saved, to the last
// bit: a click on a handle would otherwise put it on the cursor's snapped
// point, and a whole drawing moved by 0 could still lose its last digits.
void CTalusimDoc::DragEntityBy(const CVector2D& point)
{
    if (!m_pCurrentEntity)
        return;
    // When RestoreVertices reports failure, the grip is dragged to the start point as for any
    // other point.
    if (point.x == m_dragStart.x && point.y == m_dragStart.y && m_pCurrentEntity->RestoreVertices())
        return;
    m_pCurrentEntity->DragGrip(point.x, point.y);
}

bool CTalusimDoc::IsCurrentEntityInRange()
{
    // The points a tools file holds, as its writer settles them; the one
    // check every placed, moved or typed drawing passes.
    auto* tool = dynamic_cast<CMeasure*>(m_pCurrentEntity);
    // Entities that are not CMeasure always count as in range, and so does a null current entity.
    return tool == nullptr || tool->HoldsStorablePoints();
}

void CTalusimDoc::SnapshotCurrentEntity()
{
    if (m_pCurrentEntity)
        m_pCurrentEntity->SaveVertices();
}

void CTalusimDoc::RestoreCurrentEntity()
{
    if (m_pCurrentEntity)
        m_pCurrentEntity->RestoreVertices();
}

bool CTalusimDoc::EndAllEditing()
{
    bool any = false;
    // Every entity in the drawing leaves editing. The result tells LeaveMode whether a redraw is
    // needed.
    for (int i = 0; i < m_database.GetEntityCount(); ++i) {
        CEntity* e = m_database.GetEntityAt(i);
        if (e && e->IsEditing()) {
            any = true;
            e->SetEditing(false);
        }
    }
    return any;
}

void CTalusimDoc::DeleteEditingEntities()
{
    // The editing entities are collected first and deleted afterwards, so deleting does not change
    // the indices while the scan runs.
    std::vector<CEntity*> editing;
    for (int i = 0; i < m_database.GetEntityCount(); ++i) {
        CEntity* e = m_database.GetEntityAt(i);
        if (e && e->IsEditing())
            editing.push_back(e);
    }
    for (CEntity* e : editing) {
        // Current pointers to a deleted entity are nulled so that none is left pointing at it.
        if (e == m_pCurrentEntity)
            m_pCurrentEntity = nullptr;
        if (e == m_pCurrentTool)
            m_pCurrentTool = nullptr;
        m_database.DeleteEntity(e, true);
    }
}

void CTalusimDoc::EditToolFormat(CEntity* pEntity)
{
    // A null entity is ignored.
    if (pEntity)
        DrawingToolServices().RunFormatTool(pEntity, this, &m_database);
}


