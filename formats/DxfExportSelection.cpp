/*
 * Maps the rows of the DXF export choice to entity filters (category, kind, group), both to decide
 * which rows can be offered and to mark the checked rows' entities into a set. kRows is indexed by
 * the same row numbers as the two arrays passed in, so its order must follow theirs.
 */
#include "formats/DxfExportSelection.h"

#include "geometry/REGDatabase.h"
#include "model/TalusimDoc.h"

namespace {

struct RowIds
{
    int category, kind, group;
};

constexpr RowIds kRows[DXF_EXPORT_ROWS] = {
    {ID_ANY_CATEGORY, KIND_SLOPE, ID_ANY_GROUP},
    {CAT_PLACED, KIND_BARRIER, GROUP_BARRIER},
    {CAT_PLACED, KIND_BARRIER, GROUP_COLLECTOR},
    {CAT_PLACED, KIND_SEEDER, ID_ANY_GROUP},  // never the line seeder waiting for its points
    {CAT_PATH_PASSES, KIND_ROCK_PATH, ID_ANY_GROUP},
    {ID_ANY_CATEGORY, KIND_ROCK_PATH, ID_ANY_GROUP},
};

} // namespace

void GetDxfExportOffers(const CREGDatabase& db, BOOL offers[DXF_EXPORT_ROWS])
{
    for (int row = 0; row < DXF_EXPORT_ROWS; ++row) {
        const RowIds& ids = kRows[row];
        // The slope row is always offered; every other row only when the database holds at least
        // one entity matching its filter.
        offers[row] = row == DXF_EXPORT_SLOPE || db.AnyEntityMatches(ids.category, ids.kind, ids.group);
    }
}

void MarkDxfExportEntities(CREGDatabase& db, int set, const BOOL checked[DXF_EXPORT_ROWS])
{
    // The set is cleared first, so it ends up holding exactly the entities of the rows checked
    // now.
    db.ClearSet(set);
    for (int row = 0; row < DXF_EXPORT_ROWS; ++row) {
        if (!checked[row])
            continue;
        const RowIds& ids = kRows[row];
        db.MarkEntities(TEST_NONE, ACTION_ADD, 0, 0, 0, 0, ids.category, ids.kind, ids.group, set, nullptr,
                        nullptr);
    }
}
