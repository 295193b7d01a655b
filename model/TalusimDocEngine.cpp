#include "model/TalusimDocEngine.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "model/ComputeProgress.h"
#include "model/DocumentDependencies.h"

namespace
{
CTalusimDoc* DocumentOf(void* context)
{
    return static_cast<CTalusimDoc*>(context);
}

bool SamePoint(const CVector2D& a, const CVector2D& b)
{
    return std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0;
}

// Keeps every other element, from the first: what stays is the every
// 2n-th of what an every n-th sample was taken of.
template <class T> void KeepEveryOther(std::vector<T>& v, size_t first)
{
    size_t to = 0;
    for (size_t i = first; i < v.size(); i += 2)
        v[to++] = v[i];
    v.resize(to);
}
} // namespace

void CTalusimDocEngine::BeginRock()
{
    ++m_rock;
    if (m_rock == 0)
    {
        // The marks wrapped: none may pass for this rock's.
        m_passagesAt.clear();
        m_hitsAt.clear();
        m_rock = 1;
    }
    m_pieces = 0;
    m_crossings = 0;
    m_filedCrossingBytes = 0;
    m_holding = false;
    m_heldPieces.clear();
    m_heldPieceBytes = 0;
    m_thinned = false;
    m_points.clear();
    m_pointStride = 1;
    m_piecesHeld = 0;
    m_minX = std::numeric_limits<double>::infinity();
    m_maxX = -std::numeric_limits<double>::infinity();
    m_tailCount = 0;
    m_heldLines.clear();
    m_heldCrossings = 0;
    m_unnamedLine.rock = 0;
    m_document = nullptr;
}

void CTalusimDocEngine::EndRock(bool reachedCap)
{
    CTalusimRockPath* path = m_document != nullptr ? m_document->GetCurrentRockPath() : nullptr;
    if (m_holding && path != nullptr)
    {
        CRockBounds bounds;
        if (reachedCap)
        {
            const size_t n = m_tailCount < kEndPieces ? m_tailCount : kEndPieces;
            for (size_t i = m_tailCount - n; i < m_tailCount; ++i)
                File(m_tail[i % kEndPieces]);
            bounds.what = CRockBounds::kStoppedAtCap;
            for (const LineCrossings* line : m_heldLines)
                bounds.droppedCrossings += static_cast<int>(line->seen);
        }
        else
        {
            bounds = FileHeld();
        }
        if (bounds.Any())
        {
            path->SetBounds(bounds);
            m_run.Add(bounds);
        }
    }
    // The room stays for the next rock of the run: taking fresh memory for
    // every long rock cost more than the rock's own moves.
    m_heldPieces.clear();
    m_points.clear();
    for (LineCrossings* line : m_heldLines)
        line->held.clear();
    m_heldLines.clear();
    m_heldCrossings = 0;
    m_holding = false;
    m_tailCount = 0;
}

CRockBounds CTalusimDocEngine::FileHeld()
{
    CRockBounds bounds;
    CTalusimRockPath* path = m_document->GetCurrentRockPath();

    // The crossings first: the results are built from them. Each line keeps
    // at most `cap` of its held crossings, the largest cap that fits the
    // share, so lines crossed a few times keep all and the share is spent on
    // the lines crossed most, alike.
    const size_t floor = GetPathFloorBytes();
    const size_t room = m_rockBytes > floor + m_filedCrossingBytes ? m_rockBytes - floor - m_filedCrossingBytes : 0;
    auto bytesAtCap = [&](size_t cap) {
        size_t bytes = 0;
        for (const LineCrossings* line : m_heldLines)
            if (!line->held.empty())
                bytes += std::min(line->held.size(), cap) * CrossingBytes(line->held.front());
        return bytes;
    };
    size_t most = 0;
    for (const LineCrossings* line : m_heldLines)
        most = std::max(most, line->held.size());
    size_t cap = most;
    if (bytesAtCap(most) > room)
    {
        size_t low = 0, high = most;   // fits at low, not at high
        while (high - low > 1)
        {
            const size_t mid = low + (high - low) / 2;
            (bytesAtCap(mid) <= room ? low : high) = mid;
        }
        cap = low;
    }
    size_t crossingBytes = 0;
    long long dropped = 0;
    for (const LineCrossings* line : m_heldLines)
    {
        const size_t n = line->held.size();
        const size_t k = std::min(n, cap);
        // k of the n, evenly over the rock's travel.
        for (size_t i = 0; i < k; ++i)
            File(line->held[(2 * i + 1) * n / (2 * k)]);
        if (k > 0)
            crossingBytes += k * CrossingBytes(line->held.front());
        dropped += static_cast<long long>(line->seen) - static_cast<long long>(k);
    }
    bounds.droppedCrossings = static_cast<int>(std::min<long long>(dropped, std::numeric_limits<int>::max()));

    // Then the pieces, in what the share leaves: whole when they fit.
    const size_t pathBytes = path->GetPieceBytes();
    const size_t used = m_filedCrossingBytes + crossingBytes + pathBytes;
    size_t pieceRoom = m_rockBytes > used ? m_rockBytes - used : 0;
    if (pathBytes < floor)
        pieceRoom = std::max(pieceRoom, floor - pathBytes);
    if (m_piecesHeld == 0)
        return bounds;
    if (!m_thinned && m_heldPieceBytes <= pieceRoom)
    {
        for (const Report& r : m_heldPieces)
            File(r);
        return bounds;
    }
    FileChords(std::max<size_t>(1, pieceRoom / kJoinedStraightCodeBytes));

    // Why: a rock passing a slope surveyed finely makes a piece or two at
    // each vertex; one that makes many more went on in place.
    int spanned = 0;
    if (const CTalusimSlope* slope = m_document->GetSlope())
    {
        CPolyVertex v;
        for (int i = 0; i < slope->GetSlopeVertexCount(); ++i)
        {
            slope->GetSlopeVertex(v, i);
            spanned += v.x >= m_minX && v.x <= m_maxX ? 1 : 0;
        }
    }
    const size_t pieces = static_cast<size_t>(m_pieces) + m_piecesHeld;
    bounds.what |= pieces <= static_cast<size_t>(kPiecesPerVertexPassed) * (static_cast<size_t>(spanned) + 1)
                       ? CRockBounds::kThinnedForVertices
                       : CRockBounds::kThinnedForBouncing;
    return bounds;
}

void CTalusimDocEngine::FileChords(size_t chords)
{
    CTalusimRockPath* path = m_document->GetCurrentRockPath();
    std::vector<CVector2D> whole;
    if (!m_thinned)
    {
        whole.reserve(m_heldPieces.size());
        for (const Report& r : m_heldPieces)
            whole.emplace_back(r.v[2], r.v[3]);
    }
    std::vector<CVector2D>& points = m_thinned ? m_points : whole;
    // The path ends where the rock did.
    if (points.empty() || !SamePoint(points.back(), m_lastEnd))
        points.push_back(m_lastEnd);
    const size_t n = points.size();
    const size_t k = std::min(chords, n);
    CVector2D from = path->GetSegmentUpperBound() >= 0 ? path->GetLastPoint() : m_heldStart;
    for (size_t i = 0; i < k; ++i)
    {
        const CVector2D& to = points[(i + 1) * n / k - 1];
        path->AddStraightSegment(from.x, from.y, to.x, to.y, 0.0, m_lastGravity);
        from = to;
    }
}

void CTalusimDocEngine::BeginRun()
{
    m_run = CResultBounds{};
}

CResultBounds CTalusimDocEngine::EndRun()
{
    std::vector<Report>().swap(m_heldPieces);
    std::vector<CVector2D>().swap(m_points);
    m_passagesAt.clear();
    m_hitsAt.clear();
    m_heldLines.clear();
    std::vector<Report>().swap(m_unnamedLine.held);
    const CResultBounds run = m_run;
    BeginRun();
    return run;
}

void CTalusimDocEngine::File(const Report& r)
{
    CTalusimDoc* doc = m_document;
    if (doc == nullptr)
        return;
    const double* v = r.v;
    switch (r.kind)
    {
    case Report::Flight:
        if (CTalusimRockPath* path = doc->GetCurrentRockPath())
            path->AddCurvedSegment(v[0], v[1], v[2], v[3], v[4], v[5], v[7], v[6]);
        break;
    case Report::Sliding:
        if (CTalusimRockPath* path = doc->GetCurrentRockPath())
            path->AddStraightSegment(v[0], v[1], v[2], v[3], 0.0, v[6]);
        break;
    case Report::Passage:
        doc->RecordLocationPassage(v[0], v[1], v[2], v[3], v[4], r.location, v[5]);
        break;
    case Report::Impact:
        doc->RecordImpact(v[0], v[1], v[2], v[3], v[4], v[5], r.entity);
        break;
    }
}

CTalusimPathSegment CTalusimDocEngine::PieceOf(const Report& r)
{
    CTalusimPathSegment piece;
    const double* v = r.v;
    if (r.kind == Report::Flight)
        piece.SetFlight(v[0], v[1], v[2], v[3], v[4], v[5], v[7], v[6]);
    else
        piece.SetStraight(v[0], v[1], v[2], v[3], 0.0, v[6]);
    return piece;
}

CTalusimDocEngine::LineCrossings& CTalusimDocEngine::Line(std::deque<LineCrossings>& lines, int index)
{
    LineCrossings& line = index < 0 ? m_unnamedLine : (static_cast<size_t>(index) >= lines.size()
                                                           ? (lines.resize(static_cast<size_t>(index) + 1), lines.back())
                                                           : lines[static_cast<size_t>(index)]);
    if (line.rock != m_rock)
    {
        line.rock = m_rock;
        line.filed = 0;
        line.seen = 0;
        line.stride = 1;
        line.held.clear();
    }
    return line;
}

void CTalusimDocEngine::Take(const Report& r, std::deque<LineCrossings>* perLine, int line)
{
    if (IsPiece(r))
    {
        m_minX = std::min({m_minX, r.v[0], r.v[2]});
        m_maxX = std::max({m_maxX, r.v[0], r.v[2]});
    }
    else if (r.kind == Report::Passage && line < 0)
    {
        // The line below the slope that catches rocks leaving it: no result
        // holds it, and the document drops it.
        File(r);
        return;
    }
    if (!m_holding)
    {
        bool within = true;
        if (IsPiece(r))
            within = m_pieces < kFiledPieces;
        else
        {
            within = m_crossings < kFiledCrossings;
            if (within && perLine != nullptr && line >= 0)
            {
                LineCrossings& counts = Line(*perLine, line);
                within = counts.filed < static_cast<unsigned>(kFiledCrossingsPerLine);
                if (within)
                    ++counts.filed;
            }
        }
        if (within)
        {
            if (IsPiece(r))
            {
                ++m_pieces;
            }
            else
            {
                ++m_crossings;
                m_filedCrossingBytes += CrossingBytes(r);
            }
            File(r);
            return;
        }
        m_holding = true;
    }
    if (IsPiece(r))
        HoldPiece(r);
    else if (perLine != nullptr)
        HoldCrossing(r, Line(*perLine, line));
}

void CTalusimDocEngine::HoldPiece(const Report& r)
{
    m_tail[m_tailCount++ % kEndPieces] = r;
    const CTalusimPathSegment piece = PieceOf(r);
    if (m_piecesHeld == 0)
    {
        m_heldStart = piece.GetStartPoint();
        const CTalusimRockPath* path = m_document->GetCurrentRockPath();
        m_heldCode = path != nullptr ? path->GetCodeState() : CPieceCodeState{};
    }
    ++m_piecesHeld;
    m_lastEnd = piece.GetEndPoint();
    m_lastGravity = r.v[6];
    // Points enough for the most chords a share can hold, twice over.
    const size_t most = 2 * (m_rockBytes / kJoinedStraightCodeBytes + 1);
    if (!m_thinned)
    {
        m_heldPieceBytes += PathPieceCodeLength(piece, m_heldCode);
        m_heldCode = {m_lastEnd.x, m_lastEnd.y, r.v[6], true};
        m_heldPieces.push_back(r);
        if (m_heldPieceBytes <= m_rockBytes)
            return;
        // More than the rock's whole share: the path will be thinned, and
        // only the ends of its pieces are kept from here on.
        m_thinned = true;
        m_points.clear();
        for (const Report& held : m_heldPieces)
            m_points.emplace_back(held.v[2], held.v[3]);
        m_heldPieces.clear();
        m_pointStride = 1;
    }
    else if (m_piecesHeld % m_pointStride == 0)
    {
        m_points.push_back(m_lastEnd);
    }
    while (m_points.size() >= most)
    {
        // The ends of every 2n-th piece instead of every n-th.
        KeepEveryOther(m_points, 1);
        m_pointStride *= 2;
    }
}

void CTalusimDocEngine::HoldCrossing(const Report& r, LineCrossings& line)
{
    if (line.seen == 0)
        m_heldLines.push_back(&line);
    if (line.seen % line.stride == 0)
    {
        line.held.push_back(r);
        ++m_heldCrossings;
    }
    ++line.seen;
    // Crossings enough for the most a share can hold, twice over.
    const size_t most = 2 * ((m_rockBytes - GetPathFloorBytes()) / kPassageBytes + 1);
    if (m_heldCrossings > most)
        ThinHeldCrossings();
}

void CTalusimDocEngine::ThinHeldCrossings()
{
    LineCrossings* most = nullptr;
    for (LineCrossings* line : m_heldLines)
        if (most == nullptr || line->held.size() > most->held.size())
            most = line;
    if (most == nullptr || most->held.size() < 2)
        return;
    const size_t before = most->held.size();
    // The every 2n-th crossing instead of every n-th, from the first.
    KeepEveryOther(most->held, 0);
    most->stride *= 2;
    m_heldCrossings -= before - most->held.size();
}

void CTalusimDocEngine::OnFlightSegment(void* context, double x0, double y0, double x1, double y1,
                                        double vx0, double vy0, double g, double, double t)
{
    m_document = DocumentOf(context);
    if (m_document == nullptr)
        return;
    Take({Report::Flight, -1, {x0, y0, x1, y1, vx0, vy0, g, t}, nullptr}, nullptr, -1);
}

void CTalusimDocEngine::OnLocationPassage(void* context, double x, double y, double vx, double vy,
                                          double mass, int, int locationId, double omega)
{
    // The location's own index is the id it was given; the engine's list
    // position is of no interest here.
    m_document = DocumentOf(context);
    if (m_document == nullptr)
        return;
    Take({Report::Passage, locationId, {x, y, vx, vy, mass, omega, 0.0, 0.0}, nullptr}, &m_passagesAt,
         locationId);
}

void CTalusimDocEngine::OnSlidingSegment(void* context, double x0, double y0, double x1, double y1,
                                         double, double, double, double, double g, double)
{
    m_document = DocumentOf(context);
    if (m_document == nullptr)
        return;
    Take({Report::Sliding, -1, {x0, y0, x1, y1, 0.0, 0.0, g, 0.0}, nullptr}, nullptr, -1);
}

void CTalusimDocEngine::OnBarrierImpact(void* context, double x, double y, double vx, double vy,
                                        double mass, int lineIndex, CTalusimBarrier* entity, double omega)
{
    m_document = DocumentOf(context);
    if (m_document == nullptr)
        return;
    Take({Report::Impact, -1, {x, y, vx, vy, mass, omega, 0.0, 0.0}, entity}, &m_hitsAt, lineIndex);
}

void CTalusimDocEngine::OnEndPoint(void* context, double x, double y)
{
    if (CTalusimDoc* doc = DocumentOf(context))
        doc->RecordEndPoint(x, y);
}


bool CTalusimDocEngine::OnStillRunning(void*)
{
    return m_progress == nullptr || m_progress->DuringRock();
}
