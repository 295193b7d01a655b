#include "discs/DiscPathPieces.h"

#include <algorithm>
#include <cmath>

// How the tolerance is shared out, in fractions of it. A state within kStep
// of the newest state taken is passed over: it lies that near a state the
// pieces hold. A state taken lies within kAcross of its piece's line, ahead
// of the piece's start (the directions it leaves open), and no farther from
// the start than kBeyond past the piece's end: so within kAcross of the
// piece, or past its end and within hypot(kAcross, kBeyond) of it. With the
// step added both stay within the tolerance: 0.1 + hypot(0.8, 0.4) < 1.
namespace {
constexpr double kTwoPi = 6.28318530717958647692;
constexpr double kStep = 0.1;
constexpr double kAcross = 0.8;
constexpr double kBeyond = 0.4;
}

void CDiscPathPieces::Start(double x, double y, double tolerance)
{
    m_tolerance = tolerance;
    Begin(x, y);
}

void CDiscPathPieces::Begin(double x, double y)
{
    m_startX = m_newestX = x;
    m_startY = m_newestY = y;
    m_reach = 0;
    m_aimed = false;
    m_low = m_high = 0;
}

bool CDiscPathPieces::Fits(double x, double y)
{
    const double dx = x - m_startX, dy = y - m_startY;
    const double d = std::hypot(dx, dy);
    // A disc that turns back ends its piece at the turn: the piece would
    // otherwise stop short of where it went.
    if (d < m_reach - kBeyond * m_tolerance)
        return false;
    // The piece's end must lie in the directions the states so far leave
    // open, however near the start it is (once aimed, the reach keeps it
    // far enough from the start for its direction to mean something).
    const double a = std::atan2(dy, dx);
    const double relative = m_aimed ? std::remainder(a - m_reference, kTwoPi) : 0.0;
    if (relative < m_low || relative > m_high)
        return false;
    // A state beside the start lies near every piece from there, whatever
    // its direction; one farther narrows the directions.
    const double across = kAcross * m_tolerance;
    if (d > across) {
        const double half = std::asin(across / d);
        if (!m_aimed) {
            m_aimed = true;
            m_reference = a;
            m_low = -half;
            m_high = half;
        } else {
            m_low = std::max(m_low, relative - half);
            m_high = std::min(m_high, relative + half);
        }
    }
    m_reach = std::max(m_reach, d);
    return true;
}

bool CDiscPathPieces::Add(double x, double y, double& endX, double& endY)
{
    if (std::hypot(x - m_newestX, y - m_newestY) < kStep * m_tolerance)
        return false;
    return Take(x, y, endX, endY);
}

bool CDiscPathPieces::Finish(double x, double y, double& endX, double& endY)
{
    if (x == m_newestX && y == m_newestY)
        return false;
    return Take(x, y, endX, endY);
}

bool CDiscPathPieces::Take(double x, double y, double& endX, double& endY)
{
    bool ended = false;
    if (!Fits(x, y)) {
        endX = m_newestX;
        endY = m_newestY;
        ended = true;
        Begin(m_newestX, m_newestY);
        Fits(x, y);
    }
    m_newestX = x;
    m_newestY = y;
    return ended;
}

bool CDiscPathPieces::Pending(double& x, double& y) const
{
    if (m_newestX == m_startX && m_newestY == m_startY)
        return false;
    x = m_newestX;
    y = m_newestY;
    return true;
}
