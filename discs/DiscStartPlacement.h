// Where a thrown disc starts. A disc is a body with a radius, not a point: a
// seeder placed on the slope, under it, or closer to it or to a barrier than
// a disc's radius would start the disc pressed into that wall, where the
// disc program has no sound answer (a centre on a wall's line feels no push
// at all). Nor may it start in another disc: two discs that start
// overlapping push each other apart with the energy of their contact's
// spring, which at the stiffness a throw needs is many times the run's own.
// Such a disc starts at the nearest place clear of them all that it could
// have gone to from its seeder: never across the slope or a barrier, nor
// through a gap narrower than itself. The place is found among the few where
// a disc touches what is near (a radius off a wall's line or round its end,
// touching a disc, or touching two of these at once), and the way to it is
// straight or round the walls' corners, so the search is exact and ends.
#pragma once

#include <string>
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

// How far from its seeder's point a disc of radius r may start: twenty
// radii, room for the discs a dependent run piles up under its seeders.
double StartReach(double r);
// The reach as a refusal says it, to the thousandth: "within 10.617 m" for
// unit "m".
std::string StartReachText(double r, const char* unit);

// The centre of a disc of radius r thrown from the seeder's point, clear of
// every wall by at least r and of every placed disc by the sum of the two
// radii: the nearest such place to the point (the point itself when it is
// clear already), measured along the way the disc goes there, within
// StartReach(r) of it. A point under the slope is first lifted to the
// slope's surface. A disc pressed into walls where it is moves straight out,
// away from each of them; from there it goes a radius clear of every wall,
// straight or round their corners. The placed discs take room but close no
// way (a new disc comes down onto them). A seeder on a barrier's line takes
// its face looking up. Of places equally near, a seeder on a slope vertex
// takes the vertex's mean normal and one on a placed disc's centre goes
// straight up. False when no place is clear within the reach; `blocker` then
// tells the placed disc nearest the point when the walls alone leave room,
// or -1 when they leave none.
bool PlaceDiscClear(const CDiscWalls& walls, const std::vector<CPlacedDisc>& placed, CVector2D seeder, double r,
                    CVector2D& centre, int* blocker = nullptr);
