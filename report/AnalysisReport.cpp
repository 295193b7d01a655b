/*
 * Builds the analysis report of one document by reading the model's entities out of the database
 * and writing them as typed lines (title, section, subheading, body) through the base writer.
 * WriteToViewer and WriteToTree each check their pointers, start their own target and then run the
 * same BuildAnalysisReport, so both targets get identical lines. Each section gathers its entities
 * through the work set and returns before writing even its heading when it finds none. Formatted
 * lines go through Line, which sizes a buffer with the C library before handing the text to Write.
 */
#include "report/AnalysisReport.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "geometry/EntityIterator.h"
#include "model/ResultBounds.h"
#include "model/TalusimBarrier.h"
#include "model/TalusimDoc.h"
#include "model/TalusimRaker.h"
#include "model/TalusimSlope.h"
#include "model/TalusimSlopeType.h"

namespace {

// The entities of one kind in the database's order, through the work set.
template <class T>
std::vector<T*> Collect(CREGDatabase* database, int category, int kind, int group) {
    std::vector<T*> found;
    CEntityIterator it(database, CAnalysisReport::kWorkSet);
    it.SelectTypes(category, kind, group);
    // An entity the iterator selects that does not cast to T is left out, so the vector holds only
    // usable pointers, in the iterator's order.
    for (CEntity* e = it.GetFirst(); e != nullptr; e = it.GetNext())
        if (T* t = dynamic_cast<T*>(e)) found.push_back(t);
    return found;
}

} // namespace

CAnalysisReport::~CAnalysisReport() = default;

void CAnalysisReport::WriteToViewer(CInfoViewer* pViewer) {
    // When any pointer is missing it returns before BeginViewer, so the viewer is never started.
    if (m_pDatabase == nullptr || pViewer == nullptr || m_pDocument == nullptr) return;
    BeginViewer(pViewer);
    BuildAnalysisReport();
}

void CAnalysisReport::WriteToTree() {
    if (m_pDatabase == nullptr || m_pDocument == nullptr || m_pTree == nullptr) return;
    BeginTree();
    BuildAnalysisReport();
}

void CAnalysisReport::BuildAnalysisReport() {
    // The calls run in the order the sections appear in the report.
    WriteHeader();
    WriteProjectSettings();
    WriteSlopeAndMaterials();
    WriteSeeders();
    WriteBarriers();
    WriteCollectors();
    WriteResultBounds();
}

void CAnalysisReport::Line(int nType, LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // A null buffer of size 0 makes vsnprintf return the length needed without the terminator. It
    // uses the copy because the second call needs args unread. For "Minimum Velocity=%g" with 0.5
    // it returns 20, so the buffer gets 21 bytes.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative length from a formatting error gives a one-byte buffer, and the line comes out
    // empty.
    std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    Write(CString(buffer.data()), nType);
}

void CAnalysisReport::WriteHeader() {
    Write("Clastor Analysis Information", kTitle);
    Blank();
    Write("Document Name", kSection);
    Blank();
    Write(m_pDocument->GetTitle(), kBody);
}

void CAnalysisReport::WriteProjectSettings() {
    const CTalusimDoc& doc = *m_pDocument;
    Blank();
    Write("Project Settings", kSection);
    Blank();
    Write(doc.IsMetric() ? "Units: Metric" : "Units: Imperial", kBody);
    // A mode outside 0..2 writes no friction line.
    switch (doc.GetFrictionAngleMode()) {
    case 0: Write("Friction angle: Use friction fngle specified in material editor", kBody); break;
    case 1: Write("Friction angle: Calculate friction angle from RT", kBody); break;
    case 2: Write("Friction angle: Set friction angle to zero ( rolling )", kBody); break;
    default: break;
    }
    double k = 0, c = 0;
    // Each scaling gets its two lines only when its getter returns true.
    if (doc.GetScaleRnByVelocity(k)) {
        Write("Coefficient of Normal Restitution (RN) scaled based on rock velocity, According to:", kBody);
        Line(kBody, "Rn(scaled) = Rn/(1+(Vrock/K)^2) , where K=%g", k);
    }
    if (doc.GetScaleRnByMass(c)) {
        Write("Coefficient of Normal Restitution (RN) scaled based on rock mass, According to:", kBody);
        Line(kBody, "Rn(scaled) = Rn/(1+(Mrock/C)^2) , where C=%g", c);
    }
    Line(kBody, "Minimum Velocity=%g", doc.GetMinimumVelocity());
    Write(doc.GetConsiderAngularVelocity() ? "Angular Velocity of the rocks CONSIDERED"
                                           : "Angular Velocity of the rocks NOT CONSIDERED",
          kBody);
    Write(doc.GetGenerateSlopeSamples() ? "Standard Deviations USED when generating slope vertices"
                                        : "Standard Deviations NOT USED when generating slope vertices",
          kBody);
    // A value other than these three writes no random-number line.
    switch (doc.GetRandomMode()) {
    case 3350: Write("Random-number generation: Random", kBody); break;
    case 3351: Write("Random-number generation: Pseudo-random", kBody); break;
    case 3352: Line(kBody, "Random-number generation: Pseudo-random with seed=%d", doc.GetRandomSeed()); break;
    default: break;
    }
}

void CAnalysisReport::WriteSlopeAndMaterials() {
    // Only the first slope the iterator returns is reported.
    const auto slopes = Collect<CTalusimSlope>(m_pDatabase, ID_ANY_CATEGORY, CTalusimSlope::kKindId, ID_ANY_GROUP);
    if (slopes.empty()) return;
    const CTalusimSlope& slope = *slopes.front();
    const int n = slope.GetPlacedVertexCount();
    // A slope with fewer than two placed vertices has no segment, and neither the Slope nor the
    // Materials section is written.
    if (n < 2) return;
    Blank();
    Write("Slope", kSection);
    // Segment i runs from vertex i-1 to vertex i, so n placed vertices give segments 1..n-1. For
    // example, 3 vertices give segments 1 and 2. A segment without a material gets no subheading,
    // but its points are still written.
    for (int i = 1; i < n; ++i) {
        CPolyVertex a, b;
        slope.GetSlopeVertex(a, i - 1);
        slope.GetSlopeVertex(b, i);
        Blank();
        if (const CTalusimSlopeType* material = slope.GetSegmentMaterial(i))
            Line(kSubHeading, "Segment %d, Material: %s", i, static_cast<LPCSTR>(material->GetName()));
        // The standard deviations of a slope vertex are kept in its two auxiliary values.
        Line(kBody, "Start Point: X mean=%g std dev=%g  Y mean=%g std dev=%g", a.x, a.auxA, a.y, a.auxB);
        Line(kBody, "End Point: X mean=%g std dev=%g  Y mean=%g std dev=%g", b.x, b.auxA, b.y, b.auxB);
    }

    Blank();
    Write("Materials", kSection);
    // Materials come in database order, and those the slope does not use are skipped. The heading
    // is written even when none is used.
    for (CTalusimSlopeType* material :
         Collect<CTalusimSlopeType>(m_pDatabase, ID_ANY_CATEGORY, CTalusimSlopeType::kKindId, ID_ANY_GROUP)) {
        if (!slope.UsesMaterial(material)) continue;
        Blank();
        Line(kSubHeading, "Material name: %s", static_cast<LPCSTR>(material->GetName()));
        Line(kBody, "Coefficient of Normal Restitution (RN): mean=%g std dev=%g", material->GetRnMean(),
             material->GetRnStdDev());
        Line(kBody, "Coefficient of Tangential Restitution (RT): mean=%g std dev=%g", material->GetRtMean(),
             material->GetRtStdDev());
        Line(kBody, "Friction Angle: mean=%g std dev=%g", material->GetFrictionAngleMean(),
             material->GetFrictionAngleStdDev());
        Line(kBody, "Roughness: std dev=%g", material->GetRoughnessStdDev());
    }
}

void CAnalysisReport::WriteSeeders() {
    // Seeders are taken from the placed category only, in any group.
    const auto seeders =
        Collect<CTalusimRaker>(m_pDatabase, CTalusimBarrier::kCategoryPlaced, CTalusimRaker::kKindId, ID_ANY_GROUP);
    if (seeders.empty()) return;
    Blank();
    Write("Seeders", kSection);
    for (const CTalusimRaker* seeder : seeders) {
        const int count = seeder->GetVertexCount();
        Blank();
        // One vertex makes a point seeder. Any other count makes a line seeder whose vertices are
        // listed from 1.
        Write(count == 1 ? "Point Seeder" : "Line Seeder", kSubHeading);
        double mean = 0, sd = 0, vyMean = 0, vySd = 0;
        // The outputs come as both means, then both standard deviations. mean and sd are reused
        // below for mass and angular velocity.
        seeder->GetVelocity(mean, vyMean, sd, vySd);
        Line(kBody, "Horizontal Velocity: mean=%g, std dev=%g", mean, sd);
        Line(kBody, "Vertical    Velocity: mean=%g, std dev=%g", vyMean, vySd);
        seeder->GetMass(mean, sd);
        Line(kBody, "Mass: mean=%g, std dev=%g", mean, sd);
        seeder->GetAngularVelocity(mean, sd);
        Line(kBody, "Angular Velocity: mean=%g, std dev=%g", mean, sd);
        if (count == 1) {
            const CVector2D p = seeder->GetVertexPoint(0);
            Line(kBody, "Location: %g, %g", p.x, p.y);
        } else {
            for (int i = 0; i < count; ++i) {
                const CVector2D p = seeder->GetVertexPoint(i);
                Line(kBody, "Location (Vertex %d): %g, %g", i + 1, p.x, p.y);
            }
        }
    }
}

void CAnalysisReport::WriteBarriers() {
    // Barriers and data collectors are the same entity kind and are told apart only by their
    // group.
    const auto barriers = Collect<CTalusimBarrier>(m_pDatabase, CTalusimBarrier::kCategoryPlaced,
                                                   CTalusimBarrier::kKindId, CTalusimBarrier::kGroupBarrier);
    if (barriers.empty()) return;
    Blank();
    Write("Barriers", kSection);
    for (const CTalusimBarrier* barrier : barriers) {
        Blank();
        Line(kSubHeading, "Barrier name: %s", static_cast<LPCSTR>(barrier->GetName()));
        Line(kBody, "Start Point: %g, %g", barrier->GetX1(), barrier->GetY1());
        Line(kBody, "End  Point: %g, %g", barrier->GetX2(), barrier->GetY2());
        // Any other elasticity value writes no response line.
        switch (barrier->GetElasticity()) {
        case 2156: Write("Response to Impact: Inelastic (RN=RT=0)", kBody); break;
        case 2157: Write("Response to Impact: Elastic (RN=RT=1)", kBody); break;
        case 2158:
            Line(kBody, "Response to Impact: Custom (RN mean=%g, RN std dev=%g , RT mean=%g, RT std dev=%g)",
                 barrier->GetRnMean(), barrier->GetRnStdDev(), barrier->GetRtMean(), barrier->GetRtStdDev());
            break;
        default: break;
        }
        // When the capacity is infinite, the GetCapacity value is not written.
        if (barrier->HasInfiniteCapacity())
            Write("Capacity: Infinite", kBody);
        else
            Line(kBody, "Capacity: %g", barrier->GetCapacity());
    }
}

void CAnalysisReport::WriteCollectors() {
    const auto collectors = Collect<CTalusimBarrier>(m_pDatabase, CTalusimBarrier::kCategoryPlaced,
                                                     CTalusimBarrier::kKindId, CTalusimBarrier::kGroupCollector);
    if (collectors.empty()) return;
    Blank();
    Write("Data Collectors", kSection);
    for (const CTalusimBarrier* collector : collectors) {
        Blank();
        Line(kSubHeading, "Data Collector name: %s", static_cast<LPCSTR>(collector->GetName()));
        Line(kBody, "Start Point: %g, %g", collector->GetX1(), collector->GetY1());
        Line(kBody, "End  Point: %g, %g", collector->GetX2(), collector->GetY2());
    }
}

void CAnalysisReport::WriteResultBounds() {
    // A report printed or copied from results that a bound of the computation
    // thinned says so, as the window and the statistics do: nothing is
    // written for results no bound touched.
    const CString said = DescribeResultBounds(m_pDocument->GetResultBounds(), m_pDocument->GetSlopeVertexCount(), true);
    // An empty description means no bound thinned the paths, so no section is written.
    if (said.IsEmpty()) return;
    Blank();
    Write("Computed Rock Paths", kSection);
    Blank();
    // Its paragraphs apart, as the message box shows them.
    const std::string text(said);
    // Using <= lets a newline at the very end produce a final blank line. For example, "A\n\nB"
    // writes A, a blank line, then B, and "A\n" writes A and then a blank line.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start)
            Write(CString(text.substr(start, end - start).c_str()), kBody);
        else
            Blank();
        // After the last piece, end is the size, so start passes it and the loop stops.
        start = end + 1;
    }
}
