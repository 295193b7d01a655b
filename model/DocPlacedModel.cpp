// What the user placed. An add mode keeps a barrier, collector or line seeder
// in the drawing that waits for its points, and Define Slope a vertex that
// follows the mouse; neither is the user's until it is placed, so runs,
// outputs and files ask here and never walk the drawing by kind alone.
#include "model/DocumentDependencies.h"

#include "model/TalusimSlope.h"

std::vector<CTalusimBarrier*> CTalusimDoc::GetPlacedLines(int group)
{
    return CollectAs<CTalusimBarrier>(m_database, CAT_PLACED, KIND_BARRIER, group);
}

std::vector<CTalusimRaker*> CTalusimDoc::GetPlacedSeeders(int group)
{
    return CollectAs<CTalusimRaker>(m_database, CAT_PLACED, KIND_SEEDER, group);
}

int CTalusimDoc::GetPlacedSlopeVertexCount() const
{
    return m_pSlope ? m_pSlope->GetPlacedVertexCount() : 0;
}
