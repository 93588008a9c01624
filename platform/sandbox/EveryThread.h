#pragma once

// Landlock restricts only the thread that asks, and the kernels of today have
// no way to restrict a whole process at once; threads started later inherit
// their creator's restriction. So each thread that exists is interrupted by a
// signal whose handler restricts it, the calling thread last.
namespace sandbox {

// Restricts every thread of the process with the Landlock ruleset `rulesetFd`.
// True when each one has taken it; false when one refused it or did not
// answer (a thread that blocks every signal cannot be reached so).
bool restrictEveryThread(int rulesetFd);

}  // namespace sandbox
