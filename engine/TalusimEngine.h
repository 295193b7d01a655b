// The rock-fall engine: the path of one rock down a two-dimensional slope.
// It keeps its own compact copy of the model (slope vertices with their
// materials, barrier and collector lines, analysis lines), throws one rock per
// Run and reports everything it finds through five virtual callbacks; it keeps
// no results and knows nothing of windows.
#pragma once

#include <cfloat>
#include <chrono>
#include <vector>

#include "engine/EngineGeometry.h"
#include "engine/FlightParabola.h"
#include "engine/LinesByX.h"
#include "engine/RandomVariables.h"

class CTalusimBarrier;   // the model's barrier or collector; only its pointer is kept

// Kinds of contacts, links and impact entries.
enum : int
{
    ENGINE_KIND_NONE = 0,
    ENGINE_KIND_BARRIER = 8,
    ENGINE_KIND_SEGMENT = 9,
    ENGINE_KIND_END_WALL = 10,
    ENGINE_KIND_TOP = 12,
    ENGINE_KIND_AIR = -100,
};

// Corner codes at the ends of slope segments and barriers.
enum : int
{
    CORNER_PASS = 14,          // a sliding rock goes on past the corner
    CORNER_END = 15,           // a sliding rock's path ends here
    CORNER_BARRIER_END = 16,   // a barrier stands here; the path ends against it
    CORNER_BARRIER_BOUNCE = 17 // a barrier stands here; the rock bounces off it
};

// Result codes of the set-up operations and of Run.
enum : int
{
    ENGINE_OK = 0,
    ENGINE_NO_SLOPE = 1,
    ENGINE_INVALID_PARAMETER = 2,
    ENGINE_OUT_OF_MEMORY = 3,
    ENGINE_DUPLICATE_VERTEX = 4,
    ENGINE_NO_ROCK_START = 6,
    ENGINE_TIME_LIMIT = 7,
    ENGINE_SLOPE_NOT_LEFT_TO_RIGHT = 8,
};

// Common head of the slope-vertex and line records.
struct CEngineElement
{
    CNormalVariable Rn{0.0, 0.0, -DBL_MAX, DBL_MAX};
    CNormalVariable Rt{0.0, 0.0, -DBL_MAX, DBL_MAX};
    int previousLinkKind = -1;
    int previousLinkIndex = -1;
    int nextLinkKind = -1;
    int nextLinkIndex = -1;
    int slidingCount = 0;
    int startCorner = CORNER_PASS;
    int endCorner = CORNER_PASS;
};

// One slope vertex; vertex i >= 1 carries the material of the segment from
// vertex i-1 to vertex i.
struct CEngineVertex : CEngineElement
{
    double x = 0.0;
    double y = 0.0;
    CNormalVariable phi{0.0, 0.0, 0.0, 90.0};            // friction angle, degrees
    CNormalVariable roughness{0.0, 0.0, -90.0, 90.0};    // degrees
};

// A barrier, a data collector or an analysis line.
struct CEngineLine : CEngineElement
{
    bool infiniteCapacity = true;
    double x1 = DBL_MAX, y1 = DBL_MAX, x2 = DBL_MAX, y2 = DBL_MAX;
    double capacity = DBL_MAX;
    bool collector = false;    // the rock passes and is only recorded
    int id = -1;               // analysis lines: the caller's location index
    CTalusimBarrier* entity = nullptr;
};

// The moving rock. Contact (-100, -100) is "in the air".
struct CRockState
{
    double x = 0.0, y = 0.0;
    double vx = 0.0, vy = 0.0;
    double mass = 0.0;
    double omega = 0.0;        // angular velocity, radians per second
    double dx = 0.0, dy = 0.0; // last placement offset
    int contactKind = ENGINE_KIND_AIR;
    int contactIndex = ENGINE_KIND_AIR;
};

// One crossing of the current flight parabola with a line of the model.
struct CImpactEntry
{
    int kind;
    int index;
    double time;
    bool second;   // the later of two crossings of the same line
};

class CTalusimEngine
{
public:
    CTalusimEngine();
    virtual ~CTalusimEngine();

    CTalusimEngine(const CTalusimEngine&) = delete;
    CTalusimEngine& operator=(const CTalusimEngine&) = delete;

    // Set-up, in the order the compute driver calls it.
    void SetDocument(void* context) { m_context.context = context; }
    // The point the engine measures every coordinate from: the slope, the
    // barriers, the locations and the rock start are taken relative to it as
    // they are given, and every report gives its coordinates back as the
    // caller's again. The compute driver gives the drawn slope's first vertex,
    // so that the engine decides in the model's own frame: every allowance
    // for the rounding of a coordinate is then the same for the same model,
    // at the origin, on a survey's heights or on a map. Given before the
    // model: a new frame forgets the slope, barriers and locations given in
    // the one before. (0, 0) until then.
    void SetModelFrame(double x, double y);
    void SetMetricUnits();
    void SetImperialUnits();
    int SetMinimumVelocity(double v);
    void SetSlidingVariant() { m_variant = 20; }
    void SetSlidingVariant21() { m_variant = 21; }
    void SetSlidingVariant22() { m_variant = 22; }
    void SetSlidingVariant23() { m_variant = 23; }
    void SetFrictionFromRt(bool flag) { m_frictionFromRt = flag; }
    void SetOptions(bool angularVelocityModel, bool scaleRnByVelocity, bool reserved,
                    bool scaleRnByMass, double K, double C);

    void ClearSlope();
    // (x, y) in the caller's coordinates, then moved by (moveX, moveY) in the
    // model's frame: a slope sampled around the drawn one is given as the
    // drawn vertex and the sample's move, which then keeps its last digits
    // wherever the model lies (added to a northing of 5,000,000 first, a
    // move of centimetres is rounded to a nanometre).
    int AddSlopeSegment(double x, double y, double RnMean, double RnSd, double RtMean, double RtSd,
                        double phiMean, double phiSd, double roughnessSd, double moveX = 0.0, double moveY = 0.0);
    void ClearBarriers();
    int AddBarrier(double x1, double y1, double x2, double y2, double capacity, CTalusimBarrier* entity,
                   bool collector, double RnMean, double RnSd, double RtMean, double RtSd,
                   bool infiniteCapacity);
    void ClearLocations();
    int AddLocation(double x1, double y1, double x2, double y2, int id);
    // The barriers and collectors given stand on the slope given: a slope
    // given later with as many vertices carries every end standing on this
    // one, or sunk into it, with the ground it stood on (on a vertex or
    // between two), so that a fence standing on the drawn slope stands on
    // each sampled one; an end resting on another barrier (a roof on its
    // post) moves with that barrier. Adding or clearing barriers forgets it.
    void AnchorBarriersToSlope();

    void SetRockStart(double x, double y, double vx, double vy, double mass, double angularVelocity);
    int Run();

    double GetGravity() const { return m_gravity; }
    bool IsMetric() const { return m_metric; }
    // The bounces off each slope segment since ResetSegmentImpacts, by the
    // vertex that ends the segment (1 to the vertex count - 1): which
    // segments' restitution the rocks actually met. A rock that only slides
    // over a segment, or never reaches it, does not count.
    void ResetSegmentImpacts();
    long GetSegmentImpacts(int vertex) const;

    // Whether the last Run was stopped because OnStillRunning said so.
    bool WasInterrupted() const { return m_interrupted; }
    // The moves the last Run made: its steps and the sliding moves inside them.
    long GetMoveCount() const { return m_moves; }

    // A rock still moving after this many moves is stopped and Run returns 7.
    // Every step counts, and so does every further sliding move inside one
    // step (a rock sliding to and fro in a dip may never leave its step).
    // A count rather than the clock, so that a fixed seed gives the same
    // paths on every machine and under any load.
    static constexpr long MAX_STEPS_PER_ROCK = 200000;
    // Wall-clock safety net far above any sane run; it only guards against a
    // machine so slow that the step cap alone would freeze the program.
    static constexpr int SAFETY_SECONDS_PER_ROCK = 60;
    // How often (in moves) a long rock looks at the clock and asks
    // OnStillRunning: a few milliseconds of work at most.
    static constexpr long MOVES_PER_LOOK = 4096;
    // Two segments meeting at a vertex form one straight run when they point
    // the same way and the sine of the turn between them is below this (about
    // 0.06 degrees): it absorbs the rounding of typed, imported and saved
    // coordinates to the millimetre on pieces a few metres long, while a crest
    // of a tenth of a degree still throws a sliding rock into the air.
    static constexpr double STRAIGHT_RUN_TOLERANCE = 1e-3;

protected:
    // The five reports of a run; the base class ignores them.
    virtual void OnFlightSegment(void* context, double x0, double y0, double x1, double y1,
                                 double vx0, double vy0, double g, double mass, double t);
    virtual void OnLocationPassage(void* context, double x, double y, double vx, double vy,
                                   double mass, int locationIndex, int locationId, double omega);
    virtual void OnSlidingSegment(void* context, double x0, double y0, double x1, double y1,
                                  double vx0, double vy0, double vx1, double vy1, double g,
                                  double mass);
    virtual void OnBarrierImpact(void* context, double x, double y, double vx, double vy,
                                 double mass, int lineIndex, CTalusimBarrier* entity, double omega);
    virtual void OnEndPoint(void* context, double x, double y);
    // Asked every MOVES_PER_LOOK moves of one rock, so that a caller can
    // answer Cancel inside a long rock; false stops the rock where it is
    // (its end point is reported and Run returns 7). The base class goes on.
    virtual bool OnStillRunning(void* context);

    // Links, corner codes, barrier attachments and the model region; redone
    // only after the slope or the barriers changed. Returns 0 or 3.
    int PrepareModel();

    // 14 when A -> B -> C turns clockwise or runs straight; otherwise 15 when
    // the angle at B is 90 degrees or less, else 14.
    static int ClassifyCorner(double ax, double ay, double bx, double by, double cx, double cy);

    // One step: a flight with its impact, or one sliding move. False when the
    // rock's path has ended (it stopped, left the model or hit nothing more).
    bool SimulateRock(CRockState& state);
    // The bounce off a slope segment (kind 9) or a barrier (kind 8). False
    // when the rock is too slow to be put anywhere off the surface without
    // rising (in the corner of a barrier's foot): it rests where it met it.
    bool ComputeImpact(CRockState& state, int index, int kind);

    // Sliding result: whether the path goes on, and the barrier corner met.
    struct SlideResult
    {
        bool goesOn;
        int corner;        // 16 or 17 when the move ended at a barrier corner, else 0
        int barrierIndex;
    };
    SlideResult SlideOnSlope(CRockState& state);
    bool SlideOnBarrier(CRockState& state);

    // The analysis locations and data collectors crossed by a flight from
    // start lasting duration, and by a straight piece from (x0, y0) to
    // (x1, y1), reported in list order.
    void ReportFlightCrossings(const CRockState& start, double duration);
    void ReportPieceCrossings(const CRockState& state, double x0, double y0, double x1, double y1,
                              double startSpeed, double factor, bool uphill, double dirX, double dirY);

    // A line as the crossing tests see it: for a collector whose foot stands
    // on the slope, reaching a little past the foot into the ground.
    struct LineReach
    {
        double x1, y1, x2, y2;
    };
    static LineReach ReachOf(const CEngineLine& line) { return {line.x1, line.y1, line.x2, line.y2}; }
    // Which side of the line a point lies on (the sign), zero on it.
    static double SideOf(const LineReach& line, double x, double y);
    // Whether a straight piece from (x0, y0) to (x1, y1) crosses the line,
    // and where: a crossing at the piece's end is its own, one at its start
    // belongs to the piece before.
    static bool PieceMeets(double x0, double y0, double x1, double y1, const LineReach& line, double& x,
                           double& y);
    // Accessors for the records, in slope and array order.
    const std::vector<CEngineVertex>& GetVertices() const { return m_vertices; }
    const std::vector<CEngineLine>& GetBarriers() const { return m_barriers; }
    const enginegeo::CModelRegion& GetRegion() const { return m_region; }
    double GetTop() const { return m_top; }

private:
    // An impact puts a rock this far beyond the barrier it hit.
    static constexpr double BARRIER_OFFSET = 0x1p-23;   // 1.1920928955078125e-7
    // Bounces by segment (the ending vertex's index); as long as the vertex
    // list at its longest, so that a slope put back each rock keeps its room.
    std::vector<long> m_segmentImpacts;

    // An impact puts the rock back a hair off the surface it hit, so the
    // piece after it does not start where the piece before ended. A line
    // that this small jump crosses would be crossed by both pieces (or by
    // neither): the next piece's crossings of it are taken as if it started
    // where the piece before ended.
    struct Junction
    {
        bool pending = false;
        double fromX = 0.0, fromY = 0.0;   // where the piece before ended
        double toX = 0.0, toY = 0.0;       // where the next piece starts
    };
    // The junction the next piece starts from, cleared for the one after.
    Junction TakeJunction()
    {
        const Junction j = m_junction;
        m_junction.pending = false;
        return j;
    }
    // Whether the jump of a junction crosses the line from one side to the
    // other, and where.
    static bool JumpCrosses(const Junction& j, const LineReach& line, double& x, double& y);
    // A crossing of a collector's reach past its foot is reported at the foot.
    void OntoCollector(int k, double& x, double& y) const;

    // A barrier or collector end standing on the slope: within the attach
    // distance of it, the line rising from there into the air.
    struct StandingFoot
    {
        int barrier;
        double x, y;
        int firstSegment, lastSegment;   // the segments it stands on
        int vertex;                      // the vertex it stands on, or -1
    };
    void FindStandingFeet();
    // Where a foot lies along segment s, from vertex s, in the segment's length.
    double FootAlong(const StandingFoot& foot, int s) const;
    // The sine of the angle between direction u from vertex j and the nearer
    // of the two segments meeting there, where u points into the air between
    // them; -1 where it points into the ground.
    double SineInAirAngle(int j, double ux, double uy) const;
    double AlongSegment(int s, double x, double y) const;
    // Where along segment s a rock sliding at (acrossX, acrossY) from the
    // line, from along0, meets the barrier of a foot standing on it.
    double MeetAlong(const StandingFoot& foot, int s, double along0, double acrossX, double acrossY) const;
    // The point of barrier k's line (its reach) so many hairs above segment
    // s's line; otherwise when the two run parallel. A rock that reaches a
    // barrier sliding is put on its line a hair above the slope, so that the
    // bounce's hair beyond it alone decides the side it comes back out on.
    CVector2D OnBarrierLine(int k, int s, double hairs, const CVector2D& otherwise) const;
    // The standing barrier foot a sliding piece on segment s from along0 to
    // along1, at (acrossX, acrossY) from the line, meets first (the end
    // included when endIncluded), -1 when none; the barrier named skip is the
    // one the rock just turned back from.
    int FirstFootPassed(int s, double along0, double along1, bool endIncluded, int skip, double acrossX,
                        double acrossY) const;
    // How far a barrier from its foot turns from the way back along segment s
    // (travelled forward, from vertex s, or back) through the air above it.
    double TurnFromTrack(const StandingFoot& foot, int s, bool forward) const;

    // Where a barrier end meets the ground: on slope segment `segment` at
    // `u` of its length from its first vertex (0 or 1 on a vertex); -1 for
    // an end that does not stand on the ground.
    struct GroundPoint
    {
        int segment = -1;
        double u = 0.0;
    };
    struct GroundPair
    {
        GroundPoint first, second;
    };
    // How far off the slope's line a foot may lie and still stand on it:
    // what rounding and small edits leave, the same for every model.
    double GroundTolerance() const;
    // Whether a barrier other than k has an end on slope vertex `vertex`.
    bool SharesVertex(int k, int vertex) const;
    // Puts end (ex, ey) of the line from (ox, oy) where the line meets the
    // ground: a foot within the tolerance above it goes down the line's
    // continuation to it, a foot under the ground comes up the line to it
    // when trim is set (a barrier; a collector keeps its buried part).
    GroundPoint GroundOf(double ox, double oy, double& ex, double& ey, double tolerance, bool trim) const;
    // Where the line O-E comes out of the ground on its way to E when it runs
    // under the ground up to E (E on the slope's line; with a gap, E above the
    // ground within that, the line going under it before E); none otherwise.
    GroundPoint BuriedBeforeEnd(double ox, double oy, double ex, double ey, double gap) const;
    // The lines the engine meets: every barrier and collector as given (and
    // carried with an anchored slope), standing on the ground it meets.
    void GroundBarriers();
    void PrepareLinksAndCorners();
    void AttachBarriers();
    void BuildRegion();
    void PlaceStartPoint(CRockState& state) const;
    // A start under the ground at fromX brought up to (x, y) of the slope
    // stays on its own side of the barriers standing there.
    void OntoOwnSide(double fromX, double& x, double& y) const;
    // The engine's placements put a rock a hair off a surface, so that the
    // next flight starts on the side the contact search expects. A placement
    // that lifts the rock above the height it had (on its own track, where
    // the physics left it) takes the speed the lift costs: falling back gives
    // it back, and no placement gives a rock energy. False, the speed left as
    // it was, for a rock without the speed the lift costs: the caller does
    // not lift it.
    bool PayForLift(CRockState& state, double fromY) const;
    // Whether the rock has the speed a lift from height fromY to toY costs.
    bool AffordsLift(const CRockState& state, double fromY, double toY) const;
    // A placement from (fromX, fromY) to (toX, toY) that would cross a
    // barrier standing on the slope keeps only its part along the barrier:
    // a hair's offset never carries a rock through a fence. Returns the
    // barrier that kept it, or -1.
    int KeepBesideStandingBarriers(double fromX, double fromY, double& toX, double& toY) const;
    // The same for every barrier, standing or not: the hair into the air
    // where a sliding rock passes a corner. A barrier whose line lies
    // between where the rock started (startX, startY) and (fromX, fromY) is
    // left out: the placement back to the side it started on is kept whole.
    void KeepBesideBarriers(double startX, double startY, double fromX, double fromY, double& toX,
                            double& toY) const;
    // The one step of both for barrier k: true when the placement crossed it.
    bool KeepAlongBarrier(int k, double fromX, double fromY, double& toX, double& toY) const;
    // After an impact on barrier k, the point a rock is put at, (toX, toY),
    // moved along k into the corner of the wedge it lies in when the hair
    // beyond k put it across another barrier within a few hairs of it: two
    // hairs on the rock's own side of that one (the side of (fromX, fromY),
    // coming along (dirX, dirY)).
    void KeepOwnSideOfOtherBarriers(int k, double fromX, double fromY, double dirX, double dirY, double& toX,
                                    double& toY) const;
    // The side of barrier k's line (its reach) a rock at (x, y) moving along
    // (dirX, dirY) is on: +1 where SideOf is positive, else -1. A rock on the
    // line is on the side it came from.
    int SideOfBarrier(int k, double x, double y, double dirX, double dirY) const;
    // Whether barrier k carries a rock lying on it on that side at its foot:
    // its face looks up there and it runs down from its foot, so that the
    // rock slides down it instead of resting in the corner.
    bool Carries(int k, int side) const;
    // Puts a rock lying against barrier k on the given side a hair beyond it,
    // in contact with it, as the bounce of an impact does: its next move
    // takes it down the barrier's face or off it on its own side.
    void OntoBarrier(CRockState& state, int k, int side);
    // False for a rock start the flight and impact formulas cannot follow: a
    // value that is no finite number, or values so large that the rock's
    // energies overflow on its way down the model.
    bool CanFollow(const CRockState& state) const;
    // The line a flight ends on: the earliest crossing in the air, or the
    // first crossing after the one back through the contact's own line.
    struct FlightTarget
    {
        CImpactEntry entry;
        double x, y;
    };
    enum { TARGET_FOUND, TARGET_NONE, TARGET_CANNOT_LEAVE };
    int FindTarget(const CRockState& state, FlightTarget& target) const;
    const CParabolaLine* LineOf(int kind, int index) const;
    // Whether the point lies under the slope, on a segment by the side of its own line.
    bool LiesUnderGround(double x, double y) const;
    // Whether a flight moving so crosses slope segment j from the air into the ground.
    bool GoesIntoGround(int segment, double vx, double vy) const;
    int FirstSegmentEndingAtOrAfter(double x) const;
    int LastSegmentStartingAtOrBefore(double x) const;
    void PrepareLines();
    void PrepareStraightRuns();
    int NearestSegment(double x, double y) const;
    double DrawFrictionAngle(int segment);
    bool SameFriction(int a, int b) const;
    bool PastSafetyNet() const;
    // Counts one more move of the rock against its limits (the move cap, the
    // clock, the caller's Cancel); false once the rock is past them.
    bool CountMove();

    int m_variant = 20;
    bool m_frictionFromRt = false;
    bool m_metric = true;
    double m_C = 100.0;
    double m_K = 10.0;
    bool m_reserved = false;
    bool m_angularModel = false;
    bool m_scaleRnByVelocity = false;
    bool m_scaleRnByMass = false;
    double m_minimumVelocity = 0.22;
    double m_gravity = 9.80665;
    std::chrono::steady_clock::time_point m_runStart;
    int m_startMode = 0;
    CRockState m_initial;
    // Where the reports go: the caller's context, and the origin of the
    // model's frame that puts their coordinates back in the caller's. A run
    // reports as OnEndPoint(m_context, x, y) and the like: m_context being no
    // void*, that is one of the overloads below, which adds the origin back
    // and calls the caller's callback with its context.
    struct ReportTarget
    {
        void* context = nullptr;
        double x = 0.0, y = 0.0;
    };
    ReportTarget m_context;
    void OnFlightSegment(const ReportTarget& to, double x0, double y0, double x1, double y1, double vx0,
                         double vy0, double g, double mass, double t)
    {
        OnFlightSegment(to.context, x0 + to.x, y0 + to.y, x1 + to.x, y1 + to.y, vx0, vy0, g, mass, t);
    }
    void OnLocationPassage(const ReportTarget& to, double x, double y, double vx, double vy, double mass,
                           int locationIndex, int locationId, double omega)
    {
        OnLocationPassage(to.context, x + to.x, y + to.y, vx, vy, mass, locationIndex, locationId, omega);
    }
    void OnSlidingSegment(const ReportTarget& to, double x0, double y0, double x1, double y1, double vx0,
                          double vy0, double vx1, double vy1, double g, double mass)
    {
        OnSlidingSegment(to.context, x0 + to.x, y0 + to.y, x1 + to.x, y1 + to.y, vx0, vy0, vx1, vy1, g, mass);
    }
    void OnBarrierImpact(const ReportTarget& to, double x, double y, double vx, double vy, double mass,
                         int lineIndex, CTalusimBarrier* entity, double omega)
    {
        OnBarrierImpact(to.context, x + to.x, y + to.y, vx, vy, mass, lineIndex, entity, omega);
    }
    void OnEndPoint(const ReportTarget& to, double x, double y) { OnEndPoint(to.context, x + to.x, y + to.y); }
    bool OnStillRunning(const ReportTarget& to) { return OnStillRunning(to.context); }
    double m_topMargin = 100.0;

    std::vector<CEngineVertex> m_vertices;
    std::vector<CEngineLine> m_barriers;   // their lines as the ground meets them
    std::vector<LineReach> m_given;        // the lines as they were given
    std::vector<CEngineLine> m_locations;

    // Built from the slope once, reused by every rock until the slope changes.
    enginegeo::CModelRegion m_region;
    double m_top = 0.0;
    double m_bottom = 0.0;   // the lowest slope vertex
    bool m_prepared = false;
    // Every line a flight can meet, prepared for the parabola solver: slope
    // segment j, barrier k, analysis line i, the two end walls and the top.
    std::vector<CParabolaLine> m_segmentLines;
    std::vector<CParabolaLine> m_barrierLines;
    std::vector<CParabolaLine> m_locationLines;
    CParabolaLine m_leftWall{}, m_rightWall{}, m_topLine{};
    // The locations and the collectors by x: a piece of path looks only at
    // those within its own x range.
    CLinesByX m_locationsByX;
    CLinesByX m_collectorsByX;
    // Per slope segment j: its length and inclination, for sliding.
    struct SegmentShape
    {
        double length, thetaDeg, sinTheta, cosTheta;
    };
    std::vector<SegmentShape> m_segmentShapes;
    // Straight runs: m_straightAt[v] tells whether the segments on both sides
    // of vertex v continue each other; segment j belongs to the run of
    // segments m_runFirst[j] .. m_runLast[j].
    std::vector<char> m_straightAt;
    std::vector<int> m_runFirst, m_runLast;
    // The rock's radius depends on its mass only: kept for the last mass seen.
    double m_radiusMass = -1.0;
    double m_radius = 0.0;
    bool m_locationsPrepared = false;
    bool m_slopeRunsRight = false;   // no segment runs right to left
    // Per barrier record: the line as the crossing tests see it, and whether
    // its first and second points stand on the slope.
    std::vector<LineReach> m_reach;
    std::vector<char> m_standsAt1, m_standsAt2;
    // Per barrier record: a barrier (not a collector) whose reach goes past a
    // foot standing between two vertices, into the ground. A rock a hair
    // under the slope after an impact meets it before it crosses back up.
    std::vector<char> m_reachesUnder;
    // Per barrier record, per end: the junction, decided once for the model
    // a rock is thrown on. The barrier that end rests on (a lean-to's roof on
    // its post, a shelf, a T; the end is put on that barrier's line), the
    // side of that barrier's line this one lies on, and this one's line
    // carried on through it to two hairs beyond. Slides meet the other
    // barrier at the junction by this fact, never by the sign of a distance
    // of the last digits. A rock that bounced off the other barrier on this
    // one's side is put a hair beyond it, where this one does not reach;
    // until it is back on its own side its flight meets the line carried
    // through, and it does not slip round this end.
    struct RestingLine
    {
        int on = -1;
        int side = 0;
        bool carried = false;
        CParabolaLine line{};
    };
    std::vector<RestingLine> m_restingAt1, m_restingAt2;
    // Finds the junctions and puts each resting end on its barrier's line;
    // before the lines a flight meets are built from the reaches.
    void PrepareJunctions();
    // The line a flight meets barrier k on: carried through the barrier in
    // contact where k rests on it on the rock's side.
    const CParabolaLine& FlightLineOfBarrier(const CRockState& state, int k) const
    {
        if (state.contactKind == ENGINE_KIND_BARRIER && m_contactSide != 0)
        {
            const RestingLine& a = m_restingAt1[k];
            if (a.carried && a.on == state.contactIndex && a.side == m_contactSide)
                return a.line;
            const RestingLine& b = m_restingAt2[k];
            if (b.carried && b.on == state.contactIndex && b.side == m_contactSide)
                return b.line;
        }
        return m_barrierLines[k];
    }
    // The model's own frame: the slope's first vertex. What is rounding is
    // sized from a point's distance to it and from the rounding of the
    // frame's own coordinates, never from the distance to the document's
    // origin, so that the same model decides alike wherever it lies.
    double m_frameX = 0.0, m_frameY = 0.0;
    double m_frameDigits = 0.0;   // four last digits of the frame origin as the engine holds it
    // How far off a line of length 1 near (x, y) a point still lies on it to rounding.
    double RoundingAt(double x, double y) const;
    // The feet of the barriers (not collectors) standing on the slope.
    std::vector<StandingFoot> m_barrierFeet;
    // Where each barrier's ends meet the current slope, and the anchors of
    // AnchorBarriersToSlope with the slope they were taken on.
    std::vector<GroundPair> m_groundAt;
    std::vector<GroundPair> m_anchors;
    std::vector<CVector2D> m_anchorSlope;
    // An end of a barrier that rests on another barrier (a lean-to's roof on
    // its post, a T) rather than on the ground: the other barrier, and where
    // along its given line (0 at its first end, 1 at its second) and how far
    // off it (square to it, positive on its SideOf side) the end lies. The end
    // moves with the other barrier as that one's anchors carry it.
    struct RestingEnd
    {
        int barrier = -1;
        double along = 0.0, off = 0.0;
        double meetX = 0.0, meetY = 0.0;   // where its own line meets the other's
    };
    struct RestingPair
    {
        RestingEnd first, second;
    };
    std::vector<RestingPair> m_restsOn;
    // The barrier (other than k, not a collector) of the given lines that
    // end 1 or 2 of line k rests on: the one its own line meets nearest the
    // end, within the tolerance along it, inside the other's length.
    RestingEnd RestingOn(const std::vector<LineReach>& lines, size_t k, int end, double tolerance) const;
    // Per barrier: the given line carried by its anchors, before it is put on
    // the ground (a buffer kept between rocks).
    std::vector<LineReach> m_carried;
    std::vector<char> m_collectorFlags;
    Junction m_junction;
    // A rock that met a barrier while still a hair beyond the one it bounced
    // off before (it left that one nearly along it, past where the two
    // cross): that barrier, and the side of its line the rock is on by the
    // hair (its own side is the other). -1 when there is none.
    int m_hairBeyondBarrier = -1;
    int m_hairBeyondSide = 0;
    // The side of the barrier in contact the rock is on, from the way it came
    // to it (+1 where SideOf is positive, -1, 0 when unknown): the hair an
    // impact puts it at lies beyond the line, and near the line's end it may
    // not fly back through it, so the hair does not tell.
    int m_contactSide = 0;
    // The current rock's moves, and whether it is past its limits.
    long m_moves = 0;
    bool m_pastLimits = false;
    bool m_interrupted = false;
};
