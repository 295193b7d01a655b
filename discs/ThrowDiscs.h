// Throw Discs on a document.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include "discs/DiscFrameSampler.h"

class CTalusimDoc;

// Runs the disc program once per rock; false (with the reason, also shown to
// the user unless cancelled) when the run did not finish. A throw after the
// first that can't be made or fails partway stops the run, which keeps the
// throws made before it exactly as a complete run of that many throws; a
// first throw that fails leaves the document as it was, and Cancel clears the
// results. The results keep at most about `maxStoredStates` states for the
// player.
bool ThrowDiscs(CTalusimDoc* document, std::string* error = nullptr, size_t maxStoredStates = kMaxThrowStates);

// For tests only: from throw `throwNumber` on (counted from 1) the case goes
// to a folder that does not exist, so that the run fails there as it does on
// a file that can't be written; 0 (the default) turns it off.
void SetThrowDiscsCaseFailureForTest(int throwNumber);

// For tests only: from throw `throwNumber` on (counted from 1) the disc
// program stops a third or so of the way through the throw, after it has
// handed over that much of it, as it does when it fails (its lists full, a
// position no longer a number); 0 (the default) turns it off.
void SetThrowDiscsProgramFailureForTest(int throwNumber);

struct DiscFrame;
// For tests only: sees every state the disc program hands Throw Discs, every
// step of every throw, with the disc's track (numbered from 1 in the order
// the discs were thrown), before the frames are thinned for the player. An
// empty function (the default) turns it off.
void SetThrowDiscsFrameWatchForTest(std::function<void(int track, const DiscFrame&)> watch);
