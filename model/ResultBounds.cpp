/*
 * Tallies what the result bounds did to rocks and turns the tallies into text for the user. One
 * Add folds a single rock's flags and dropped crossings into a CResultBounds, and the other merges
 * whole totals. The two Describe functions read only those totals: the long one writes one
 * paragraph for each bound that applied, and the brief one writes a single sentence. Both return
 * an empty string when nothing applied.
 */
#include "model/ResultBounds.h"

#include <string>

void CResultBounds::Add(const CRockBounds& rock)
{
    // Each flag bit counts the rock once, independently of the others: a rock with what == 6
    // (bouncing and cap) adds one to thinnedForBouncing and one to stoppedAtCap.
    thinnedForVertices += (rock.what & CRockBounds::kThinnedForVertices) ? 1 : 0;
    thinnedForBouncing += (rock.what & CRockBounds::kThinnedForBouncing) ? 1 : 0;
    stoppedAtCap += (rock.what & CRockBounds::kStoppedAtCap) ? 1 : 0;
    // A rock at the cap drops its later crossings as part of being stopped:
    // said with it, not as crossings the bound thinned.
    if (rock.droppedCrossings > 0 && !(rock.what & CRockBounds::kStoppedAtCap))
    {
        // A rock with 12 dropped crossings and no cap bit adds 1 here and 12 to droppedCrossings;
        // with the cap bit it adds nothing to either.
        ++rocksWithDroppedCrossings;
        droppedCrossings += rock.droppedCrossings;
    }
}

void CResultBounds::Add(const CResultBounds& other)
{
    thinnedForVertices += other.thinnedForVertices;
    thinnedForBouncing += other.thinnedForBouncing;
    stoppedAtCap += other.stoppedAtCap;
    rocksWithDroppedCrossings += other.rocksWithDroppedCrossings;
    droppedCrossings += other.droppedCrossings;
}

bool CResultBounds::Any() const
{
    // droppedCrossings is not tested: through Add it grows only together with
    // rocksWithDroppedCrossings.
    return thinnedForVertices > 0 || thinnedForBouncing > 0 || stoppedAtCap > 0 || rocksWithDroppedCrossings > 0;
}

namespace
{
void Paragraph(std::string& out, const CString& text)
{
    // A blank line separates paragraphs, and the first gets none, so a result with no paragraphs
    // stays empty.
    if (!out.empty())
        out += "\n\n";
    out += static_cast<LPCSTR>(text);
}

const char* Rocks(long long n)
{
    return n == 1 ? "rock" : "rocks";
}
} // namespace

CString DescribeResultBounds(const CResultBounds& bounds, int slopeVertices, bool withCapped)
{
    std::string out;
    CString text;
    // The paragraphs come in a fixed order: vertices, bouncing, dropped crossings, capped. The one
    // CString is formatted again for each paragraph, after the previous text has been appended.
    if (bounds.thinnedForVertices > 0)
    {
        text.Format("The paths of %d %s are drawn with less detail than they travelled: each passed so many of "
                    "the slope's %d vertices, a piece of path or two at each, that its whole path would have "
                    "taken more than a rock's share of memory (the results of all the computation's rocks must "
                    "fit). Their passages, impacts and end points are all part of the results; only the "
                    "drawing of their paths was thinned.\nA slope described with fewer vertices keeps the paths "
                    "whole.",
                    bounds.thinnedForVertices, Rocks(bounds.thinnedForVertices), slopeVertices);
        Paragraph(out, text);
    }
    if (bounds.thinnedForBouncing > 0)
    {
        text.Format("The paths of %d %s are drawn with less detail than they travelled: they went on bouncing "
                    "or sliding to and fro so long that their whole paths would have taken more than a rock's "
                    "share of memory.\nIncreasing the minimum velocity or decreasing a "
                    "coefficient of restitution may correct this.",
                    bounds.thinnedForBouncing, Rocks(bounds.thinnedForBouncing));
        Paragraph(out, text);
    }
    if (bounds.rocksWithDroppedCrossings > 0)
    {
        text.Format("%d %s crossed an analysis location, collector or barrier so many times that not every "
                    "crossing could be kept in memory: %lld of their crossings were not recorded. Of each location, "
                    "collector or barrier, every rock of the computation keeps at most the same number of its "
                    "crossings, spread evenly over its travel, so the graphs and statistics count every rock "
                    "alike, but these with fewer crossings than they made.",
                    bounds.rocksWithDroppedCrossings, Rocks(bounds.rocksWithDroppedCrossings),
                    bounds.droppedCrossings);
        Paragraph(out, text);
    }
    // Without withCapped the stopped rocks are left out even when counted; the brief text has no
    // such switch.
    if (withCapped && bounds.stoppedAtCap > 0)
    {
        // The one flag picks singular or plural in four places: a count of 1 reads "1 rock was ...
        // its path keeps only its first and last pieces".
        const bool one = bounds.stoppedAtCap == 1;
        text.Format("%d %s stopped at the engine's limit of moves without coming to rest (a time-out): "
                    "%s only %s first and last pieces, and %s crossings after the first few were not recorded.",
                    bounds.stoppedAtCap, one ? "rock was" : "rocks were", one ? "its path keeps" : "their paths keep",
                    one ? "its" : "their", one ? "its" : "their");
        Paragraph(out, text);
    }
    return CString(out.c_str());
}

CString DescribeResultBoundsBriefly(const CResultBounds& bounds)
{
    std::string out;
    CString part;
    auto add = [&](const CString& text) {
        // The first part brings the lead-in and each later part a comma: "These results were
        // bounded: 3 rock paths drawn with less detail, 1 crossing not recorded".
        out += out.empty() ? "These results were bounded: " : ", ";
        out += static_cast<LPCSTR>(text);
    };
    // Both kinds of thinning are reported as one number of paths: 2 thinned for vertices and 1 for
    // bouncing read "3 rock paths".
    const int thinned = bounds.thinnedForVertices + bounds.thinnedForBouncing;
    if (thinned > 0)
    {
        part.Format("%d rock %s drawn with less detail", thinned, thinned == 1 ? "path" : "paths");
        add(part);
    }
    // This part counts crossings, not rocks as the long text's paragraph does.
    if (bounds.droppedCrossings > 0)
    {
        part.Format("%lld %s not recorded", bounds.droppedCrossings,
                    bounds.droppedCrossings == 1 ? "crossing" : "crossings");
        add(part);
    }
    if (bounds.stoppedAtCap > 0)
    {
        part.Format("%d %s stopped at the engine's limit of moves", bounds.stoppedAtCap, Rocks(bounds.stoppedAtCap));
        add(part);
    }
    // The closing pointer is added only after some part was added.
    if (!out.empty())
        out += " (the Statistics window and the report say why).";
    return CString(out.c_str());
}
