// What the bounds of a computation did to its rocks. Each computation keeps
// what one rock files within an equal share of the memory its results may
// take (model/TalusimDocEngine.h); a rock past its share keeps its path with
// less detail, and in a run whose crossings do not all fit, one that crossed
// a line more often than the run lets any rock keep (what a share holds of
// every line at once) keeps as many of those crossings as every such rock
// does. What was done to a rock stays
// with its path and with the saved document, so that the results say it
// again wherever they are shown.
#pragma once

#include "framework/String.h"

// What the bounds did to one rock; nothing for most.
struct CRockBounds
{
    enum : int {
        // Its path is drawn with less detail than it travelled: it made more
        // pieces than a path keeps whole...
        kThinnedForVertices = 1,   // ...passing the slope's many vertices
        kThinnedForBouncing = 2,   // ...going on bouncing or sliding before it came to rest
        // Stopped at the engine's move cap: its path keeps its first and last
        // pieces, and its crossings past the first were not recorded.
        kStoppedAtCap = 4,
        kAll = 7,
    };
    int what = 0;
    // Its crossings of analysis locations, collectors and barriers that
    // were not recorded.
    int droppedCrossings = 0;

    bool Any() const { return what != 0 || droppedCrossings != 0; }
};

// What the bounds did to the rocks of a run, or of all the results a
// document holds.
struct CResultBounds
{
    int thinnedForVertices = 0;
    int thinnedForBouncing = 0;
    int stoppedAtCap = 0;
    int rocksWithDroppedCrossings = 0;
    long long droppedCrossings = 0;

    void Add(const CRockBounds& rock);
    void Add(const CResultBounds& other);
    bool Any() const;
};

// The user's text: what was thinned or not recorded, for how many rocks and
// why, one paragraph each; empty when no bound applied. `slopeVertices` is
// named where paths were thinned for them. Rocks stopped at the move cap are
// said when `withCapped` (a computation says them with its own message).
CString DescribeResultBounds(const CResultBounds& bounds, int slopeVertices, bool withCapped);

// The same in one line for the status bar, pointing to where it is said in
// full; empty when no bound applied.
CString DescribeResultBoundsBriefly(const CResultBounds& bounds);
