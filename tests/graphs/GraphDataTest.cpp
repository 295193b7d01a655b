// Graph data of each kind against counts worked out by hand on small result
// records, the absence of data before a computation, deleted barriers, and
// values at the edge of the last bin.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "graphs/GraphData.h"
#include "FakeGraphResults.h"
#include "model/TalusimBarrier.h"
#include "model/TalusimRockPath.h"

namespace {

// Builds one envelope location at x with its slope height; the default maxHeight of -DBL_MAX marks
// a location no rock crossed, which the envelope test below expects to show as 0.
CLocationEnvelope Location(double x, double slopeHeight, double maxHeight = -DBL_MAX, double v = 0.0)
{
    CLocationEnvelope e;
    e.Set(0, maxHeight, slopeHeight, x, v, 0.0, 0.0, 0.0, 0.0);
    return e;
}

// Collects the series' Y values in index order so that a whole series can be compared in one
// EXPECT_EQ.
std::vector<double> Ys(const CGraphSeries& s)
{
    std::vector<double> y;
    for (int i = 0; i < s.GetCount(); ++i)
        y.push_back(s.GetY(i));
    return y;
}

std::vector<double> Xs(const CGraphSeries& s)
{
    std::vector<double> x;
    for (int i = 0; i < s.GetCount(); ++i)
        x.push_back(s.GetX(i));
    return x;
}

// A rock path in the selected category counts as passing; with filteredOnly set, only samples and
// hits tied to such a path are counted.
std::unique_ptr<CTalusimRockPath> Path(bool passes)
{
    auto p = std::make_unique<CTalusimRockPath>();
    p->SetCategoryId(passes ? CTalusimRockPath::kCategorySelected : CTalusimRockPath::kCategoryOrdinary);
    return p;
}

// One location at x = 5 on a slope from 0 to 10, with samples of translational
// energy and height; the histogram over [0, 10] with five bins of width 2.
struct DistributionFixture : ::testing::Test {
    // Three locations at x = 0, 5 and 10 with slope heights 4, 2 and 0, but only the middle one,
    // index 1, gets samples. customBins set to 1 makes customBinCount 5 win over defaultBins 20.
    // maxValue and maxCount become the fixed axis bounds.
    void SetUp() override
    {
        results.slopeMin = 0.0;
        results.slopeMax = 10.0;
        results.maxima = {Location(0.0, 4.0), Location(5.0, 2.0), Location(10.0, 0.0)};
        results.distributions.resize(3);
        results.maxValue = 10.0;
        results.maxCount = 7.0;
        state.kind = DIST_TRANSLATIONAL_ENERGY;
        state.settings.customBins = 1;
        state.settings.defaultBins = 20;
        state.settings.customBinCount = 5;
    }
    // Every sample goes to location 1, the one RebuildGraphData picks as nearest the middle of the
    // slope.
    void Add(double height, double energy, CTalusimRockPath* path = nullptr)
    {
        results.distributions[1].AddSample(height, energy, 0.0, 0.0, 0.0, path);
    }
    FakeResults results;
    GraphState state;
};

} // namespace

TEST_F(DistributionFixture, CountsEachSampleInItsBinAtTheMiddleLocation)
{
    // With bins of width 2: 0 and 1 fall in bin 0, 2.5 in bin 1, and 9.99 and 10.0 in bin 4. A
    // value equal to the maximum stays in the last bin.
    for (double e : {0.0, 1.0, 2.5, 9.99, 10.0})
        Add(0.0, e);
    RebuildGraphData(results, state);

    EXPECT_EQ(state.location.index, 1);    // nearest the middle of the slope
    // Distribution kinds give chart type 2; the envelope kinds below give 1.
    EXPECT_EQ(state.series.chartType, 2);
    EXPECT_EQ(Xs(state.series), (std::vector<double>{1, 3, 5, 7, 9}));
    EXPECT_EQ(Ys(state.series), (std::vector<double>{2, 1, 0, 0, 2}));
    EXPECT_EQ(state.raw.GetCount(), 5);
    // The raw data keeps every sample value, not the bin counts.
    EXPECT_DOUBLE_EQ(state.raw.GetMaximum(), 10.0);
    // Axes fixed over every location.
    EXPECT_EQ(state.settings.computedXMax, 10.0);
    EXPECT_EQ(state.settings.computedYMax, 7.0);
    EXPECT_EQ(state.settings.givenYMax, 7.0);
    // The series exists, yet HasData still needs at least one end point in the results.
    EXPECT_TRUE(HasData(&results, state) == false);    // no end point yet
    results.endPoints = {{3.0, 0.0, true}};
    EXPECT_TRUE(HasData(&results, state));
}

// Chart Properties offers the ranges the graph shows now: after a new
// compute, an axis without a custom range offers its new bounds; an axis
// the user gave a range keeps it.
TEST_F(DistributionFixture, OfferedRangesFollowEachComputeUnlessTheUserGaveThem)
{
    Add(0.0, 1.0);
    RebuildGraphData(results, state);
    ASSERT_EQ(state.settings.givenYMax, 7.0);

    // A second compute with new maxima: since no range is custom, the offered ranges move to [0,
    // 20] and [0, 3].
    results.maxValue = 20.0;
    results.maxCount = 3.0;
    RebuildGraphData(results, state);
    EXPECT_EQ(state.settings.givenXMin, 0.0);
    EXPECT_EQ(state.settings.givenXMax, 20.0);
    EXPECT_EQ(state.settings.givenYMin, 0.0);
    EXPECT_EQ(state.settings.givenYMax, 3.0);

    // Once the Y range is custom, the typed 1 to 5 survives the rebuild while X, still automatic,
    // follows maxValue to 30.
    state.settings.customYRange = 1;
    state.settings.givenYMin = 1.0;
    state.settings.givenYMax = 5.0;
    results.maxValue = 30.0;
    results.maxCount = 9.0;
    RebuildGraphData(results, state);
    EXPECT_EQ(state.settings.givenYMin, 1.0);
    EXPECT_EQ(state.settings.givenYMax, 5.0);
    EXPECT_EQ(state.settings.YMax(), 5.0);
    EXPECT_EQ(state.settings.givenXMax, 30.0);

    // Unticked, the typed range stays as typed through every rebuild (the
    // graph shows the computed one meanwhile), so ticking it again brings it back.
    state.settings.customYRange = 0;
    RebuildGraphData(results, state);
    // While unticked, YMax() reports the computed maximum, 9 and then 4, and the typed givenY
    // values stay untouched.
    EXPECT_EQ(state.settings.YMax(), 9.0);
    results.maxCount = 4.0;
    RebuildGraphData(results, state);
    EXPECT_EQ(state.settings.YMax(), 4.0);
    EXPECT_EQ(state.settings.givenYMin, 1.0);
    EXPECT_EQ(state.settings.givenYMax, 5.0);
    state.settings.customYRange = 1;
    RebuildGraphData(results, state);
    EXPECT_EQ(state.settings.YMax(), 5.0);
}

TEST_F(DistributionFixture, BounceHeightIsMeasuredFromTheSlope)
{
    state.kind = DIST_BOUNCE_HEIGHT;
    // Heights are taken above the slope height of 2. The samples become 0.5 (bin 0), 3 (bin 1) and
    // 10 (the last bin), giving 1, 1, 0, 0, 1.
    for (double h : {2.5, 5.0, 12.0})    // slope height 2 at x = 5
        Add(h, 0.0);
    RebuildGraphData(results, state);
    EXPECT_EQ(Ys(state.series), (std::vector<double>{1, 1, 0, 0, 1}));
    EXPECT_DOUBLE_EQ(state.raw.GetValue(0), 0.5);
    EXPECT_DOUBLE_EQ(state.raw.GetValue(2), 10.0);
}

TEST_F(DistributionFixture, OutsideTheCustomRangeClampsIntoTheEndBins)
{
    state.settings.customXRange = 1;
    // A reversed custom range is still used as [2, 8]. Then 1 (below) and 2 (at the minimum) go to
    // bin 0, 5 gives (5 - 2) / 1.2 = 2.5 and so bin 2, and 9 (above) clamps into bin 4.
    state.settings.givenXMin = 8.0;    // reversed on purpose
    state.settings.givenXMax = 2.0;
    for (double e : {1.0, 2.0, 5.0, 9.0})
        Add(0.0, e);
    RebuildGraphData(results, state);
    // [2, 8] in five bins of 1.2.
    EXPECT_EQ(Ys(state.series), (std::vector<double>{2, 0, 1, 0, 1}));
    // The first bin centre is 2 + 1.2 / 2 = 2.6.
    EXPECT_DOUBLE_EQ(state.series.GetX(0), 2.6);
}

TEST_F(DistributionFixture, FilteredOnlyCountsThePassingPathsAndTheirRawValues)
{
    auto in = Path(true), out = Path(false);
    Add(0.0, 1.0, in.get());
    Add(0.0, 3.0, out.get());
    Add(0.0, 5.0, in.get());
    // Only 1 and 5 pass. They land in bins 0 and 2, and the raw data holds just those two in
    // sample order, so entry 1 is 5. With the filter off, 3 adds to bin 1.
    results.filteredOnly = true;
    RebuildGraphData(results, state);
    EXPECT_EQ(Ys(state.series), (std::vector<double>{1, 0, 1, 0, 0}));
    ASSERT_EQ(state.raw.GetCount(), 2);
    EXPECT_EQ(state.raw.GetValue(1), 5.0);

    results.filteredOnly = false;
    RebuildGraphData(results, state);
    EXPECT_EQ(Ys(state.series), (std::vector<double>{1, 1, 1, 0, 0}));
}

TEST_F(DistributionFixture, ALocationWithoutRecordShowsNoOldSeries)
{
    Add(0.0, 1.0);
    RebuildGraphData(results, state);
    ASSERT_TRUE(state.series.Exists());
    // With no distribution record for the location, the rebuild empties the series and the raw
    // data rather than keeping the previous ones.
    results.distributions.clear();    // results cleared
    RebuildGraphData(results, state);
    EXPECT_FALSE(state.series.Exists());
    EXPECT_EQ(state.raw.GetCount(), 0);
}

TEST(GraphDataTest, NothingBeforeACompute)
{
    FakeResults empty;
    empty.locations = 5;
    empty.slopeMax = 10.0;
    // An empty result set with locations and a slope still gives no data for each of these kinds.
    // A null result set is never data, and neither is a default GraphState with no kind set.
    for (int kind : {2901, 2904, 2940, 2941, 2946, 3142})
    {
        GraphState state;
        state.kind = kind;
        RebuildGraphData(empty, state);
        EXPECT_FALSE(HasData(&empty, state)) << kind;
        EXPECT_FALSE(HasData(nullptr, state)) << kind;
        EXPECT_EQ(state.raw.GetCount(), 0) << kind;
    }
    GraphState none;
    EXPECT_FALSE(HasData(&empty, none));
}

TEST(GraphDataTest, EndPointsOverTheSlope)
{
    FakeResults r;
    // With five locations and nothing custom, defaultBins comes out as 4, so the bins are 25 wide
    // over [0, 100].
    r.locations = 5;    // four bins by default
    r.slopeMin = 0.0;
    r.slopeMax = 100.0;
    auto in = Path(true);
    // 10 and the clamped -5 fall in bin 0, 30 in bin 1, and 100 and the clamped 120 in bin 3,
    // giving 2, 1, 0, 2. The raw data keeps all five, including the two off the slope.
    r.endPoints = {{10, 0, true}, {30, 0, false}, {100, 0, true}, {-5, 0, false}, {120, 0, true}};
    GraphState state;
    state.kind = GRAPH_END_POINTS;
    RebuildGraphData(r, state);
    EXPECT_EQ(state.settings.defaultBins, 4);
    EXPECT_EQ(Xs(state.series), (std::vector<double>{12.5, 37.5, 62.5, 87.5}));
    EXPECT_EQ(Ys(state.series), (std::vector<double>{2, 1, 0, 2}));
    EXPECT_EQ(state.settings.computedYMax, 2.0);
    EXPECT_EQ(state.settings.computedXMax, 100.0);
    EXPECT_EQ(state.raw.GetCount(), 5);

    // Filtered, only 10, 100 and 120 remain: 1, 0, 0, 2, with three raw values.
    r.filteredOnly = true;
    RebuildGraphData(r, state);
    EXPECT_EQ(Ys(state.series), (std::vector<double>{1, 0, 0, 2}));
    EXPECT_EQ(state.raw.GetCount(), 3);
    EXPECT_TRUE(HasData(&r, state));
}

TEST(GraphDataTest, EnvelopesFollowTheLocationsAndIgnoreBins)
{
    FakeResults r;
    r.locations = 3;
    r.maxima = {Location(0, 10, 12, 4.0), Location(10, 5, -DBL_MAX, 0.0), Location(20, 0, 1.5, 9.0)};
    GraphState state;
    state.kind = 2941;
    // The custom bins are set here to show that envelope kinds ignore them: one point per location
    // at its x, and no raw data.
    state.settings.customBins = 1;
    state.settings.defaultBins = 7;
    state.settings.customBinCount = 7;
    RebuildGraphData(r, state);
    EXPECT_EQ(state.series.chartType, 1);
    EXPECT_EQ(Xs(state.series), (std::vector<double>{0, 10, 20}));
    // Kind 2941 gives the maximum height above the slope: 12 - 10 = 2, then 0 where the location
    // was not crossed, then 1.5 - 0 = 1.5.
    EXPECT_EQ(Ys(state.series), (std::vector<double>{2, 0, 1.5}));    // not crossed: 0
    EXPECT_EQ(state.settings.computedXMin, 0.0);
    EXPECT_EQ(state.settings.computedXMax, 20.0);
    EXPECT_EQ(state.settings.computedYMax, 2.0);
    EXPECT_EQ(state.raw.GetCount(), 0);

    // Kind 2945 plots the last Set argument of each location instead: 4, 0 and 9.
    state.kind = 2945;
    RebuildGraphData(r, state);
    EXPECT_EQ(Ys(state.series), (std::vector<double>{4, 0, 9}));
}

namespace {

struct ImpactFixture : ::testing::Test {
    void SetUp() override
    {
        // The barrier runs from (0, 0) to (10, 0), so its length of 10 in five custom bins gives
        // bins of width 2. state.object must also appear in results.objects to be read.
        barrier.SetPoints(0.0, 0.0, 10.0, 0.0);
        results.objects = {&barrier};
        state.object = &barrier;
        state.settings.customBins = 1;
        state.settings.defaultBins = 20;
        state.settings.customBinCount = 5;
    }
    // The first argument is the hit's position along the barrier. v and energy feed the
    // value-based kinds, and path decides the filtering.
    void Hit(double x, double v, double energy, CTalusimRockPath* path)
    {
        barrier.AddHit(x, 0.0, v, 0.0, energy, 0.0, 1.0, path, 0.0, 0.0, false);
    }
    CTalusimBarrier barrier;
    FakeResults results;
    GraphState state;
    std::unique_ptr<CTalusimRockPath> in = Path(true), out = Path(false);
};

} // namespace

TEST_F(ImpactFixture, LocationsAlongTheBarrierAtBinCentresOverTheBarriersLength)
{
    // Positions 1, 4, 10 and 5 land in bins 0, 2, 4 and 2; the ordinary path's hit at 4 drops out
    // when filtered.
    Hit(1.0, 1, 1, in.get());
    Hit(4.0, 1, 1, out.get());
    Hit(10.0, 1, 1, in.get());
    Hit(5.0, 1, 1, in.get());
    state.kind = 3145;
    RebuildGraphData(results, state);
    EXPECT_EQ(Xs(state.series), (std::vector<double>{1, 3, 5, 7, 9}));
    EXPECT_EQ(Ys(state.series), (std::vector<double>{1, 0, 2, 0, 1}));
    EXPECT_EQ(state.settings.computedXMin, 0.0);
    EXPECT_EQ(state.settings.computedXMax, 10.0);
    EXPECT_EQ(state.settings.computedYMax, 2.0);
    EXPECT_TRUE(HasData(&results, state));

    results.filteredOnly = true;
    RebuildGraphData(results, state);
    EXPECT_EQ(Ys(state.series), (std::vector<double>{1, 0, 1, 0, 1}));
    EXPECT_EQ(state.raw.GetCount(), 3);
}

TEST_F(ImpactFixture, HitsSharingOneValueMakeOneBar)
{
    // Three hits with one energy, 30, give one point at that value with a count of 3 instead of a
    // zero-width range split into bins.
    for (int i = 0; i < 3; ++i)
        Hit(2.0 + i, 7.5, 30.0, in.get());
    state.kind = 3142;
    RebuildGraphData(results, state);
    ASSERT_EQ(state.series.GetCount(), 1);
    EXPECT_EQ(state.series.GetX(0), 30.0);
    EXPECT_EQ(state.series.GetY(0), 3.0);
}

TEST_F(ImpactFixture, ABarrierWithoutHitsHasNoData)
{
    state.kind = 3143;
    RebuildGraphData(results, state);
    EXPECT_FALSE(state.series.Exists());
    EXPECT_FALSE(HasData(&results, state));
}

TEST_F(ImpactFixture, ADeletedBarrierIsNeverRead)
{
    // An address that crashes on any read: the graph must only compare it.
    state.object = reinterpret_cast<CEntity*>(static_cast<uintptr_t>(0x10));
    state.kind = 3142;
    results.objects.clear();
    EXPECT_FALSE(HasData(&results, state));
    RebuildGraphData(results, state);
    // The rebuild clears an object that is not among results.objects, so later calls no longer
    // hold the stale pointer.
    EXPECT_EQ(state.object, nullptr);
    EXPECT_FALSE(state.series.Exists());
    EXPECT_FALSE(HasData(&results, state));
}

TEST(GraphDataTest, ValuesJustBelowTheMaximumStayInTheLastBin)
{
    // The quotient (x - min) / ((max - min) / n) rounds up to n for some of
    // these: the count must still land in bin n - 1 and nowhere past it.
    int checked = 0;
    for (double max : {0.7, 1.1, 3.3, 9.87, 123.456, 1e-3, 5e7})
        for (int n : {3, 7, 10, 13, 20, 49, 99}) {
            FakeResults r;
            // Giving n + 1 locations yields n default bins over [0, max].
            r.locations = n + 1;
            r.slopeMax = max;
            // The largest double below max and max itself must both count in bin n - 1, so that
            // bin holds 2.
            r.endPoints = {{std::nextafter(max, 0.0), 0, true}, {max, 0, true}};
            GraphState state;
            state.kind = GRAPH_END_POINTS;
            RebuildGraphData(r, state);
            ASSERT_EQ(state.series.GetCount(), n);
            EXPECT_EQ(state.series.GetY(n - 1), 2.0) << max << " " << n;
            ++checked;
        }
    EXPECT_GT(checked, 0);
}

TEST(GraphDataTest, SelectingALocation)
{
    FakeResults r;
    r.slopeMin = 0.0;
    r.slopeMax = 20.0;
    r.maxima = {Location(0, 9), Location(10, 8), Location(20, 7)};
    struct Case { double x; int index; int expected; };
    // With index -1 the nearest location to x is chosen. A tie at 5.0 goes right, x left of the
    // slope takes the first location, and x past slopeMax takes none, with x set to DBL_MAX. A
    // given index in range wins over x; one out of range selects none.
    const Case cases[] = {
        {-3.0, -1, 0},     // left of the slope
        {5.0, -1, 1},      // midway: the right one
        {4.9, -1, 0},
        {16.0, -1, 2},
        {20.0, -1, 2},
        {25.0, -1, -1},    // beyond: none
        {0.0, 2, 2},
        {0.0, 3, -1},
    };
    for (const Case& c : cases) {
        SelectedLocation loc;
        SelectLocation(r, c.x, c.index, loc);
        EXPECT_EQ(loc.index, c.expected) << c.x << " " << c.index;
        if (c.expected >= 0) {
            EXPECT_EQ(loc.x, 10.0 * c.expected);
            EXPECT_EQ(loc.slopeHeight, 9.0 - c.expected);
        } else {
            EXPECT_EQ(loc.x, DBL_MAX);
        }
    }
}

TEST(GraphDataTest, TheLocationShownIsTakenAfreshFromEachRun)
{
    FakeResults r;
    r.slopeMax = 40.0;
    r.maxValue = 20.0;
    r.maxCount = 5.0;
    GraphState state;
    state.kind = DIST_BOUNCE_HEIGHT;
    // Each location gets one sample at height 10, so the shown raw value is 10 minus that
    // location's ground.
    auto run = [&](std::vector<CLocationEnvelope> maxima) {
        r.maxima = std::move(maxima);
        r.distributions.assign(r.maxima.size(), CDistributionSamples());
        for (CDistributionSamples& d : r.distributions)
            d.AddSample(10.0, 0.0, 0.0, 0.0, 0.0, nullptr);
        RebuildGraphData(r, state);
    };
    run({Location(0, 9), Location(10, 8), Location(20, 7), Location(30, 6), Location(40, 5)});
    // The choice made at x = 30 is index 3, and it is carried through the runs below.
    SelectLocation(r, 30.0, -1, state.chosen);
    ASSERT_EQ(state.chosen.index, 3);

    struct Step {
        std::vector<CLocationEnvelope> maxima;
        int index;            // shown; -1 none
        double above;         // the sample's height above the ground there
        const char* title;
        int chosen;           // the choice kept for the next run
    };
    // Index 3 still exists here, so it is kept with its new x of 60 and ground of 4 (10 - 4 = 6).
    // With three locations the choice moves to the nearest of x = 60, which is 50 at index 1 (10 -
    // 2 = 8), and that index is kept. From 50, locations 25 and 75 are equally near and 75 is
    // taken (10 - 4 = 6).
    const Step steps[] = {
        // An edited slope, as many locations: the same index, its new x and ground.
        {{Location(0, 9), Location(20, 8), Location(40, 7), Location(60, 4), Location(80, 0)}, 3, 6.0,
         "Bounce Height Distribution at x=60.000", 3},
        // Results cleared: nothing shown, the choice waits for the next run.
        {{}, -1, 0.0, "Bounce Height Distribution", 3},
        {{Location(0, 9), Location(20, 8), Location(40, 7), Location(60, 3), Location(80, 0)}, 3, 7.0,
         "Bounce Height Distribution at x=60.000", 3},
        // Fewer locations: the one nearest x = 60, then the same one.
        {{Location(0, 9), Location(50, 2), Location(100, 1)}, 1, 8.0, "Bounce Height Distribution at x=50.000", 1},
        {{Location(0, 9), Location(50, 1), Location(100, 1)}, 1, 9.0, "Bounce Height Distribution at x=50.000", 1},
        // More again: the one nearest x = 50, the right one of two as near.
        {{Location(0, 9), Location(25, 9), Location(75, 4), Location(100, 0)}, 2, 6.0,
         "Bounce Height Distribution at x=75.000", 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.title);
        run(step.maxima);
        EXPECT_EQ(state.location.index, step.index);
        EXPECT_EQ(state.chosen.index, step.chosen);
        EXPECT_EQ(GraphWindowTitle(state.kind, nullptr, state.location), step.title);
        if (step.index >= 0) {
            ASSERT_EQ(state.raw.GetCount(), 1);
            EXPECT_EQ(state.raw.GetValue(0), step.above);
        } else {
            EXPECT_FALSE(state.series.Exists());
        }
    }
}

TEST(GraphDataTest, WindowTitles)
{
    SelectedLocation at;
    at.index = 3;
    at.x = 12.5;
    // Distribution titles carry the location's x to three decimals; envelope titles carry no
    // location, and barrier titles use the barrier's name.
    EXPECT_EQ(GraphWindowTitle(2901, nullptr, at), "Bounce Height Distribution at x=12.500");
    EXPECT_EQ(GraphWindowTitle(2941, nullptr, at), "Bounce Height Envelope");
    CTalusimBarrier barrier;
    barrier.SetName("Barrier 1");
    EXPECT_EQ(GraphWindowTitle(3142, &barrier, SelectedLocation()), "Total Kinetic Energy on Barrier 1");

    GraphUnits feet;
    feet.length = "[ft]";
    feet.velocity = "[ft/s]";
    feet.energy = "[lb ft^2/s^2]";
    CString x, y;
    // The axis titles append the unit strings from GraphUnits; the count axis has no unit.
    GraphAxisTitles(2901, feet, x, y);
    EXPECT_EQ(x, "Height Above Slope [ft]");
    EXPECT_EQ(y, "Number of Rocks");
    GraphAxisTitles(2946, feet, x, y);
    EXPECT_EQ(x, "Location [ft]");
    EXPECT_EQ(y, "Angular Velocity [rad/s]");
    GraphAxisTitles(3142, feet, x, y);
    EXPECT_EQ(x, "Total Kinetic Energy [lb ft^2/s^2]");
    EXPECT_EQ(GraphSeriesColour(2905), 0x808000u);
}
