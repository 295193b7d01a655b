// The pieces of many rock paths, coded as the paths keep them
// (model/PathPieceCode.h), in blocks of memory the store keeps. A computation
// appends the pieces of one rock after the other, so each path's bytes lie
// next to each other in one block. Blocks never move: filling the store copies
// nothing, and emptying it keeps the blocks for the next computation, which
// then neither asks the heap for memory per rock nor touches fresh pages.
//
// Every emptying starts a new generation: a path that still holds a place
// from an earlier generation finds its pieces gone instead of reading
// another path's.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

// Where one path's bytes lie in a store.
struct CPathSegmentPlace
{
    size_t block = 0;
    size_t first = 0;
    size_t bytes = 0;
    unsigned generation = 0;
};

class CPathSegmentStore
{
public:
    CPathSegmentStore() = default;
    CPathSegmentStore(const CPathSegmentStore&) = delete;
    CPathSegmentStore& operator=(const CPathSegmentStore&) = delete;

    // A place for a path that has no pieces yet.
    CPathSegmentPlace NewPlace() const;
    // The bytes at the place; none once the store was emptied.
    std::span<const unsigned char> Bytes(const CPathSegmentPlace& place) const;
    // Appends n bytes after the place's last ones. Bytes that no longer end
    // their block, or that fill it, move to a block with room first.
    void Append(CPathSegmentPlace& place, const unsigned char* bytes, size_t n);

    // No pieces, blocks kept.
    void Empty();
    // No pieces and no blocks.
    void Release();
    // What the blocks hold, in bytes (for measuring).
    size_t GetReservedBytes() const;

    // Bytes a new block holds at least: 4 MB, its pages brought in when it
    // is reserved (pieces fill it from start to end); some 140,000 pieces of
    // a computed path.
    static constexpr size_t kBlockBytes = size_t(4) << 20;

private:
    // Makes the block after the current one current, with room for at least
    // the given number of bytes.
    void OpenBlock(size_t room);

    std::vector<std::vector<unsigned char>> m_blocks;
    size_t m_current = 0;
    unsigned m_generation = 0;
};
