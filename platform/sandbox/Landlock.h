#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

// Linux's unprivileged sandbox, asked for what the running kernel offers. A
// ruleset names the rights it handles; a handled right that no rule grants is
// refused to every thread restricted by it, and to everything they start.
namespace sandbox::landlock {

// The ABI version the kernel offers, 0 where it has no Landlock (or it is
// turned off). Asking locks nothing.
int kernelAbi();

// What a ruleset handles, for the ABI it is made for.
struct Handled {
    std::uint64_t files = 0;
    std::uint64_t network = 0;
    std::uint64_t scopes = 0;
};

// Every right that changes a file or a folder, and running a program.
Handled fileChangesAndPrograms(int abi);
// TCP binds and connects, abstract Unix sockets and signals beyond the
// process: the rights the program still needs until its display is connected.
Handled connectionsAndScopes(int abi);

// A ruleset, closed with the object.
class Ruleset {
public:
    // Nothing when the kernel refuses it (no Landlock, or rights it lacks).
    static std::optional<Ruleset> create(const Handled& handled, int abi);
    Ruleset(Ruleset&& other) noexcept;
    Ruleset& operator=(Ruleset&&) = delete;
    ~Ruleset();

    // Grants the file rights of `files` beneath `folder`; false if it cannot.
    bool grantBeneath(const std::filesystem::path& folder, std::uint64_t files);
    int descriptor() const { return m_fd; }

private:
    explicit Ruleset(int fd) : m_fd{fd} {}
    int m_fd{-1};
};

// Restricts the calling thread (only it) for the rest of its life; answers
// 0 or the errno of the refusal. Safe to call from a signal handler.
int restrictThisThread(int rulesetFd);

// The rights granted where a file may be written, and the ones that write.
std::uint64_t fileWrites(int abi);

}  // namespace sandbox::landlock
