// Where a report changed: the runs of paragraphs of the report shown that a
// new report replaces, found by comparing the two paragraph by paragraph.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ParagraphHunk {
    size_t oldBegin = 0, oldEnd = 0;  // the paragraphs [oldBegin, oldEnd) of the old report
    size_t newBegin = 0, newEnd = 0;  // give way to [newBegin, newEnd) of the new one
    bool operator==(const ParagraphHunk& o) const {
        return oldBegin == o.oldBegin && oldEnd == o.oldEnd && newBegin == o.newBegin && newEnd == o.newEnd;
    }
};

// The hunks, in order, that turn oldParagraphs into newParagraphs; none when
// they are equal. Hunks fewer than mergeGap unchanged paragraphs apart are
// joined into one (each hunk costs the text control a pass of its own).
// When the two differ in more than maxEdits paragraphs inserted or removed,
// the whole stretch between their common start and end is one hunk.
std::vector<ParagraphHunk> DiffParagraphs(const std::vector<std::string>& oldParagraphs,
                                          const std::vector<std::string>& newParagraphs, size_t mergeGap = 4,
                                          size_t maxEdits = 1000);
