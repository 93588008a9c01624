#pragma once

// A seccomp filter on every thread of the process, for the rest of its life:
// the calls that start a program, reach into another process, change what is
// mounted or loaded into the kernel, open a socket of any family but a local
// (Unix) one, make a new connection, offer a socket, send to an address,
// type into a terminal, or cut a file short, fail with EPERM. A refused call is a failed call,
// never the end of the process: a library may try and carry on.
namespace sandbox {

struct FilterChoice {
    // The sanitizer runtime stops the world with ptrace to look for leaks
    // when the process ends.
    bool allowTracing = false;
};

// True when the kernel has taken the filter for every thread.
bool filterSystemCalls(const FilterChoice& choice);

// Whether the kernel can filter calls with an errno answer; asks without
// filtering anything.
bool kernelFiltersSystemCalls();

}  // namespace sandbox
