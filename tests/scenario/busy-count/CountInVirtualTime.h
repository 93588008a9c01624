#pragma once

// A machine that takes this long for each step of the busy count, in virtual
// milliseconds.
constexpr double kVirtualMsPerCountStep = 0.001;
