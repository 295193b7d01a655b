// The handlers of the slope, seeder, barrier, collector and rock-path modes.
// A handler keeps no stage of its own: the stage is the document's mode.
#include "view/TalusimView.h"

#include "model/DocumentDependencies.h"

#include "model/MainFrameServices.h"
#include "framework/MessageBox.h"
#include "geometry/ViewContext.h"
#include "model/InteractionModes.h"
#include "view/SlopeModeHost.h"
#include "view/SlopeViewRules.h"
#include "model/SlopeViewServices.h"

namespace {
// Message number that ShowMessage displays when the document refuses a slope vertex, whether it
// was clicked or typed.
constexpr UINT kInvalidSlopeVertex = 12000;
// Message number shown for a refused barrier end: on a taken point in the second-end step, and on
// a taken point inside the model when moving a barrier end.
constexpr UINT kInvalidBarrierEnd = 12057;
constexpr double kFar = 3.4028234663852886e38;
// A window with an edge at kFar or -kFar on every side; select-all passes it to MarkSlopeVertices
// so that every slope vertex falls inside it.
constexpr WorldBox kEverywhere{kFar, -kFar, -kFar, kFar};
}  // namespace

// The seeder of the last pick (set 25) in the Define Initial Conditions dialog.
void CTalusimView::OnEditSeeder()
{
    // The cast yields null when there is no context entity or it is not a seeder; then no dialog
    // opens and the command line does not take the focus.
    auto* seeder = dynamic_cast<CTalusimRaker*>(GetContextEntity());
    if (seeder == nullptr)
        return;
    // The dialog works on a copy, filled from the seeder and the document's unit labels; the
    // seeder is only written back when the dialog returns IDOK.
    CInitialConditionsData data;
    data.considerAngularVelocity = m_pDoc->GetConsiderAngularVelocity();
    data.massUnit = m_pDoc->GetMassUnitLabel();
    data.velocityUnit = m_pDoc->GetVelocityUnitLabel();
    seeder->GetMass(data.massMean, data.massStdDev);
    seeder->GetVelocity(data.vxMean, data.vyMean, data.vxStdDev, data.vyStdDev);
    seeder->GetRadius(data.radiusMean, data.radiusStdDev);
    seeder->GetAngularVelocity(data.angularMean, data.angularStdDev);
    if (SlopeViewServices().RunInitialConditions(data) == IDOK) {
        // Rocks thrown with the old conditions no longer belong to the model.
        m_pDoc->ClearResults();
        // Each mean goes back with its standard deviation, the same pairs that were read out
        // above.
        seeder->SetMass(data.massMean, data.massStdDev);
        seeder->SetVelocity(data.vxMean, data.vyMean, data.vxStdDev, data.vyStdDev);
        seeder->SetRadius(data.radiusMean, data.radiusStdDev);
        seeder->SetAngularVelocity(data.angularMean, data.angularStdDev);
        m_pDoc->SetModifiedFlag();
    }
    // Reached whether the dialog was confirmed or cancelled, so typing returns to the prompt
    // either way.
    MainFrameServices().FocusCommandLine();
}

// The barrier of the last pick (set 25) in the Barrier Editor, opened on it.
void CTalusimView::OnEditBarrier()
{
    auto* barrier = dynamic_cast<CTalusimBarrier*>(GetContextEntity());
    if (barrier == nullptr)
        return;
    // On IDOK, earlier results are cleared, the document is marked modified and every view is
    // updated.
    if (SlopeViewServices().RunBarrierEditor(m_pDoc, barrier) == IDOK) {
        m_pDoc->ClearResults();
        m_pDoc->SetModifiedFlag();
        m_pDoc->UpdateAllViews(nullptr);
    }
    MainFrameServices().FocusCommandLine();
}

// What a point-taking mode makes of an event: Esc leaves the mode, a move gives the snapped
// point under the cursor, a click or a point typed at the prompt (Enter) gives the point taken.
CTalusimView::PointEvent CTalusimView::ReadPointEvent(int event, int x, int y, CVector2D& p)
{
    // Only cancel changes the mode here; a click or typed point that GetEventPoint cannot read
    // comes back as None, so the caller does nothing.
    switch (event) {
    case EVENT_CANCEL:
        m_pDoc->SetMode(MODE_IDLE);
        return PointEvent::None;
    case EVENT_MOUSE_MOVE:
        // The snapped point only drives the rubber band; it is not yet a point taken.
        p = SnapPoint(x, y, true);
        return PointEvent::Moved;
    case EVENT_LEFT_DOWN:
    case EVENT_DONE:
        return GetEventPoint(event, x, y, p) ? PointEvent::Taken : PointEvent::None;
    default:
        return PointEvent::None;
    }
}

void CTalusimView::process_IDLE(int event, int x, int y)
{
    CREGDatabase* db = GetDatabase();
    CViewContext* vc = m_pViewContext.get();
    // A double click first tries the slope: if the nearest segment's start vertex lies near the
    // cursor, the slope editor opens on that segment, and only otherwise is another object picked.
    if (event == EVENT_DOUBLE_CLICK) {
        const CVector2D w = vc->DeviceToWorld(x, y);
        if (CTalusimSlope* slope = m_pDoc->GetSlope()) {
            const int i = slope->FindNearestSegment(w.x, w.y, false);
            // A negative index means no segment was found; the upper bound keeps GetVertex within
            // the slope's vertices.
            if (i >= 0 && i <= slope->GetLastVertexIndex()) {
                const CPolyVertex v = slope->GetVertex(i);
                if (vc->ArePointsNear(CVector2D(v.x, v.y), w)) {
                    m_pDoc->RunSlopeEditor(PICK_SEGMENT, i);
                    return;
                }
            }
        }
        CEntity* e = nullptr;
        // Nothing happens when the pick fails or finds no object.
        if (!db->PickEntity(CPoint(x, y), vc, 111, nullptr, &e, this) || e == nullptr)
            return;
        // The editors work on the object of the last pick, as from the context menu.
        const bool seeder = e->GetKindId() == KIND_SEEDER;
        // Only a placed barrier of the barrier group opens the editor, not any entity of barrier
        // kind.
        const bool barrier =
            e->GetKindId() == KIND_BARRIER && e->GetGroupId() == GROUP_BARRIER && e->GetCategoryId() == CAT_PLACED;
        if (!seeder && !barrier)
            return;
        // The work set is emptied first so the picked object is its only member when the editor
        // looks up the last pick.
        db->ClearSet(SET_WORK);
        e->AddToSet(SET_WORK);
        if (seeder)
            OnEditSeeder();
        else
            OnEditBarrier();
        return;
    }
    // A single click in idle mode goes to the pick-for-editing logic of CSlopeModes.
    if (event == EVENT_LEFT_DOWN)
        CSlopeModes(*this).PickForEditing(x, y);
}

void CTalusimView::process_DEFINE_SLOPE(int event, int x, int y)
{
    switch (event) {
    case EVENT_CANCEL: m_pDoc->SetMode(MODE_IDLE); break;
    case EVENT_DONE: {
        // Enter on an empty command line ends the slope and returns to idle; with text, the text
        // must read as a point or the event is ignored.
        if (MainFrameServices().IsCommandLineEmpty()) {
            m_pDoc->SetMode(MODE_IDLE);
            break;
        }
        CVector2D t;
        if (!GetTypedPoint(t))
            break;
        // A refused point only shows the message; the slope stays as it was.
        if (m_pDoc->CanAppendSlopeVertex(t.x, t.y)) {
            m_pDoc->TrackSlopeVertex(t.x, t.y);
            // Results are cleared and the document marked modified only when the append reports
            // that it changed the slope.
            if (m_pDoc->AppendSlopeVertex(t.x, t.y)) {
                m_pDoc->ClearResults();
                m_pDoc->SetModifiedFlag();
            }
        } else {
            ShowMessage(kInvalidSlopeVertex);
        }
        break;
    }
    case EVENT_GO_BACK:
        // Go-back removes the last vertex only after the user confirms it.
        if (MainFrameServices().ConfirmGoBack()) {
            m_pDoc->ClearResults();
            m_pDoc->RemoveLastSlopeVertex();
            m_pDoc->SetModifiedFlag();
        }
        break;
    case EVENT_LEFT_DOWN: {
        // The rubber-band vertex becomes the vertex placed: it goes to the
        // snapped point checked here, not to wherever the last move left it,
        // and the next rubber band starts there too.
        const CVector2D s = SnapPoint(x, y, true);
        // A click outside the accepted range is ignored silently, unlike a point in range that the
        // document refuses.
        if (!CModeHandlers::ClickedPointInRange(s))
            break;
        if (m_pDoc->CanAppendSlopeVertex(s.x, s.y)) {
            m_pDoc->TrackSlopeVertex(s.x, s.y);
            if (m_pDoc->AppendSlopeVertex(s.x, s.y)) {
                m_pDoc->ClearResults();
                m_pDoc->SetModifiedFlag();
            }
        } else {
            ShowMessage(kInvalidSlopeVertex);
        }
        break;
    }
    case EVENT_MOUSE_MOVE: {
        const CVector2D s = SnapPoint(x, y, true);
        // A move tracks only model points that could be appended, so the rubber band stays at the
        // last acceptable spot instead of following the cursor to a point that would be refused.
        if (CTalusimDoc::IsModelPoint(s.x, s.y, false) && m_pDoc->CanAppendSlopeVertex(s.x, s.y))
            m_pDoc->TrackSlopeVertex(s.x, s.y);
        break;
    }
    default: break;
    }
}

// Used by the multi-step modes: go-back returns to previousMode, for example from the move target
// to the base step; every other event is read as in the first overload.
CTalusimView::PointEvent CTalusimView::ReadPointEvent(int event, int x, int y, int previousMode, CVector2D& p)
{
    if (event != EVENT_GO_BACK)
        return ReadPointEvent(event, x, y, p);
    m_pDoc->SetMode(previousMode);
    return PointEvent::None;
}

void CTalusimView::MarkSlopeVertices(int action, const WorldBox& box)
{
    // ACTION_TOGGLE flips marks, so a second band over the same vertices unmarks them, while
    // ACTION_ADD only adds; the slope is redrawn afterwards.
    GetDatabase()->MarkVerticesInWindow(action, box.top, box.left, box.bottom, box.right, ID_ANY_CATEGORY,
                                        KIND_SLOPE, ID_ANY_GROUP);
    m_pDoc->UpdateAllViews(nullptr, 0, m_pDoc->GetSlope());
}

void CTalusimView::process_INSERT_VERTEX(int event, int x, int y)
{
    if (event == EVENT_CANCEL) {
        m_pDoc->SetMode(MODE_IDLE);
    } else if (event == EVENT_LEFT_DOWN) {
        const CVector2D w = m_pViewContext->DeviceToWorld(x, y);
        CVector2D a, b;
        m_pViewContext->GetPickBox(x, y, a, b);
        // The nearest slope within the pick box around the click takes the action; the document is
        // marked modified only when a slope was hit.
        CEntity* e = GetDatabase()->ApplyToNearestEntity(w, a, b, ID_ANY_CATEGORY, KIND_SLOPE, ID_ANY_GROUP);
        if (e != nullptr) {
            m_pDoc->SetModifiedFlag();
            m_pDoc->UpdateAllViews(nullptr, 0, e);
        }
    }
}

void CTalusimView::process_DELETE_VERTICES(int event, CDC* pDC, int x, int y)
{
    SelectionBand band;
    switch (event) {
    case EVENT_CANCEL:
        // Cancel drops every vertex mark so none carries into later modes; Done leaves the marks
        // for FinishVertexDeletion to act on.
        GetDatabase()->ClearAllVertexMarks();
        m_pDoc->SetMode(MODE_IDLE);
        break;
    case EVENT_DONE: m_pDoc->FinishVertexDeletion(); break;
    default:
        // TrackBand returns true only once a band is complete; until then the handler only lets it
        // draw.
        if (CSlopeModes(*this).TrackBand(event, pDC, x, y, band))
            MarkSlopeVertices(ACTION_TOGGLE, band);
        break;
    }
}

void CTalusimView::process_SELECT_VERTICES_TO_MOVE(int event, CDC* pDC, int x, int y)
{
    SelectionBand band;
    switch (event) {
    case EVENT_CANCEL: m_pDoc->SetMode(MODE_IDLE); break;
    case EVENT_DONE: {
        const int marked = GetDatabase()->CountMarkedVertices(ID_ANY_CATEGORY, KIND_SLOPE, ID_ANY_GROUP);
        // The move goes on to the base-point step only if some slope vertex is marked; with none,
        // Done just ends the mode.
        m_pDoc->SetMode(marked > 0 ? MODE_MOVE_VERTICES_BASE : MODE_IDLE);
        break;
    }
    case EVENT_SELECT_ALL:
        // Select-all adds to the marks rather than toggling, so vertices already marked stay
        // marked.
        if (MainFrameServices().ConfirmSelectAll())
            MarkSlopeVertices(ACTION_ADD, kEverywhere);
        break;
    default:
        if (CSlopeModes(*this).TrackBand(event, pDC, x, y, band))
            MarkSlopeVertices(ACTION_TOGGLE, band);
        break;
    }
}

void CTalusimView::process_MOVE_VERTICES_BASE(int event, int x, int y)
{
    CVector2D p;
    const PointEvent e = ReadPointEvent(event, x, y, MODE_MOVE_VERTICES_SELECT, p);
    if (e == PointEvent::None)
        return;
    // A move only updates the base point; a taken point also backs up the slope vertices, the
    // positions every later live move starts from, and goes on to the target step.
    m_pDoc->SetVertexMoveBasePoint(p.x, p.y);
    if (e == PointEvent::Taken) {
        m_pDoc->BackupSlopeVertices();
        m_pDoc->SetMode(MODE_MOVE_VERTICES_TARGET);
    }
}

void CTalusimView::process_MOVE_VERTICES_TARGET(int event, int x, int y)
{
    // Escape puts the vertices back before it leaves the move.
    if (event == EVENT_CANCEL)
        m_pDoc->SetMode(MODE_MOVE_VERTICES_BASE);
    CVector2D p;
    // After the base mode is set above, cancel also reaches ReadPointEvent, which sets MODE_IDLE:
    // the mode passes through the base step on its way to idle.
    const PointEvent e = ReadPointEvent(event, x, y, MODE_MOVE_VERTICES_BASE, p);
    if (e == PointEvent::None)
        return;
    m_pDoc->SetVertexMoveTargetPoint(p.x, p.y);
    // Example: base at (0,0), cursor moves to (5,2) then (6,2); after restoring, the second move
    // shifts the vertices by (6,2), not by (5,2) plus (6,2).
    RestoreMovedVertices();
    if (e == PointEvent::Moved) {
        m_pDoc->MoveSelectedVertices();
    } else if (m_pDoc->StepMoveVertices()) {
        m_pDoc->SetMode(MODE_IDLE);
    }
}

// Every move of the marked vertices is by target minus base from where they
// stood when the base point was taken; without this the live moves would add up.
void CTalusimView::RestoreMovedVertices()
{
    if (CTalusimSlope* slope = m_pDoc->GetSlope())
        slope->RestoreVertices();
}

void CTalusimView::process_ASSIGN_MATERIAL(int event, CDC* pDC, int x, int y)
{
    SelectionBand band;
    switch (event) {
    case EVENT_CANCEL:
        // Cancel unmarks the slope segments first; Done leaves them as they are.
        if (CTalusimSlope* slope = m_pDoc->GetSlope())
            slope->UnmarkSegments();
        m_pDoc->SetMode(MODE_IDLE);
        break;
    case EVENT_DONE: m_pDoc->SetMode(MODE_IDLE); break;
    default:
        if (CSlopeModes(*this).TrackBand(event, pDC, x, y, band))
            m_pDoc->AssignMaterialToSegments(TEST_CROSSING, band.top, band.left, band.bottom, band.right);
        break;
    }
}

void CTalusimView::process_ADD_POINT_SEEDER(int event, int x, int y)
{
    CVector2D p;
    const PointEvent e = ReadPointEvent(event, x, y, p);
    // After a point is taken this handler leaves the mode unchanged.
    if (e == PointEvent::Moved)
        m_pDoc->TrackSeederPoint(p.x, p.y);
    else if (e == PointEvent::Taken)
        m_pDoc->AddPointSeederAt(p.x, p.y);
}

void CTalusimView::process_ADD_LINE_SEEDER(int event, int x, int y)
{
    CVector2D p;
    const PointEvent e = ReadPointEvent(event, x, y, p);
    if (e == PointEvent::None)
        return;
    // The start follows the cursor on a move and is set again to the point taken.
    m_pDoc->TrackLineSeederStart(p.x, p.y);
    if (e == PointEvent::Taken) {
        // If the document refuses the first vertex, the mode stays for another try.
        if (!m_pDoc->AddLineSeederVertex(p.x, p.y))
            return;
        // The pending seeder becomes selectable once it has its first vertex.
        if (CEntity* seeder = reinterpret_cast<CEntity*>(m_pDoc->GetPendingSeeder()))
            seeder->SetSelectable(true);
        m_pDoc->SetMode(MODE_ADD_LINE_SEEDER_NEXT);
    }
}

void CTalusimView::process_ADD_LINE_SEEDER_NEXT(int event, int x, int y)
{
    CVector2D p;
    switch (event) {
    case EVENT_CANCEL: m_pDoc->SetMode(MODE_IDLE); break;
    // Enter with an empty command line finishes the seeder; Enter with text falls through to the
    // click path, where GetEventPoint reads the typed point.
    case EVENT_DONE:
        if (MainFrameServices().IsCommandLineEmpty()) {
            m_pDoc->FinishLineSeeder();
            m_pDoc->SetMode(MODE_IDLE);
            break;
        }
        [[fallthrough]];
    case EVENT_LEFT_DOWN:
        if (GetEventPoint(event, x, y, p)) {
            // The rubber band's end is put on the new vertex before the vertex is appended.
            m_pDoc->TrackLineSeederEnd(p.x, p.y);
            m_pDoc->AddLineSeederVertex(p.x, p.y);
        }
        break;
    case EVENT_GO_BACK:
        if (MainFrameServices().ConfirmGoBack())
            m_pDoc->RemoveLastSeederVertex();
        break;
    case EVENT_MOUSE_MOVE:
        p = SnapPoint(x, y, true);
        m_pDoc->TrackLineSeederEnd(p.x, p.y);
        // Done again on every move while the seeder is pending.
        if (CEntity* seeder = reinterpret_cast<CEntity*>(m_pDoc->GetPendingSeeder()))
            seeder->SetSelectable(true);
        break;
    default: break;
    }
}

void CTalusimView::process_ADD_ANGLE(int event, int x, int y)
{
    CVector2D p;
    if (event == EVENT_CANCEL) {
        m_pDoc->SetMode(MODE_IDLE);
        return;
    }
    // Unlike the other point modes, a click and a move use the raw cursor position, not the
    // snapped point; the snapping here is onto the slope below.
    if (event == EVENT_LEFT_DOWN)
        p = m_pViewContext->DeviceToWorld(x, y);
    else if (event == EVENT_DONE) {
        if (!GetTypedPoint(p))
            return;
    } else if (event == EVENT_MOUSE_MOVE)
        p = m_pViewContext->DeviceToWorld(x, y);
    else
        return;

    // The first end of a barrier always lies on the slope.
    int segment = -1;
    // segment receives the index of the slope segment that q is snapped onto.
    CVector2D q = m_pDoc->SnapToSlopeSegment(p.x, p.y, &segment);
    // DBL_MAX marks the result as unset, so a search that reports a hit without writing a point is
    // not taken for a vertex.
    CVector2D v(DBL_MAX, DBL_MAX);
    CSnapRequest request;
    request.view = m_pViewContext.get();
    request.x = q.x;
    request.y = q.y;
    request.result = &v;
    request.kind = KIND_SLOPE;
    CREGDatabase* db = GetDatabase();
    // When a slope vertex lies near q, the barrier starts exactly on that vertex.
    const bool nearVertex = db->FindNearestPoint(request) != nullptr && v.x != DBL_MAX &&
                            m_pViewContext->ArePointsNear(v, q);
    CVector2D end = q;
    if (nearVertex) {
        end = v;
    } else if (event != EVENT_MOUSE_MOVE) {
        // On a click or typed point away from any vertex, the nearest slope in the pick box around
        // q takes the database action and the start is snapped to the slope again afterwards;
        // moves skip this, so they never change the slope.
        CPoint d = m_pViewContext->WorldToDevice(q);
        CVector2D a, b;
        m_pViewContext->GetPickBox(d.x, d.y, a, b);
        db->ApplyToNearestEntity(q, a, b, ID_ANY_CATEGORY, KIND_SLOPE, ID_ANY_GROUP);
        end = m_pDoc->SnapToSlope(q.x, q.y);
        m_pDoc->UpdateAllViews(nullptr);
    }
    // The start is tracked on every event; only a taken point moves on to the second end.
    m_pDoc->TrackBarrierStart(end.x, end.y);
    if (event != EVENT_MOUSE_MOVE)
        m_pDoc->SetMode(MODE_ADD_BARRIER_SECOND);
}

void CTalusimView::process_ADD_ANGLE_END(int event, int x, int y)
{
    CVector2D p;
    const PointEvent e = ReadPointEvent(event, x, y, p);
    if (e == PointEvent::None)
        return;
    // A refused end shows the message only when taken; on a move the rubber band keeps the last
    // accepted end.
    if (!m_pDoc->CanPlaceBarrierAt(p.x, p.y)) {
        if (e == PointEvent::Taken)
            ShowMessage(kInvalidBarrierEnd);
        return;
    }
    m_pDoc->TrackBarrierEnd(p.x, p.y);
    // If placing fails the mode stays, so another end can be given.
    if (e == PointEvent::Taken && m_pDoc->PlacePendingBarrier())
        m_pDoc->SetMode(MODE_IDLE);
}

void CTalusimView::process_ADD_COLLECTOR(int event, int x, int y)
{
    CVector2D p;
    const PointEvent e = ReadPointEvent(event, x, y, p);
    if (e == PointEvent::None)
        return;
    m_pDoc->TrackCollectorStart(p.x, p.y);
    // The first end is told at once, not only when the line is placed.
    if (e == PointEvent::Taken && CTalusimDoc::IsModelPoint(p.x, p.y))
        m_pDoc->SetMode(MODE_ADD_COLLECTOR_SECOND);
}

void CTalusimView::process_ADD_COLLECTOR_END(int event, int x, int y)
{
    CVector2D p;
    const PointEvent e = ReadPointEvent(event, x, y, p);
    if (e == PointEvent::None)
        return;
    m_pDoc->TrackCollectorEnd(p.x, p.y);
    // If placing the collector fails the mode stays on the second end.
    if (e == PointEvent::Taken && m_pDoc->PlacePendingCollector())
        m_pDoc->SetMode(MODE_IDLE);
}

// Shared by the object-selection modes, with the current mode deciding what Done does; in
// MODE_MOVE_COLLECTORS_SELECT, Done goes on only when something is selected, and modes not listed
// do nothing on Done.
void CTalusimView::process_SELECT_OBJECTS(int event, CDC* pDC, int x, int y, int kind, int category, int group)
{
    CSlopeModes modes(*this);
    CREGDatabase* db = GetDatabase();
    const int mode = m_pDoc->GetMode();
    SelectionBand band;
    switch (event) {
    case EVENT_CANCEL: m_pDoc->SetMode(MODE_IDLE); break;
    case EVENT_DONE:
        if (mode == MODE_DELETE_COLLECTORS)
            m_pDoc->DeleteSelectedCollectors();
        else if (mode == MODE_MOVE_COLLECTORS_SELECT) {
            if (db->CountInSet(SET_SELECTION) > 0)
                m_pDoc->SetMode(MODE_MOVE_COLLECTORS_BASE);
        } else if (mode == MODE_DELETE_SEEDERS)
            m_pDoc->DeleteSelectedSeeders();
        else if (mode == MODE_DELETE_BARRIERS)
            m_pDoc->DeleteSelectedBarriers();
        break;
    case EVENT_SELECT_ALL:
        // kind, category and group limit which objects select-all and the band can take.
        modes.SelectAll(category, kind, group);
        m_pDoc->UpdateAllViews(nullptr);
        break;
    default:
        if (modes.TrackBand(event, pDC, x, y, band)) {
            modes.SelectCrossing(band, category, kind, group);
            // In the collector move, the selected geometry is saved again after each band
            // selection.
            if (mode == MODE_MOVE_COLLECTORS_SELECT)
                db->SaveSelectionGeometry();
            m_pDoc->UpdateAllViews(nullptr);
        }
        break;
    }
}

void CTalusimView::process_MOVE_COLLECTORS_BASE(int event, int x, int y)
{
    CVector2D p;
    // Go-back returns to selecting collectors.
    const PointEvent e = ReadPointEvent(event, x, y, MODE_MOVE_COLLECTORS_SELECT, p);
    if (e == PointEvent::None)
        return;
    m_pDoc->SetCollectorMoveBasePoint(p.x, p.y);
    if (e == PointEvent::Taken) {
        // When the base is taken, the geometry is saved again and results are cleared before the
        // target step.
        GetDatabase()->SaveSelectionGeometry();
        m_pDoc->ClearResults();
        m_pDoc->SetMode(MODE_MOVE_COLLECTORS_TARGET);
    }
}

void CTalusimView::process_MOVE_COLLECTORS_TARGET(int event, int x, int y)
{
    CVector2D p;
    const PointEvent e = ReadPointEvent(event, x, y, MODE_MOVE_COLLECTORS_BASE, p);
    if (e == PointEvent::None)
        return;
    m_pDoc->SetCollectorMoveTargetPoint(p.x, p.y);
    // The selection is moved on every event, moves included; only a taken point that
    // CanPlaceMovedCollectors accepts ends the mode, otherwise it stays at the target.
    m_pDoc->MoveSelectedEntities();
    if (e == PointEvent::Taken && m_pDoc->CanPlaceMovedCollectors()) {
        GetDatabase()->SaveSelectionGeometry();
        // The moves before only followed the mouse; this one is the change.
        m_pDoc->RedrawEntity(nullptr);
        m_pDoc->SetMode(MODE_IDLE);
    }
}

void CTalusimView::process_MOVE_ANGLE_VERTEX(int event, int x, int y)
{
    CREGDatabase* db = GetDatabase();
    switch (event) {
    case EVENT_CANCEL: m_pDoc->SetMode(MODE_IDLE); break;
    case EVENT_LEFT_DOWN: {
        // A click marks the placed barriers crossing the pick box into the work set; the first of
        // them counts as the one picked.
        const WorldBox box = CSlopeModes(*this).PickBox(x, y);
        db->ClearSet(SET_WORK);
        db->MarkEntities(TEST_CROSSING, ACTION_ADD, box.top, box.left, box.bottom, box.right, CAT_PLACED,
                         KIND_BARRIER, GROUP_BARRIER, SET_WORK, m_pViewContext.get(), this);
        CEntity* picked = db->GetFirstInSet(SET_WORK);
        if (picked != nullptr) {
            // Clicking the barrier already selected unselects it; a different barrier replaces the
            // selection, and Done is sent through ProcessMouseEvent at once, so one click starts
            // the move.
            const bool alreadySelected = db->GetFirstInSet(SET_SELECTION) == picked;
            db->ClearSet(SET_SELECTION);
            if (!alreadySelected) {
                picked->AddToSet(SET_SELECTION);
                m_pDoc->UpdateAllViews(nullptr);
                ProcessMouseEvent(EVENT_DONE, 0, 0);
                return;
            }
        }
        m_pDoc->UpdateAllViews(nullptr);
        break;
    }
    case EVENT_DONE: {
        // Exactly one barrier must be selected to move its end; none returns to idle, and more
        // than one is reported as an internal error.
        const int count = db->CountInSet(SET_SELECTION);
        if (count == 0) {
            m_pDoc->SetMode(MODE_IDLE);
        } else if (count == 1) {
            db->SaveSelectionGeometry();
            m_pDoc->ClearResults();
            m_pDoc->SetMode(MODE_MOVE_BARRIER_END);
        } else {
            AfxMessageBox(FormatInternalError("CTalusimView", "process_MOVE_ANGLE_VERTEX"), MB_OK);
            m_pDoc->SetMode(MODE_IDLE);
        }
        break;
    }
    default: break;
    }
}

void CTalusimView::process_MOVE_ANGLE_VERTEX_TO(int event, int x, int y)
{
    CVector2D p;
    const PointEvent e = ReadPointEvent(event, x, y, p);
    if (e == PointEvent::None)
        return;
    // The barrier follows the cursor on moves; on a taken point a refused move shows the message
    // only inside the model, and the mode stays.
    const bool moved = m_pDoc->MoveSelectedBarrierTo(p.x, p.y);
    if (e == PointEvent::Moved)
        return;
    if (moved) {
        GetDatabase()->ClearSet(SET_SELECTION);
        m_pDoc->ClearResults();
        m_pDoc->SetMode(MODE_IDLE);
    } else if (CTalusimDoc::IsModelPoint(p.x, p.y)) {
        ShowMessage(kInvalidBarrierEnd);
    }
}

void CTalusimView::process_FILTER_BY_PICKING(int event, CDC* pDC, int x, int y)
{
    // All picking and filtering is done by CSlopeModes.
    CSlopeModes(*this).FilterByPicking(event, pDC, x, y);
}

