// The hunks that turn one report's paragraphs into another's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/ParagraphDiff.h"

namespace {

// Paragraphs named by letters: "abc" is {"a", "b", "c"}.
std::vector<std::string> P(const std::string& letters) {
    std::vector<std::string> out;
    for (const char c : letters) out.emplace_back(1, c);
    return out;
}

// The old paragraphs with the hunks applied, from the last back.
std::vector<std::string> Applied(std::vector<std::string> old, const std::vector<std::string>& now,
                                 const std::vector<ParagraphHunk>& hunks) {
    for (auto h = hunks.rbegin(); h != hunks.rend(); ++h) {
        old.erase(old.begin() + static_cast<long>(h->oldBegin), old.begin() + static_cast<long>(h->oldEnd));
        old.insert(old.begin() + static_cast<long>(h->oldBegin), now.begin() + static_cast<long>(h->newBegin),
                   now.begin() + static_cast<long>(h->newEnd));
    }
    return old;
}

}  // namespace

TEST(ParagraphDiff, FindsTheChangedRunsAndOnlyThem) {
    struct Case {
        const char* old;
        const char* now;
        size_t mergeGap;
        std::vector<ParagraphHunk> hunks;
    };
    const std::vector<Case> cases{
        {"abcdef", "abcdef", 4, {}},
        {"", "", 4, {}},
        {"abcdef", "abXdef", 4, {{2, 3, 2, 3}}},              // one line changed
        {"abcdef", "abcXdef", 4, {{3, 3, 3, 4}}},             // one inserted
        {"abcdef", "abdef", 4, {{2, 3, 2, 2}}},               // one removed
        {"abcdef", "Xbcdef", 4, {{0, 1, 0, 1}}},              // the first
        {"abcdef", "abcdeX", 4, {{5, 6, 5, 6}}},              // the last
        {"abcdef", "abcdefXY", 4, {{6, 6, 6, 8}}},            // added at the end
        {"", "ab", 4, {{0, 0, 0, 2}}},                        // to an empty report
        {"ab", "", 4, {{0, 2, 0, 0}}},                        // everything removed
        {"abcdefghijkl", "aXcdefghijkY", 4, {{1, 2, 1, 2}, {11, 12, 11, 12}}},  // far apart: two
        {"abcdefghijkl", "aXcdYfghijkl", 4, {{1, 5, 1, 5}}},  // close: one
        {"abcdefghijkl", "aXcdYfghijkl", 1, {{1, 2, 1, 2}, {4, 5, 4, 5}}},
        {"abcabcabc", "abcXabcabc", 0, {{3, 3, 3, 4}}},       // repeated paragraphs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.old) + " -> " + c.now);
        const auto hunks = DiffParagraphs(P(c.old), P(c.now), c.mergeGap);
        EXPECT_EQ(hunks, c.hunks);
        EXPECT_EQ(Applied(P(c.old), P(c.now), hunks), P(c.now));
    }
}

// Every later segment renumbered, as a vertex inserted near the start does:
// many changed lines between unchanged ones, turned into the new text
// however they are grouped; and one hunk between the common start and end
// when the change takes more steps than allowed.
TEST(ParagraphDiff, ManyChangesStillGiveTheNewParagraphs) {
    std::vector<std::string> old, now;
    for (int i = 0; i < 600; ++i) {
        for (auto* v : {&old, &now}) v->push_back("");
        old.push_back("Segment " + std::to_string(i + 1));
        now.push_back("Segment " + std::to_string(i + (i < 10 ? 1 : 2)));
        for (auto* v : {&old, &now}) v->push_back("Start " + std::to_string(i));
    }
    for (const size_t gap : {0u, 4u}) {
        const auto hunks = DiffParagraphs(old, now, gap);
        EXPECT_EQ(Applied(old, now, hunks), now);
        EXPECT_EQ(hunks.front().oldBegin, 31u);  // the first renumbered line
    }
    const auto bounded = DiffParagraphs(old, now, 4, 10);
    ASSERT_EQ(bounded.size(), 1u);
    EXPECT_EQ(bounded[0], (ParagraphHunk{31, old.size() - 1, 31, now.size() - 1}));
    EXPECT_EQ(Applied(old, now, bounded), now);
}
