// Contact detection of the disk program: a uniform grid of boxes over the
// model with a list of bodies per box, and per ball a list of the bodies it
// may touch. The lists are built once from scratch and then kept up to date
// for the balls and walls that have moved far enough.
//
// A body is a ball number (positive) or a wall number negated. Every test is
// made on the positions at which balls and walls were last boxed, so a pair
// is listed exactly while those positions are within the contact tolerance:
// since a ball is re-boxed before it has moved 0.45 dntol and a wall before
// its ends have moved dntol / 2, two bodies that really touch are always
// listed.
#pragma once

#include "dem/DiscModel.h"
#include "dem/DiscSlotLists.h"

#include <array>
#include <string>
#include <vector>

namespace disc {

struct BoxGrid {
    double x0 = 0, y0 = 0;       // lower left corner of the boxed area
    double xdim = 1, ydim = 1;   // box size
    int nx = 1, ny = 1;

    int Count() const { return nx * ny; }
    // Column and row of a coordinate, held to the grid: a body outside the
    // boxed area is kept in the boxes along its edge.
    int Column(double x) const;
    int Row(double y) const;
    int Box(int column, int row) const { return column + nx * row + 1; }
    double Width() const { return nx * xdim; }
    double Height() const { return ny * ydim; }
};

// Stored values of one contact, indexed by its contact number.
struct ContactState {
    double fn = 0, fs = 0, dn = 0, ds = 0;
    double c = 0, s = 0;   // unit vector of the contact
    // A ball-wall contact that began from the wall's own side: the wall
    // pushes back for as long as it lasts, however deep the ball is pressed,
    // while the ball lies within the wall's span.
    bool engaged = false;
    // The side of the wall's face the ball came from: +1 the face's side, -1
    // behind it, 0 not known (a ball set down across the line at the start:
    // its centre's side decides). Decided by where the ball came from, not
    // by where it is when the contact is listed: a fast ball or a fast wall
    // is first seen already overlapping, and it still met the face.
    signed char side = 0;
    // Whether a wall's end point may push the ball: false while the ball is
    // seen overlapping the wall without a contact (come from behind), true
    // again once it is clear of the face on the contact side or of the end.
    bool mayBegin = true;
};

// The side of a wall's face a ball came from: the ball was at (x0, y0) when
// the wall lay along `before` and the two were last seen clear of each
// other, and it is at (x1, y1) now that the wall lies along `after`. A
// centre that stayed on one side of the line is on that side; one that
// crossed the line within the wall's span (its rounded ends included) came
// through the face from where it was; one that crossed it past an end came
// round the end and is on the side it is on now.
int SideCameFrom(const WallLine& before, double x0, double y0, const WallLine& after, double x1, double y1, double r);

// Whether two end points are one: within a tenth of the contact tolerance
// (and rounding at the coordinates' own scale).
bool SameCorner(double ax, double ay, double bx, double by, double dntol);

// The point of a wall nearest a ball's centre: on its line within its span,
// else the nearer end point (end 1 its start, 2 its end, 0 within the span),
// and whether the centre lies behind the wall's line.
struct NearestPoint {
    double x = 0, y = 0, distance = 0;
    int end = 0;
    bool behind = false;
};
NearestPoint NearestOn(const WallLine& w, double x, double y);

class ContactSearch {
public:
    // Sizes the grid for the case: anchored at the model's lower left corner
    // less a margin, boxes at least twice (rmax + dntol / 2) wide, and no
    // more boxes than a set limit (boxes grow instead).
    void SetupGrid(const Model& m);
    // Widens the boxed area (the console's boxing parameters).
    void ResizeGrid(double width, double height);
    static int MaxBoxes(int balls);
    // The grid's columns and rows for an area `across` by `up` boxes of the
    // least side: whole numbers from 1 each, their product within `cap`.
    static void GridShape(double across, double up, double cap, double& nx, double& ny);

    // Enters every wall and ball into its boxes and builds every contact list
    // from scratch; false when the lists ran out of space.
    bool BuildAll(const Model& m);
    // Re-boxes a ball at its present position and brings its list up to date.
    bool UpdateBall(const Model& m, int i);
    // Re-boxes a wall at its present position and adds it to the lists of the
    // balls that have come within the tolerance.
    bool UpdateWall(const Model& m, int w);
    // Notes, after an analysis, the side of each wall every ball is on and
    // the contacts that hold a ball; the next BuildAll takes them up for the
    // balls that start where one ended, on the same walls, so a new analysis
    // begins no contact the last one had not.
    void KeepSides(const Model& m);

    // Walls joined end to end into one face, a floor: walls that share an end
    // point (SameCorner) and whose faces carry on into each other there.
    // Joined(w, end) is the wall that carries wall w's face on past its start
    // (end 1) or its end (end 2), or 0; Floor(w) names the floor of wall w
    // (one of its walls), 0 for a wall joined to none.
    int Joined(int w, int end) const { return m_joined[w][end - 1]; }
    int Floor(int w) const { return m_floor[w]; }
    // Whether ball i, its centre at `p` of wall w, lies inside w's floor:
    // behind the wall within its span, or behind it past an end where the
    // floor goes on.
    bool InsideFloor(int w, const NearestPoint& p) const { return p.behind && (p.end == 0 || Joined(w, p.end) != 0); }

    // Boxes touched by a ball (up to 4); returns their count.
    int CellRange(double x, double y, double r, double tol, int out[4]) const;
    // Boxes a wall crosses, widened by the tolerance on both sides (or by
    // `widen`, when it is given).
    void WallBoxes(const WallLine& line, std::vector<int>& out, double widen = 0) const;

    bool BallCandidate(const Model& m, int i, int j) const;
    bool WallCandidate(const Model& m, int i, int w) const;

    const BoxGrid& Grid() const { return m_grid; }
    SlotLists& Contacts() { return m_contacts; }
    const SlotLists& Contacts() const { return m_contacts; }
    const SlotLists& Boxes() const { return m_boxes; }
    ContactState& State(int number) { return m_state[number]; }
    const ContactState& State(int number) const { return m_state[number]; }
    int HighestNumber() const { return m_numbers.NextUnused() - 1; }
    const std::string& Error() const { return m_error; }
    // Bodies in box k, in list order.
    template <class F> void ForEachInBox(int k, F f) const
    {
        for (int n = m_boxes.First(k); n; n = m_boxes.Next(n))
            f(m_boxes.Body(n));
    }
    double BoxedX(int i) const { return m_bx[i]; }
    double BoxedY(int i) const { return m_by[i]; }

private:
    int Mark(int body) const { return body > 0 ? body : m_nb - body; }
    bool Gather(const Model& m, int i, const int* boxes, int count);
    // Lists the walls whose face ball i crossed from the front on its way
    // from (x0, y0), where it was last boxed, further than the search sees.
    bool ListWallsPassed(const Model& m, int i, double x0, double y0);
    // Lists the balls wall w passed from the front since it lay along
    // `before`, moving further than the search sees.
    bool ListBallsPassed(const Model& m, int w, const WallLine& before);
    // A wall contact listed during the run takes the side the ball came from
    // and whether an end point may push it; at the start of an analysis the
    // side is not known (0): a ball set down pressed into a face, its
    // centre on the face's side, is held by it.
    bool Link(int i, int body, int side = 0, bool mayBegin = true);
    // Takes up the sides kept from the analysis before (KeepSides).
    bool TakeUpKeptSides(const Model& m);
    void JoinFloors(const Model& m);
    // A ball held inside a floor is on the face's side of every wall of that
    // floor near it: lists those walls so, ahead of its crossing onto them.
    bool ListFloorAhead(const Model& m, int i);
    void Unlink(int i, int body);
    bool Fail(const char* message);

    BoxGrid m_grid;
    int m_nb = 0, m_nw = 0;
    double m_dntol = 0, m_rmax = 0;
    SlotLists m_boxes;
    SlotLists m_contacts;
    FreeSlotStack m_numbers;
    std::vector<ContactState> m_state;
    std::vector<double> m_bx, m_by;          // ball positions at last boxing
    std::vector<WallLine> m_wallBoxed;       // wall lines at last boxing
    std::vector<unsigned> m_mark;            // per body: stamp of the present search
    unsigned m_stamp = 0;
    std::vector<int> m_candidates, m_work, m_oldBoxes, m_newBoxes;
    std::vector<std::array<int, 2>> m_joined;   // per wall, the walls joined at its start and its end
    std::vector<int> m_floor;                   // per wall, its floor, 0 when joined to none
    std::vector<int> m_walk;                    // walls of a floor still to be looked at
    std::string m_error;

    // Where the last analysis left its balls against its walls (KeepSides).
    struct KeptSide {
        double x, y, r;
        int wall;
        signed char side;
        bool engaged, mayBegin;
    };
    struct KeptWall {
        double x1, y1, x2, y2, side;
    };
    std::vector<KeptSide> m_kept;
    std::vector<KeptWall> m_keptWalls;
};

} // namespace disc
