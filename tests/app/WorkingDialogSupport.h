// What the tests of long runs share: a fixture that shows the Working dialog
// from the first rock on, and a way to find the dialog while the run pumps.
#pragma once

#include "ShellFixture.h"

#include <windows.h>

#include <chrono>

#include "model/ComputeProgress.h"
#include "res/dialogs-compute.h"

class WorkingDialogAtOnce : public ShellTest {
protected:
    void SetUp() override {
        savedShowDelay = CComputeProgress::GetShowDelay();
        CComputeProgress::SetShowDelay(std::chrono::milliseconds(0));
    }
    void TearDown() override { CComputeProgress::SetShowDelay(savedShowDelay); }
    std::chrono::milliseconds savedShowDelay{};
};

// The Working dialog that is up, or null.
inline HWND ShownWorkingDialog() {
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND h, LPARAM out) {
            if (::IsWindowVisible(h) && ::GetDlgItem(h, IDC_WORKING_MESSAGE) != nullptr) {
                *reinterpret_cast<HWND*>(out) = h;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}
