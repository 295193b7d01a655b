/*
 * Codes and decodes one rock-path piece against a running state that holds the end and gravity of
 * the piece before it. FlagsOf compares the values with that state to choose which fields must be
 * written, and LengthOf sizes a code from its flags alone. EncodePathPiece writes the flag byte
 * and those fields in a fixed order; DecodePathPiece reads them back in that order and fills in
 * the missing ones from the state or from FlightEnd. Both move the state on to the piece's end, so
 * pieces must be decoded in the order they were coded, starting from a default state.
 */
#include "model/PathPieceCode.h"

#include <cstring>

namespace
{
// The bits of a piece's flag byte; 0x80 is unused, and DecodePathPiece rejects any byte that sets
// it.
enum : unsigned char
{
    kStraight = 0x01,
    kStart = 0x02,       // the start follows
    kGravity = 0x04,     // the gravity follows
    kTime = 0x08,        // the time follows
    kVelocity = 0x10,    // vx and vy follow
    kEnd = 0x20,         // the end follows
    kPixelStep = 0x40,   // the pixel step follows
};

// The same as the pixelStep default in CPathPieceValues; a piece at this step writes no step
// bytes.
constexpr int kDefaultPixelStep = 4;

// Compares bit patterns, not values: 0.0 and -0.0 differ, so a piece with vx of -0.0 keeps its
// velocity bytes and reads back as -0.0.
bool Same(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Where the flight's equations put its end. Kept out of line, in one place,
// so that coding and decoding compute it with the very same operations.
[[gnu::noinline]] void FlightEnd(double x0, double y0, double vx, double vy, double T, double g, double& x1,
                                 double& y1)
{
    x1 = x0 + vx * T;
    y1 = y0 + vy * T - g * T * T / 2.0;
}

using Values = CPathPieceValues;

Values ValuesOf(const CTalusimPathSegment& piece)
{
    Values v;
    piece.GetParameters(v.straight, v.x0, v.y0, v.x1, v.y1, v.T, v.g, v.vx, v.vy);
    v.pixelStep = piece.GetPixelStep();
    return v;
}

unsigned char FlagsOf(const Values& v, const CPieceCodeState& state)
{
    unsigned char flags = v.straight ? kStraight : 0;
    // The first piece always writes its start, since there is no end before it to take it from.
    if (!state.any || !Same(v.x0, state.endX) || !Same(v.y0, state.endY))
        flags |= kStart;
    // With no piece before, gravity is compared with 0.0, the value the decoder assumes in that
    // case.
    if (!Same(v.g, state.any ? state.g : 0.0))
        flags |= kGravity;
    if (!Same(v.T, 0.0))
        flags |= kTime;
    if (!Same(v.vx, 0.0) || !Same(v.vy, 0.0))
        flags |= kVelocity;
    // The end is left out only when the flight's equations give it back bit for bit from the other
    // values.
    double x1 = 0.0, y1 = 0.0;
    FlightEnd(v.x0, v.y0, v.vx, v.vy, v.T, v.g, x1, y1);
    if (!Same(x1, v.x1) || !Same(y1, v.y1))
        flags |= kEnd;
    if (v.pixelStep != kDefaultPixelStep)
        flags |= kPixelStep;
    return flags;
}

// For example, straight plus end gives 1 + 16 = 17 bytes (kJoinedStraightCodeBytes), and every
// field gives 1 + 16 + 8 + 8 + 16 + 16 + 4 = 69 (kMaxPieceCodeBytes), with 8-byte doubles and
// 4-byte ints.
size_t LengthOf(unsigned char flags)
{
    size_t n = 1;
    n += (flags & kStart) ? 2 * sizeof(double) : 0;
    n += (flags & kGravity) ? sizeof(double) : 0;
    n += (flags & kTime) ? sizeof(double) : 0;
    n += (flags & kVelocity) ? 2 * sizeof(double) : 0;
    n += (flags & kEnd) ? 2 * sizeof(double) : 0;
    n += (flags & kPixelStep) ? sizeof(int) : 0;
    return n;
}

// memcpy writes at any byte offset, since the fields follow the flag byte with no alignment.
template <class T> void Put(unsigned char*& out, T value)
{
    std::memcpy(out, &value, sizeof value);
    out += sizeof value;
}

// Checks no bounds; the caller must first compare LengthOf with the bytes available.
template <class T> T Take(const unsigned char*& in)
{
    T value;
    std::memcpy(&value, in, sizeof value);
    in += sizeof value;
    return value;
}
} // namespace

size_t PathPieceCodeLength(const CTalusimPathSegment& piece, const CPieceCodeState& state)
{
    return LengthOf(FlagsOf(ValuesOf(piece), state));
}

size_t EncodePathPiece(const CTalusimPathSegment& piece, CPieceCodeState& state, unsigned char* out)
{
    return EncodePathPiece(ValuesOf(piece), state, out);
}

// Fields go in the order start, gravity, time, velocity, end, pixel step; DecodePathPiece reads
// them in this order, so the two must change together.
size_t EncodePathPiece(const CPathPieceValues& v, CPieceCodeState& state, unsigned char* out)
{
    const unsigned char flags = FlagsOf(v, state);
    unsigned char* at = out;
    *at++ = flags;
    if (flags & kStart)
    {
        Put(at, v.x0);
        Put(at, v.y0);
    }
    if (flags & kGravity)
        Put(at, v.g);
    if (flags & kTime)
        Put(at, v.T);
    if (flags & kVelocity)
    {
        Put(at, v.vx);
        Put(at, v.vy);
    }
    if (flags & kEnd)
    {
        Put(at, v.x1);
        Put(at, v.y1);
    }
    if (flags & kPixelStep)
        Put(at, v.pixelStep);
    // The state takes the piece's own end and gravity whether they were written or not.
    state = {v.x1, v.y1, v.g, true};
    // This equals LengthOf(flags), which is what PathPieceCodeLength reports.
    return static_cast<size_t>(at - out);
}

size_t DecodePathPiece(const unsigned char* in, size_t available, CPieceCodeState& state,
                       CTalusimPathSegment& piece)
{
    if (available == 0)
        return 0;
    const unsigned char flags = in[0];
    const size_t length = LengthOf(flags);
    // A short buffer, the unused high bit, or a first piece without its start gives 0, and the
    // state and piece stay as they were.
    if (length > available || (flags & 0x80) != 0 || (!state.any && !(flags & kStart)))
        return 0;
    const unsigned char* at = in + 1;
    Values v;
    v.straight = (flags & kStraight) != 0;
    // Fields that were left out take the previous end, the previous gravity (0.0 before any
    // piece), and zero time and velocity from the CPathPieceValues defaults.
    v.x0 = state.endX;
    v.y0 = state.endY;
    if (flags & kStart)
    {
        v.x0 = Take<double>(at);
        v.y0 = Take<double>(at);
    }
    v.g = state.any ? state.g : 0.0;
    if (flags & kGravity)
        v.g = Take<double>(at);
    if (flags & kTime)
        v.T = Take<double>(at);
    if (flags & kVelocity)
    {
        v.vx = Take<double>(at);
        v.vy = Take<double>(at);
    }
    if (flags & kEnd)
    {
        v.x1 = Take<double>(at);
        v.y1 = Take<double>(at);
    }
    else
    {
        // This is the FlightEnd call the encoder used to decide the end could be left out, so the
        // end comes back with the same bits.
        FlightEnd(v.x0, v.y0, v.vx, v.vy, v.T, v.g, v.x1, v.y1);
    }
    v.pixelStep = (flags & kPixelStep) ? Take<int>(at) : kDefaultPixelStep;
    piece.SetParameters(v.straight, v.x0, v.y0, v.x1, v.y1, v.T, v.g, v.vx, v.vy);
    // SetPixelStep is called only when the step differs from the piece's current one.
    if (v.pixelStep != piece.GetPixelStep())
        piece.SetPixelStep(v.pixelStep);
    state = {v.x1, v.y1, v.g, true};
    return length;
}
