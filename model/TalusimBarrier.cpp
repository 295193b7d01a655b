/*
 * Records the hits of rocks on a barrier or data collector line and keeps a running range for each
 * graphed value. AddHit appends a hit, unless it repeats the last one, and widens the slot ranges
 * in m_graphMin and m_graphMax, which ClearHits, ResetMinima and the hit marks reset or restore. A
 * bounded run takes a HitsMark first, then either rewinds to it or drops the unkept hits while
 * keeping the maxima. NoteReportedHit and RaiseMaxima lift the maxima without storing a hit.
 * Serialize writes a fixed layout with filler fields and reads schema 1 and 2 archives.
 */
#include "model/TalusimBarrier.h"

#include <algorithm>
#include <cmath>
#include "geometry/ArchiveNumbers.h"
#include "geometry/Geometry.h"
#include "model/EntityOptions.h"
#include "model/TalusimRockPath.h"

// Schema 2 adds a trailing infinite-capacity byte; Serialize gives schema 1 archives infinite
// capacity.
IMPLEMENT_SERIAL(CTalusimBarrier, CLine, VERSIONABLE_SCHEMA | 2)

namespace {
constexpr int kBarrierMenu = 6002;
constexpr int kCollectorSubmenu = 1;
constexpr int kBarrierSubmenu = 5;
// On load each record of the old array is read into a buffer of this size and thrown away.
constexpr int kOldRecordSize = 48;   // the records of an array the format no longer fills
// Relative tolerance handed to ScaledTolerancePts when deciding whether a hit repeats the last
// one.
constexpr double kHitTolerance = 1e-4;
}  // namespace

CTalusimBarrier::CTalusimBarrier()
{
    // A new line starts as a collector from (2,1) to (20,10); NewOfGroup then sets the group it is
    // really meant to have.
    SetPoints(2.0, 1.0, 20.0, 10.0);
    SetKindId(kKindId);
    SetColour(128);
    SetLineWidth(2);
    SetSelectStyle(PS_DASH);
    SetCategoryId(kCategoryPlaced);
    SetGroupId(kGroupCollector);
    SetContextMenu(kBarrierMenu, kCollectorSubmenu);
    // Empty ranges start inverted, so the first value recorded becomes both the minimum and the
    // maximum of its slot.
    std::fill(std::begin(m_graphMin), std::end(m_graphMin), DBL_MAX);
    std::fill(std::begin(m_graphMax), std::end(m_graphMax), -DBL_MAX);
}

CTalusimBarrier* CTalusimBarrier::NewOfGroup(const CString& name, int category, int group)
{
    auto* line = new CTalusimBarrier;
    line->SetName(name);
    line->SetCategoryId(category);
    // Only collectors skip the length check, so a barrier must pass it.
    line->SetSkipLengthCheck(group == kGroupCollector);
    line->SetGroupId(group);
    if (group == kGroupBarrier)
        line->SetColour(RGB(0, 128, 0));
    return line;
}

// ---------------------------------------------------------------------------
// Properties

void CTalusimBarrier::SetCustomCoefficients(double rnMean, double rnSd, double rtMean, double rtSd)
{
    m_rnMean = rnMean;
    m_rnSd = rnSd;
    m_rtMean = rtMean;
    m_rtSd = rtSd;
}

bool CTalusimBarrier::IsNotVertical() const
{
    // A line counts as not vertical unless it is more than 50 times as tall as it is wide: dx = 1,
    // dy = 40 gives 50 > 40, true; dy = 60 gives false.
    return std::fabs(GetX2() - GetX1()) * 50 > std::fabs(GetY2() - GetY1());
}

bool CTalusimBarrier::IsNotHorizontal() const
{
    return std::fabs(GetY2() - GetY1()) * 50 > std::fabs(GetX2() - GetX1());
}

int CTalusimBarrier::GetContextSubmenu()
{
    // Lines of any other group have no submenu and get -1.
    switch (GetGroupId()) {
    case kGroupBarrier: return kBarrierSubmenu;
    case kGroupCollector: return kCollectorSubmenu;
    default: return -1;
    }
}

// ---------------------------------------------------------------------------
// Editor support

void CTalusimBarrier::SaveState()
{
    // Marks that a state exists, so RestoreState does nothing if SaveState was never called.
    m_saved = 1;
    m_savedState.infiniteCapacity = m_infiniteCapacity;
    m_savedState.capacity = m_capacity;
    m_savedState.name = GetName();
    m_savedState.skipLengthCheck = m_skipLengthCheck;
    m_savedState.elasticity = m_elasticity;
    m_savedState.rnMean = m_rnMean;
    m_savedState.rtMean = m_rtMean;
    m_savedState.rnSd = m_rnSd;
    m_savedState.rtSd = m_rtSd;
}

void CTalusimBarrier::RestoreState()
{
    if (!m_saved)
        return;
    m_infiniteCapacity = m_savedState.infiniteCapacity;
    m_capacity = m_savedState.capacity;
    SetName(m_savedState.name);
    m_skipLengthCheck = m_savedState.skipLengthCheck;
    m_elasticity = m_savedState.elasticity;
    m_rnMean = m_savedState.rnMean;
    m_rtMean = m_savedState.rtMean;
    m_rnSd = m_savedState.rnSd;
    m_rtSd = m_savedState.rtSd;
}

// ---------------------------------------------------------------------------
// Hits

int CTalusimBarrier::GraphSlot(int kind)
{
    switch (kind) {
    case kGraphImpactY: return 1;
    case kGraphTranslationalEnergy: return 2;
    case kGraphRotationalEnergy: return 3;
    case kGraphTotalEnergy: return 4;
    case kGraphVelocity: return 5;
    case kGraphAngularVelocity: return 6;
    // Unknown kinds share slot 0 with the impact X, so an unknown kind reads or sets that slot.
    default: return 0;   // kGraphImpactX and any other kind
    }
}

int CTalusimBarrier::SetGraphShown(int kind, int on)
{
    const int slot = GraphSlot(kind);
    // Any positive value shows the graph; zero or a negative value hides it.
    m_graphShown[slot] = on > 0 ? 1 : 0;
    return slot;
}

void CTalusimBarrier::UpdateRange(int kind, double value)
{
    const int slot = GraphSlot(kind);
    m_graphMin[slot] = std::min(m_graphMin[slot], value);
    m_graphMax[slot] = std::max(m_graphMax[slot], value);
}

void CTalusimBarrier::AddHit(double x, double y, double velocity, double angularVelocity,
                             double translationalEnergy, double rotationalEnergy, double mass,
                             CTalusimRockPath* path, double vx, double vy, bool checkDuplicate,
                             const CVector2D& frame)
{
    // Without a path there is no segment index to compare against, so nothing is recorded.
    if (!path)
        return;
    CBarrierHit hit;
    // The segment index is the path's current upper bound, the piece it has reached when the hit
    // is reported.
    hit.Set(x, y, velocity, angularVelocity, translationalEnergy, rotationalEnergy, mass, path, vx, vy,
            path->GetSegmentUpperBound());

    // Only the most recent hit is compared, so a repeat separated from its original by another hit
    // is kept.
    if (checkDuplicate && m_hits.GetSize() > 0 && IsRepeatOf(m_hits[m_hits.GetUpperBound()], hit, frame))
        return;

    m_hits.Add(hit);
    // Only the value slots are ranged; the impact X and Y slots keep their inverted empty range.
    UpdateRange(kGraphTranslationalEnergy, translationalEnergy);
    UpdateRange(kGraphRotationalEnergy, rotationalEnergy);
    UpdateRange(kGraphTotalEnergy, translationalEnergy + rotationalEnergy);
    UpdateRange(kGraphVelocity, velocity);
    UpdateRange(kGraphAngularVelocity, angularVelocity);
}

bool CTalusimBarrier::IsRepeatOf(const CBarrierHit& last, const CBarrierHit& hit, const CVector2D& frame) const
{
    // The engine may report one crossing from two consecutive pieces of
    // the path: same path, next piece, same point, same direction.
    const int step = hit.GetSegmentIndex() - last.GetSegmentIndex();
    // The ends' size in the model's own frame, not the document's: a roof
    // moved 3 km up would otherwise merge hits 0.3 m apart, 4 mm at the origin.
    const CVector2D a = GetStartPoint(), b = GetEndPoint();
    // Both ends are shifted by the frame first, so the tolerance depends on where the line sits
    // within the model, not on the document's origin.
    const double t = ScaledTolerancePts(CVector2D(a.x - frame.x, a.y - frame.y),
                                        CVector2D(b.x - frame.x, b.y - frame.y), kHitTolerance);
    // A zero velocity component matches either sign, because the product is then 0, which passes
    // >= 0.
    return last.GetRockPath() == hit.GetRockPath() && (step == 0 || step == 1) &&
           PointsCoincide(hit.GetX(), hit.GetY(), last.GetX(), last.GetY(), t) && last.GetVx() * hit.GetVx() >= 0 &&
           last.GetVy() * hit.GetVy() >= 0;
}

void CTalusimBarrier::SlotValues(const CBarrierHit& hit, double (&values)[kValueSlots])
{
    // The index is the slot less kFirstValueSlot: translational energy in slot 2 lands at 0,
    // angular velocity in slot 6 at 4.
    values[GraphSlot(kGraphTranslationalEnergy) - kFirstValueSlot] = hit.GetTranslationalEnergy();
    values[GraphSlot(kGraphRotationalEnergy) - kFirstValueSlot] = hit.GetRotationalEnergy();
    values[GraphSlot(kGraphTotalEnergy) - kFirstValueSlot] = hit.GetTotalEnergy();
    values[GraphSlot(kGraphVelocity) - kFirstValueSlot] = hit.GetVelocity();
    values[GraphSlot(kGraphAngularVelocity) - kFirstValueSlot] = hit.GetAngularVelocity();
}

void CTalusimBarrier::NoteReportedHit(const CBarrierHit& hit)
{
    double values[kValueSlots];
    SlotValues(hit, values);
    RaiseMaxima(values);
}

void CTalusimBarrier::GetMaxima(double (&maxima)[kValueSlots]) const
{
    // Copies slots kFirstValueSlot through kGraphSlots - 1, the five value slots, in slot order.
    std::copy(m_graphMax + kFirstValueSlot, m_graphMax + kGraphSlots, maxima);
}

void CTalusimBarrier::RaiseMaxima(const double (&maxima)[kValueSlots])
{
    for (int i = 0; i < kValueSlots; ++i)
        m_graphMax[kFirstValueSlot + i] = std::max(m_graphMax[kFirstValueSlot + i], maxima[i]);
}

bool CTalusimBarrier::MaximaAreOfHitsKept() const
{
    double kept[kValueSlots];
    // With no hits kept, every entry stays -DBL_MAX, so the result is true only if the maxima were
    // never raised.
    std::fill(std::begin(kept), std::end(kept), -DBL_MAX);
    for (int i = 0; i < m_hits.GetSize(); ++i) {
        double values[kValueSlots];
        SlotValues(m_hits[i], values);
        for (int j = 0; j < kValueSlots; ++j)
            kept[j] = std::max(kept[j], values[j]);
    }
    // The comparison is exact, so any maximum taken from a hit that is no longer stored makes it
    // false.
    return std::equal(std::begin(kept), std::end(kept), m_graphMax + kFirstValueSlot);
}

const CBarrierHit* CTalusimBarrier::GetLastHit() const
{
    // The pointer goes into m_hits and may be left dangling by the next AddHit or SetSize.
    return m_hits.GetSize() > 0 ? &m_hits[m_hits.GetUpperBound()] : nullptr;
}

void CTalusimBarrier::AddHit(const CBarrierHit& values, bool checkDuplicate, const CVector2D& frame)
{
    AddHit(values.GetX(), values.GetY(), values.GetVelocity(), values.GetAngularVelocity(),
           values.GetTranslationalEnergy(), values.GetRotationalEnergy(), values.GetMass(), values.GetRockPath(),
           values.GetVx(), values.GetVy(), checkDuplicate, frame);
}

void CTalusimBarrier::ClearHits()
{
    m_hits.RemoveAll();
    std::fill(std::begin(m_graphMin), std::end(m_graphMin), DBL_MAX);
    std::fill(std::begin(m_graphMax), std::end(m_graphMax), -DBL_MAX);
}

int CTalusimBarrier::GetHitUpperBound(bool filteredOnly) const
{
    // Without the filter the bound is the array's own, -1 when it is empty.
    if (!filteredOnly)
        return m_hits.GetUpperBound();
    int count = 0;
    for (int i = 0; i < m_hits.GetSize(); ++i) {
        const CTalusimRockPath* path = m_hits[i].GetRockPath();
        // Hits without a path never count toward the filtered bound.
        if (path && path->IsSelectedByFilter())
            ++count;
    }
    return count - 1;
}

CBarrierHit CTalusimBarrier::GetFirstHit()
{
    // Resets the cursor, so every walk must begin here before calling GetNextHit.
    m_hitIndex = 0;
    return GetNextHit();
}

CBarrierHit CTalusimBarrier::GetNextHit()
{
    // The index may come from a file: anything outside the list ends the walk.
    if (m_hitIndex < 0 || m_hitIndex >= m_hits.GetSize())
        return CBarrierHit();
    // The cursor moves past the hit being returned.
    return m_hits[m_hitIndex++];
}

CTalusimBarrier::HitsMark CTalusimBarrier::MarkHits() const
{
    HitsMark mark;
    mark.count = static_cast<int>(m_hits.GetSize());
    std::copy(std::begin(m_graphMin), std::end(m_graphMin), mark.graphMin);
    std::copy(std::begin(m_graphMax), std::end(m_graphMax), mark.graphMax);
    return mark;
}

void CTalusimBarrier::RewindHits(const HitsMark& mark)
{
    // The array only ever shrinks here; a mark holding more hits than there are now leaves the
    // hits unchanged.
    if (mark.count < m_hits.GetSize())
        m_hits.SetSize(mark.count);
    std::copy(std::begin(mark.graphMin), std::end(mark.graphMin), m_graphMin);
    std::copy(std::begin(mark.graphMax), std::end(mark.graphMax), m_graphMax);
}

void CTalusimBarrier::DropHitsSince(const HitsMark& mark)
{
    // The maxima are left alone, so they still count every hit that was reported, including the
    // ones dropped here.
    if (mark.count < m_hits.GetSize())
        m_hits.SetSize(mark.count);
    std::copy(std::begin(mark.graphMin), std::end(mark.graphMin), m_graphMin);
}

void CTalusimBarrier::ResetMinima()
{
    // Only the value slots are recomputed; with no hits left, each of them goes back to DBL_MAX.
    std::fill(m_graphMin + kFirstValueSlot, m_graphMin + kGraphSlots, DBL_MAX);
    for (int i = 0; i < m_hits.GetSize(); ++i) {
        double values[kValueSlots];
        SlotValues(m_hits[i], values);
        for (int j = 0; j < kValueSlots; ++j)
            m_graphMin[kFirstValueSlot + j] = std::min(m_graphMin[kFirstValueSlot + j], values[j]);
    }
}

void CTalusimBarrier::KeepHits(int first, const std::vector<bool>& keep)
{
    // The array is compacted in place. Hits before `first` are kept, and so are hits beyond the
    // end of `keep`: with first = 2, keep = {true, false} and five hits, hit 3 is dropped and four
    // hits remain.
    int to = std::max(first, 0);
    for (int i = to; i < m_hits.GetSize(); ++i) {
        const size_t at = static_cast<size_t>(i - first);
        if (at < keep.size() && !keep[at])
            continue;
        if (to != i)
            m_hits[to] = m_hits[i];
        ++to;
    }
    m_hits.SetSize(to);
    // The maxima are not touched, so they may still come from hits that were dropped.
    ResetMinima();
}

void CTalusimBarrier::CopyHits(CArray<CBarrierHit, const CBarrierHit&>& out) const
{
    out.Copy(m_hits);
}

// ---------------------------------------------------------------------------
// Entity operations

void CTalusimBarrier::get_data_tip_text(double, double, int, CViewContext*, CString& text)
{
    // An unselectable line leaves `text` exactly as the caller passed it.
    if (!IsSelectable())
        return;
    if (IsBarrier()) {
        text = "Barrier";
        CString line;
        switch (m_elasticity) {
        case kInelastic: text += "\nInelastic"; break;
        case kElastic: text += "\nElastic"; break;
        case kCustom:
            // For a custom response only the means are shown, not the standard deviations.
            line.Format("\n(Rn,Rt)= %.2f, %.2f", m_rnMean, m_rtMean);
            text += line;
            break;
        default: break;
        }
        text += "\nCapacity: ";
        if (HasInfiniteCapacity()) {
            text += "Infinite";
        } else {
            line.Format("%g", m_capacity);
            text += line;
        }
    } else {
        text = "Data Collector";
    }
    CString name;
    name.Format("\nName: %s", static_cast<LPCSTR>(GetName()));
    text += name;
}

bool CTalusimBarrier::QueryOption(CPickRequest*, CViewContext* pView, int)
{
    return AnswersPickInView(pView, false);
}

CString CTalusimBarrier::GetExportPartLayer(int)
{
    switch (GetGroupId()) {
    case kGroupBarrier: return CString("BARRIER");
    case kGroupCollector: return CString("COLLECTOR");
    default: return CString("ERROR");
    }
}

// ---------------------------------------------------------------------------
// Archive

void CTalusimBarrier::Serialize(CArchive& ar)
{
    // The schema is read only when loading; a store always writes the current schema, 2.
    const UINT schema = ar.IsLoading() ? ar.GetObjectSchema() : 2;
    CLine::Serialize(ar);
    if (ar.IsStoring()) {
        // The old impact array is always written with no records, and a load skips whatever
        // records it finds.
        ar.WriteCount(0);   // an array of old impact records, always empty now
        ar << m_capacity << m_rnMean << m_rtMean << m_rnSd << m_rtSd;
        ar << m_elasticity;
        // Four zero doubles keep the layout; the reader reads them and discards them.
        for (int i = 0; i < 4; ++i)
            ar << 0.0;
        ar << m_hitIndex << m_reservedNumber;
        ar << m_reservedFlag << m_skipLengthCheck;
        // Four more copies of the flag fill the layout; a load reads them into a scratch byte and
        // ignores them.
        for (int i = 0; i < 4; ++i)
            ar << m_skipLengthCheck;
        ar << m_infiniteCapacity;
        return;
    }
    const DWORD oldRecords = ar.ReadCount();
    ar.CheckCount(oldRecords, kOldRecordSize);
    for (DWORD i = 0; i < oldRecords; ++i) {
        BYTE record[kOldRecordSize];
        // A short read raises an end-of-file archive exception instead of letting the load go on
        // from a misaligned position.
        if (ar.Read(record, kOldRecordSize) != kOldRecordSize)
            AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    ReadFinite(ar, m_capacity, m_rnMean, m_rtMean, m_rnSd, m_rtSd);
    ar >> m_elasticity;
    for (int i = 0; i < 4; ++i) {
        double ignored;
        ar >> ignored;
    }
    ar >> m_hitIndex >> m_reservedNumber;
    BYTE flag = 0;
    ar >> m_reservedFlag >> flag;
    // Any nonzero byte is stored as 1.
    m_skipLengthCheck = flag != 0 ? 1 : 0;
    for (int i = 0; i < 4; ++i)
        ar >> flag;
    if (schema >= 2) {
        ar >> flag;
        m_infiniteCapacity = flag != 0 ? 1 : 0;
    } else {
        // Archives older than schema 2 have no flag, so their barriers load with infinite
        // capacity.
        m_infiniteCapacity = 1;
    }
}
