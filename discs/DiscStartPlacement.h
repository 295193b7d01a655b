// Where a thrown disc starts. A disc is a body with a radius, not a point: a
// seeder placed on the slope, under it, or closer to it or to a barrier than
// a disc's radius would start the disc pressed into that wall, where the
// disc program has no sound answer (a centre on a wall's line feels no push
// at all). Such a disc starts one radius clear of the wall instead, along
// the wall's normal: on the air side of the slope (the ground side has no
// room for it, as Compute lifts a start point under the slope into the air)
// and on the side of a barrier that the seeder is on. Nor may it start in
// another disc: two discs that start overlapping push each other apart with
// the energy of their contact's spring, which at the stiffness a throw needs
// is many times the run's own. It starts clear of every disc placed before
// it as well, moved out along the line of their centres.
#pragma once

#include <utility>
#include <vector>
#include "geometry/Vector2D.h"

struct CDiscWalls {
    std::vector<CVector2D> slope;   // the slope's vertices, in the order they were drawn
    bool airOnLeft = true;          // the air lies on the left of the slope's direction
    std::vector<std::pair<CVector2D, CVector2D>> barriers;
};

// A disc already placed, which the next one must start clear of.
struct CPlacedDisc {
    CVector2D centre;
    double r = 0;
};

// The centre of a disc of radius r thrown from the seeder's point, clear of
// every wall by at least r and of every placed disc by the sum of the two
// radii: the point itself when it is clear already. Where a wall is nearer
// than r the disc is moved along that wall's normal (away from the nearest
// point: a slope vertex's normal is the mean of its two segments' normals)
// until it lies a radius off; where it overlaps a placed disc it is moved
// out along their line of centres (straight up from a disc on the same
// centre) until the two touch; wall after wall and disc after disc, until
// none is moved. A disc is never moved out of another through a barrier.
// False when no such place is found that way (a gap narrower than the disc,
// a box of barriers that holds the other disc); `blocker` then tells the
// placed disc it was last moved out of, or -1 when the walls alone hold no
// room for it.
bool PlaceDiscClear(const CDiscWalls& walls, const std::vector<CPlacedDisc>& placed, CVector2D seeder, double r,
                    CVector2D& centre, int* blocker = nullptr);
