#include "formats/DxfSlopeImporter.h"

#include "framework/MessageBox.h"
#include "model/TalusimDoc.h"
#include "model/TalusimSlope.h"

CDxfSlopeImporter::CDxfSlopeImporter(CStdioFile* pFile, CTalusimDoc* pDoc) : CDxfFile(pFile, pDoc), m_pDoc(pDoc)
{
}

bool CDxfSlopeImporter::ReadSlopePoints(std::vector<CVector2D>& points, CString& strWhy)
{
    points.clear();
    const CVector2D* pPoints = nullptr;
    int segments = 0;
    CString layer;
    bool closed = false;
    // A file this program wrote has the slope on its own layer, and the seeders
    // (drawn as strokes) after it: the last polyline on that layer is the slope.
    // A file without it, from anywhere else, gives its last polyline. Layer
    // names are compared as DXF compares them, without regard to case. Every
    // polyline is handed out, so that the store is released.
    std::vector<CVector2D> onSlopeLayer;
    bool slopeLayerSeen = false;
    while (GetNextPolyline(pPoints, segments, layer, closed, true)) {
        points.assign(pPoints, pPoints + segments + 1);
        if (layer.CompareNoCase(CTalusimSlope::kDxfLayer) == 0) {
            onSlopeLayer = points;
            slopeLayerSeen = true;
        }
    }
    if (slopeLayerSeen)
        points.swap(onSlopeLayer);
    if (!GetReadError().IsEmpty()) {
        points.clear();
        strWhy = GetReadError();
        return false;
    }
    if (points.empty()) {
        strWhy = "The DXF file holds no LINE, POLYLINE or LWPOLYLINE to make a slope of.";
        return false;
    }
    return true;
}

bool CDxfSlopeImporter::ReadPolylines()
{
    std::vector<CVector2D> points;
    CString why;
    if (!ReadSlopePoints(points, why)) {
        AfxMessageBox(why, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!m_pDoc)
        return false;
    m_pDoc->DeleteSlope();
    for (const CVector2D& p : points)
        m_pDoc->AppendSlopeVertex(p.x, p.y);
    return true;
}
