#pragma once

#include "platform/win32/Types.h"

// The module's variables, for tests: to look at, and to start a run afresh.
// The forms know the module by mAVICtrl.h alone.
namespace mAVICtrl {

struct State {
    bool mClassInitialised{false};
    win32::HWND mAnimWindow{0};
    win32::HMODULE mAnimLibrary{0};
};
const State& state();
void resetState();

}  // namespace mAVICtrl
