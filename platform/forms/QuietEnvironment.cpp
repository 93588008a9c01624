#include "platform/forms/QuietEnvironment.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QtGlobal>

namespace forms {

namespace {

// Where the user's runtime folder lives while the user has a session (a
// program started through su, sudo or ssh inherits no XDG_RUNTIME_DIR), else
// the home folder, which is private on a Debian system of today.
QStringList runtimeFolderCandidates() {
    QStringList candidates{QString("/run/user/%1").arg(geteuid())};
    if (const QString home = qEnvironmentVariable("HOME"); !home.isEmpty()) {
        candidates << home;
    }
    return candidates;
}

// The home folder from the user database: asked only when all else failed,
// since the lookup may ask a name service.
std::optional<QString> homeFromUserDatabase() {
    const passwd* entry = getpwuid(geteuid());
    if (entry == nullptr || entry->pw_dir == nullptr) {
        return std::nullopt;
    }
    return QFile::decodeName(entry->pw_dir);
}

}  // namespace

std::optional<QString> privateFolderAmong(const QStringList& candidates) {
    for (const QString& folder : candidates) {
        struct stat facts {};
        if (lstat(QFile::encodeName(folder).constData(), &facts) == 0 && S_ISDIR(facts.st_mode) &&
            facts.st_uid == geteuid() && (facts.st_mode & 07777) == 0700) {
            return folder;
        }
    }
    return std::nullopt;
}

void quietEnvironment() {
    // The program talks to the display and nobody else. Qt's accessibility
    // bridge would ask the session bus (or the bus it names directly) for the
    // desktop's accessibility bus, and without a session bus start a bus
    // daemon.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    qunsetenv("AT_SPI_BUS_ADDRESS");
    // The program keeps no session state, and an unreachable manager stalls start-up.
    qunsetenv("SESSION_MANAGER");
    // The program's text boxes only wait for a key, and every key reaches them
    // as a key, as on the classic system: a dead key and then a letter hand the
    // screen over at the letter. Qt's compose input method would swallow the
    // pair into composed text, and read the locale's whole compose table at
    // the first key, in the middle of the hand-over that key starts. The input
    // methods that talk over the session bus cannot reach the program anyway.
    qputenv("QT_IM_MODULE", "none");
    // Qt only looks in the runtime folder (for a sandbox's marker file) but
    // makes one in /tmp when it has none; an existing private folder answers
    // that look as well, and nothing is created.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        auto folder = privateFolderAmong(runtimeFolderCandidates());
        if (!folder) {
            if (const auto home = homeFromUserDatabase()) {
                folder = privateFolderAmong({*home});
            }
        }
        if (folder) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(*folder));
        }
    }
}

}  // namespace forms
