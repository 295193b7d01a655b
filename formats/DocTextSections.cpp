// The sections of the document text file that carry model objects: seeders,
// materials, the slope, rock paths, collectors and barriers.
#include "model/DocumentDependencies.h"

#include <climits>
#include <initializer_list>
#include <memory>
#include "formats/DocumentTextFile.h"
#include "model/SettingLimits.h"

namespace {

// Material number that stands for "no material" on a slope vertex.
const int kNoMaterial = 0;

// The count that opens a section. A count line without a number counts
// nothing; a count below zero or beyond the lines left stops the reading.
bool ReadSectionCount(CDocumentTextReader& file, int& count)
{
    std::string line;
    if (!file.ReadNextDataLine(line))
        return false;
    if (!ScanInt(line, count))
        count = 0;
    return count >= 0 && static_cast<std::size_t>(count) <= file.LinesLeft();
}

// The values of the line last read, each held to the range of the dialog
// that sets it (none: any finite number, which reading already ensures), so
// that a file gives the model nothing its editors would refuse. The line is
// refused at the first value outside.
using Range = const CSettingRange<double>*;
bool HoldLine(CDocumentTextReader& file, const double* values, std::initializer_list<Range> ranges)
{
    const double* value = values;
    for (Range range : ranges) {
        if (range != nullptr && !file.Hold(*value, *range))
            return false;
        ++value;
    }
    return true;
}

bool ReadCoordinates(CDocumentTextReader& file, double* values, int count)
{
    if (!file.ReadReals(values, count))
        return false;
    for (int i = 0; i < count; ++i)
        if (!file.Hold(values[i], kCoordinateRange))
            return false;
    return true;
}

void WriteHits(CDocumentTextWriter& file, CTalusimBarrier* object)
{
    CArray<CBarrierHit, const CBarrierHit&> hits;
    object->CopyHits(hits);
    file.Line("* Number of Barrier Hits");
    if (object->MaximaAreOfHitsKept()) {
        file.Values(' ', (int)hits.GetSize());
    } else {
        // A bounded run kept a sample of some rock's hits: the maxima of
        // every hit reported follow the count, slot by slot, as a field added
        // later (older readers read the count and past them).
        double m[CTalusimBarrier::kValueSlots];
        object->GetMaxima(m);
        file.Values('\t', (int)hits.GetSize(), m[0], m[1], m[2], m[3], m[4]);
    }
    for (int i = 0; i < hits.GetSize(); ++i) {
        const CBarrierHit& h = hits[i];
        CTalusimRockPath* path = h.GetRockPath();
        file.Values(' ', h.GetX(), h.GetY(), h.GetVelocity(), h.GetAngularVelocity(), h.GetTranslationalEnergy(),
                    h.GetRotationalEnergy(), h.GetMass(), path ? path->GetFileId() : 0, h.IsValid() ? 1 : 0);
    }
}

}  // namespace

bool CTalusimDoc::IsStorableName(const CString& name)
{
    if (name.IsEmpty())
        return false;
    if (name[0] == '*' || name == kSectionTrailer)
        return false;
    return name.Find('\r') < 0 && name.Find('\n') < 0;
}

bool ReadHits(CTalusimDoc& doc, CDocumentTextReader& file, CTalusimBarrier* object)
{
    int count = 0;
    double maxima[CTalusimBarrier::kValueSlots];
    bool hasMaxima = false;
    if (!file.ReadCountWithOptionalReals(count, maxima, CTalusimBarrier::kValueSlots, hasMaxima))
        return false;
    for (int i = 0; i < count; ++i) {
        double v[9];
        if (!file.ReadFields("rrrrrrrii", v))
            return false;
        // A number that matches no path gives a hit without a path.
        CBarrierHit hit;
        hit.Set(v[0], v[1], v[2], v[3], v[4], v[5], v[6], doc.FindRockPathByFileId(static_cast<int>(v[7])), 0.0, 0.0,
                0);
        // Every stored hit is kept, none dropped as a repeat.
        object->AddHit(hit, false);
    }
    // The maxima of hits a bounded run did not keep.
    if (hasMaxima)
        object->RaiseMaxima(maxima);
    return true;
}

// ---- seeders -----------------------------------------------------------------

void CTalusimDoc::WriteSeedersSection(CDocumentTextWriter& file, int /*version*/)
{
    auto seeders = CollectAs<CTalusimRaker>(m_database, CAT_PLACED, KIND_SEEDER, ID_ANY_GROUP);
    file.Count("* Number of Seeders", (int)seeders.size());
    for (CTalusimRaker* s : seeders) {
        double vx, vy, vxSd, vySd, m, mSd, r, rSd, w, wSd;
        s->GetVelocity(vx, vy, vxSd, vySd);
        s->GetMass(m, mSd);
        s->GetRadius(r, rSd);
        s->GetAngularVelocity(w, wSd);
        file.Values(' ', vx, vxSd);
        file.Values(' ', vy, vySd);
        file.Values(' ', m, mSd);
        file.Values(' ', r, rSd);
        file.Values(' ', w, wSd);
        file.Count("* Number of Seeder Vertices", s->GetVertexCount());
        for (int i = 0; i < s->GetVertexCount(); ++i) {
            CVector2D p = s->GetVertexPoint(i);
            file.Values(' ', p.x, p.y);
        }
    }
}

bool CTalusimDoc::ReadSeedersSection(CDocumentTextReader& file, int /*version*/)
{
    int count = 0;
    if (!ReadSectionCount(file, count))
        return false;
    for (int k = 0; k < count; ++k) {
        // Mean and standard deviation of the horizontal and the vertical
        // velocity, the mass, the radius and the angular velocity, as Define
        // Initial Conditions takes them. The angular velocity's spread is
        // held even where the project does not consider angular velocity and
        // the dialog greys it: the seeder keeps it for when that changes.
        const Range ranges[5][2] = {{nullptr, &kStdDevRange},
                                    {nullptr, &kStdDevRange},
                                    {&kSeederMassRange, &kStdDevRange},
                                    {&kSeederRadiusRange, nullptr},
                                    {nullptr, &kStdDevRange}};
        double v[5][2];
        for (int i = 0; i < 5; ++i)
            if (!file.ReadReals(v[i], 2) || !HoldLine(file, v[i], {ranges[i][0], ranges[i][1]}))
                return false;
        int vertices = 0;
        if (!file.ReadCount(vertices))
            return false;
        // A seeder without a point would start its rocks at the origin.
        if (vertices < 1)
            return file.RefuseOutOfRange(1, static_cast<double>(std::max<std::size_t>(1, file.LinesLeft())));
        auto seeder = std::make_unique<CTalusimRaker>();
        seeder->SetCategoryId(CAT_PLACED);
        seeder->SetVelocity(v[0][0], v[1][0], v[0][1], v[1][1]);
        seeder->SetMass(v[2][0], v[2][1]);
        seeder->SetRadius(v[3][0], v[3][1]);
        seeder->SetAngularVelocity(v[4][0], v[4][1]);
        seeder->SetGroupId(vertices == 1 ? GROUP_POINT_SEEDER : GROUP_LINE_SEEDER);
        for (int i = 0; i < vertices; ++i) {
            double p[2];
            if (!ReadCoordinates(file, p, 2))
                return false;
            seeder->AddPoint(p[0], p[1]);
        }
        m_database.AddEntity(seeder.release(), false);
    }
    return true;
}

// ---- materials -----------------------------------------------------------------

void CTalusimDoc::WriteMaterialsSection(CDocumentTextWriter& file, int /*version*/)
{
    // Every material is written, however many there are: a reader needs the
    // count line, and the slope refers to the materials by number.
    auto materials = CollectAs<CTalusimSlopeType>(m_database, ID_ANY_CATEGORY, KIND_MATERIAL, ID_ANY_GROUP);
    file.Line("* Slope Materials");
    file.Count("* Number of Materials", (int)materials.size());
    for (CTalusimSlopeType* m : materials) {
        file.Line(OneLine(m->GetName()));
        file.Linef("%d", m->GetFileId());
        file.Linef("%d", m->HasDefaultValues() ? 1 : 0);
        file.Colour(m->GetColour());
        file.Values('\t', m->GetRnMean(), m->GetRnStdDev(), m->GetRtMean(), m->GetRtStdDev());
        file.Values('\t', m->GetFrictionAngleMean(), m->GetFrictionAngleStdDev(), m->GetRoughnessStdDev());
    }
}

bool CTalusimDoc::ReadMaterialsSection(CDocumentTextReader& file, int /*version*/)
{
    CreateDefaultMaterials();
    // Number 0 marks a material that no record of this file has claimed yet.
    for (auto* m : CollectAs<CTalusimSlopeType>(m_database, ID_ANY_CATEGORY, KIND_MATERIAL, ID_ANY_GROUP))
        m->SetFileId(0);
    int count = 0;
    if (!ReadSectionCount(file, count))
        return false;
    for (int k = 0; k < count; ++k) {
        std::string name;
        if (!file.ReadNameLine(name))
            return false;
        int id = 0, defaults = 0;
        COLORREF colour = 0;
        double rn[4], friction[3];
        // As the Material Editor takes them. The friction angle is held even
        // where the project takes it from elsewhere and the editor greys it:
        // the material keeps it for when that setting changes.
        if (!file.ReadInt(id) || !file.ReadInt(defaults) || !file.ReadColour(colour) || !file.ReadReals(rn, 4) ||
            !HoldLine(file, rn, {&kRestitutionRange, &kStdDevRange, &kRestitutionRange, &kStdDevRange}) ||
            !file.ReadReals(friction, 3) ||
            !HoldLine(file, friction, {&kFrictionAngleRange, &kStdDevRange, &kStdDevRange}))
            return false;
        if (!CreateOrUpdateMaterial(CString(name.c_str()), colour, rn[0], rn[1], rn[2], rn[3], friction[0],
                                    friction[1], friction[2], id))
            return false;
    }
    return true;
}


CTalusimSlopeType* CTalusimDoc::FindMaterialByFileId(int id)
{
    auto materials = CollectAs<CTalusimSlopeType>(m_database, ID_ANY_CATEGORY, KIND_MATERIAL, ID_ANY_GROUP);
    if (materials.size() < 6)
        return nullptr;
    for (auto* m : materials)
        if (m->GetFileId() == id)
            return m;
    return nullptr;
}

// ---- slope -----------------------------------------------------------------------

void CTalusimDoc::WriteSlopeSection(CDocumentTextWriter& file, int /*version*/)
{
    auto slopes = CollectAs<CTalusimSlope>(m_database, ID_ANY_CATEGORY, KIND_SLOPE, ID_ANY_GROUP);
    if (slopes.size() != 1)
        return;
    CTalusimSlope* slope = slopes.front();
    file.Line("* Slope");
    file.Count("* Number of Slope Vertices", slope->GetVertexCount());
    for (int i = 0; i < slope->GetVertexCount(); ++i) {
        CPolyVertex v = slope->GetVertex(i);
        file.Values(' ', v.x, v.y, v.auxA, v.auxB);
        CTalusimSlopeType* m = slope->GetSegmentMaterial(i);
        file.Line(m ? OneLine(m->GetName()) : std::string());
        file.Linef("%d", m ? m->GetFileId() : kNoMaterial);
    }
}

bool CTalusimDoc::ReadSlopeSection(CDocumentTextReader& file, int /*version*/)
{
    if (!m_pSlope) {
        m_pSlope = new CTalusimSlope;
        m_database.AddEntity(m_pSlope, false);
    }
    int count = 0;
    if (!ReadSectionCount(file, count))
        return false;
    for (int i = 0; i < count; ++i) {
        double v[4];
        int id = 0;
        std::string name;
        // A point and its standard deviations in x and y, as the Slope
        // Editor takes them.
        if (!file.ReadReals(v, 4) ||
            !HoldLine(file, v, {&kCoordinateRange, &kCoordinateRange, &kStdDevRange, &kStdDevRange}))
            return false;
        if (!file.ReadNameLine(name))  // the material's name, for people only
            return false;
        if (!file.ReadInt(id))
            return false;
        CPolyVertex vertex;
        vertex.x = v[0];
        vertex.y = v[1];
        vertex.auxA = v[2];  // standard deviations of x and y
        vertex.auxB = v[3];
        m_pSlope->AddVertex(vertex);
        // Materials are read before the slope; a vertex without a material
        // keeps none, and is refused only when a computation needs one.
        if (CollectEntities(m_database, ID_ANY_CATEGORY, KIND_MATERIAL, ID_ANY_GROUP).size() < 6)
            return false;
        CTalusimSlopeType* material = nullptr;
        if (id != kNoMaterial) {
            material = FindMaterialByFileId(id);
            if (!material)
                return false;
        }
        m_pSlope->SetSegmentMaterial(i, material);
    }
    m_pSlope->Show();
    return true;
}

// ---- rock paths ---------------------------------------------------------------------

void CTalusimDoc::WriteRockPathsSection(CDocumentTextWriter& file, int /*version*/)
{
    auto paths = CollectAs<CTalusimRockPath>(m_database, ID_ANY_CATEGORY, KIND_ROCK_PATH, ID_ANY_GROUP);
    file.Count("* Number of Rock Paths", (int)paths.size());
    for (CTalusimRockPath* p : paths) {
        // What a bound of the computation did to the rock follows its number,
        // and only then: every other path is written as before, and a reader
        // that does not know the fields reads past them.
        const CRockBounds& bounds = p->GetBounds();
        if (bounds.Any())
            file.Linef("%d\t%d\t%d", p->GetFileId(), bounds.what, bounds.droppedCrossings);
        else
            file.Linef("%d", p->GetFileId());
        file.Count("* Number of Segments", p->GetSegmentUpperBound() + 1);
        CPathPieceReader pieces(*p);
        CTalusimPathSegment piece;
        while (pieces.Next(piece)) {
            bool straight = true;
            double x0, y0, x1, y1, T, g, vx, vy;
            piece.GetParameters(straight, x0, y0, x1, y1, T, g, vx, vy);
            file.Values(' ', straight ? 1 : 0, x0, y0, x1, y1, T, g, vx, vy);
        }
    }
}

bool CTalusimDoc::ReadRockPathsSection(CDocumentTextReader& file, int /*version*/)
{
    int count = 0;
    if (!file.ReadCount(count))
        return false;
    // Sorting the drawing as each path arrives would walk it once per path:
    // the section's paths are sorted in once, when it ends.
    struct SortAtEnd {
        explicit SortAtEnd(CREGDatabase& db) : m_db(db) { m_db.SetAutoSort(false); }
        ~SortAtEnd()
        {
            m_db.SetAutoSort(true);
            m_db.SortEntities();
        }
        CREGDatabase& m_db;
    } sorting(m_database);
    for (int k = 0; k < count; ++k) {
        int id = 0, segments = 0;
        int bounds[2] = {0, 0};
        if (!file.ReadIntWithOptionals(id, bounds, 2) ||
            !file.Hold(bounds[0], CSettingRange<int>{0, CRockBounds::kAll}) ||
            !file.Hold(bounds[1], CSettingRange<int>{0, INT_MAX}) || !file.ReadCount(segments))
            return false;
        auto path = std::make_unique<CTalusimRockPath>();
        path->SetFileId(id);
        path->SetBounds({bounds[0], bounds[1]});
        // The pieces go where a computation puts them: in the document's
        // blocks, not in an allocation of each path's own.
        path->UseStore(&m_pathSegments);
        for (int i = 0; i < segments; ++i) {
            double v[9];
            if (!file.ReadFields("irrrrrrrr", v))
                return false;
            if (v[0] != 0)
                path->AddStraightSegment(v[1], v[2], v[3], v[4], v[5], v[6]);
            else
                path->AddCurvedSegment(v[1], v[2], v[3], v[4], v[7], v[8], v[5], v[6]);
        }
        CTalusimRockPath* added = path.release();
        m_database.AddEntity(added, false);
        m_pathsByFileId.emplace(id, added);
    }
    return true;
}

CTalusimRockPath* CTalusimDoc::FindRockPathByFileId(int id)
{
    if (!m_pathsByFileId.empty()) {
        auto it = m_pathsByFileId.find(id);
        return it == m_pathsByFileId.end() ? nullptr : it->second;
    }
    for (auto* p : CollectAs<CTalusimRockPath>(m_database, ID_ANY_CATEGORY, KIND_ROCK_PATH, ID_ANY_GROUP))
        if (p->GetFileId() == id)
            return p;
    return nullptr;
}

// ---- collectors and barriers ------------------------------------------------------------

void CTalusimDoc::WriteCollectorsSection(CDocumentTextWriter& file, int version)
{
    auto collectors = CollectAs<CTalusimBarrier>(m_database, CAT_PLACED, KIND_BARRIER, GROUP_COLLECTOR);
    file.Count("* Number of Collectors", (int)collectors.size());
    for (CTalusimBarrier* c : collectors) {
        CVector2D a = c->GetStartPoint(), b = c->GetEndPoint();
        file.Line(OneLine(c->GetName()));
        file.Values(' ', a.x, a.y, b.x, b.y);
        if (version > 1)
            WriteHits(file, c);
    }
}

bool CTalusimDoc::ReadCollectorsSection(CDocumentTextReader& file, int version)
{
    int count = 0;
    if (!ReadSectionCount(file, count))
        return false;
    for (int k = 0; k < count; ++k) {
        std::string name;
        double p[4];
        if (!file.ReadNameLine(name) || !ReadCoordinates(file, p, 4))
            return false;
        auto* c = CTalusimBarrier::NewOfGroup(CString(name.c_str()), CAT_PLACED, GROUP_COLLECTOR);
        c->SetPoints(p[0], p[1], p[2], p[3]);
        m_database.AddEntity(c, false);
        if (version > 1 && !ReadHits(*this, file, c))
            return false;
    }
    return true;
}

void CTalusimDoc::WriteBarriersSection(CDocumentTextWriter& file, int /*version*/)
{
    auto barriers = CollectAs<CTalusimBarrier>(m_database, CAT_PLACED, KIND_BARRIER, GROUP_BARRIER);
    file.Count("* Number of Barriers", (int)barriers.size());
    for (CTalusimBarrier* b : barriers) {
        CVector2D p = b->GetStartPoint(), q = b->GetEndPoint();
        file.Line(OneLine(b->GetName()));
        file.Values(' ', p.x, p.y, q.x, q.y);
        file.Line("* Type of Elasticity");
        int e = b->GetElasticity();
        const int type = e == ELASTICITY_ELASTIC ? 2 : e == ELASTICITY_CUSTOM ? 3 : 1;
        // A barrier that performs like a data collector says so after its
        // type, and only then: every other barrier is written as before, and
        // a reader that does not know the field reads past it.
        if (b->IsLengthCheckSkipped())
            file.Linef("%d\t%d", type, 1);
        else
            file.Linef("%d", type);
        file.Values('\t', b->HasInfiniteCapacity() ? 1 : 0, b->GetCapacity());
        file.Values('\t', b->GetRnMean(), b->GetRnStdDev(), b->GetRtMean(), b->GetRtStdDev());
        WriteHits(file, b);
    }
}

bool CTalusimDoc::ReadBarriersSection(CDocumentTextReader& file, int /*version*/)
{
    int count = 0;
    if (!ReadSectionCount(file, count))
        return false;
    for (int k = 0; k < count; ++k) {
        std::string name;
        double p[4], capacity[2], coefficients[4];
        int elasticity = 0, likeCollector = 0;
        if (!file.ReadNameLine(name) || !ReadCoordinates(file, p, 4) ||
            !file.ReadIntWithOptional(elasticity, likeCollector))
            return false;
        if (!file.Hold(elasticity, CSettingRange<int>{1, 3}) || !file.Hold(likeCollector, CSettingRange<int>{0, 1}))
            return false;
        // As the Barrier Editor takes them: the capacity where it is not
        // infinite, the means always, the standard deviations in a custom
        // response (the perfect ones set them to 0, and the editor greys them).
        const bool custom = elasticity == 3;
        if (!file.ReadFields("ir", capacity))
            return false;
        const bool infinite = capacity[0] > 0;
        if ((!infinite && !file.Hold(capacity[1], kBarrierCapacityRange)) || !file.ReadReals(coefficients, 4) ||
            !HoldLine(file, coefficients,
                      {&kRestitutionRange, custom ? &kStdDevRange : nullptr, &kRestitutionRange,
                       custom ? &kStdDevRange : nullptr}))
            return false;
        auto* b = CTalusimBarrier::NewOfGroup(CString(name.c_str()), CAT_PLACED, GROUP_BARRIER);
        b->SetPoints(p[0], p[1], p[2], p[3]);
        b->SetElasticity(ELASTICITY_INELASTIC + elasticity - 1);
        b->SetCapacity(capacity[1]);
        b->SetInfiniteCapacity(infinite);
        b->SetCustomCoefficients(coefficients[0], coefficients[1], coefficients[2], coefficients[3]);
        b->SetSkipLengthCheck(likeCollector == 1);
        m_database.AddEntity(b, false);
        if (!ReadHits(*this, file, b))
            return false;
    }
    return true;
}

