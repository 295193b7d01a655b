#include "model/TalusimRockPath.h"

#include <algorithm>
#include <memory>
#include "framework/DC.h"
#include "framework/Gdi.h"
#include "geometry/DeviceStroke.h"
#include "geometry/ViewContext.h"

IMPLEMENT_SERIAL(CTalusimRockPath, CEntity, 1)

namespace {
// Twelve doubles, the pixel step and the straight flag.
constexpr ULONGLONG kMinStoredSegmentBytes = 12 * sizeof(double) + 4 + 1;
}  // namespace

CTalusimRockPath::CTalusimRockPath()
{
    SetKindId(kKindId);
    SetLineStyle(PS_SOLID);
    SetSelectStyle(PS_DASH);
    SetLineWidth(1);
    SetColour(RGB(255, 0, 0));
    SetAltColour(0xFFFF00);
    SetCategoryId(kCategoryOrdinary);
    // A small box until the first piece arrives, so that a new path is not
    // taken for an infinitely large one.
    SetExtents(0.0, 0.1, 0.1, 0.0);
}

CTalusimRockPath::~CTalusimRockPath() = default;

std::span<const unsigned char> CTalusimRockPath::Bytes() const
{
    if (m_store != nullptr)
        return m_store->Bytes(m_place);
    return {m_ownBytes.data(), m_ownBytes.size()};
}

void CTalusimRockPath::UseStore(CPathSegmentStore* store)
{
    if (store == nullptr || store == m_store)
        return;
    const std::span<const unsigned char> from = Bytes();
    const std::vector<unsigned char> bytes(from.begin(), from.end());
    if (bytes.empty())
        m_pieceCount = 0;
    m_store = store;
    m_place = store->NewPlace();
    if (!bytes.empty())
        store->Append(m_place, bytes.data(), bytes.size());
    std::vector<unsigned char>().swap(m_ownBytes);
}

void CTalusimRockPath::StartIfEmpty()
{
    if (PieceCount() != 0)
        return;
    // A new path, or one whose store was emptied under it: it starts afresh.
    m_pieceCount = 0;
    m_code = CPieceCodeState{};
    m_cursor.index = -1;
    if (m_store != nullptr)
        m_place = m_store->NewPlace();
    else
        m_ownBytes.clear();
}

template <class Piece> void CTalusimRockPath::Append(const Piece& piece)
{
    StartIfEmpty();
    if (m_store != nullptr)
    {
        // Coded straight into the store, where the path's bytes end.
        unsigned char* room = m_store->Room(m_place, kMaxPieceCodeBytes);
        m_store->Appended(m_place, EncodePathPiece(piece, m_code, room));
    }
    else
    {
        unsigned char code[kMaxPieceCodeBytes];
        const size_t n = EncodePathPiece(piece, m_code, code);
        // Most rocks travel a few tens of pieces: room for them from the
        // first piece on keeps a path to one or two allocations.
        if (m_ownBytes.empty())
            m_ownBytes.reserve(kInitialBytes);
        m_ownBytes.insert(m_ownBytes.end(), code, code + n);
    }
    ++m_pieceCount;
}

// A computation files every piece the engine reports through these two: the
// piece is coded from its values and the path's box widened by them, with no
// piece object built, read back or asked for its box.
bool CTalusimRockPath::AddStraightSegment(double x0, double y0, double x1, double y1, double T, double g)
{
    CPathPieceValues v;
    v.straight = true;
    v.x0 = x0;
    v.y0 = y0;
    v.x1 = x1;
    v.y1 = y1;
    v.T = T;
    v.g = g;
    AddValues(v);
    return true;
}

bool CTalusimRockPath::AddCurvedSegment(double x0, double y0, double x1, double y1, double vx, double vy,
                                        double T, double g)
{
    CPathPieceValues v;
    v.straight = false;
    v.x0 = x0;
    v.y0 = y0;
    v.x1 = x1;
    v.y1 = y1;
    v.T = T;
    v.g = g;
    v.vx = vx;
    v.vy = vy;
    AddValues(v);
    return true;
}

void CTalusimRockPath::AddValues(const CPathPieceValues& v)
{
    Append(v);
    WidenExtents(v.x0 < v.x1 ? v.x0 : v.x1, CTalusimPathSegment::TopOf(v.straight, v.y0, v.y1, v.vy, v.g, v.T),
                 v.x0 > v.x1 ? v.x0 : v.x1, v.y0 < v.y1 ? v.y0 : v.y1);
}

void CTalusimRockPath::AddPiece(const CTalusimPathSegment& piece)
{
    Append(piece);
    ExtendExtentsBySegment(piece);
}

CPathPiece CTalusimRockPath::GetSegment(int i) const
{
    const std::span<const unsigned char> bytes = Bytes();
    CTalusimPathSegment piece;
    if (i < 0 || bytes.empty() || i >= m_pieceCount)
        return CPathPiece(piece);
    if (m_cursor.index < 0 || m_cursor.index >= i)
    {
        m_cursor.index = -1;
        m_cursor.offset = 0;
        m_cursor.state = CPieceCodeState{};
    }
    while (m_cursor.index < i)
    {
        const size_t n = DecodePathPiece(bytes.data() + m_cursor.offset, bytes.size() - m_cursor.offset,
                                         m_cursor.state, piece);
        if (n == 0)
        {
            m_cursor.index = -1;
            return CPathPiece(CTalusimPathSegment());
        }
        m_cursor.offset += n;
        ++m_cursor.index;
    }
    return CPathPiece(piece);
}

bool CPathPieceReader::Next(CTalusimPathSegment& piece)
{
    if (m_at >= m_bytes.size())
        return false;
    const size_t n = DecodePathPiece(m_bytes.data() + m_at, m_bytes.size() - m_at, m_state, piece);
    if (n == 0)
    {
        m_at = m_bytes.size();
        return false;
    }
    m_at += n;
    return true;
}

CVector2D CTalusimRockPath::GetLastPoint() const
{
    if (PieceCount() == 0)
        return CVector2D(DBL_MAX, DBL_MAX);
    return CVector2D(m_code.endX, m_code.endY);
}

void CTalusimRockPath::AddExportPoints(CVectorArray& points) const
{
    CPathPieceReader pieces(*this);
    CTalusimPathSegment s;
    while (pieces.Next(s))
        s.AddExportPoints(points);
}

void CTalusimRockPath::ExtendExtentsBySegment(const CTalusimPathSegment& segment)
{
    WidenExtents(segment.GetLeft(), segment.GetTop(), segment.GetRight(), segment.GetBottom());
}

void CTalusimRockPath::WidenExtents(double left, double top, double right, double bottom)
{
    // The first piece replaces the placeholder box; later ones only widen,
    // as RecalcExtents would over all of them.
    const int pieces = PieceCount();
    if (pieces == 0)
        return;
    if (pieces == 1) {
        SetExtents(left, top, right, bottom);
        return;
    }
    SetExtents(std::min(CEntity::GetLeft(), left), std::max(CEntity::GetTop(), top),
               std::max(CEntity::GetRight(), right), std::min(CEntity::GetBottom(), bottom));
}

void CTalusimRockPath::RecalcExtents()
{
    CPathPieceReader pieces(*this);
    CTalusimPathSegment s;
    if (!pieces.Next(s))
        return;
    double left = s.GetLeft(), top = s.GetTop();
    double right = s.GetRight(), bottom = s.GetBottom();
    while (pieces.Next(s)) {
        left = std::min(left, s.GetLeft());
        top = std::max(top, s.GetTop());
        right = std::max(right, s.GetRight());
        bottom = std::min(bottom, s.GetBottom());
    }
    SetExtents(left, top, right, bottom);
}

void CTalusimRockPath::Serialize(CArchive& ar)
{
    CEntity::Serialize(ar);
    if (ar.IsStoring()) {
        // Each piece goes as an object of its own, as the format has it: each
        // read out into an object of its own first, since the archive knows
        // objects by their address.
        std::vector<CTalusimPathSegment> pieces;
        pieces.reserve(static_cast<size_t>(PieceCount()));
        CPathPieceReader reader(*this);
        CTalusimPathSegment s;
        while (reader.Next(s))
            pieces.push_back(s);
        ar.WriteCount(static_cast<DWORD>(pieces.size()));
        for (const CTalusimPathSegment& piece : pieces)
            ar.WriteObject(&piece);
        ar << 0.0;   // a placeholder the format has always carried
        return;
    }
    m_store = nullptr;
    m_ownBytes.clear();
    m_pieceCount = 0;
    const DWORD count = ar.ReadCount();
    // A damaged count must not reserve more than the pieces the bytes left
    // can hold: each takes more than a hundred of them.
    m_ownBytes.reserve(kJoinedStraightCodeBytes *
                       static_cast<size_t>(std::min<ULONGLONG>(count, ar.GetBytesLeft() / kMinStoredSegmentBytes)));
    for (DWORD i = 0; i < count; ++i) {
        CObject* ob = ar.ReadObject(RUNTIME_CLASS(CTalusimPathSegment));
        // A null entry carries no piece; the path keeps only real ones. The
        // archive hands each piece over as an object of its own: the path
        // keeps its values.
        if (ob) {
            Append(*static_cast<CTalusimPathSegment*>(ob));
            ar.ForgetObject(ob);  // a later reference to it is then a damaged file
            delete ob;
        }
    }
    double placeholder;
    ar >> placeholder;
}

void CTalusimRockPath::Draw(CDC* pDC, CViewContext* pView)
{
    if (!pDC || !pView)
        return;
    CVector2D clipA, clipB;
    pView->GetClipWorldBox(pDC, clipA, clipB);
    const COLORREF colour = pView->GetDisplayColour(IsSelectedByFilter() ? GetAltColour() : GetColour());
    CPen pen(GetLineStyle(), GetLineWidth(), colour);
    if (!pen.GetSafeHandle())
        return;
    CPen* old = pDC->SelectObject(&pen);
    {
        // One stroke for the whole path: a piece that starts where the last
        // one ended goes on without a move, as the path's thousands of
        // pieces on a finely surveyed slope mostly do.
        CDeviceStroke stroke(pDC, *pView);
        if (GetLineStyle() == PS_SOLID && GetLineWidth() <= 1)
            stroke.JoinSolidLines();
        CPathPieceReader pieces(*this);
        CTalusimPathSegment s;
        while (pieces.Next(s)) {
            if (CViewContext::BoxesOverlap(s.GetTop(), s.GetLeft(), s.GetBottom(), s.GetRight(), clipA.y, clipA.x,
                                           clipB.y, clipB.x))
                s.Draw(stroke, *pView, clipA, clipB);
        }
    }
    pDC->SelectObject(old);
}

void CTalusimRockPath::get_data_tip_text(double, double, int, CViewContext*, CString& text)
{
    text.Empty();   // rock paths show no tip
}

bool CTalusimRockPath::GetExportPartPoints(int, CVectorArray& points)
{
    AddExportPoints(points);
    return true;
}

COLORREF CTalusimRockPath::GetExportPartColour(int)
{
    return IsSelectedByFilter() ? GetAltColour() : GetColour();
}

CString CTalusimRockPath::GetExportPartLayer(int)
{
    switch (GetCategoryId()) {
    case kCategorySelected: return CString("SELECTED_PATHS");
    case kCategoryOrdinary: return CString("ALL_PATHS");
    default: return CString("ERROR");
    }
}

bool CTalusimRockPath::CrossesRect(double top, double left, double bottom, double right, CViewContext* pView,
                                   CWnd*)
{
    if (!pView)
        return false;
    CPathPieceReader pieces(*this);
    CTalusimPathSegment s;
    while (pieces.Next(s)) {
        if (s.CrossesRect(top, left, bottom, right, *pView))
            return true;
    }
    return false;
}
