/*
 * Checks, in a forked child, which system calls the program's two-step kernel lock refuses on each
 * of three threads. It does this for the running kernel and for Landlock capped at ABI 2, each
 * with and without the system call filter. The fixture makes a scratch folder with two files and
 * three listeners before the child locks. Table gives each call's refusal by the filter and by
 * Landlock, and expectedAnswer combines them with the choice and the kernel's ABI into the errno
 * the child should report. Two smaller tests check that handled rights only grow with the ABI and
 * that the lock's one-line description matches the kernel.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>

#include "platform/sandbox/KernelLock.h"
#include "platform/sandbox/Landlock.h"
#include "tests/sandbox/LockedChild.h"

namespace {

using locktest::Setting;

// The listeners and files the child's calls aim at, made unlocked.
class KernelLock : public ::testing::Test {
protected:
    // The listeners exist before the child runs, so a connection the lock allows succeeds instead
    // of failing for want of a peer.
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_setting.folder = m_folder.path().toStdString();
        m_setting.keptFile = m_setting.folder + "/kept";
        std::ofstream(m_setting.keptFile) << "kept as it is\n";
        m_setting.cutFile = m_setting.folder + "/cut";
        std::ofstream(m_setting.cutFile) << "kept as it is\n";
        m_setting.localSocket = m_setting.folder + "/local";
        // The process id keeps this abstract name apart from other runs, since abstract names
        // belong to no folder.
        m_setting.abstractSocket = "onlyagame-lock-test-" + std::to_string(getpid());
        m_setting.plugin = QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath))
                               .filePath("platforms/libqoffscreen.so")
                               .toStdString();

        sockaddr_un local{};
        local.sun_family = AF_UNIX;
        std::strncpy(local.sun_path, m_setting.localSocket.c_str(), sizeof local.sun_path - 1);
        listenOn(AF_UNIX, reinterpret_cast<const sockaddr*>(&local), sizeof local);

        sockaddr_un abstract{};
        abstract.sun_family = AF_UNIX;
        // sun_path[0] stays zero from the initializer, which makes the name abstract, and the name
        // follows it.
        std::memcpy(abstract.sun_path + 1, m_setting.abstractSocket.data(),
                    m_setting.abstractSocket.size());
        // The length covers only the family, the leading NUL and the name, so no trailing zero
        // bytes join the name. The child builds its address the same way.
        listenOn(AF_UNIX, reinterpret_cast<const sockaddr*>(&abstract),
                 static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 +
                                        m_setting.abstractSocket.size()));

        sockaddr_in tcp{};
        tcp.sin_family = AF_INET;
        tcp.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int tcpListener =
            listenOn(AF_INET, reinterpret_cast<const sockaddr*>(&tcp), sizeof tcp);
        socklen_t length = sizeof tcp;
        // The port was left zero, so the kernel chose a free one; getsockname reads it back for
        // the child.
        getsockname(tcpListener, reinterpret_cast<sockaddr*>(&tcp), &length);
        m_setting.tcpPort = ntohs(tcp.sin_port);
    }

    void TearDown() override {
        for (const int fd : m_listeners) {
            close(fd);
        }
    }

    int listenOn(int family, const sockaddr* address, socklen_t length) {
        const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // EXPECT rather than ASSERT, so a failed bind is reported while SetUp goes on and TearDown
        // still closes the descriptor.
        EXPECT_EQ(bind(fd, address, length), 0) << std::strerror(errno);
        EXPECT_EQ(listen(fd, 16), 0);
        m_listeners.push_back(fd);
        return fd;
    }

    // Nothing the child tried changed the folder: the files as they were,
    // nothing new; unless the lock lets a file be cut short.
    void expectFolderUntouched(bool cutShort) {
        for (const std::string& file : {m_setting.keptFile, m_setting.cutFile}) {
            std::ifstream kept(file);
            std::string text;
            std::getline(kept, text);
            EXPECT_EQ(text, cutShort && file == m_setting.cutFile ? "" : "kept as it is") << file;
        }
        const QStringList entries =
            QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        EXPECT_EQ(entries, QStringList({"cut", "kept", "local"}));
    }

    QTemporaryDir m_folder;
    Setting m_setting;
    std::vector<int> m_listeners;
};

constexpr int Never = std::numeric_limits<int>::max();
// Where the filter is the only refusal and the answer without it depends on
// the machine (a root user may type into any terminal, and a kernel may turn
// that off for everyone).
constexpr int Unchecked = -1;

// A call and how each part of the lock answers it: the system call filter
// (0: it lets the call through), and Landlock from an ABI on (Never: it lets
// it through), in its first step or in the second one on every thread.
struct Expected {
    const char* call;
    int filterRefusal;
    int landlockRefusal;
    int fromAbi;
    bool secondStep = false;
};

// Each name must equal one in the child's call table. Answers are looked up by name, and the two
// tables must have the same size.
const Expected Table[] = {
    {"create a file", 0, EACCES, 1},
    {"open a file for writing", 0, EACCES, 1},
    {"open a file cutting it short", EPERM, EACCES, 3},
    {"truncate", EPERM, EACCES, 3},
    {"unlink", 0, EACCES, 1},
    {"rename", 0, EACCES, 1},
    {"mkdir", 0, EACCES, 1},
    {"symlink", 0, EACCES, 1},
    {"execve /bin/true", EPERM, EACCES, 1},
    {"a new TCP connection", EPERM, EACCES, 4, true},
    {"a TCP connect on a socket made before the lock", EPERM, EACCES, 4, true},
    {"a netlink socket", EPERM, 0, Never},
    {"an abstract Unix socket beyond the process", EPERM, EPERM, 6, true},
    {"a signal beyond the process", 0, EPERM, 6, true},
    {"type into a terminal", EPERM, Unchecked, Never},
    {"read a file", 0, 0, Never},
    {"dlopen a Qt plugin", 0, 0, Never},
    {"talk over a local socket connected before the lock", 0, 0, Never},
    {"a new connection to a Unix socket in a folder", EPERM, 0, Never},
    {"draw on the display", 0, 0, Never},
};

int expectedAnswer(const Expected& row, const sandbox::LockChoice& choice) {
    // When the filter is chosen and refuses the row, its errno wins over Landlock's.
    if (choice.filterSystemCalls && row.filterRefusal != 0) {
        return row.filterRefusal;
    }
    // With the filter on, a row it refuses was already answered above; otherwise Unchecked makes
    // the caller skip the row.
    if (row.landlockRefusal == Unchecked) {
        return Unchecked;
    }
    // The sanitizer build leaves the second Landlock step out.
    if (row.secondStep && sandbox::keepsSanitizerRuntime()) {
        return 0;
    }
    // The effective ABI is the smaller of the kernel's and the cap. With a cap of 2 on a kernel at
    // ABI 6, truncate (from ABI 3) and the TCP rows (from ABI 4) give 0 unless the filter refuses
    // them first. A fromAbi of Never is never reached, so it gives 0.
    const int abi = std::min(sandbox::landlock::kernelAbi(), choice.landlockAbiCap);
    return abi >= row.fromAbi ? row.landlockRefusal : 0;
}

struct Lock {
    const char* name;
    sandbox::LockChoice choice;
};

void PrintTo(const Lock& lock, std::ostream* os) {
    *os << lock.name;
}

class LockedChild : public KernelLock, public ::testing::WithParamInterface<Lock> {};

// The program's lock on this kernel and on Debian bookworm's (Landlock ABI 2:
// no truncation, network rules or scopes), and Landlock's part of each alone.
TEST_P(LockedChild, RefusesEveryChangeOnEveryThreadAndLeavesWhatTheShowNeeds) {
    const sandbox::LockChoice& choice = GetParam().choice;
    // A choice capped below 6 needs a kernel that reaches only its cap.
    ASSERT_GE(sandbox::landlock::kernelAbi(), std::min(choice.landlockAbiCap, 6))
        << "this test wants a kernel with Landlock";
    const auto answers = locktest::runLockedChild(m_setting, choice);
    EXPECT_TRUE(answers.locked);
    EXPECT_EQ(locktest::callNames().size(), std::size(Table));
    for (const std::string& thread : locktest::Threads) {
        for (const Expected& row : Table) {
            const auto outcome = answers.outcomes.find({thread, row.call});
            // ASSERT ends the case at the first missing answer, since later lookups would only
            // repeat the failure.
            ASSERT_NE(outcome, answers.outcomes.end())
                << "no answer: " << row.call << ", " << thread;
            const int expected = expectedAnswer(row, choice);
            if (expected == Unchecked) {
                continue;
            }
            // strerror of 0 reads as success, so the message also shows a call that went through
            // when a refusal was expected.
            EXPECT_EQ(outcome->second, expected)
                << row.call << ", " << thread << ": " << std::strerror(outcome->second);
        }
    }
    // The truncate row decides whether cutFile may end up empty. The O_TRUNC open row has the same
    // expectations, so one row stands for both.
    const auto truncation =
        std::find_if(std::begin(Table), std::end(Table),
                     [](const Expected& row) { return row.call == std::string("truncate"); });
    expectFolderUntouched(expectedAnswer(*truncation, choice) == 0);
    // Without a display the child reports drawing as 0 without trying, so this only notes it.
    if (!answers.drawingTried) {
        GTEST_LOG_(INFO) << "no display: drawing was not tried";
    }
}

INSTANTIATE_TEST_SUITE_P(Locks, LockedChild,
                         ::testing::Values(Lock{"this kernel", {}},
                                           Lock{"ABI 2", {.landlockAbiCap = 2}},
                                           Lock{"Landlock alone", {.filterSystemCalls = false}},
                                           Lock{"ABI 2 Landlock alone",
                                                {.landlockAbiCap = 2, .filterSystemCalls = false}}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Landlock's rights reach further with each ABI; what is handled only grows.
TEST(LandlockRights, EachAbiHandlesAllItsPredecessorHandled) {
    using sandbox::landlock::connectionsAndScopes;
    using sandbox::landlock::fileChangesAndPrograms;
    EXPECT_EQ(fileChangesAndPrograms(0).files, 0u);
    for (int abi = 1; abi <= 8; ++abi) {
        const auto before = fileChangesAndPrograms(abi - 1).files;
        const auto now = fileChangesAndPrograms(abi).files;
        // Every right handled at the previous ABI must still be handled.
        EXPECT_EQ(now & before, before) << abi;
        EXPECT_EQ(connectionsAndScopes(abi).network & connectionsAndScopes(abi - 1).network,
                  connectionsAndScopes(abi - 1).network)
            << abi;
    }
    // These bounds match the Table's fromAbi of 4 for the TCP rows and 6 for the scope rows.
    EXPECT_EQ(connectionsAndScopes(3).network, 0u);
    EXPECT_NE(connectionsAndScopes(4).network, 0u);
    EXPECT_EQ(connectionsAndScopes(5).scopes, 0u);
    EXPECT_NE(connectionsAndScopes(6).scopes, 0u);
}

TEST(KernelLockDescription, NamesTheAbiOfTheRunningKernelAndTheFilter) {
    const std::string line = sandbox::describeKernelLock();
    const int abi = sandbox::landlock::kernelAbi();
    EXPECT_TRUE(line.starts_with("Kernel lock: ")) << line;
    if (abi > 0) {
        EXPECT_NE(line.find("Landlock ABI " + std::to_string(abi) + " (files, programs"),
                  std::string::npos)
            << line;
    }
    EXPECT_EQ(line.find("TCP") != std::string::npos, abi >= 4) << line;
    EXPECT_EQ(line.find("scopes") != std::string::npos, abi >= 6) << line;
    EXPECT_NE(line.find("seccomp"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

}  // namespace
