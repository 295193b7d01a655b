/*
 * Holds the recorded motion of a disc run as one track of state records per disc, plus lists of
 * contact points, and draws them in one of three display modes. Append is the single way states
 * enter a track: it keeps the state count and the world extents current. Callers mark the tracks
 * before adding states, then rewind to the mark, optionally keeping copies first when records will
 * be replaced or thinned. Serialize writes the records as raw bytes and rebuilds tracks, extents
 * and counts through Append on load. Contacts are never saved.
 */
#include "discs/DiscEnt.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include "framework/DC.h"
#include "framework/Gdi.h"
#include "geometry/ViewContext.h"
#include "tools/TextStyle.h"

// Schema 2 stores the whole view-settings block; schema 1 kept only part of
// it and is still read.
IMPLEMENT_SERIAL(CDiscEnt, CEntity, VERSIONABLE_SCHEMA | 2)

static_assert(sizeof(CDiscStateRecord) == 104, "a state record is saved as 104 bytes");
// State records are written and read as raw blocks of bytes, so the record's size and these field
// offsets must stay as saved, or older files read back scrambled.
static_assert(offsetof(CDiscStateRecord, x) == 24 && offsetof(CDiscStateRecord, step) == 56
                  && offsetof(CDiscStateRecord, vx) == 64 && offsetof(CDiscStateRecord, mass) == 96,
              "the saved layout of a state record");

namespace {

// Bytes per saved record: used to write and read a whole track at once and to check stored counts.
constexpr UINT kStateSize = sizeof(CDiscStateRecord);

// Only the nine doubles are tested, not element or step; one NaN or infinity makes the load throw.
bool IsFiniteState(const CDiscStateRecord& s)
{
    for (double v : {s.x, s.y, s.angle, s.radius, s.vx, s.vy, s.ax, s.ay, s.mass})
        if (!std::isfinite(v))
            return false;
    return true;
}

}  // namespace

CDiscEnt::CDiscEnt()
{
    SetKindId(KIND_ID);
}

CDiscEnt::~CDiscEnt() = default;

// When either value is invalid, both become 0, so every frame then reads as time 0.
void CDiscEnt::SetFrameTiming(double secondsPerFrame, double finalTime)
{
    const bool sound = secondsPerFrame > 0.0 && std::isfinite(secondsPerFrame) && finalTime >= 0.0
                       && std::isfinite(finalTime);
    m_dFrameSeconds = sound ? secondsPerFrame : 0.0;
    m_dFinalTime = sound ? finalTime : 0.0;
}

// Capped at the final time: with 0.05 s per frame and a final time of 1.0, frame 30 gives 1.5,
// which is returned as 1.0.
double CDiscEnt::GetFrameTime(int frame) const
{
    if (frame <= 0)
        return 0.0;
    return std::min(frame * m_dFrameSeconds, m_dFinalTime);
}

// The highest step plus one over all tracks, not the number of records; 0 when there are no
// states.
int CDiscEnt::GetFrameCount() const
{
    int count = 0;
    for (const auto& track : m_tracks)
        for (const auto& s : track)
            count = std::max(count, s.step + 1);
    return count;
}

// Null for an index outside the tracks or for an empty track.
const CDiscStateRecord* CDiscEnt::GetLastState(int i) const
{
    if (i < 0 || static_cast<size_t>(i) >= m_tracks.size() || m_tracks[static_cast<size_t>(i)].empty())
        return nullptr;
    return &m_tracks[static_cast<size_t>(i)].back();
}

// The track is picked by state.element. Append only widens the extents, so the replaced state's
// area is still covered.
void CDiscEnt::ReplaceLastState(const CDiscStateRecord& state)
{
    if (state.element < 0 || static_cast<size_t>(state.element) >= m_tracks.size()
        || m_tracks[static_cast<size_t>(state.element)].empty())
        return;
    m_tracks[static_cast<size_t>(state.element)].pop_back();
    --m_nStates;
    Append(state);
}

// Even steps are kept and halved. A track's first record, if odd, maps down, and its last, if odd
// and at finalFrame, maps up, so every track keeps its start and still reaches the end. With final
// frame 7, steps 3, 4, 5, 7 become 1, 2, 4, and 5 is dropped.
void CDiscEnt::HalveFrames(int finalFrame)
{
    m_nStates = 0;
    for (auto& track : m_tracks) {
        size_t kept = 0;
        for (size_t i = 0; i < track.size(); ++i) {
            CDiscStateRecord s = track[i];
            if (s.step % 2 == 0)
                s.step /= 2;
            else if (i == 0)
                s.step = (s.step - 1) / 2;
            else if (i + 1 == track.size() && s.step == finalFrame)
                s.step = (s.step + 1) / 2;
            else
                continue;
            track[kept++] = s;
        }
        track.resize(kept);
        track.shrink_to_fit();
        // The count is rebuilt here because dropped records leave it stale.
        m_nStates += kept;
    }
    for (auto& list : m_contacts) {
        size_t kept = 0;
        for (const auto& c : list)
            if (c.step % 2 == 0)
                list[kept++] = CDiscContactRecord{c.x, c.y, c.step / 2};
        list.resize(kept);
    }
    // Doubling the frame length keeps each kept step at the same time.
    if (m_dFrameSeconds > 0.0)
        m_dFrameSeconds *= 2.0;
}

// Only the lengths and extents are recorded; copying the states is left to KeepMarkedStates, for
// callers that will change existing records.
CDiscEnt::StatesMark CDiscEnt::MarkStates() const
{
    StatesMark mark;
    mark.lengths.reserve(m_tracks.size());
    for (const auto& track : m_tracks)
        mark.lengths.push_back(track.size());
    mark.left = GetLeft();
    mark.top = GetTop();
    mark.right = GetRight();
    mark.bottom = GetBottom();
    return mark;
}

// A second call keeps the first copy. Tracks the mark counted but that no longer exist stay empty.
void CDiscEnt::KeepMarkedStates(StatesMark& mark) const
{
    if (mark.holdsStates)
        return;
    mark.states.resize(mark.lengths.size());
    for (size_t t = 0; t < mark.lengths.size() && t < m_tracks.size(); ++t) {
        const auto& track = m_tracks[t];
        const size_t kept = std::min(mark.lengths[t], track.size());
        mark.states[t].assign(track.begin(), track.begin() + static_cast<std::ptrdiff_t>(kept));
    }
    mark.holdsStates = true;
}

// Without kept copies, truncating to the marked lengths undoes only appends. Contacts are left as
// they are.
void CDiscEnt::RewindStates(StatesMark& mark)
{
    if (mark.holdsStates) {
        m_tracks = std::move(mark.states);
        mark.states.clear();
        mark.holdsStates = false;
    } else {
        m_tracks.resize(std::min(m_tracks.size(), mark.lengths.size()));
        for (size_t t = 0; t < m_tracks.size(); ++t)
            if (m_tracks[t].size() > mark.lengths[t])
                m_tracks[t].resize(mark.lengths[t]);
    }
    // Tracks added since the mark are dropped, and tracks that were cut short are restored as
    // empty.
    m_tracks.resize(mark.lengths.size());
    m_nStates = 0;
    for (const auto& track : m_tracks)
        m_nStates += track.size();
    SetExtents(mark.left, mark.top, mark.right, mark.bottom);
}

// World y grows upward, so the disc's top is y + r. The first state sets the extents afresh, and
// every later one only widens them.
void CDiscEnt::Append(const CDiscStateRecord& state)
{
    const double r = state.radius;
    if (m_tracks.empty()) {
        SetExtents(state.x - r, state.y + r, state.x + r, state.y - r);
    } else {
        SetExtents(std::min(GetLeft(), state.x - r), std::max(GetTop(), state.y + r),
                   std::max(GetRight(), state.x + r), std::min(GetBottom(), state.y - r));
    }
    // A negative element still widens the extents but is not stored.
    if (state.element < 0)
        return;
    // Tracks between the old end and this element are left empty.
    if (static_cast<size_t>(state.element) >= m_tracks.size())
        m_tracks.resize(static_cast<size_t>(state.element) + 1);
    m_tracks[static_cast<size_t>(state.element)].push_back(state);
    ++m_nStates;
}

// Motion and mass are 0, so an energy label for such a state reads 0.
void CDiscEnt::AddState(int element, int step, double x, double y, double angle, double radius)
{
    AddStateWithMotion(element, step, x, y, angle, radius, 0.0, 0.0, 0.0, 0.0, 0.0);
}

void CDiscEnt::AddStateWithMotion(int element, int step, double x, double y, double angle, double radius, double vx,
                                  double vy, double ax, double ay, double mass)
{
    CDiscStateRecord s;
    s.element = element;
    s.step = step;
    s.x = x;
    s.y = y;
    s.angle = angle;
    s.radius = radius;
    s.vx = vx;
    s.vy = vy;
    s.ax = ax;
    s.ay = ay;
    s.mass = mass;
    Append(s);
}

// A negative list is ignored; lists grow as needed, like tracks.
void CDiscEnt::AddContact(int list, int step, double x, double y)
{
    if (list < 0)
        return;
    if (static_cast<size_t>(list) >= m_contacts.size())
        m_contacts.resize(static_cast<size_t>(list) + 1);
    m_contacts[static_cast<size_t>(list)].push_back(CDiscContactRecord{x, y, step});
}

// Unknown modes and negative skip counts leave the current value in place.
void CDiscEnt::SetDisplayMode(int mode)
{
    if (mode == MODE_ONE_STEP || mode == MODE_ALL_DISCS || mode == MODE_ALL_PATHS)
        m_nDisplayMode = mode;
}

void CDiscEnt::SetSkipCount(int count)
{
    if (count >= 0)
        m_nSkipCount = count;
}

// ---- archive -------------------------------------------------------------------

void CDiscEnt::Serialize(CArchive& ar)
{
    // Storing always writes schema 2; loading follows the archive.
    const UINT schema = ar.IsStoring() ? 2 : ar.GetObjectSchema();
    CEntity::Serialize(ar);
    if (ar.IsStoring()) {
        // Stored as the highest track index, so no tracks gives -1.
        ar << static_cast<int>(m_tracks.size()) - 1;
        for (const auto& track : m_tracks) {
            ar.WriteCount(static_cast<DWORD>(track.size()));
            if (!track.empty())
                ar.Write(track.data(), static_cast<UINT>(track.size() * kStateSize));
        }
        ar << m_nSkipCount << m_nReserved << m_nCurrentStep << m_nDisplayMode;
    } else {
        int upper = 0;
        ar >> upper;
        // Every track takes at least its count word.
        if (upper < -1)
            AfxThrowArchiveException(CArchiveException::generic);
        ar.CheckCount(static_cast<ULONGLONG>(upper) + 1, 2);
        // Tracks are read into a local so that a failed read throws before the entity's own tracks
        // are cleared.
        std::vector<std::vector<CDiscStateRecord>> tracks(static_cast<size_t>(upper + 1));
        std::int32_t element = 0;
        for (auto& track : tracks) {
            const DWORD count = ar.ReadCount();
            ar.CheckCount(count, kStateSize);
            track.resize(count);
            // A short read means the archive ended inside a track.
            if (count != 0 && ar.Read(track.data(), count * kStateSize) != count * kStateSize)
                AfxThrowArchiveException(CArchiveException::endOfFile);
            for (auto& s : track) {
                // What the reserved bytes held is no concern of this program.
                std::memset(s.reserved, 0, sizeof s.reserved);
                // A state's element is the track it is stored in; the number
                // in its bytes is not trusted to size the tracks.
                s.element = element;
                if (!IsFiniteState(s))
                    AfxThrowArchiveException(CArchiveException::generic);
            }
            ++element;
        }
        int skip, reserved, step, mode;
        ar >> skip >> reserved >> step >> mode;
        m_tracks.clear();
        // Contacts are not in the archive, so a loaded entity has none.
        m_contacts.clear();
        m_nStates = 0;
        // Rebuilding through Append recomputes the extents and the state count from the loaded
        // states.
        for (auto& track : tracks)
            for (const auto& s : track)
                Append(s);
        // Tracks keep their numbers even when some are empty.
        if (m_tracks.size() < tracks.size())
            m_tracks.resize(tracks.size());
        // Defaults go in first, so an invalid stored skip count or mode falls back to 20 and
        // single step.
        m_nSkipCount = 20;
        SetSkipCount(skip);
        m_nReserved = reserved;
        m_nCurrentStep = step;
        m_nDisplayMode = MODE_ONE_STEP;
        SetDisplayMode(mode);
    }
    SerializeViewSettings(ar, schema);
}

void CDiscEnt::SerializeViewSettings(CArchive& ar, UINT schema)
{
    CDiscParameters& v = m_viewSettings;
    if (ar.IsStoring()) {
        // Field order must match the reading branch below.
        ar << v.m_integerA << v.m_code << v.m_integerC << v.m_integerB << v.m_reserved1;
        ar << v.m_realA << v.m_realB << v.m_flagA;
        ar << v.m_reserved2 << v.m_flagB << v.m_flagC << v.GetLabelMode();
        return;
    }
    BYTE flag = 0;
    ar >> v.m_integerA >> v.m_code >> v.m_integerC >> v.m_integerB >> v.m_reserved1;
    ar >> v.m_realA >> v.m_realB >> flag;
    if (!std::isfinite(v.m_realA) || !std::isfinite(v.m_realB))
        AfxThrowArchiveException(CArchiveException::generic);
    // Stored bytes are narrowed to 0 or 1.
    v.m_flagA = flag != 0 ? 1 : 0;
    // Schema 1 ends here; the later fields keep whatever they held.
    if (schema < 2)
        return;
    BYTE flagB = 0, flagC = 0;
    int labelMode = 0;
    ar >> v.m_reserved2 >> flagB >> flagC >> labelMode;
    v.m_flagB = flagB != 0 ? 1 : 0;
    v.m_flagC = flagC != 0 ? 1 : 0;
    v.SetLabelMode(labelMode);
}

// ---- drawing -------------------------------------------------------------------

CString CDiscEnt::FormatLabel(const CDiscStateRecord& s, int code)
{
    // One line per requested item, in a fixed order. The energy shown is kinetic only, ½ m v²,
    // with mass 2 and speed (3, 4) giving 25. The text is empty when no bit is set.
    CString text;
    auto add = [&text](const CString& part) {
        if (!text.IsEmpty())
            text += "\n";
        text += part;
    };
    CString part;
    if (code & CDiscParameters::LABEL_POSITION) {
        part.Format("p(%.3f,%.3f)", s.x, s.y);
        add(part);
    }
    if (code & CDiscParameters::LABEL_VELOCITY) {
        part.Format("v(%.3f,%.3f)", s.vx, s.vy);
        add(part);
    }
    if (code & CDiscParameters::LABEL_ACCELERATION) {
        part.Format("a(%.3f,%.3f)", s.ax, s.ay);
        add(part);
    }
    if (code & CDiscParameters::LABEL_ENERGY) {
        part.Format("te(%.3f)", 0.5 * s.mass * (s.vx * s.vx + s.vy * s.vy));
        add(part);
    }
    return text;
}

void CDiscEnt::DrawState(CDC* pDC, CViewContext* pView, const CDiscStateRecord& s)
{
    // The line from the centre to the rim shows the disc's angle.
    const CPoint a = pView->WorldToDevice(s.x - s.radius, s.y + s.radius);
    const CPoint b = pView->WorldToDevice(s.x + s.radius, s.y - s.radius);
    pDC->Ellipse(a.x, a.y, b.x, b.y);
    pDC->MoveTo(pView->WorldToDevice(s.x, s.y));
    pDC->LineTo(pView->WorldToDevice(s.x + s.radius * std::cos(s.angle), s.y + s.radius * std::sin(s.angle)));
}

namespace
{
// Labels stand to the upper right of their disc's centre.
constexpr int kLabelAlignment = 5;
} // namespace

// The first record at the current step, or null when the disc has none there, for example because
// it was thinned away or starts later.
const CDiscStateRecord* CDiscEnt::ShownState(const std::vector<CDiscStateRecord>& track) const
{
    for (const auto& s : track)
        if (s.step == m_nCurrentStep)
            return &s;
    return nullptr;
}

void CDiscEnt::GetDeviceRect(CRect& out, CViewContext* pView, CWnd* pWnd)
{
    CEntity::GetDeviceRect(out, pView, pWnd);
    const int code = m_viewSettings.GetLabelMode();
    // Labels are drawn only in one-step mode, so only then do they widen the rectangle.
    if (pView == nullptr || code == 0 || m_nDisplayMode != MODE_ONE_STEP)
        return;
    // Measured as Draw lays them out, on a DC of the screen the view shows.
    CDC dc;
    // If no DC can be made, the entity's own rectangle stands.
    if (!dc.CreateCompatibleDC(nullptr))
        return;
    for (const auto& track : m_tracks)
        if (const CDiscStateRecord* s = ShownState(track)) {
            CTextStyle style;
            CRect label;
            if (style.LayoutText(&dc, pView, FormatLabel(*s, code), s->x, s->y, 0, label, kLabelAlignment)) {
                // One pixel of margin around each label.
                label.InflateRect(1, 1);
                out |= label;
            }
        }
}

void CDiscEnt::Draw(CDC* pDC, CViewContext* pView)
{
    CPen pen(PS_SOLID, 1, pView->GetDisplayColour(RGB(0, 0, 0x80)));
    CPen* oldPen = pDC->SelectObject(&pen);
    CGdiObject* oldBrush = pDC->SelectStockObject(HOLLOW_BRUSH);
    // A skip count of 20 draws every 21st state.
    const size_t every = static_cast<size_t>(m_nSkipCount) + 1;
    const int code = m_viewSettings.GetLabelMode();
    for (const auto& track : m_tracks) {
        if (track.empty())
            continue;
        switch (m_nDisplayMode) {
        case MODE_ONE_STEP:
            if (const CDiscStateRecord* s = ShownState(track)) {
                DrawState(pDC, pView, *s);
                if (code != 0) {
                    CTextStyle style;
                    style.DrawText(pDC, pView, FormatLabel(*s, code), s->x, s->y, 0,
                                   pView->GetDisplayColour(RGB(0x80, 0, 0)), RGB(255, 255, 255), kLabelAlignment);
                }
            }
            break;
        case MODE_ALL_DISCS:
            for (size_t i = 0; i < track.size(); i += every)
                DrawState(pDC, pView, track[i]);
            break;
        case MODE_ALL_PATHS:
            // The path starts at the first state, passes through every `every`th one and always
            // ends at the last.
            pDC->MoveTo(pView->WorldToDevice(track[0].x, track[0].y));
            for (size_t i = 0; i < track.size(); i += every)
                pDC->LineTo(pView->WorldToDevice(track[i].x, track[i].y));
            pDC->LineTo(pView->WorldToDevice(track.back().x, track.back().y));
            break;
        default:
            break;
        }
    }
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    // Contacts belong to a single step, so they are shown only in one-step mode, after the disc
    // pen is restored.
    if (m_viewSettings.GetShowContacts() && m_nDisplayMode == MODE_ONE_STEP)
        DrawContacts(pDC, pView);
}

void CDiscEnt::DrawContacts(CDC* pDC, CViewContext* pView)
{
    CPen pen(PS_SOLID, 1, pView->GetDisplayColour(RGB(0xFF, 0, 0)));
    CPen* oldPen = pDC->SelectObject(&pen);
    CGdiObject* oldBrush = pDC->SelectStockObject(HOLLOW_BRUSH);
    for (const auto& list : m_contacts) {
        for (const auto& c : list) {
            // In each list only the first contact at the current step is marked; the break skips
            // any later ones.
            if (c.step != m_nCurrentStep)
                continue;
            const CPoint p = pView->WorldToDevice(c.x, c.y);
            pDC->Rectangle(p.x - 7, p.y - 7, p.x + 8, p.y + 8);
            DrawCrossMarker(pDC, p.x, p.y, 11);
            break;
        }
    }
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}
