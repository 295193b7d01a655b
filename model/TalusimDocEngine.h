// The document's engine: the rock-fall engine whose five reports go to the
// document that owns it, which builds the rock path, the per-location results
// and the impact records from them.
//
// What one rock files is bounded: a rock files its reports straight into the
// document until it passes a few hundred pieces or a few crossings of one
// line; from there on its reports are held back in order. A rock that then
// ends by itself files all of them (it keeps everything it has always had);
// one stopped at the engine's move cap files only its last few pieces, since
// what it did past the bound is the same failed motion over and over. So a
// run of the largest number of rocks fits in memory whatever its rocks do.
#pragma once

#include <array>
#include <vector>

#include "engine/TalusimEngine.h"

class CComputeProgress;
class CTalusimDoc;

class CTalusimDocEngine : public CTalusimEngine
{
public:
    CTalusimDocEngine() = default;

    // The progress of the compute under way, asked inside a long rock whether
    // the run goes on (Cancel, a quit); none between computes.
    void SetProgress(CComputeProgress* progress) { m_progress = progress; }

    // Before each rock's Run: its reports go to the document again.
    void BeginRock();
    // After each rock's Run: files what the rock held back, all of it, or for
    // a rock stopped at the move cap only its last pieces.
    void EndRock(bool reachedCap);
    // Before the run: no rock of it has been shortened yet.
    void BeginRun();
    // After the run: gives back the room the held reports took, and returns
    // how many rocks that ended by themselves kept only their first and last
    // pieces (see SetRunHeldBudget).
    int EndRun();
    // The held reports that rocks ending by themselves may file over one run,
    // all together: past it a further long rock keeps, as a capped one does,
    // only its first and last pieces, and the user is told. A run of the
    // largest number of rocks then stays within an ordinary desktop's memory
    // however long its rocks travel; ordinary rocks never come near it.
    void SetRunHeldBudget(size_t reports) { m_runHeldBudget = reports; }
    static constexpr size_t kRunHeldReports = 6000000;

    // Pieces a rock files directly; past them it holds its reports back.
    static constexpr int kFiledPieces = 128;
    // The last pieces a rock stopped at the cap keeps after those.
    static constexpr int kEndPieces = 16;
    // Crossings of one location, collector or barrier a rock files directly,
    // and of all of them together.
    static constexpr int kFiledCrossingsPerLine = 4;
    static constexpr int kFiledCrossings = 1024;
    // Reports one rock holds back at most (some 80 MB): a rock that ends by
    // itself after more keeps, as a capped one does, only its last pieces.
    static constexpr size_t kHeldReports = 1000000;

protected:
    // Each report goes to the document set with SetDocument; with none set
    // (or no rock path being built) the report is dropped.
    void OnFlightSegment(void* context, double x0, double y0, double x1, double y1, double vx0,
                         double vy0, double g, double mass, double t) override;
    void OnLocationPassage(void* context, double x, double y, double vx, double vy, double mass,
                           int locationIndex, int locationId, double omega) override;
    void OnSlidingSegment(void* context, double x0, double y0, double x1, double y1, double vx0,
                          double vy0, double vx1, double vy1, double g, double mass) override;
    void OnBarrierImpact(void* context, double x, double y, double vx, double vy, double mass,
                         int lineIndex, CTalusimBarrier* entity, double omega) override;
    void OnEndPoint(void* context, double x, double y) override;
    bool OnStillRunning(void* context) override;

private:
    // One report as the document files it.
    struct Report
    {
        enum Kind : int { Flight, Sliding, Passage, Impact } kind;
        int location;   // a passage's location id
        double v[8];
        CTalusimBarrier* entity;
    };
    void File(const Report& r);
    // Files the report, or holds it back once the rock is past its bounds.
    void Take(const Report& r, std::vector<std::array<unsigned, 2>>* perLine, int line);
    static bool IsPiece(const Report& r) { return r.kind == Report::Flight || r.kind == Report::Sliding; }

    CComputeProgress* m_progress = nullptr;
    CTalusimDoc* m_document = nullptr;   // the document of the rock under way
    unsigned m_rock = 0;                 // marks the per-line counts of this rock
    int m_pieces = 0;
    int m_crossings = 0;
    bool m_holding = false;
    bool m_overflow = false;
    std::vector<Report> m_held;
    size_t m_runHeld = 0;                // held reports filed in this run
    size_t m_runHeldBudget = kRunHeldReports;
    int m_shortened = 0;                 // rocks of this run that ended by themselves, shortened
    // The last pieces held, in a ring: what a trimmed rock keeps.
    std::array<Report, kEndPieces> m_tail{};
    size_t m_tailCount = 0;
    // Per location id and per line index: the rock that last crossed it and
    // how often.
    std::vector<std::array<unsigned, 2>> m_passagesAt, m_hitsAt;
};
