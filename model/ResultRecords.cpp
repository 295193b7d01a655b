/*
 * Holds a computation's result records and reads and writes them in archives. CDistributionSamples
 * keeps passages in chunks that never move, and ChunkOf finds a passage from its index. Append
 * takes room for the next passage and the caller constructs it there. Archives hold one array per
 * value, and the height array, read first, sets how many passages the later arrays must match. The
 * envelope and impact records are plain values, and CDiscParameters is a fixed 48-byte block.
 */
#include "model/ResultRecords.h"

#include <algorithm>
#include <bit>
#include <new>
#include <utility>
#include "geometry/ArchiveNumbers.h"
#include "model/FreshPages.h"

// ---------------------------------------------------------------------------
// CDistributionSamples

CDistributionSamples::CDistributionSamples(const CDistributionSamples& other)
{
    // Appending one passage at a time takes chunks only up to the source's count, not its
    // capacity: 100 passages need chunks 0 and 1 (128 places), even if the source holds blocks
    // left from an earlier computation.
    for (size_t i = 0; i < other.m_count; ++i)
        ::new (Append()) Passage(other.At(i));
}

CDistributionSamples& CDistributionSamples::operator=(const CDistributionSamples& other)
{
    // Copy-and-swap: if building the copy throws, this object keeps its passages, and its old
    // chunks are freed when the copy goes out of scope.
    if (this != &other) {
        CDistributionSamples copy(other);
        Swap(copy);
    }
    return *this;
}

CDistributionSamples::CDistributionSamples(CDistributionSamples&& other) noexcept
    : m_chunks(std::move(other.m_chunks)), m_count(std::exchange(other.m_count, 0))
{
    other.m_chunks.clear();
}

CDistributionSamples& CDistributionSamples::operator=(CDistributionSamples&& other) noexcept
{
    CDistributionSamples taken(std::move(other));
    Swap(taken);
    return *this;
}

void CDistributionSamples::ClearAll()
{
    // Unlike Empty, this frees every chunk, so the capacity drops to 0.
    CDistributionSamples none;
    Swap(none);
}

void CDistributionSamples::Empty()
{
    // Passages past the count stay in their chunks and are written over by later Appends.
    m_count = 0;
}

void CDistributionSamples::Swap(CDistributionSamples& other) noexcept
{
    m_chunks.swap(other.m_chunks);
    std::swap(m_count, other.m_count);
}

size_t CDistributionSamples::GetCapacity() const
{
    size_t room = 0;
    for (size_t k = 0; k < m_chunks.size(); ++k)
        room += ChunkPassages(k);
    return room;
}

// Chunk 0 holds passages [0, 64), chunk k from 1 to 8 [64 << (k - 1), 64 << k),
// then each block of 16,384 a chunk of its own.
size_t CDistributionSamples::ChunkOf(size_t i, size_t& place)
{
    // Chunk 8 holds 64 << 7 = 8,192 passages and ends exactly at 16,384, so the first block starts
    // where the growing chunks stop.
    static_assert(kFirstChunkPassages << (kGrowingChunks - 2) == kBlockPassages / 2);
    if (i < kBlockPassages) {
        // k is the bit width of i / 64: i = 200 gives 3, width 2, so chunk 2 at place 200 - 128 =
        // 72. i = 16,383 gives chunk 8, place 8,191.
        const size_t k = static_cast<size_t>(std::bit_width(i / kFirstChunkPassages));
        place = k == 0 ? i : i - (kFirstChunkPassages << (k - 1));
        return k;
    }
    place = i % kBlockPassages;
    // i = 40,000 gives chunk 8 + 2 = 10, place 40,000 - 32,768 = 7,232.
    return kGrowingChunks - 1 + i / kBlockPassages;
}

size_t CDistributionSamples::ChunkPassages(size_t chunk)
{
    if (chunk == 0)
        return kFirstChunkPassages;
    return chunk < kGrowingChunks ? kFirstChunkPassages << (chunk - 1) : kBlockPassages;
}

const CDistributionSamples::Passage& CDistributionSamples::At(size_t i) const
{
    size_t place = 0;
    const size_t k = ChunkOf(i, place);
    return m_chunks[k][place];
}

CDistributionSamples::Passage& CDistributionSamples::At(size_t i)
{
    size_t place = 0;
    const size_t k = ChunkOf(i, place);
    return m_chunks[k][place];
}

void* CDistributionSamples::Append()
{
    size_t place = 0;
    // The chunk of m_count rises by at most one per passage, and chunks are never dropped except
    // by ClearAll. So k is either a chunk already held or exactly the next one to push.
    const size_t k = ChunkOf(m_count, place);
    // A chunk is taken whole when its first passage comes (a chunk kept from
    // an earlier computation serves again); its pages are brought in a
    // stretch at a time as passages reach them, so that a location holds
    // little more memory than its passages need.
    if (k == m_chunks.size())
        m_chunks.push_back(std::make_unique_for_overwrite<Passage[]>(ChunkPassages(k)));
    // Pages are brought in 1,024 passages at a time, at places 0, 1,024 and so on. A 64-passage
    // chunk gets all of its 3,072 bytes at once.
    if (place % kPagesAheadPassages == 0)
        BringInPages(&m_chunks[k][place], std::min(kPagesAheadPassages, ChunkPassages(k) - place) * sizeof(Passage));
    ++m_count;
    return &m_chunks[k][place];
}

void CDistributionSamples::AddSample(double height, double translationalEnergy, double rotationalEnergy,
                                     double velocity, double angularVelocity, CTalusimRockPath* path)
{
    // The braces follow Passage's field order, not the parameter order: angularVelocity goes
    // second and translationalEnergy fifth.
    const Passage* p =
        ::new (Append()) Passage{height, angularVelocity, velocity, rotationalEnergy, translationalEnergy, path};
    // The next rock writes here again only after a whole throw: fetch its
    // place now, so that the write does not wait for memory then. (Past a
    // chunk's end the address may be no passage's: a prefetch never faults.)
    __builtin_prefetch(p + 2, 1);
}

void CDistributionSamples::KeepSamples(size_t first, const std::vector<bool>& keep)
{
    size_t to = std::min(first, m_count);
    for (size_t i = to; i < m_count; ++i) {
        const size_t at = i - first;
        // Flags past the end of keep count as set. With 5 samples, first 2 and keep {true, false}:
        // sample 2 stays, 3 goes, 4 moves to place 3, and the count becomes 4.
        if (at < keep.size() && !keep[at])
            continue;
        if (to != i)
            At(to) = At(i);
        ++to;
    }
    m_count = to;
}

int CDistributionSamples::GetCount(int kind) const
{
    switch (kind) {
    case DIST_BOUNCE_HEIGHT:
    case DIST_TOTAL_ENERGY:
    case DIST_TRANSLATIONAL_ENERGY:
    case DIST_ROTATIONAL_ENERGY:
    case DIST_VELOCITY:
    case DIST_ANGULAR_VELOCITY: return static_cast<int>(m_count);
    default: return -1;
    }
}

double CDistributionSamples::GetValue(int i, int kind) const
{
    const Passage& p = At(static_cast<size_t>(i));
    switch (kind) {
    case DIST_BOUNCE_HEIGHT: return p.height;
    case DIST_TOTAL_ENERGY: return p.translationalEnergy + p.rotationalEnergy;
    case DIST_TRANSLATIONAL_ENERGY: return p.translationalEnergy;
    case DIST_ROTATIONAL_ENERGY: return p.rotationalEnergy;
    case DIST_VELOCITY: return p.velocity;
    case DIST_ANGULAR_VELOCITY: return p.angularVelocity;
    default: return DBL_MAX;
    }
}

CTalusimRockPath* CDistributionSamples::GetRockPath(int i) const
{
    return i >= 0 && static_cast<size_t>(i) < m_count ? At(static_cast<size_t>(i)).path : nullptr;
}

void CDistributionSamples::GetRange(double& min, double& max, int kind) const
{
    min = DBL_MAX;
    max = DBL_MAX;
    const int n = GetCount(kind);
    // An unknown kind gives -1 and no samples gives 0, and both leave min and max at DBL_MAX.
    if (n <= 0)
        return;
    min = max = GetValue(0, kind);
    for (int i = 1; i < n; ++i) {
        const double v = GetValue(i, kind);
        if (v < min)
            min = v;
        if (v > max)
            max = v;
    }
}

void CDistributionSamples::SerializeColumn(CArchive& ar, double Passage::*member)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(m_count));
        for (size_t i = 0; i < m_count; ++i)
            ar << At(i).*member;
        return;
    }
    const DWORD n = ar.ReadCount();
    // A count the rest of the archive cannot hold fails before any memory is taken.
    ar.CheckCount(n, sizeof(double));
    // The first array gives the passages; every later one must have as many,
    // or the values of one passage would not belong together.
    if (member == &Passage::height) {
        // The height array rebuilds the passages, zeroed and with null paths, so it must be read
        // first, as Serialize does.
        ClearAll();
        for (DWORD i = 0; i < n; ++i)
            ::new (Append()) Passage{};
    } else if (n != m_count) {
        ClearAll();
        // Clearing before the throw leaves no passages holding only some of their columns.
        AfxThrowArchiveException(CArchiveException::generic);
    }
    for (size_t i = 0; i < m_count; ++i)
        ReadFinite(ar, At(i).*member);
}

void CDistributionSamples::Serialize(CArchive& ar)
{
    // This column order is the archive layout, and loading expects the same order.
    SerializeColumn(ar, &Passage::height);
    SerializeColumn(ar, &Passage::angularVelocity);
    SerializeColumn(ar, &Passage::velocity);
    SerializeColumn(ar, &Passage::rotationalEnergy);
    SerializeColumn(ar, &Passage::translationalEnergy);
    // The path array goes as 4 bytes per element, the width of a pointer in
    // the files this format comes from. No value written there can be resolved
    // again, so zeros are written and a loaded record holds no paths.
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(m_count));
        for (size_t i = 0; i < m_count; ++i)
            ar << static_cast<DWORD>(0);
        return;
    }
    const DWORD n = ar.ReadCount();
    // The 4-byte entries are read only to step past them; the passages keep their null paths.
    ar.CheckCount(n, 4);
    for (DWORD i = 0; i < n; ++i) {
        DWORD ignored;
        ar >> ignored;
    }
}

void CDistributionSamples::SerializeLegacyArrays(CArchive& ar)
{
    // Each array is a fresh local: on storing it writes an empty array, and on loading whatever it
    // reads is discarded.
    for (int i = 0; i < 3; ++i) {
        CArray<double, double> dropped;
        dropped.Serialize(ar);
    }
    if (ar.IsLoading())
        ClearAll();
}

void SerializeElements(CArchive& ar, CDistributionSamples* pElements, int nCount)
{
    // The class library's CArray calls this helper for its elements, so each record writes its own
    // arrays instead of its raw bytes.
    for (int i = 0; i < nCount; ++i)
        pElements[i].Serialize(ar);
}

// ---------------------------------------------------------------------------
// CLocationEnvelope

void CLocationEnvelope::SetLocation(double x)
{
    m_location = x;
    m_empty = 0;
}

void CLocationEnvelope::UpdateMaxHeight(double h)
{
    if (h > m_maxHeight)
        m_maxHeight = h;
}

void CLocationEnvelope::UpdateMaxVelocities(double v, double w)
{
    if (v > m_maxVelocity)
        m_maxVelocity = v;
    if (w > m_maxAngularVelocity)
        m_maxAngularVelocity = w;
}

void CLocationEnvelope::UpdateMaxEnergies(double translational, double rotational)
{
    if (translational > m_maxTranslationalEnergy)
        m_maxTranslationalEnergy = translational;
    if (rotational > m_maxRotationalEnergy)
        m_maxRotationalEnergy = rotational;
    // The total's maximum comes from one call's pair, not from the two maxima: (5, 1) then (2, 6)
    // leave 5, 6 and a total of 8, not 11.
    const double total = translational + rotational;
    if (total > m_maxTotalEnergy)
        m_maxTotalEnergy = total;
}

void CLocationEnvelope::Set(int empty, double maxHeight, double slopeHeight, double location,
                            double maxVelocity, double maxAngularVelocity, double maxTranslationalEnergy,
                            double maxRotationalEnergy, double maxTotalEnergy)
{
    m_empty = empty;
    m_maxHeight = maxHeight;
    m_slopeHeight = slopeHeight;
    m_location = location;
    m_maxVelocity = maxVelocity;
    m_maxAngularVelocity = maxAngularVelocity;
    m_maxTranslationalEnergy = maxTranslationalEnergy;
    m_maxRotationalEnergy = maxRotationalEnergy;
    m_maxTotalEnergy = maxTotalEnergy;
}

// ---------------------------------------------------------------------------
// CBarrierHit

void CBarrierHit::Set(double x, double y, double velocity, double angularVelocity,
                      double translationalEnergy, double rotationalEnergy, double mass,
                      CTalusimRockPath* path, double vx, double vy, int segmentIndex)
{
    m_x = x;
    m_y = y;
    m_velocity = velocity;
    m_angularVelocity = angularVelocity;
    m_translationalEnergy = translationalEnergy;
    m_rotationalEnergy = rotationalEnergy;
    m_mass = mass;
    m_rockPath = path;
    m_v = CVector2D(vx, vy);
    m_segmentIndex = segmentIndex;
    // Clearing the empty flag makes the record valid; the compare kind is left for the table to
    // set.
    m_empty = 0;
}

bool CBarrierHit::IsLessThan(const CBarrierHit& other) const
{
    // This record's kind decides, not other's. The comparisons are strict, so equal values give
    // false both ways, as a sort's ordering needs.
    switch (m_compareKind) {
    case HIT_TOTAL_ENERGY: return other.GetTotalEnergy() > GetTotalEnergy();
    case HIT_TRANSLATIONAL_ENERGY: return other.m_translationalEnergy > m_translationalEnergy;
    case HIT_ROTATIONAL_ENERGY: return other.m_rotationalEnergy > m_rotationalEnergy;
    case HIT_VELOCITY: return other.m_velocity > m_velocity;
    case HIT_ANGULAR_VELOCITY: return other.m_angularVelocity > m_angularVelocity;
    case HIT_Y: return other.m_y > m_y;
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// CDiscParameters

// The record travels as one 48-byte block between the document and the
// disc-element entity.
static_assert(sizeof(CDiscParameters) == 48, "the disc parameter block is 48 bytes");
// Six ints and two doubles fill 40 bytes, and the three flags, one byte of padding and the label
// mode fill the last 8. The block is copied as raw bytes, so its fields keep their sizes and
// order.
static_assert(std::is_trivially_copyable_v<CDiscParameters>, "the block is copied whole");

CDiscParameters::CDiscParameters()
{
    Reset();
}

void CDiscParameters::Reset()
{
    // 2190 is DISPLAY_ONE_STEP, and the frame count goes back to -1, its value while there are no
    // disc results.
    m_code = 2190;
    m_integerB = -1;
    m_realA = 0.0;
    m_integerA = 0;
    m_integerC = -1;
    m_flagB = 1;
    m_flagC = 1;
    SetLabelMode(0);
}

void CDiscParameters::SetLabelMode(int mode)
{
    switch (mode) {
    // Only no label, a single bit or all four bits (15) are taken; a mix such as 3 leaves the mode
    // as it was.
    case 0: case 1: case 2: case 4: case 8: case 15:
        m_labelMode = mode;
        break;
    default:
        break;
    }
}
