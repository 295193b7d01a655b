// What a Throw Discs run will cost, told before it starts: every throw's
// steps and roughly how long they take, the discs dependent throws carry
// included.
#pragma once

#include <string>

class CTalusimDoc;

struct CThrowCost {
    int rocks = 0;
    int seeders = 0;
    bool dependent = false;
    // The first throw's time step and steps (at the seeders' mean masses and
    // speeds); the last throw's, which for dependent discs carries every disc
    // thrown before it. Steps are counts the loop would take, as doubles: a
    // count past what the disc program can count is still told.
    double firstStep = 0.0, firstSteps = 0.0;
    double lastStep = 0.0, lastSteps = 0.0;
    int lastDiscs = 0;
    // A throw of discs of the seeders' mean masses and speeds, and the
    // throw of the most steps (the fastest or heaviest draw, or the most
    // discs carried).
    double meanStep = 0.0, meanSteps = 0.0;
    double shortestStep = 0.0, mostSteps = 0.0;
    double totalSteps = 0.0;
    // Roughly how long all the throws take, in seconds.
    double seconds = 0.0;
    // Discs that leave the slope (past its ends) before the run ends:
    // carried on, they fall ever faster, and the steps of every later throw
    // shrink with their speed.
    int leavers = 0;
    // False when a throw would take more time steps than the disc program
    // counts: such a run can't be made.
    bool Countable() const;
};

// Estimates a run before it starts, from the case written at the seeders'
// mean masses and speeds into `folder` and from the very discs the run will
// draw (looked at ahead; the random sequence is put back where it stood).
// For dependent discs the throws are run on without the document (within a
// second or two), which tells where the discs go: at rest, or over a pile
// and off the slope. False when the case can't be made (the run itself then
// says what is wrong).
bool EstimateThrowCost(CTalusimDoc& doc, const std::string& folder, CThrowCost& cost);

// The question before a long run: its steps, roughly how long, and what makes
// the steps many.
std::string ThrowCostQuestion(CTalusimDoc& doc, const CThrowCost& cost);
// Why a run that takes more steps than can be counted is not started, and
// what to change.
std::string ThrowCountRefusal(CTalusimDoc& doc, const CThrowCost& cost);
// What to change when one throw turned out to take more steps than can be
// counted (a sampled disc faster or heavier than the mean).
std::string ThrowCountAdvice(CTalusimDoc& doc);
