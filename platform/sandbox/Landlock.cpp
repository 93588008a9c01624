/*
 * Wraps the three Landlock system calls. kernelAbi asks for the version, and the two mask builders
 * add only the rights that version knows, so a ruleset never names rights the kernel lacks.
 * Ruleset::create passes the attributes cut to the length that ABI reads, grantBeneath adds path
 * rules to the ruleset's descriptor, and restrictThisThread applies it to the caller. A Ruleset
 * owns its descriptor and can be moved but not assigned.
 */
#include "platform/sandbox/Landlock.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

// Debian bookworm's kernel headers stop at ABI 2; the rights of later ABIs
// are fixed by the kernel's interface and are named here where they lack.
#ifndef LANDLOCK_ACCESS_FS_TRUNCATE
#define LANDLOCK_ACCESS_FS_TRUNCATE (1ULL << 14)
#endif
#ifndef LANDLOCK_ACCESS_FS_IOCTL_DEV
#define LANDLOCK_ACCESS_FS_IOCTL_DEV (1ULL << 15)
#endif
#ifndef LANDLOCK_ACCESS_NET_BIND_TCP
#define LANDLOCK_ACCESS_NET_BIND_TCP (1ULL << 0)
#define LANDLOCK_ACCESS_NET_CONNECT_TCP (1ULL << 1)
#endif
#ifndef LANDLOCK_SCOPE_ABSTRACT_UNIX_SOCKET
#define LANDLOCK_SCOPE_ABSTRACT_UNIX_SOCKET (1ULL << 0)
#define LANDLOCK_SCOPE_SIGNAL (1ULL << 1)
#endif

namespace sandbox::landlock {

namespace {

// The kernel's ruleset attributes as of ABI 6; older kernels read a prefix.
struct RulesetAttributes {
    // The fields are laid out in the order of the kernel's landlock_ruleset_attr (files, network,
    // scopes), so a prefix of this struct is what an older ABI reads.
    std::uint64_t handledFiles;
    std::uint64_t handledNetwork;
    std::uint64_t scoped;
};

// ABI 1 to 3 pass only the file mask (8 bytes), ABI 4 and 5 add network (16), and ABI 6 on passes
// all three (24).
std::size_t attributesSize(int abi) {
    if (abi >= 6) {
        return sizeof(RulesetAttributes);
    }
    return abi >= 4 ? offsetof(RulesetAttributes, scoped)
                    : offsetof(RulesetAttributes, handledNetwork);
}

}  // namespace

int kernelAbi() {
    const long abi =
        syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    // With a null attribute, size 0 and the version flag, the call answers the ABI number; any
    // failure is reported as 0.
    return abi > 0 ? static_cast<int>(abi) : 0;
}

std::uint64_t fileWrites(int abi) {
    std::uint64_t rights = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_MAKE_REG;
    if (abi >= 3) {
        // From ABI 3 truncating is a handled right, so a granted folder must allow it as well, or
        // opening with O_TRUNC there is refused.
        rights |= LANDLOCK_ACCESS_FS_TRUNCATE;
    }
    return rights;
}

Handled fileChangesAndPrograms(int abi) {
    if (abi < 1) {
        // An all-zero mask: there is no Landlock to hand it to.
        return {};
    }
    // Reading files and folders stays free: the toolkit loads its plugins,
    // fonts and pictures when it first needs them.
    std::uint64_t files =
        LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR |
        LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR |
        LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG | LANDLOCK_ACCESS_FS_MAKE_SOCK |
        LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
    if (abi >= 2) {
        // REFER is handled from ABI 2, so links and renames that move a file into another folder
        // are refused.
        files |= LANDLOCK_ACCESS_FS_REFER;
    }
    if (abi >= 3) {
        files |= LANDLOCK_ACCESS_FS_TRUNCATE;
    }
    if (abi >= 5) {
        // ioctl on device files is handled only from ABI 5.
        files |= LANDLOCK_ACCESS_FS_IOCTL_DEV;
    }
    return {.files = files};
}

Handled connectionsAndScopes(int abi) {
    Handled handled;
    if (abi >= 4) {
        handled.network = LANDLOCK_ACCESS_NET_BIND_TCP | LANDLOCK_ACCESS_NET_CONNECT_TCP;
    }
    if (abi >= 6) {
        handled.scopes = LANDLOCK_SCOPE_ABSTRACT_UNIX_SOCKET | LANDLOCK_SCOPE_SIGNAL;
    }
    return handled;
}

std::optional<Ruleset> Ruleset::create(const Handled& handled, int abi) {
    if (abi < 1) {
        // No system call is made at all when the ABI is below 1.
        return std::nullopt;
    }
    const RulesetAttributes attributes{handled.files, handled.network, handled.scopes};
    const long fd = syscall(SYS_landlock_create_ruleset, &attributes, attributesSize(abi), 0);
    if (fd < 0) {
        return std::nullopt;
    }
    // The private constructor is reached only here, so each Ruleset wraps a descriptor the kernel
    // has just handed out.
    return Ruleset{static_cast<int>(fd)};
}

Ruleset::Ruleset(Ruleset&& other) noexcept : m_fd{other.m_fd} {
    // The moved-from object gets -1 so its destructor does not close the descriptor it has just
    // passed on.
    other.m_fd = -1;
}

Ruleset::~Ruleset() {
    if (m_fd >= 0) {
        close(m_fd);
    }
}

bool Ruleset::grantBeneath(const std::filesystem::path& folder, std::uint64_t files) {
    // O_PATH opens the folder without read rights, which Landlock's path rule needs only as a
    // handle; it is closed after the rule call whether or not that call succeeds.
    const int folderFd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        return false;
    }
    // The allowed rights must lie within the files the ruleset handles, or the kernel refuses the
    // rule; for example, fileWrites lies within fileChangesAndPrograms for the same ABI.
    const landlock_path_beneath_attr rule{.allowed_access = files, .parent_fd = folderFd};
    const long added = syscall(SYS_landlock_add_rule, m_fd, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
    close(folderFd);
    return added == 0;
}

int restrictThisThread(int rulesetFd) {
    // errno is read right after the failed call, before anything else can change it.
    return syscall(SYS_landlock_restrict_self, rulesetFd, 0) == 0 ? 0 : errno;
}

}  // namespace sandbox::landlock
