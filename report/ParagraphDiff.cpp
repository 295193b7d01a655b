/*
 * Finds which runs of paragraphs differ between the report shown and a new one. DiffParagraphs
 * trims the paragraphs both share at the start and end. It hands the middle stretch to
 * CommonParagraphs, a greedy search for the fewest insertions and removals that keeps each round's
 * frontier and walks back through them to pair up matching paragraphs. The gaps between those
 * pairs become hunks, and nearby hunks are joined.
 */
#include "report/ParagraphDiff.h"

#include <algorithm>
#include <utility>

namespace {

// The paragraphs a and b have in common, as pairs of their indices in
// order: the greedy shortest edit script (insertions and removals, fewest
// first), followed back from its end. Empty with ok false when the script
// takes more than maxEdits steps.
std::vector<std::pair<size_t, size_t>> CommonParagraphs(const std::string* a, long n, const std::string* b, long m,
                                                        long maxEdits, bool& ok) {
    std::vector<std::pair<size_t, size_t>> common;
    // No script needs more than n + m steps, so the rounds and the size of v stop there.
    const long most = std::min(maxEdits, n + m);
    // v[k + offset]: the furthest x reached on diagonal k = x - y.
    const long offset = most + 1;
    std::vector<long> v(static_cast<size_t>(2 * offset + 1), 0);
    // Before each round d, the part of v that round reads ([-d-1, d+1]).
    std::vector<std::vector<long>> trace;
    long rounds = -1;
    for (long d = 0; d <= most && rounds < 0; ++d) {
        // The copy holds diagonals -d-1 to d+1 (2d+3 entries), so at(k) below reads index k + d +
        // 1.
        trace.emplace_back(v.begin() + (offset - d - 1), v.begin() + (offset + d + 2));
        for (long k = -d; k <= d; k += 2) {
            // Comes down from diagonal k+1 (a paragraph of b inserted, x kept) or right from k-1
            // (one of a removed, x+1), whichever got further.
            long x = (k == -d || (k != d && v[k - 1 + offset] < v[k + 1 + offset])) ? v[k + 1 + offset]
                                                                                   : v[k - 1 + offset] + 1;
            long y = x - k;
            while (x < n && y < m && a[x] == b[y]) ++x, ++y;
            v[k + offset] = x;
            if (x >= n && y >= m) {
                rounds = d;
                break;
            }
        }
    }
    ok = rounds >= 0;
    if (!ok) return common;
    long x = n, y = m;
    for (long d = rounds; d >= 0; --d) {
        const std::vector<long>& before = trace[static_cast<size_t>(d)];
        auto at = [&](long k) { return before[static_cast<size_t>(k + d + 1)]; };
        const long k = x - y;
        // Remakes the same choice on the saved frontier to learn which diagonal this round left.
        const long prevK = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? k + 1 : k - 1;
        const long prevX = d == 0 ? 0 : at(prevK), prevY = d == 0 ? 0 : prevX - prevK;
        // The diagonal steps after that edit are matches; they are gathered backwards, hence the
        // reverse below.
        while (x > prevX && y > prevY) {
            --x, --y;
            common.emplace_back(static_cast<size_t>(x), static_cast<size_t>(y));
        }
        x = prevX;
        y = prevY;
    }
    std::reverse(common.begin(), common.end());
    return common;
}

} // namespace

std::vector<ParagraphHunk> DiffParagraphs(const std::vector<std::string>& oldParagraphs,
                                          const std::vector<std::string>& newParagraphs, size_t mergeGap,
                                          size_t maxEdits) {
    std::vector<ParagraphHunk> hunks;
    size_t head = 0;
    const size_t oldN = oldParagraphs.size(), newN = newParagraphs.size();
    while (head < oldN && head < newN && oldParagraphs[head] == newParagraphs[head]) ++head;
    size_t tail = 0;
    // Bounding tail by what head left stops the two overlapping: old {A,B} against new {A,B,B}
    // gives head 2, tail 0.
    while (tail < oldN - head && tail < newN - head &&
           oldParagraphs[oldN - 1 - tail] == newParagraphs[newN - 1 - tail])
        ++tail;
    const long n = static_cast<long>(oldN - head - tail), m = static_cast<long>(newN - head - tail);
    if (n == 0 && m == 0) return hunks;

    bool ok = false;
    const auto common = CommonParagraphs(oldParagraphs.data() + head, n, newParagraphs.data() + head, m,
                                         static_cast<long>(maxEdits), ok);
    if (!ok) {
        hunks.push_back({head, oldN - tail, head, newN - tail});
        return hunks;
    }
    size_t i = 0, j = 0;
    auto add = [&](size_t x, size_t y) {
        // Adjacent matches leave an empty gap and make no hunk.
        if (x == i && y == j) return;
        const ParagraphHunk h{head + i, head + x, head + j, head + y};
        // With mergeGap 4, a hunk starting at old 12 after one ending at 10 is joined, and
        // paragraphs 10 and 11 are replaced too.
        if (!hunks.empty() && h.oldBegin - hunks.back().oldEnd < mergeGap) {
            hunks.back().oldEnd = h.oldEnd;
            hunks.back().newEnd = h.newEnd;
        } else {
            hunks.push_back(h);
        }
    };
    for (const auto& [x, y] : common) {
        add(x, y);
        i = x + 1;
        j = y + 1;
    }
    // The gap after the last match, up to the end of the middle stretch.
    add(static_cast<size_t>(n), static_cast<size_t>(m));
    return hunks;
}
