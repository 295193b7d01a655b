#include "model/PathSegmentStore.h"

#include <algorithm>

#include "model/FreshPages.h"

CPathSegmentPlace CPathSegmentStore::NewPlace() const
{
    CPathSegmentPlace place;
    place.generation = m_generation;
    return place;
}

std::span<const unsigned char> CPathSegmentStore::Bytes(const CPathSegmentPlace& place) const
{
    if (place.generation != m_generation || place.bytes == 0 || place.block >= m_blocks.size())
        return {};
    const std::vector<unsigned char>& block = m_blocks[place.block];
    if (place.first + place.bytes > block.size())
        return {};
    return {block.data() + place.first, place.bytes};
}

void CPathSegmentStore::Append(CPathSegmentPlace& place, const unsigned char* bytes, size_t n)
{
    if (place.generation != m_generation)
        place = NewPlace();
    if (m_blocks.empty())
        OpenBlock(kBlockBytes);

    std::vector<unsigned char>* block = &m_blocks[m_current];
    const bool endsBlock = place.bytes > 0 && place.block == m_current && place.first + place.bytes == block->size();
    if (!endsBlock || block->capacity() - block->size() < n)
    {
        // The bytes so far and the new ones go together at the end of a block
        // with room for them; the old copy stays unused until the store is
        // emptied.
        const size_t needed = place.bytes + n;
        if (block->capacity() - block->size() < needed)
        {
            OpenBlock(std::max(kBlockBytes, 2 * needed));
            block = &m_blocks[m_current];
        }
        const size_t first = block->size();
        // The bytes may come from this very block, which has the room for
        // them, so nothing moves while they are copied.
        if (place.bytes > 0)
        {
            const size_t from = place.first;
            const std::vector<unsigned char>& source = m_blocks[place.block];
            if (&source == block)
            {
                for (size_t i = 0; i < place.bytes; ++i)
                    block->push_back((*block)[from + i]);
            }
            else
            {
                block->insert(block->end(), source.begin() + static_cast<std::ptrdiff_t>(from),
                              source.begin() + static_cast<std::ptrdiff_t>(from + place.bytes));
            }
        }
        place.block = m_current;
        place.first = first;
    }
    block->insert(block->end(), bytes, bytes + n);
    place.bytes += n;
}

void CPathSegmentStore::OpenBlock(size_t room)
{
    if (!m_blocks.empty())
        ++m_current;
    if (m_current == m_blocks.size())
        m_blocks.emplace_back();
    // A kept block of the last computation serves when it is large enough.
    std::vector<unsigned char>& block = m_blocks[m_current];
    block.clear();
    if (block.capacity() < room)
    {
        std::vector<unsigned char> larger;
        larger.reserve(room);
        // Pieces fill a block from its start to its end: its pages are
        // brought in at once rather than faulted in one by one.
        BringInPages(larger.data(), larger.capacity());
        block.swap(larger);
    }
}

void CPathSegmentStore::Empty()
{
    for (std::vector<unsigned char>& block : m_blocks)
        block.clear();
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
    for (const std::vector<unsigned char>& block : m_blocks)
        bytes += block.capacity();
    return bytes;
}
