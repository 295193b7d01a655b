// A key held down in the thread's keyboard state while the object lives, as
// a user holds Ctrl or Shift while pressing another key or clicking.
#pragma once

#include <cstring>

#include "framework/Afx.h"

struct HoldingKey {
    BYTE saved[256] = {};
    explicit HoldingKey(int key)
    {
        ::GetKeyboardState(saved);
        BYTE state[256];
        std::memcpy(state, saved, sizeof state);
        state[key] |= 0x80;
        ::SetKeyboardState(state);
    }
    ~HoldingKey() { ::SetKeyboardState(saved); }
    HoldingKey(const HoldingKey&) = delete;
    HoldingKey& operator=(const HoldingKey&) = delete;
};

struct HoldingCtrl : HoldingKey {
    HoldingCtrl() : HoldingKey(VK_CONTROL) {}
};
