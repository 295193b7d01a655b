// The straight pieces of a thrown disc's rock path. The disc's centre is
// followed state by state; a piece goes on while every state since it began
// lies within the tolerance of it (of the piece itself, not only of its
// line), and ends at the last state that kept it so: where the disc turns
// back, the piece ends at the turning point. A disc rolling down a straight
// stretch of slope makes one piece and a flight a few, instead of a piece at
// every state.
#pragma once

class CDiscPathPieces
{
public:
    // A new piece begins at (x, y); every state the pieces are given will lie
    // within `tolerance` of them.
    void Start(double x, double y, double tolerance);
    // The disc's centre is at (x, y). True when the piece under way had to
    // end before this point: it ends at (endX, endY), where the next begins.
    // A state nearer than a tenth of the tolerance to the newest one taken
    // is passed over.
    bool Add(double x, double y, double& endX, double& endY);
    // The disc's last state, taken however near it is: the pieces end there.
    bool Finish(double x, double y, double& endX, double& endY);
    // The newest point of the piece under way; false while it has none
    // beyond its start.
    bool Pending(double& x, double& y) const;

private:
    void Begin(double x, double y);
    bool Take(double x, double y, double& endX, double& endY);
    bool Fits(double x, double y);

    double m_startX = 0, m_startY = 0;
    double m_newestX = 0, m_newestY = 0;
    double m_tolerance = 0;
    // How far from the start the piece's farthest state so far lies.
    double m_reach = 0;
    // The directions from the start that keep every state so far within the
    // tolerance of the piece's line: m_low to m_high about m_reference, once
    // a state is far enough.
    bool m_aimed = false;
    double m_reference = 0, m_low = 0, m_high = 0;
};
