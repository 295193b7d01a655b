// Puts the frames of the disc program on the player's frames. The disc
// program stores a frame at every one of its time steps, and each throw has
// a time step of its own; the player's frames are evenly spaced in time over
// the run, so that frame k shows every disc at one moment, and a run of any
// size keeps a bounded number of states: once the cap is passed, every second
// frame goes and the spacing doubles (after the first throw, once the throw
// that passed it is made). End points and barrier and collector hits do not
// come from these frames and stay exact.
//
// The time line is that of the throws made, not of the throws asked: a run
// that stops before its last throw, or whose throw fails partway, keeps the
// frames of the throws it made exactly as a run of only those throws would.
#pragma once

#include <cstddef>
#include <vector>
#include "discs/DiscEnt.h"

struct DiscFrame;

// About 100 MB of states, whatever the rock count.
constexpr size_t kMaxThrowStates = 1000000;

class CDiscFrameSampler
{
public:
    CDiscFrameSampler(CDiscEnt& results, size_t maxStates);

    // The next throw spans `start` to `end` on the run's time line: every
    // throw spans 0 to its end time when the throws are independent, and
    // each follows the one before when they are not.
    void BeginThrow(double start, double end);
    // One frame of one disc, `track` its track in the results. Frame k holds
    // the disc's state at the first time step at or after k x the spacing; a
    // disc's first state goes to the frame at or before its start.
    void Add(int track, const DiscFrame& frame);
    // The throw begun last is made: its frames are kept.
    void EndThrow();
    // The throw begun last did not finish: its states go, and the frames are
    // again those of the throws made before it.
    void DropThrow();
    // After the last throw made: every disc's last state stands on the last
    // frame, at the end of that throw, and the results learn the frames'
    // spacing.
    void Finish();

    double GetFrameSeconds() const { return m_dFrameSeconds; }

private:
    int FrameAt(double time) const;
    int FrameOfEnd(double end) const;
    void Store(int track, int frame, const DiscFrame& f);
    // Halves the frames while the results hold more than `states` states.
    void ThinIfAbove(size_t states);

    CDiscEnt& m_results;
    const size_t m_maxStates;
    double m_throwStart = 0.0;
    double m_throwEnd = 0.0;
    double m_madeEnd = 0.0;         // where the throws made end
    int m_throwsMade = 0;
    double m_dFrameSeconds = 0.0;   // 0 until the first time step is seen
    int m_lastFrame = 0;            // the frame of the present throw's end
    std::vector<CDiscStateRecord> m_latest;   // per track, its newest state

    // What the throw under way found, to go back to should it not finish.
    struct Before {
        CDiscEnt::StatesMark states;
        std::vector<CDiscStateRecord> latest;
        double frameSeconds = 0.0;
        int lastFrame = 0;
    } m_before;
};
