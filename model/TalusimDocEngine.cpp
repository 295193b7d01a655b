#include "model/TalusimDocEngine.h"

#include <algorithm>

#include "model/ComputeProgress.h"
#include "model/DocumentDependencies.h"

namespace
{
CTalusimDoc* DocumentOf(void* context)
{
    return static_cast<CTalusimDoc*>(context);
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
    m_holding = false;
    m_overflow = false;
    m_held.clear();
    m_tailCount = 0;
    m_document = nullptr;
}

void CTalusimDocEngine::EndRock(bool reachedCap)
{
    if (m_holding)
    {
        const bool overBudget = m_held.size() > m_runHeldBudget - std::min(m_runHeld, m_runHeldBudget);
        if (reachedCap || m_overflow || overBudget)
        {
            if (!reachedCap)
                ++m_shortened;
            const size_t n = m_tailCount < kEndPieces ? m_tailCount : kEndPieces;
            for (size_t i = m_tailCount - n; i < m_tailCount; ++i)
                File(m_tail[i % kEndPieces]);
        }
        else
        {
            m_runHeld += m_held.size();
            for (const Report& r : m_held)
                File(r);
        }
    }
    // The room stays for the next rock of the run: taking fresh memory for
    // every long rock cost more than the rock's own moves.
    m_held.clear();
    m_holding = false;
    m_tailCount = 0;
}

void CTalusimDocEngine::BeginRun()
{
    m_runHeld = 0;
    m_shortened = 0;
}

int CTalusimDocEngine::EndRun()
{
    std::vector<Report>().swap(m_held);
    const int shortened = m_shortened;
    BeginRun();
    return shortened;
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

void CTalusimDocEngine::Take(const Report& r, std::vector<std::array<unsigned, 2>>* perLine, int line)
{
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
                if (static_cast<size_t>(line) >= perLine->size())
                    perLine->resize(static_cast<size_t>(line) + 1, {0u, 0u});
                std::array<unsigned, 2>& count = (*perLine)[static_cast<size_t>(line)];
                if (count[0] != m_rock)
                    count = {m_rock, 0u};
                within = count[1] < static_cast<unsigned>(kFiledCrossingsPerLine);
                if (within)
                    ++count[1];
            }
        }
        if (within)
        {
            if (IsPiece(r))
                ++m_pieces;
            else
                ++m_crossings;
            File(r);
            return;
        }
        m_holding = true;
    }
    if (IsPiece(r))
        m_tail[m_tailCount++ % kEndPieces] = r;
    if (m_overflow)
        return;
    if (m_held.size() >= kHeldReports)
    {
        // Past all reason for a rock that is still to end by itself: from
        // here it is treated as one stopped at the cap.
        m_overflow = true;
        std::vector<Report>().swap(m_held);
        return;
    }
    m_held.push_back(r);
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
