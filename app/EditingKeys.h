// The keys an edit control works with itself. The frame's accelerators and
// key handling come after them: Ctrl+C in a prompt line holding text copies
// that text, not the frame's picture.
#pragma once

#include <windows.h>

// True when msg is a key press of one of an edit control's editing keys
// (Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Z, Ctrl+A, Ctrl+Insert, Shift+Insert, Delete,
// Shift+Delete, Backspace) bound for an edit control that has something to
// work on: text to copy, cut, select or delete (pasting and undoing need none).
bool IsEditControlsOwnKey(const MSG& msg);
