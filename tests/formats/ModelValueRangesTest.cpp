// The model's values in a document file are held to what the dialogs that set
// them take, by the text reader and the older archive's reader alike: one row
// per bounded value, each just outside either end refused with the line (or
// the value) named and nothing of the file kept, and every value at either
// end of its range read back exactly as it was saved.
#include "tests/model/ArchiveBytes.h"
#include "tests/model/DocumentFixture.h"
#include "tests/support/DocumentFormatsInstalled.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>
#include "formats/DocumentTextFile.h"
#include "model/ModelClasses.h"
#include "model/SettingLimits.h"

namespace {

// The message text the text reader shows when it refuses a file; the text reader's expected
// messages append "\nLine N holds a value outside the range ..." to it.
const char kInvalid[] = "Unable to read file\n(invalid section header)";

// One object of each kind that has bounded values.
struct Model {
    // Each pointer stays null until AddModel or FindModel fills it, and FindModel leaves one null
    // when its object is not in the document.
    CTalusimSlopeType* material = nullptr;
    CTalusimSlope* slope = nullptr;  // its second vertex carries the values
    CTalusimRaker* seeder = nullptr;
    CTalusimBarrier* barrier = nullptr;
    CTalusimBarrier* collector = nullptr;
};

// A sound model in db; the slope given, or a new one.
Model AddModel(CREGDatabase& db, CTalusimSlope* slope)
{
    // These are the base values that Set changes one at a time, so each saved file differs from
    // this model in one value only.
    Model m;
    m.material = new CTalusimSlopeType;
    m.material->SetName("Clay");
    m.material->SetRnMean(0.3);
    m.material->SetRnStdDev(0.01);
    m.material->SetRtMean(0.7);
    m.material->SetRtStdDev(0.02);
    m.material->SetFrictionAngleMean(28);
    m.material->SetFrictionAngleStdDev(2);
    m.material->SetRoughnessStdDev(0.5);
    db.AddEntity(m.material, false);
    // The archive path passes null and gets a new slope added to db; the text path passes the
    // document's own slope, so the vertices go on that slope.
    if (slope == nullptr) {
        slope = new CTalusimSlope;
        db.AddEntity(slope, false);
    }
    m.slope = slope;
    // There are three vertices, so index 1, which Values and SetValues use, is the middle one.
    slope->AddVertexWithMaterial(0, 20, m.material);
    slope->AddVertexWithMaterial(10, 10, m.material);
    slope->AddVertexWithMaterial(30, 0, m.material);
    m.seeder = new CTalusimRaker;
    m.seeder->SetCategoryId(CAT_PLACED);
    m.seeder->SetGroupId(GROUP_POINT_SEEDER);
    m.seeder->AddPoint(1, 21);
    // The setter takes both velocity means first, then both deviations; Values reorders them so
    // that each mean sits beside its deviation.
    m.seeder->SetVelocity(1.5, -2, 0.25, 0.5);
    m.seeder->SetMass(1000, 100);
    m.seeder->SetRadius(0.25, 0.05);
    m.seeder->SetAngularVelocity(0.5, 0.1);
    db.AddEntity(m.seeder, false);
    m.barrier = CTalusimBarrier::NewOfGroup("Fence", CAT_PLACED, GROUP_BARRIER);
    m.barrier->SetPoints(15, 5, 15, 9);
    // Custom elasticity and a finite capacity make the barrier's coefficients and capacity live
    // values; the greyed-values test turns both off.
    m.barrier->SetElasticity(ELASTICITY_CUSTOM);
    m.barrier->SetInfiniteCapacity(false);
    m.barrier->SetCapacity(1500);
    m.barrier->SetCustomCoefficients(0.2, 0.02, 0.7, 0.03);
    db.AddEntity(m.barrier, false);
    m.collector = CTalusimBarrier::NewOfGroup("Collector001", CAT_PLACED, GROUP_COLLECTOR);
    m.collector->SetPoints(20, 0, 20, 8);
    db.AddEntity(m.collector, false);
    return m;
}

// The same objects in an opened document.
Model FindModel(CTalusimDoc& doc)
{
    Model m;
    // Every material named "Clay" is visited and the last one wins; m.material stays null when
    // there is none.
    for (auto* material : EntitiesOf<CTalusimSlopeType>(doc, ID_ANY_CATEGORY, KIND_MATERIAL, ID_ANY_GROUP))
        if (material->GetName() == "Clay")
            m.material = material;
    m.slope = doc.GetSlope();
    const auto seeders = EntitiesOf<CTalusimRaker>(doc, CAT_PLACED, KIND_SEEDER, ID_ANY_GROUP);
    const auto barriers = EntitiesOf<CTalusimBarrier>(doc, CAT_PLACED, KIND_BARRIER, GROUP_BARRIER);
    const auto collectors = EntitiesOf<CTalusimBarrier>(doc, CAT_PLACED, KIND_BARRIER, GROUP_COLLECTOR);
    // EXPECT rather than ASSERT lets the function still return; a missing object comes back null,
    // and callers ASSERT on that.
    EXPECT_EQ(seeders.size(), 1u);
    EXPECT_EQ(barriers.size(), 1u);
    EXPECT_EQ(collectors.size(), 1u);
    m.seeder = seeders.empty() ? nullptr : seeders.front();
    m.barrier = barriers.empty() ? nullptr : barriers.front();
    m.collector = collectors.empty() ? nullptr : collectors.front();
    return m;
}

// Selects the accessors Values and SetValues use; kBarrier and kCollector share one layout and
// differ only in which barrier they name.
enum Object { kMaterial, kSlopeVertex, kSeeder, kBarrier, kCollector };

// An object's values in a fixed order, and back.
std::vector<double> Values(const Model& m, Object object)
{
    // Each case returns a fixed-length vector whose positions are the Bounded::index values, so
    // this order, SetValues and kBounded must change together.
    switch (object) {
    case kMaterial: {
        const CTalusimSlopeType& t = *m.material;
        return {t.GetRnMean(),           t.GetRnStdDev(),           t.GetRtMean(),          t.GetRtStdDev(),
                t.GetFrictionAngleMean(), t.GetFrictionAngleStdDev(), t.GetRoughnessStdDev()};
    }
    case kSlopeVertex: {
        const CPolyVertex v = m.slope->GetVertex(1);
        return {v.x, v.y, v.auxA, v.auxB};
    }
    case kSeeder: {
        // Slots: 0 to 3 velocity, 4 and 5 mass, 6 and 7 radius, 8 and 9 angular velocity, 10 and
        // 11 the first point.
        std::vector<double> v(12);
        // The swapped outputs store horizontal mean, horizontal deviation, vertical mean, vertical
        // deviation, which is why kBounded's velocity deviations are indices 1 and 3.
        m.seeder->GetVelocity(v[0], v[2], v[1], v[3]);
        m.seeder->GetMass(v[4], v[5]);
        m.seeder->GetRadius(v[6], v[7]);
        m.seeder->GetAngularVelocity(v[8], v[9]);
        const CVector2D p = m.seeder->GetVertexPoint(0);
        v[10] = p.x;
        v[11] = p.y;
        return v;
    }
    case kBarrier:
    case kCollector: {
        const CTalusimBarrier& b = object == kBarrier ? *m.barrier : *m.collector;
        const CVector2D p = b.GetStartPoint(), q = b.GetEndPoint();
        // Nine slots: start x and y, end x and y, capacity, then the Rn and Rt means and
        // deviations; the collector's rows use only the first four.
        return {p.x, p.y, q.x, q.y, b.GetCapacity(), b.GetRnMean(), b.GetRnStdDev(), b.GetRtMean(), b.GetRtStdDev()};
    }
    }
    // Reached only for a value outside the five enumerators.
    return {};
}

// Writes back the whole vector in the layout Values produces, so callers must start from a Values
// result, as Set does.
void SetValues(const Model& m, Object object, const std::vector<double>& v)
{
    switch (object) {
    case kMaterial:
        m.material->SetRnMean(v[0]);
        m.material->SetRnStdDev(v[1]);
        m.material->SetRtMean(v[2]);
        m.material->SetRtStdDev(v[3]);
        m.material->SetFrictionAngleMean(v[4]);
        m.material->SetFrictionAngleStdDev(v[5]);
        m.material->SetRoughnessStdDev(v[6]);
        break;
    case kSlopeVertex: {
        // Copying the stored vertex keeps any fields other than these four as they were.
        CPolyVertex vertex = m.slope->GetVertex(1);
        vertex.x = v[0];
        vertex.y = v[1];
        vertex.auxA = v[2];
        vertex.auxB = v[3];
        m.slope->SetVertex(1, vertex);
        break;
    }
    case kSeeder:
        // The same swap as in Values undoes the interleaving, so a read followed by a write leaves
        // the velocity unchanged.
        m.seeder->SetVelocity(v[0], v[2], v[1], v[3]);
        m.seeder->SetMass(v[4], v[5]);
        m.seeder->SetRadius(v[6], v[7]);
        m.seeder->SetAngularVelocity(v[8], v[9]);
        m.seeder->SetVertexPoint(0, v[10], v[11]);
        break;
    case kBarrier:
    case kCollector: {
        CTalusimBarrier& b = object == kBarrier ? *m.barrier : *m.collector;
        b.SetPoints(v[0], v[1], v[2], v[3]);
        b.SetCapacity(v[4]);
        b.SetCustomCoefficients(v[5], v[6], v[7], v[8]);
        break;
    }
    }
}

// A value a dialog bounds: where it is, how the archive reader names it, and
// the range.
struct Bounded {
    // Which object's vector holds the value.
    Object object;
    // Position in the Values vector of that object.
    int index;
    // The phrase the archive reader's message uses for the value.
    const char* what;
    // Both ends are tested, each just outside and exactly on the end.
    CSettingRange<double> range;
};

// Not every slot has a row: the seeder's velocity means, radius deviation and angular velocity
// mean, and the collector's capacity and coefficients, are not checked here.
const Bounded kBounded[] = {
    {kMaterial, 0, "Rn mean of the material \"Clay\"", kRestitutionRange},
    {kMaterial, 1, "Rn standard deviation of the material \"Clay\"", kStdDevRange},
    {kMaterial, 2, "Rt mean of the material \"Clay\"", kRestitutionRange},
    {kMaterial, 3, "Rt standard deviation of the material \"Clay\"", kStdDevRange},
    {kMaterial, 4, "friction angle mean of the material \"Clay\"", kFrictionAngleRange},
    {kMaterial, 5, "friction angle standard deviation of the material \"Clay\"", kStdDevRange},
    {kMaterial, 6, "roughness standard deviation of the material \"Clay\"", kStdDevRange},
    {kSlopeVertex, 0, "x of slope vertex 2", kCoordinateRange},
    {kSlopeVertex, 1, "y of slope vertex 2", kCoordinateRange},
    {kSlopeVertex, 2, "x standard deviation of slope vertex 2", kStdDevRange},
    {kSlopeVertex, 3, "y standard deviation of slope vertex 2", kStdDevRange},
    {kSeeder, 1, "horizontal velocity standard deviation of seeder 1", kStdDevRange},
    {kSeeder, 3, "vertical velocity standard deviation of seeder 1", kStdDevRange},
    {kSeeder, 4, "mass mean of seeder 1", kSeederMassRange},
    {kSeeder, 5, "mass standard deviation of seeder 1", kStdDevRange},
    {kSeeder, 6, "radius mean of seeder 1", kSeederRadiusRange},
    {kSeeder, 9, "angular velocity standard deviation of seeder 1", kStdDevRange},
    {kSeeder, 10, "x of point 1 of seeder 1", kCoordinateRange},
    {kSeeder, 11, "y of point 1 of seeder 1", kCoordinateRange},
    {kBarrier, 0, "start x of the barrier \"Fence\"", kCoordinateRange},
    {kBarrier, 1, "start y of the barrier \"Fence\"", kCoordinateRange},
    {kBarrier, 2, "end x of the barrier \"Fence\"", kCoordinateRange},
    {kBarrier, 3, "end y of the barrier \"Fence\"", kCoordinateRange},
    {kBarrier, 4, "capacity of the barrier \"Fence\"", kBarrierCapacityRange},
    {kBarrier, 5, "Rn mean of the barrier \"Fence\"", kRestitutionRange},
    {kBarrier, 6, "Rn standard deviation of the barrier \"Fence\"", kStdDevRange},
    {kBarrier, 7, "Rt mean of the barrier \"Fence\"", kRestitutionRange},
    {kBarrier, 8, "Rt standard deviation of the barrier \"Fence\"", kStdDevRange},
    {kCollector, 0, "start x of the collector \"Collector001\"", kCoordinateRange},
    {kCollector, 1, "start y of the collector \"Collector001\"", kCoordinateRange},
    {kCollector, 2, "end x of the collector \"Collector001\"", kCoordinateRange},
    {kCollector, 3, "end y of the collector \"Collector001\"", kCoordinateRange},
};

// Read, change one slot, write back, so every other value keeps its base.
void Set(const Model& m, const Bounded& b, double value)
{
    std::vector<double> v = Values(m, b.object);
    v[b.index] = value;
    SetValues(m, b.object, v);
}

double Get(const Model& m, const Bounded& b) { return Values(m, b.object)[b.index]; }

// Just beyond either end of a range, by a millionth of the end (or of 1).
double JustOutside(double end, int side) { return end + side * 1e-6 * std::max(1.0, std::fabs(end)); }

// Every number in an expected message and every line search goes through FormatReal here.
std::string Text(double value) { return FormatReal(value); }

// A document of the model, as the text file holds it.
std::string SavedText(const std::function<void(const Model&)>& change, const char* name)
{
    // The model is built in a new document's database on its slope and saved by the document
    // itself; the returned path is the file the test opens.
    auto doc = NewDocument();
    const Model m = AddModel(*doc->GetDatabase(), doc->GetSlope());
    change(m);
    const std::string path = TestFolder() + name;
    EXPECT_TRUE(doc->OnSaveDocument(path.c_str()));
    return path;
}

// The same model as an older archive holds it.
std::string SavedArchive(const std::function<void(const Model&)>& change, const char* name)
{
    // Classes are registered before serializing a standalone database, which gets a slope of its
    // own from AddModel.
    RegisterModelClasses();
    CREGDatabase db;
    change(AddModel(db, nullptr));
    const std::vector<BYTE> bytes = model_test::StoreWith([&](CArchive& ar) {
        db.Serialize(ar);
        // After the database the stream carries two empty lists and four fixed scalars, matching
        // what comes after the entities in this archive layout.
        ar.WriteCount(0);  // end points
        ar.WriteCount(0);  // location maxima
        ar << 2149 << 0.25 << 10 << 17;
    });
    // The archive bytes are written to the file unchanged.
    return WriteTextFile(name, std::string(bytes.begin(), bytes.end()));
}

// The number (1-based) of the one line of the text that holds the value text
// as one of its fields; 0 when none does or more than one.
int LineHolding(const std::string& text, const std::string& value)
{
    // found is the first matching line's number; number counts lines as they are split.
    int found = 0, number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // Lines are split only on CRLF, and a last line without one runs to the end of the text.
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        ++number;
        const std::string line = text.substr(start, end - start);
        // Every occurrence is tried, but it counts only between line edges, spaces or tabs; "0.3"
        // therefore does not match inside "10.3" or "0.35".
        for (std::size_t at = line.find(value); at != std::string::npos; at = line.find(value, at + 1)) {
            const bool before = at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t';
            const std::size_t after = at + value.size();
            if (before && (after == line.size() || line[after] == ' ' || line[after] == '\t')) {
                // A second matching line makes the result 0; the break means a line holding the
                // value twice still counts once.
                if (found != 0)
                    return 0;
                found = number;
                break;
            }
        }
        // For the last line end equals the size, so start passes the size and the loop ends.
        start = end + 2;
    }
    return found;
}

// Each bounded value just outside either end of its range, saved by save
// (SavedText or SavedArchive) and opened: the file is refused with one
// message, which expected gives, and nothing of it stays.
template <class Save, class Expected> void ExpectEachValueJustOutsideRefused(Save save, Expected expected)
{
    // There are 32 rows, so 64 files are saved and opened.
    for (const Bounded& b : kBounded) {
        for (const int side : {-1, 1}) {
            // JustOutside moves by a millionth of the end, or of 1 when the end is smaller: a low
            // end of 0 gives -0.000001, and a high end of 1000 gives 1000.001.
            const double bad = JustOutside(side < 0 ? b.range.low : b.range.high, side);
            SCOPED_TRACE(std::string(b.what) + " at " + Text(bad));
            // Each case overwrites the same file name.
            const std::string path = save([&](const Model& m) { Set(m, b, bad); }, "value-out-of-range.cla");
            MessageBoxRecorder boxes;
            CTalusimDoc doc;
            EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
            // ASSERT stops the case before messages[0] is read when no box was shown.
            ASSERT_EQ(boxes.messages.size(), 1u);
            EXPECT_EQ(boxes.messages[0], expected(path, b, bad));
            // Nothing of the file is kept: no entities and no slope.
            EXPECT_EQ(doc.GetDatabase()->GetEntityCount(), 0);
            EXPECT_EQ(doc.GetSlope(), nullptr);
        }
    }
}

// Gives "low to high." as the ending both readers' messages share.
std::string RangeText(const Bounded& b) { return Text(b.range.low) + " to " + Text(b.range.high) + "."; }

}  // namespace

TEST(ModelValueRanges, TheTextReaderRefusesAValueOutsideItsDialogsRangeWithTheLine)
{
    ExpectEachValueJustOutsideRefused(SavedText, [](const std::string& path, const Bounded& b, double bad) {
        const int line = LineHolding(ReadTextFile(path), Text(bad));
        EXPECT_NE(line, 0) << "the file holds the value on one line";
        return std::string(kInvalid) + "\nLine " + std::to_string(line) + " holds a value outside the range " +
               RangeText(b);
    });
}

TEST(ModelValueRanges, TheArchiveReaderRefusesAValueOutsideItsDialogsRangeWithTheValueNamed)
{
    // The archive reader names the file's path and the value's phrase instead of a line.
    ExpectEachValueJustOutsideRefused(SavedArchive, [](const std::string& path, const Bounded& b, double bad) {
        return "Unable to load file\n" + path + "\nThe file's " + b.what + ", " + Text(bad) +
               ", is outside the range " + RangeText(b);
    });
}

// Every value a dialog can give, set to either end of its range, survives
// save and open: through the text file, and from an archive opened and saved.
TEST(ModelValueRanges, EveryValueAtTheEndsOfItsRangeSurvivesSaveAndOpen)
{
    // All rows are set to one end at once, read through both readers, and the archive's model is
    // also saved as text and reopened.
    for (const int side : {-1, 1}) {
        SCOPED_TRACE(side < 0 ? "every value at its low end" : "every value at its high end");
        const auto atEnds = [side](const Model& m) {
            for (const Bounded& b : kBounded)
                Set(m, b, side < 0 ? b.range.low : b.range.high);
        };
        // EXPECT_EQ compares doubles exactly, so each end must come back bit for bit.
        const auto expectEnds = [side](CTalusimDoc& doc) {
            const Model m = FindModel(doc);
            ASSERT_NE(m.material, nullptr);
            ASSERT_NE(m.seeder, nullptr);
            ASSERT_NE(m.barrier, nullptr);
            ASSERT_NE(m.collector, nullptr);
            for (const Bounded& b : kBounded)
                EXPECT_EQ(Get(m, b), side < 0 ? b.range.low : b.range.high) << b.what;
        };
        // One recorder covers every open and save for this end, so any message box fails the case.
        MessageBoxRecorder boxes;
        CTalusimDoc text;
        ASSERT_TRUE(text.OnOpenDocument(SavedText(atEnds, "values-at-ends.cla").c_str()));
        expectEnds(text);

        CTalusimDoc archive;
        ASSERT_TRUE(archive.OnOpenDocument(SavedArchive(atEnds, "values-at-ends-archive.cla").c_str()));
        expectEnds(archive);
        const std::string saved = TestFolder() + "values-at-ends-from-archive.cla";
        ASSERT_TRUE(archive.OnSaveDocument(saved.c_str()));
        CTalusimDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(saved.c_str()));
        expectEnds(reopened);
        // gtest evaluates the streamed text only on failure, so messages[0] is read only when a
        // box was shown.
        EXPECT_TRUE(boxes.messages.empty()) << boxes.messages[0];
    }
}

// What the Barrier Editor greys it does not check, and neither do the
// readers: an infinite capacity's number, and a perfect response's spreads.
TEST(ModelValueRanges, ABarriersGreyedValuesAreKeptAsTheyAre)
{
    // Infinite capacity and an inelastic response grey these fields, so the out-of-range capacity
    // and spreads must come back unchanged, not refused.
    const auto greyed = [](const Model& m) {
        m.barrier->SetInfiniteCapacity(true);
        m.barrier->SetCapacity(-1);
        m.barrier->SetElasticity(ELASTICITY_INELASTIC);
        m.barrier->SetCustomCoefficients(0, -2, 0, 2e9);
    };
    // One recorder covers both files.
    MessageBoxRecorder boxes;
    for (const std::string& path :
         {SavedText(greyed, "greyed-barrier.cla"), SavedArchive(greyed, "greyed-barrier-archive.cla")}) {
        SCOPED_TRACE(path);
        CTalusimDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        const Model m = FindModel(doc);
        ASSERT_NE(m.barrier, nullptr);
        EXPECT_EQ(m.barrier->GetCapacity(), -1);
        EXPECT_EQ(m.barrier->GetRnStdDev(), -2);
        EXPECT_EQ(m.barrier->GetRtStdDev(), 2e9);
    }
    EXPECT_TRUE(boxes.messages.empty()) << boxes.messages[0];
}

// The Material Wizard's field data hold a quantity of rocks per location,
// 1 to 999 in its grid: a file's quantity outside refuses the file with its
// line, and the ends open.
TEST(ModelValueRanges, TheMaterialWizardsQuantitiesAreHeldToItsGrid)
{
    // Only the first "12.5 1" line of the fixture is rewritten; the quantity is the field after
    // "12.5".
    const std::string good = ReadTextFile(FixturePath("hand-written.cla"));
    const std::string item = "12.5 1\r\n";
    const std::size_t at = good.find(item);
    ASSERT_NE(at, std::string::npos);
    // The expected line number depends on "12.5" appearing as a field on exactly one line of the
    // fixture.
    const int line = LineHolding(good, "12.5");
    ASSERT_NE(line, 0);
    const auto withQuantity = [&](const char* quantity) {
        return good.substr(0, at) + "12.5 " + quantity + "\r\n" + good.substr(at + item.size());
    };
    // 0 and 1000 lie just outside 1 to 999, and the large negative quantity is refused with the
    // same message.
    for (const char* quantity : {"0", "1000", "-2000000000"}) {
        SCOPED_TRACE(quantity);
        MessageBoxRecorder boxes;
        CTalusimDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(WriteTextFile("wizard-quantity.cla", withQuantity(quantity)).c_str()));
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_EQ(boxes.messages[0], std::string(kInvalid) + "\nLine " + std::to_string(line) +
                                         " holds a value outside the range 1 to 999.");
        EXPECT_EQ(doc.GetDatabase()->GetEntityCount(), 0);
    }
    // Both ends open without a box, and the first wizard item's code reads the quantity back.
    for (const int quantity : {1, 999}) {
        MessageBoxRecorder boxes;
        CTalusimDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(
            WriteTextFile("wizard-quantity.cla", withQuantity(std::to_string(quantity).c_str())).c_str()));
        EXPECT_EQ(doc.GetWizardItem(0).code, quantity);
        EXPECT_TRUE(boxes.messages.empty());
    }
}
