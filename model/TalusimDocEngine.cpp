#include "model/TalusimDocEngine.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "model/ComputeProgress.h"
#include "model/DocumentDependencies.h"

namespace
{
CTalusimDoc* DocumentOf(void* context)
{
    return static_cast<CTalusimDoc*>(context);
}

// Keeps every other element, from the first: what stays is the every
// 2n-th of what an every n-th sample was taken of.
template <class T> void KeepEveryOther(std::vector<T>& v)
{
    size_t to = 0;
    for (size_t i = 0; i < v.size(); i += 2)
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
    m_stretches.clear();
    m_stretchPieces = 1;
    m_openPieces = 0;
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
        if (m_thinEarlier)
            ThinEarlierRocks();
    }
    m_thinEarlier = false;
    // The room stays for the next rock of the run: taking fresh memory for
    // every long rock cost more than the rock's own moves.
    m_heldPieces.clear();
    m_stretches.clear();
    for (LineCrossings* line : m_heldLines)
    {
        // A line keeps a little room for the next rock; the room a rock
        // that rattled across it took goes back, or a run crossing a
        // thousand locations would keep a share's worth at each.
        if (line->held.capacity() > kLineRoom)
            std::vector<Report>().swap(line->held);
        else
            line->held.clear();
    }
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
    // at most `cap` of all its crossings (those filed at once included): the
    // run's cap per line, the same for every rock, so lines crossed a few
    // times keep all and rocks that crossed a line as often keep as many.
    // Only where lines crossed at once were filed past the cap (a run whose
    // cap is below what a rock files at once) is it lowered to fit the share.
    const size_t floor = GetPathFloorBytes();
    size_t directBytes = 0;
    for (LineCrossings* line : m_heldLines)
    {
        line->direct = DirectCrossings(*line);
        directBytes += line->direct * LineBytes(*line);
    }
    const size_t otherBytes = m_filedCrossingBytes > directBytes ? m_filedCrossingBytes - directBytes : 0;
    const size_t room = m_rockBytes > floor + otherBytes ? m_rockBytes - floor - otherBytes : 0;
    auto bytesAtCap = [&](size_t cap) {
        size_t bytes = 0;
        for (const LineCrossings* line : m_heldLines)
            bytes += std::min(line->direct + line->seen, cap) * LineBytes(*line);
        return bytes;
    };
    size_t most = 0;
    bool allHeld = true;
    for (const LineCrossings* line : m_heldLines)
    {
        most = std::max(most, line->direct + line->seen);
        allHeld = allHeld && line->stride == 1;
    }
    // A run keeps every crossing while each rock's fit its share; the first
    // rock whose do not ends that for the rest of the run, and for the rocks
    // before it, so that the run's rocks count alike.
    if (m_keepingAll && !(allHeld && bytesAtCap(most) <= room))
    {
        m_keepingAll = false;
        m_thinEarlier = true;
    }
    size_t cap = m_keepingAll ? most : std::min(most, m_lineCap);
    if (bytesAtCap(cap) > room)
    {
        size_t low = 0, high = cap;   // fits at low, not at high
        while (high - low > 1)
        {
            const size_t mid = low + (high - low) / 2;
            (bytesAtCap(mid) <= room ? low : high) = mid;
        }
        cap = low;
    }
    m_kept.clear();
    m_keptFiled = 0;
    size_t crossingBytes = 0;
    long long dropped = 0;
    for (LineCrossings* line : m_heldLines)
    {
        const size_t n = line->direct + line->seen;
        size_t k = std::min({n, cap, line->direct + line->held.size()});
        if (k == n)
        {
            for (const Report& r : line->held)
                m_kept.push_back(&r);
        }
        else
        {
            k = KeepEvenly(*line, n, k);
        }
        crossingBytes += k * LineBytes(*line);
        dropped += static_cast<long long>(n) - static_cast<long long>(k);
    }
    bounds.droppedCrossings = static_cast<int>(std::min<long long>(dropped, std::numeric_limits<int>::max()));
    // Filed in the order the engine reported them, each after its piece.
    std::stable_sort(m_kept.begin(), m_kept.end(),
                     [](const Report* a, const Report* b) { return a->piece < b->piece; });

    // Then the pieces, in what the share leaves: whole when they fit.
    const size_t pathBytes = path->GetPieceBytes();
    const size_t used = otherBytes + crossingBytes + pathBytes;
    size_t pieceRoom = m_rockBytes > used ? m_rockBytes - used : 0;
    if (pathBytes < floor)
        pieceRoom = std::max(pieceRoom, floor - pathBytes);
    if (m_piecesHeld == 0)
    {
        FileKeptUpTo(std::numeric_limits<long long>::max());
        return bounds;
    }
    if (!m_thinned && m_heldPieceBytes <= pieceRoom)
    {
        FileKeptUpTo(m_pieces - 1);
        for (size_t i = 0; i < m_heldPieces.size(); ++i)
        {
            File(m_heldPieces[i]);
            FileKeptUpTo(m_pieces + static_cast<long long>(i));
        }
        FileKeptUpTo(std::numeric_limits<long long>::max());
        return bounds;
    }
    FileStretches(pieceRoom);
    FileKeptUpTo(std::numeric_limits<long long>::max());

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

size_t CTalusimDocEngine::DirectCrossings(const LineCrossings& line) const
{
    if (line.entity != nullptr)
    {
        // The hits the barrier took since its mark, those of this rock filed
        // at once; never more than the rock filed (a repeat was dropped).
        const int since = line.entity->GetHitUpperBound(false) + 1 - line.mark.count;
        return line.marked && since > 0 ? std::min(static_cast<size_t>(since), static_cast<size_t>(line.filed)) : 0;
    }
    // A location the results do not hold kept none of them.
    return line.location >= 0 && line.location <= m_document->GetLastDistributionIndex() ? line.filed : 0;
}

size_t CTalusimDocEngine::KeepEvenly(LineCrossings& line, size_t n, size_t k)
{
    // The crossing in the middle of each of k equal parts of the n: the held
    // ones are every `stride`-th, the nearest of them is taken.
    std::array<size_t, kFiledCrossingsPerLine> directKept{};
    size_t directCount = 0, kept = 0, nextHeld = 0;
    for (size_t i = 0; i < k; ++i)
    {
        const size_t at = (2 * i + 1) * n / (2 * k);
        if (at < line.direct)
        {
            if (directCount < directKept.size())
            {
                directKept[directCount++] = at;
                ++kept;
            }
            continue;
        }
        const size_t nearest = std::min((at - line.direct + line.stride / 2) / line.stride, line.held.size() - 1);
        const size_t j = std::max(nearest, nextHeld);
        if (j >= line.held.size())
            break;
        m_kept.push_back(&line.held[j]);
        nextHeld = j + 1;
        ++kept;
    }
    if (line.direct == 0)
        return kept;
    // Those filed at once that are not kept come back out; the rock's are
    // the last the line holds, since rocks are thrown one by one.
    CTalusimRockPath* path = m_document->GetCurrentRockPath();
    if (line.entity != nullptr)
    {
        std::array<CBarrierHit, kFiledCrossingsPerLine> hits{};
        for (size_t i = 0; i < directCount; ++i)
            hits[i] = line.entity->GetHitAt(line.mark.count + static_cast<int>(directKept[i]));
        line.entity->DropHitsSince(line.mark);
        for (size_t i = 0; i < directCount; ++i)
            line.entity->AddHit(hits[i], false);
        return kept;
    }
    struct Sample
    {
        double height, translational, rotational, velocity, angular;
        CTalusimRockPath* path;
    };
    CDistributionSamples* samples = m_document->GetDistribution(line.location);
    const int first = samples->GetCount(DIST_VELOCITY) - static_cast<int>(line.direct);
    std::array<Sample, kFiledCrossingsPerLine> keep{};
    for (size_t i = 0; i < directCount; ++i)
    {
        const int at = first + static_cast<int>(directKept[i]);
        keep[i] = {samples->GetValue(at, DIST_BOUNCE_HEIGHT), samples->GetValue(at, DIST_TRANSLATIONAL_ENERGY),
                   samples->GetValue(at, DIST_ROTATIONAL_ENERGY), samples->GetValue(at, DIST_VELOCITY),
                   samples->GetValue(at, DIST_ANGULAR_VELOCITY), samples->GetRockPath(at)};
    }
    samples->RemoveLast(line.direct);
    for (size_t i = 0; i < directCount; ++i)
        samples->AddSample(keep[i].height, keep[i].translational, keep[i].rotational, keep[i].velocity, keep[i].angular,
                           keep[i].path != nullptr ? keep[i].path : path);
    return kept;
}

void CTalusimDocEngine::FileKeptUpTo(long long piece)
{
    while (m_keptFiled < m_kept.size() && m_kept[m_keptFiled]->piece <= piece)
        File(*m_kept[m_keptFiled++], true);
}

void CTalusimDocEngine::Join(Stretch& into, const Stretch& next)
{
    into.turned = into.turned || next.turned ||
                  (into.direction != 0 && next.direction != 0 && into.direction != next.direction);
    if (into.direction == 0)
        into.direction = next.direction;
    into.last = next.last;
}

CTalusimDocEngine::Stretch CTalusimDocEngine::StretchOf(const Report& piece)
{
    Stretch s;
    s.last = piece;
    const double dx = piece.v[2] - piece.v[0];
    s.direction = dx > 0.0 ? 1 : dx < 0.0 ? -1 : 0;
    return s;
}

void CTalusimDocEngine::AddToStretches(const Report& piece)
{
    if (m_openPieces == 0)
        m_openStretch = StretchOf(piece);
    else
        Join(m_openStretch, StretchOf(piece));
    if (++m_openPieces < m_stretchPieces)
        return;
    m_stretches.push_back(m_openStretch);
    m_openPieces = 0;
    // Stretches enough for the most a share can hold, twice over: past them
    // two stretches become one.
    const size_t most = 2 * (m_rockBytes / kJoinedStraightCodeBytes + 1);
    if (m_stretches.size() < most)
        return;
    size_t to = 0;
    for (size_t i = 0; i + 1 < m_stretches.size(); i += 2)
    {
        Stretch joined = m_stretches[i];
        Join(joined, m_stretches[i + 1]);
        m_stretches[to++] = joined;
    }
    m_stretches.resize(to);
    m_stretchPieces *= 2;
}

void CTalusimDocEngine::FileStretches(size_t room)
{
    CTalusimRockPath* path = m_document->GetCurrentRockPath();
    if (!m_thinned)
    {
        for (const Report& r : m_heldPieces)
            AddToStretches(r);
        m_heldPieces.clear();
    }
    std::vector<Stretch> stretches = m_stretches;
    if (m_openPieces > 0)
        stretches.push_back(m_openStretch);
    if (stretches.empty())
        return;
    const CVector2D start = path->GetSegmentUpperBound() >= 0 ? path->GetLastPoint() : m_heldStart;
    // Closed stretches hold `m_stretchPieces` held pieces each, the open one
    // the rest: the last held piece of the stretches before `end`.
    auto lastPieceBefore = [&](size_t end) {
        const size_t pieces = end >= stretches.size() ? m_piecesHeld : end * m_stretchPieces;
        return static_cast<long long>(m_pieces) + static_cast<long long>(pieces) - 1;
    };
    FileKeptUpTo(static_cast<long long>(m_pieces) - 1);

    // Runs of `run` stretches each, the last one ending where the rock did;
    // `file` false only counts the bytes they would take.
    auto fileRuns = [&](size_t run, bool file) {
        size_t bytes = 0;
        CPieceCodeState code = path->GetCodeState();
        for (size_t first = 0; first < stretches.size(); first += run)
        {
            Stretch joined = stretches[first];
            for (size_t i = first + 1; i < std::min(first + run, stretches.size()); ++i)
                Join(joined, stretches[i]);
            CTalusimPathSegment piece = PieceOf(joined.last);
            if (!joined.turned)
            {
                // One way across the slope: a chord from where the last run ended.
                const CVector2D to = piece.GetEndPoint();
                piece.SetStraight(code.any ? code.endX : start.x, code.any ? code.endY : start.y, to.x, to.y, 0.0,
                                  m_lastGravity);
            }
            bytes += PathPieceCodeLength(piece, code);
            code = {piece.GetEndPoint().x, piece.GetEndPoint().y, joined.turned ? joined.last.v[6] : m_lastGravity,
                    true};
            if (file)
            {
                path->AddPiece(piece);
                // The crossings of the pieces the chord stands for follow it.
                FileKeptUpTo(lastPieceBefore(first + run));
            }
        }
        return bytes;
    };
    size_t run = 1;
    while (run < stretches.size() && fileRuns(run, false) > room)
        run *= 2;
    fileRuns(run, true);
}

size_t CTalusimDocEngine::ShareOfRun(unsigned rocks)
{
    const size_t share = kRunResultBytes / std::max<size_t>(rocks, 1);
    return std::clamp(share, kRockResultBytes, kMostRockResultBytes);
}

void CTalusimDocEngine::ThinEarlierRocks()
{
    // The rocks of the run are the last each location and line holds, one
    // after the other; each rock's crossings of a line are kept as a rock
    // filed under the cap keeps them: the one in the middle of each of as
    // many equal parts.
    std::unordered_map<CTalusimRockPath*, long long> dropped;
    std::vector<bool> keep;
    auto sample = [&](size_t count, auto pathAt) {
        keep.assign(count, true);
        for (size_t first = 0; first < count;)
        {
            CTalusimRockPath* path = pathAt(first);
            size_t end = first + 1;
            while (end < count && pathAt(end) == path)
                ++end;
            const size_t n = end - first;
            if (n > m_lineCap && path != nullptr)
            {
                std::fill(keep.begin() + static_cast<std::ptrdiff_t>(first),
                          keep.begin() + static_cast<std::ptrdiff_t>(end), false);
                for (size_t i = 0; i < m_lineCap; ++i)
                    keep[first + (2 * i + 1) * n / (2 * m_lineCap)] = true;
                dropped[path] += static_cast<long long>(n - m_lineCap);
            }
            first = end;
        }
    };
    for (size_t i = 0; i < m_runSamplesFrom.size(); ++i)
    {
        CDistributionSamples* samples = m_document->GetDistribution(static_cast<int>(i));
        const size_t from = m_runSamplesFrom[i];
        const size_t count = static_cast<size_t>(std::max(samples->GetCount(DIST_VELOCITY), 0));
        if (count <= from + m_lineCap)
            continue;
        sample(count - from, [&](size_t j) { return samples->GetRockPath(static_cast<int>(from + j)); });
        samples->KeepSamples(from, keep);
    }
    for (const auto& [barrier, from] : m_runHitsFrom)
    {
        const int count = barrier->GetHitUpperBound(false) + 1;
        if (static_cast<size_t>(std::max(count - from, 0)) <= m_lineCap)
            continue;
        sample(static_cast<size_t>(count - from),
               [&](size_t j) { return barrier->GetHitAt(from + static_cast<int>(j)).GetRockPath(); });
        barrier->KeepHits(from, keep);
    }
    // Each rock says what it no longer keeps, and the run counts it.
    for (const auto& [path, n] : dropped)
    {
        CRockBounds bounds = path->GetBounds();
        CRockBounds more;
        more.droppedCrossings = static_cast<int>(std::min<long long>(n, std::numeric_limits<int>::max()));
        if (bounds.droppedCrossings == 0)
            m_run.Add(more);
        else if (!(bounds.what & CRockBounds::kStoppedAtCap))
            m_run.droppedCrossings += n;
        bounds.droppedCrossings =
            static_cast<int>(std::min<long long>(bounds.droppedCrossings + n, std::numeric_limits<int>::max()));
        path->SetBounds(bounds);
    }
}

void CTalusimDocEngine::BeginRun(CTalusimDoc& document, unsigned rocks, int locations)
{
    m_run = CResultBounds{};
    m_keepingAll = true;
    m_thinEarlier = false;
    m_runSamplesFrom.clear();
    for (int i = 0; i <= document.GetLastDistributionIndex(); ++i)
        m_runSamplesFrom.push_back(
            static_cast<size_t>(std::max(document.GetDistribution(i)->GetCount(DIST_VELOCITY), 0)));
    m_runHitsFrom.clear();
    for (const CEngineLine& line : GetBarriers())
        if (line.entity != nullptr &&
            std::none_of(m_runHitsFrom.begin(), m_runHitsFrom.end(),
                         [&](const std::pair<CTalusimBarrier*, int>& b) { return b.first == line.entity; }))
            m_runHitsFrom.emplace_back(line.entity, line.entity->GetHitUpperBound(false) + 1);
    m_rockBytes = m_fixedRockBytes != 0 ? m_fixedRockBytes : ShareOfRun(rocks);
    // One cap per line for the whole run, not one per rock: the largest
    // equal number a rock's own share has room for depends on how many other
    // lines it crossed as often, and rocks that crossed a line as often kept
    // several times more or fewer of it. A rock that crossed every line of
    // the run more often than the cap still fits its share.
    const size_t lineBytes = static_cast<size_t>(std::max(locations, 0)) * kPassageBytes +
                             GetBarriers().size() * kHitBytes;
    m_lineCap = lineBytes == 0 ? std::numeric_limits<size_t>::max()
                               : std::max<size_t>((m_rockBytes - GetPathFloorBytes()) / lineBytes,
                                                  static_cast<size_t>(kFiledCrossingsPerLine));
}

CResultBounds CTalusimDocEngine::EndRun()
{
    std::vector<Report>().swap(m_heldPieces);
    std::vector<Stretch>().swap(m_stretches);
    m_passagesAt.clear();
    m_hitsAt.clear();
    m_heldLines.clear();
    std::vector<Report>().swap(m_unnamedLine.held);
    std::vector<const Report*>().swap(m_kept);
    std::vector<size_t>().swap(m_runSamplesFrom);
    m_runHitsFrom.clear();
    const CResultBounds run = m_run;
    m_run = CResultBounds{};
    return run;
}

void CTalusimDocEngine::File(const Report& r, bool held)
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
        // A held passage went into the envelope when it was reported.
        doc->RecordLocationPassage(v[0], v[1], v[2], v[3], v[4], r.location, v[5], held);
        break;
    case Report::Impact:
        doc->RecordImpact(v[0], v[1], v[2], v[3], v[4], v[5], r.entity, !held);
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
        line.entity = nullptr;
        line.location = -1;
        line.marked = false;
        line.hasLastHit = false;
        line.direct = 0;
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
                if (within && counts.filed == 0 && r.kind == Report::Impact && r.entity != nullptr)
                {
                    // What the barrier held before this rock, should its
                    // hits be thinned when it ends.
                    counts.mark = r.entity->MarkHits();
                    counts.marked = true;
                }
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
    {
        HoldPiece(r);
    }
    else if (perLine != nullptr)
    {
        // A location's envelope is the largest of every passage, whether the
        // rock's share keeps it or not: it costs no memory, so it is kept
        // now, before the sample is chosen.
        if (r.kind == Report::Passage)
            m_document->UpdateLocationEnvelope(r.v[1], r.v[2], r.v[3], r.v[4], r.location, r.v[5]);
        // Held with the piece it came from, the last one reported.
        Report crossing = r;
        crossing.piece = m_pieces + static_cast<int>(m_piecesHeld) - 1;
        HoldCrossing(crossing, Line(*perLine, line));
    }
}

void CTalusimDocEngine::HoldPiece(const Report& r)
{
    m_tail[m_tailCount++ % kEndPieces] = r;
    if (m_piecesHeld == 0)
    {
        m_heldStart = CVector2D(r.v[0], r.v[1]);
        const CTalusimRockPath* path = m_document->GetCurrentRockPath();
        m_heldCode = path != nullptr ? path->GetCodeState() : CPieceCodeState{};
    }
    ++m_piecesHeld;
    m_lastGravity = r.v[6];
    if (m_thinned)
    {
        AddToStretches(r);
        return;
    }
    const CTalusimPathSegment piece = PieceOf(r);
    m_heldPieceBytes += PathPieceCodeLength(piece, m_heldCode);
    m_heldCode = {r.v[2], r.v[3], r.v[6], true};
    m_heldPieces.push_back(r);
    if (m_heldPieceBytes <= m_rockBytes)
        return;
    // More than the rock's whole share: the path will be drawn with less
    // detail, and the pieces are kept as stretches from here on.
    m_thinned = true;
    for (const Report& held : m_heldPieces)
        AddToStretches(held);
    m_heldPieces.clear();
}

void CTalusimDocEngine::HoldCrossing(const Report& r, LineCrossings& line)
{
    if (r.kind == Report::Impact)
    {
        // A hit on nothing is never recorded; a repeat is no crossing.
        if (r.entity == nullptr || IsRepeatHit(r, line))
            return;
        // The barrier's maxima are of every hit, kept or not, as a
        // location's envelope is of every passage.
        m_document->NoteImpact(r.v[0], r.v[1], r.v[2], r.v[3], r.v[4], r.v[5], r.entity);
    }
    if (line.seen == 0)
    {
        m_heldLines.push_back(&line);
        line.entity = r.kind == Report::Impact ? r.entity : nullptr;
        line.location = r.kind == Report::Passage ? r.location : -1;
    }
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

bool CTalusimDocEngine::IsRepeatHit(const Report& r, LineCrossings& line)
{
    CBarrierHit hit;
    hit.Set(r.v[0], r.v[1], 0.0, 0.0, 0.0, 0.0, r.v[4], m_document->GetCurrentRockPath(), r.v[2], r.v[3], r.piece);
    // Before its first held hit the line's last is the barrier's own, filed
    // at once against the same piece indices.
    const CBarrierHit* last = line.hasLastHit ? &line.lastHit : r.entity->GetLastHit();
    if (last != nullptr && r.entity->IsRepeatOf(*last, hit, m_document->GetHitFrame()))
        return true;
    line.lastHit = hit;
    line.hasLastHit = true;
    return false;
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
    KeepEveryOther(most->held);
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
