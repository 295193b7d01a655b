// The pieces of a rock path as the program keeps them: a few bytes each, one
// after the other, rather than an 80-byte object per piece. A survey profile
// surveyed every metre gives each rock two pieces a metre, thousands a rock,
// and ten thousand rocks tens of millions of pieces: their size decides
// whether a run fits in memory at all.
//
// A piece is written as a byte of flags and only the values that the pieces
// before it do not already say:
//   - its start, unless it starts exactly where the piece before it ended
//     (every flight does);
//   - its gravity, unless it is the one before's (the run's, always);
//   - its time and velocity, unless they are zero (a straight piece's);
//   - its end, unless the flight's own equations give exactly that end from
//     its start, velocity, time and gravity (every flight the engine reports:
//     it closes its flights with the end it computes from them);
//   - its pixel step, unless it is the default.
// "Exactly" is bit for bit, so that every piece reads back as the same
// doubles and a saved file is the same text as before.
#pragma once

#include <cstddef>

#include "model/TalusimPathSegment.h"

// Every value of one piece, as CTalusimPathSegment::GetParameters gives them,
// and its pixel step.
struct CPathPieceValues
{
    bool straight = true;
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0, T = 0.0, g = 0.0, vx = 0.0, vy = 0.0;
    int pixelStep = 4;
};

// What the pieces already coded say about the next one.
struct CPieceCodeState
{
    double endX = 0.0, endY = 0.0;
    double g = 0.0;
    bool any = false;   // a piece came before
};

// The most bytes one piece takes: the flags, eight doubles and a pixel step.
inline constexpr size_t kMaxPieceCodeBytes = 1 + 8 * sizeof(double) + sizeof(int);
// A straight piece that starts where the one before ended, with the same
// gravity and no time or velocity: a flag byte and its end. What a thinned
// path's chords take each.
inline constexpr size_t kJoinedStraightCodeBytes = 1 + 2 * sizeof(double);

// Writes the piece after the pieces `state` describes into out (room for
// kMaxPieceCodeBytes) and returns its length; `state` then describes the
// pieces with this one.
size_t EncodePathPiece(const CTalusimPathSegment& piece, CPieceCodeState& state, unsigned char* out);
// The same from the values themselves, with no piece built for them: what a
// computation files, once for every piece the engine reports.
size_t EncodePathPiece(const CPathPieceValues& values, CPieceCodeState& state, unsigned char* out);
// The length EncodePathPiece would give, without writing.
size_t PathPieceCodeLength(const CTalusimPathSegment& piece, const CPieceCodeState& state);
// Reads one piece from `in` (at most `available` bytes), as EncodePathPiece
// wrote it after the pieces `state` describes; returns the bytes read, 0 when
// they do not hold a whole piece.
size_t DecodePathPiece(const unsigned char* in, size_t available, CPieceCodeState& state,
                       CTalusimPathSegment& piece);
