#include "platform/sandbox/SystemCallFilter.h"

#include <fcntl.h>
#include <linux/seccomp.h>
#include <seccomp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>

namespace sandbox {

namespace {

using Filter = std::unique_ptr<void, decltype(&seccomp_release)>;

bool refuse(const Filter& filter, int call, int error = EPERM) {
    return seccomp_rule_add(filter.get(), SCMP_ACT_ERRNO(error), call, 0) == 0;
}

bool refuseWhen(const Filter& filter, int call, const scmp_arg_cmp& condition) {
    return seccomp_rule_add(filter.get(), SCMP_ACT_ERRNO(EPERM), call, 1, condition) == 0;
}

bool addRules(const Filter& filter, const FilterChoice& choice) {
    bool added = true;
    for (const int call :
         {// starting a program
          SCMP_SYS(execve), SCMP_SYS(execveat),
          // writing into another process
          SCMP_SYS(process_vm_writev),
          // mounts and kernel code
          SCMP_SYS(mount), SCMP_SYS(umount2), SCMP_SYS(pivot_root), SCMP_SYS(move_mount),
          SCMP_SYS(fsopen), SCMP_SYS(fsmount), SCMP_SYS(open_tree), SCMP_SYS(kexec_load),
          SCMP_SYS(kexec_file_load), SCMP_SYS(init_module), SCMP_SYS(finit_module),
          SCMP_SYS(delete_module),
          // io_uring opens sockets and files where no filter sees them
          SCMP_SYS(io_uring_setup), SCMP_SYS(io_uring_enter), SCMP_SYS(io_uring_register),
          // cutting a file short by its name, or with creat's implied O_TRUNC:
          // older Landlock cannot refuse these
          SCMP_SYS(truncate), SCMP_SYS(creat)}) {
        added = refuse(filter, call) && added;
    }
    if (!choice.allowTracing) {
        added = refuse(filter, SCMP_SYS(ptrace)) && added;
    }
    // No new connection and no socket offered: the display's connection is
    // open already, and a local socket in a folder may lead to a bus that
    // starts programs. A local socket may still be made, in pairs.
    added = refuseWhen(filter, SCMP_SYS(socket), SCMP_A0(SCMP_CMP_NE, AF_UNIX)) && added;
    for (const int call : {SCMP_SYS(connect), SCMP_SYS(bind), SCMP_SYS(listen)}) {
        added = refuse(filter, call) && added;
    }
    added = refuseWhen(filter, SCMP_SYS(sendto), SCMP_A4(SCMP_CMP_NE, 0)) && added;
    // A terminal the program was started from is open already, out of
    // Landlock's reach: typing into it would have its shell run a command.
    for (const unsigned long request : {TIOCSTI, TIOCLINUX}) {
        added = refuseWhen(filter, SCMP_SYS(ioctl), SCMP_A1(SCMP_CMP_EQ, request)) && added;
    }
    added =
        refuseWhen(filter, SCMP_SYS(open), SCMP_A1(SCMP_CMP_MASKED_EQ, O_TRUNC, O_TRUNC)) && added;
    added = refuseWhen(filter, SCMP_SYS(openat), SCMP_A2(SCMP_CMP_MASKED_EQ, O_TRUNC, O_TRUNC)) &&
            added;
    // openat2 hides its flags from a filter; callers fall back on openat when
    // the kernel seems not to know it.
    added = refuse(filter, SCMP_SYS(openat2), ENOSYS) && added;
    return added;
}

}  // namespace

bool filterSystemCalls(const FilterChoice& choice) {
    Filter filter{seccomp_init(SCMP_ACT_ALLOW), seccomp_release};
    if (!filter) {
        return false;
    }
    // A call through another architecture's entry is refused as well, not
    // answered by ending the process.
    if (seccomp_attr_set(filter.get(), SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_ERRNO(EPERM)) != 0 ||
        seccomp_attr_set(filter.get(), SCMP_FLTATR_CTL_TSYNC, 1) != 0 ||
        !addRules(filter, choice)) {
        return false;
    }
    return seccomp_load(filter.get()) == 0;
}

bool kernelFiltersSystemCalls() {
    const std::uint32_t action = SECCOMP_RET_ERRNO;
    return syscall(SYS_seccomp, SECCOMP_GET_ACTION_AVAIL, 0, &action) == 0;
}

}  // namespace sandbox
