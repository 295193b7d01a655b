// The document's engine: the rock-fall engine whose five reports go to the
// document that owns it, which builds the rock path, the per-location results
// and the impact records from them.
//
// What one rock files is bounded, the same for every rock whatever its place
// in the run: a run's results must fit in memory, so each rock keeps what it
// travelled within an equal share of them, the run's budget over its rocks. A rock
// files its reports straight into the document until it passes a few hundred
// pieces or a few crossings of one line; from there on its reports are held
// back and filed when it ends. A rock that ends by itself (or is cancelled,
// or lost part-way) then keeps every crossing while they fit its share and
// every rock of the run before it did the same: a run that fits its memory
// keeps them all. Once one rock's do not fit, it and every rock of the run
// keep of any one line no more crossings than the run's cap per line (what a
// share holds of every line of the run at once; those before it are brought
// to the cap then): ordinary rocks, thousands of pieces on a slope surveyed
// every metre, keep every piece and every crossing, and a rock that crossed a
// line more often than the cap keeps as many crossings of it as every such
// rock does, spread evenly over its travel, so that the line's results count
// rocks alike. Whatever is kept, a location's envelope and a barrier's or
// collector's maxima are those of every crossing reported. A rock's crossings
// come first, since the results are built from them; its path keeps what the
// share leaves, drawn with less detail (straight chords through evenly spaced
// points of it). A rock stopped at the engine's move cap keeps only its first
// and last pieces, since what it did past the bound is the same failed motion
// over and over. What a bound did to a rock is kept with its path
// (CRockBounds) and counted for the run.
//
// Whatever is held, each report is filed as the engine made it, in its order,
// after the piece it followed (or the chord that stands for that piece): a
// barrier tells one crossing reported by two consecutive pieces from two hits
// by the pieces they came from.
#pragma once

#include <array>
#include <deque>
#include <limits>
#include <utility>
#include <vector>

#include "engine/TalusimEngine.h"
#include "model/PathPieceCode.h"
#include "model/TalusimBarrier.h"
#include "model/ResultBounds.h"
#include "model/ResultRecords.h"
#include "model/SettingLimits.h"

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
    // After each rock's Run: files what the rock held back, within its share,
    // or for a rock stopped at the move cap only its last pieces.
    void EndRock(bool reachedCap);
    // Before the run of `rocks` rocks past `locations` analysis locations
    // and the barriers and collectors handed to the engine, whose results go
    // to `document` after those it holds: no rock of it has been bounded yet,
    // each rock's share is sized for that many, and so is what a rock keeps
    // of any one line once the run does not fit (GetLineCap).
    void BeginRun(CTalusimDoc& document, unsigned rocks, int locations);
    // After the run: gives back the room the held reports took, and returns
    // what the bounds did to the rocks of the run.
    CResultBounds EndRun();

    // The results one run may take in memory (beside the program, its windows
    // and the system's share of an ordinary desktop's memory), and each rock's
    // equal share of it at the most rocks the settings accept.
    static constexpr size_t kRunResultBytes = size_t(1280) << 20;
    static constexpr size_t kRockResultBytes = kRunResultBytes / static_cast<size_t>(kRocksRange.high);
    // The most a rock's share grows to in a small run: more than any rock
    // that ends by itself files (the engine's move cap is some 6 MB of
    // pieces), while what a rock holds back as it runs, some three times its
    // share, stays a small part of memory.
    static constexpr size_t kMostRockResultBytes = size_t(16) << 20;
    // Each rock's share in a run of `rocks` rocks: the run's budget shared
    // equally, so that a small run keeps whole what fits.
    static size_t ShareOfRun(unsigned rocks);
    // What one crossing takes in the results.
    static constexpr size_t kPassageBytes = CDistributionSamples::kPassageBytes;
    // A hit is counted at what its barrier's array takes for it at the
    // worst: the array grows by a quarter of itself and, while it does, holds
    // the old array and the new one (passages lie in blocks that never move).
    static constexpr size_t kHitBytes = sizeof(CBarrierHit) * 9 / 4;
    // One share for each rock whatever the run's size (the tests); 0 sizes
    // it by the run again.
    void SetRockResultBytes(size_t bytes)
    {
        m_fixedRockBytes = bytes;
        m_rockBytes = bytes != 0 ? bytes : kRockResultBytes;
    }
    size_t GetRockResultBytes() const { return m_rockBytes; }
    // Of a rock's share, what its path keeps at least, however many crossings
    // it made: a quarter, some two thousand chords of a thinned path.
    size_t GetPathFloorBytes() const { return m_rockBytes / 4; }
    // The most crossings of one location, collector or barrier a rock of a
    // run that does not fit keeps, the same for every rock, so that rocks
    // that crossed a line about as often count alike in its results: as many
    // as a rock could keep of every line of the run at once within its share,
    // and at least what a rock files at once. A rock that crossed a line
    // fewer times keeps all of them. While every rock's crossings fit its
    // share the run keeps them all; at the first that does not, the rocks
    // of the run before it are brought to the cap too (ThinEarlierRocks).
    size_t GetLineCap() const { return m_lineCap; }

    // Pieces a rock files directly; past them it holds its reports back.
    static constexpr int kFiledPieces = 128;
    // The last pieces a rock stopped at the cap keeps after those.
    static constexpr int kEndPieces = 16;
    // Crossings of one location, collector or barrier a rock files directly,
    // and of all of them together.
    static constexpr int kFiledCrossingsPerLine = 4;
    static constexpr int kFiledCrossings = 1024;
    // A rock whose path made more pieces than this many for each slope vertex
    // its travel spans went on bouncing or sliding in place; one with fewer
    // made them passing the vertices.
    static constexpr int kPiecesPerVertexPassed = 4;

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
        // A crossing's piece: the engine's index of the piece it came from
        // (the last one reported before it), -1 before the first.
        int piece = -1;
    };
    // One location's (or one barrier's) crossings by the rock under way: how
    // many it filed directly, and past those every `stride`-th of the ones it
    // made, held back.
    struct LineCrossings
    {
        unsigned rock = 0;      // the rock these counts are of
        unsigned filed = 0;
        unsigned seen = 0;      // held back or not
        unsigned stride = 1;
        std::vector<Report> held;
        // A barrier's or collector's line: the barrier before the rock's
        // first hit on it, and the rock's last hit that was not a repeat.
        CTalusimBarrier* entity = nullptr;
        int location = -1;
        bool marked = false;
        CTalusimBarrier::HitsMark mark;
        bool hasLastHit = false;
        CBarrierHit lastHit;
        // Crossings the rock filed at once, before it held any (FileHeld).
        size_t direct = 0;
    };
    // Held crossings a line keeps room for from one rock to the next.
    static constexpr size_t kLineRoom = 256;
    // `held` for a crossing held back: a repeat was already told apart, and
    // a passage went into its location's envelope when it was reported.
    void File(const Report& r, bool held = false);
    // Files the report, or holds it back once the rock is past its bounds.
    void Take(const Report& r, std::deque<LineCrossings>* perLine, int line);
    void HoldPiece(const Report& r);
    void HoldCrossing(const Report& r, LineCrossings& line);
    // Whether a hit is a repeat of the rock's last one on that line (the
    // barrier's rule, on the engine's own piece indices); remembers it if not.
    bool IsRepeatHit(const Report& r, LineCrossings& line);
    // Crossings of the line the rock filed at once, still in the results.
    size_t DirectCrossings(const LineCrossings& line) const;
    // Keeps k of a line's n crossings, evenly over all of them, those filed
    // at once included (the ones not kept are taken back out of the
    // results); the held ones kept go to m_kept. Returns how many it kept.
    size_t KeepEvenly(LineCrossings& line, size_t n, size_t k);
    // Files the kept crossings up to those that came after piece `piece`.
    void FileKeptUpTo(long long piece);
    // Halves the held crossings of the line that holds the most.
    void ThinHeldCrossings();
    // Files what the rock held, within its share; returns the bounds applied.
    CRockBounds FileHeld();
    // Keeps of each earlier rock of the run at most the cap of each line's
    // crossings, the same even sample a rock filed under the cap keeps, and
    // says it with each rock's path and in the run's bounds.
    void ThinEarlierRocks();
    // A stretch of the held pieces past the rock's share: its last piece,
    // and whether the rock kept one way across the slope in it.
    struct Stretch
    {
        Report last;
        int direction = 0;     // -1 left, +1 right, 0 neither yet
        bool turned = false;   // it went both ways
    };
    // `into` followed by `next`, as one stretch.
    static void Join(Stretch& into, const Stretch& next);
    static Stretch StretchOf(const Report& piece);
    void AddToStretches(const Report& piece);
    // Files the held pieces in at most `room` bytes, drawn with less detail:
    // each run of stretches the rock crossed one way as one straight chord
    // from where the last ended, each run in which it turned as its own last
    // piece, whole.
    void FileStretches(size_t room);
    LineCrossings& Line(std::deque<LineCrossings>& lines, int index);
    static bool IsPiece(const Report& r) { return r.kind == Report::Flight || r.kind == Report::Sliding; }
    static size_t CrossingBytes(const Report& r) { return r.kind == Report::Passage ? kPassageBytes : kHitBytes; }
    static size_t LineBytes(const LineCrossings& line) { return line.entity != nullptr ? kHitBytes : kPassageBytes; }
    static CTalusimPathSegment PieceOf(const Report& r);

    CComputeProgress* m_progress = nullptr;
    CTalusimDoc* m_document = nullptr;   // the document of the rock under way
    size_t m_rockBytes = kRockResultBytes;
    size_t m_fixedRockBytes = 0;         // a share set whatever the run's size
    size_t m_lineCap = std::numeric_limits<size_t>::max();
    bool m_keepingAll = true;            // no rock of the run failed to fit yet
    bool m_thinEarlier = false;          // the rock under way was the first
    // Where the run's results begin: each location's samples and each line's
    // hits before the run.
    std::vector<size_t> m_runSamplesFrom;
    std::vector<std::pair<CTalusimBarrier*, int>> m_runHitsFrom;
    unsigned m_rock = 0;                 // marks the per-line counts of this rock
    int m_pieces = 0;                    // filed directly
    int m_crossings = 0;                 // filed directly
    size_t m_filedCrossingBytes = 0;     // filed directly
    bool m_holding = false;
    CResultBounds m_run;                 // what the bounds did in this run

    // The pieces held back: whole while they fit the rock's share, then as
    // stretches of `m_stretchPieces` pieces each, the last one still open.
    std::vector<Report> m_heldPieces;
    size_t m_heldPieceBytes = 0;
    CPieceCodeState m_heldCode;          // the path's coding after the held pieces
    bool m_thinned = false;
    std::vector<Stretch> m_stretches;
    size_t m_stretchPieces = 1;
    Stretch m_openStretch;
    size_t m_openPieces = 0;
    size_t m_piecesHeld = 0;
    CVector2D m_heldStart{0.0, 0.0};     // where the first held piece started
    double m_lastGravity = 0.0;
    double m_minX = 0.0, m_maxX = 0.0;   // the rock's travel across the slope
    // The last pieces held, in a ring: what a rock at the cap keeps.
    std::array<Report, kEndPieces> m_tail{};
    size_t m_tailCount = 0;

    // Per location id and per line index: the crossings of the rock under way
    // (a deque, so that a line held keeps its place as others are added).
    std::deque<LineCrossings> m_passagesAt, m_hitsAt;
    LineCrossings m_unnamedLine;         // a crossing the engine gave no line
    // The lines the held crossings are at, and how many are held in all.
    std::vector<LineCrossings*> m_heldLines;
    size_t m_heldCrossings = 0;
    // The held crossings to file, in the order the engine reported them, and
    // how many are filed.
    std::vector<const Report*> m_kept;
    size_t m_keptFiled = 0;
};
