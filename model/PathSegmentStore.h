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
#include <cstring>
#include <memory>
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
    std::span<const unsigned char> Bytes(const CPathSegmentPlace& place) const
    {
        if (!Holds(place))
            return {};
        return {m_blocks[place.block].data.get() + place.first, place.bytes};
    }
    // True when the place has bytes in the store as it is now.
    bool Holds(const CPathSegmentPlace& place) const
    {
        return place.generation == m_generation && place.bytes != 0 && place.block < m_blocks.size() &&
               place.first + place.bytes <= m_blocks[place.block].size;
    }
    // Appends n bytes after the place's last ones. Bytes that no longer end
    // their block, or that fill it, move to a block with room first.
    void Append(CPathSegmentPlace& place, const unsigned char* bytes, size_t n)
    {
        std::memcpy(Room(place, n), bytes, n);
        Appended(place, n);
    }
    // Room for at most `most` bytes right after the place's last ones, to be
    // written there and then counted with Appended: a computation codes each
    // piece straight into the store. The place's bytes move first, as Append
    // moves them, when the room is not there.
    unsigned char* Room(CPathSegmentPlace& place, size_t most)
    {
        if (place.generation == m_generation && place.bytes != 0 && place.block == m_current &&
            m_current < m_blocks.size())
        {
            Block& block = m_blocks[m_current];
            // Almost always: the place ends the current block, which has room.
            if (place.first + place.bytes == block.size && block.capacity - block.size >= most)
                return block.data.get() + block.size;
        }
        return MakeRoom(place, most);
    }
    // Counts n bytes written into the room Room gave (n at most its `most`).
    void Appended(CPathSegmentPlace& place, size_t n)
    {
        m_blocks[place.block].size += n;
        place.bytes += n;
    }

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
    // Taken whole, its pages brought in; filled from its start.
    struct Block
    {
        std::unique_ptr<unsigned char[]> data;
        size_t size = 0;
        size_t capacity = 0;
    };
    // Room's slow way: moves the place's bytes to the end of a block with
    // room for them and `most` more (a new place starts there).
    unsigned char* MakeRoom(CPathSegmentPlace& place, size_t most);
    // Makes the block after the current one current, with room for at least
    // the given number of bytes.
    void OpenBlock(size_t room);

    std::vector<Block> m_blocks;
    size_t m_current = 0;
    unsigned m_generation = 0;
};
