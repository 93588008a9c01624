/*
 * Locks the process in two steps on top of the Landlock and seccomp helpers, with the Landlock ABI
 * capped by LockChoice. lockFilesAndPrograms sets no-new-privileges and restricts only the calling
 * thread, so it must run before other threads start for them to inherit it.
 * lockConnectionsAndCalls later restricts every existing thread with the network and scope rights,
 * then loads the system call filter. The sanitizer build skips that per-thread Landlock step,
 * leaves ptrace allowed and grants writes beneath its report folder. describeKernelLock only asks
 * the kernel.
 */
#include "platform/sandbox/KernelLock.h"

#include <sys/prctl.h>

#include <algorithm>

#include "platform/sandbox/EveryThread.h"
#include "platform/sandbox/Landlock.h"
#include "platform/sandbox/SystemCallFilter.h"

namespace sandbox {

namespace {

// The sanitizer build (make sanitize) writes its reports into one folder and
// stops every thread with ptrace to find leaks. Its threads must share one
// Landlock domain for that, which restricting them one by one does not give.
#ifdef ONLYAGAME_SANITIZER_REPORTS
constexpr bool KeepSanitizerRuntime = true;
constexpr const char* SanitizerReports = ONLYAGAME_SANITIZER_REPORTS;
#else
constexpr bool KeepSanitizerRuntime = false;
constexpr const char* SanitizerReports = "";
#endif

int usableAbi(const LockChoice& choice) {
    // Takes the lower of what the kernel offers and the cap; for example, kernel 7 and cap 3 give
    // 3, and a kernel without Landlock gives 0, which later makes Ruleset::create answer nothing.
    return std::min(landlock::kernelAbi(), choice.landlockAbiCap);
}

}  // namespace

bool lockFilesAndPrograms(const LockChoice& choice) {
    // The kernel requires no-new-privileges before an unprivileged thread may restrict itself; if
    // prctl refuses, nothing is locked.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        return false;
    }
    const int abi = usableAbi(choice);
    auto ruleset = landlock::Ruleset::create(landlock::fileChangesAndPrograms(abi), abi);
    if (!ruleset) {
        return false;
    }
    if (KeepSanitizerRuntime) {
        // Write rights are granted only beneath the report folder; every other handled right stays
        // refused there too.
        ruleset->grantBeneath(SanitizerReports, landlock::fileWrites(abi));
    }
    return landlock::restrictThisThread(ruleset->descriptor()) == 0;
}

bool lockConnectionsAndCalls(const LockChoice& choice) {
    const int abi = usableAbi(choice);
    const landlock::Handled handled = landlock::connectionsAndScopes(abi);
    bool locked = true;
    // Below ABI 4 both masks are zero, so this Landlock step is skipped, locked stays true and
    // only the filter decides; for example, ABI 3 gives network 0 and scopes 0.
    if (!KeepSanitizerRuntime && (handled.network != 0 || handled.scopes != 0)) {
        const auto ruleset = landlock::Ruleset::create(handled, abi);
        locked = ruleset && restrictEveryThread(ruleset->descriptor());
    }
    if (!choice.filterSystemCalls) {
        return locked;
    }
    // The filter is loaded first and whatever Landlock answered, so a failed Landlock step still
    // leaves the filter in place.
    return filterSystemCalls({.allowTracing = KeepSanitizerRuntime}) && locked;
}

std::string describeKernelLock() {
    const int abi = landlock::kernelAbi();
    std::string landlockPart = "no Landlock";
    if (abi > 0) {
        landlockPart = "Landlock ABI " + std::to_string(abi) + " (files, programs";
        if (landlock::connectionsAndScopes(abi).network != 0) {
            landlockPart += ", TCP";
        }
        // Scopes start at ABI 6, TCP at ABI 4: ABI 5 reads "Landlock ABI 5 (files, programs,
        // TCP)".
        landlockPart += landlock::connectionsAndScopes(abi).scopes != 0 ? ", scopes)" : ")";
    }
    std::string line = "Kernel lock: " + landlockPart + ", " +
                       (kernelFiltersSystemCalls() ? "seccomp" : "no seccomp");
    if (KeepSanitizerRuntime) {
        line += std::string("; for the sanitizers: ptrace, TCP and scopes open, writes beneath ") +
                SanitizerReports;
    }
    return line;
}

bool keepsSanitizerRuntime() {
    return KeepSanitizerRuntime;
}

}  // namespace sandbox
