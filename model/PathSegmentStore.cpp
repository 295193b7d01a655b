#include "model/PathSegmentStore.h"

#include <algorithm>

#include "model/FreshPages.h"

CPathSegmentPlace CPathSegmentStore::NewPlace() const
{
    CPathSegmentPlace place;
    place.generation = m_generation;
    return place;
}

unsigned char* CPathSegmentStore::MakeRoom(CPathSegmentPlace& place, size_t most)
{
    if (place.generation != m_generation)
        place = NewPlace();
    if (m_blocks.empty())
        OpenBlock(kBlockBytes);

    Block* block = &m_blocks[m_current];
    const bool endsBlock = place.bytes > 0 && place.block == m_current && place.first + place.bytes == block->size;
    if (endsBlock && block->capacity - block->size >= most)
        return block->data.get() + block->size;

    // The bytes so far and the new ones go together at the end of a block
    // with room for them; the old copy stays unused until the store is
    // emptied.
    const size_t needed = place.bytes + most;
    if (block->capacity - block->size < needed)
    {
        OpenBlock(std::max(kBlockBytes, 2 * needed));
        block = &m_blocks[m_current];
    }
    const size_t first = block->size;
    // The bytes may come from this very block, before its end: the room
    // they go to lies past them, so they do not overlap.
    if (place.bytes > 0)
        std::memmove(block->data.get() + first, m_blocks[place.block].data.get() + place.first, place.bytes);
    block->size += place.bytes;
    place.block = m_current;
    place.first = first;
    return block->data.get() + block->size;
}

void CPathSegmentStore::OpenBlock(size_t room)
{
    if (!m_blocks.empty())
        ++m_current;
    if (m_current == m_blocks.size())
        m_blocks.emplace_back();
    // A kept block of the last computation serves when it is large enough.
    Block& block = m_blocks[m_current];
    block.size = 0;
    if (block.capacity < room)
    {
        // Not value-initialised: pieces fill a block from its start to its
        // end, and its pages are brought in at once rather than faulted in
        // one by one.
        block.data.reset(new unsigned char[room]);
        block.capacity = room;
        BringInPages(block.data.get(), block.capacity);
    }
}

void CPathSegmentStore::Empty()
{
    for (Block& block : m_blocks)
        block.size = 0;
    m_current = 0;
    ++m_generation;
}

void CPathSegmentStore::Release()
{
    m_blocks.clear();
    m_current = 0;
    ++m_generation;
}

size_t CPathSegmentStore::GetReservedBytes() const
{
    size_t bytes = 0;
    for (const Block& block : m_blocks)
        bytes += block.capacity;
    return bytes;
}
