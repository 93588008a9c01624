/*
 * Tests forms::privateFolderAmong, which returns the first candidate path that is a real folder of
 * this user with owner-only rights, or nullopt when there is none. The fixture builds each kind of
 * candidate inside a QTemporaryDir: folders with chosen modes, a symlink, a plain file and a
 * missing path.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/forms/QuietEnvironment.h"

namespace {

// Folders of every kind that a runtime-folder candidate may turn out to be.
class RuntimeFolderCandidates : public ::testing::Test {
protected:
    // chmod runs after mkdir so that the mode is exactly the one asked for, whatever the umask did
    // at creation.
    QString folder(const char* name, int mode) {
        const QString path = m_root.filePath(name);
        QDir().mkdir(path);
        chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode));
        return path;
    }
    QString link(const char* name, const QString& target) {
        const QString path = m_root.filePath(name);
        QFile::link(target, path);
        return path;
    }
    QString file(const char* name) {
        const QString path = m_root.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // Owner-only rights like a private folder's, so only the fact that it is not a directory
        // rules it out.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QString missing() { return m_root.filePath("missing"); }

private:
    QTemporaryDir m_root;
};

TEST_F(RuntimeFolderCandidates, OnlyAPrivateRealFolderOfThisUserServes) {
    const QString open = folder("open", 0755);
    const QString groupReadable = folder("group", 0750);
    // Owner-only rights plus the sticky bit are still rejected, so the check looks at more than
    // the rwx bits.
    const QString sticky = folder("sticky", 01700);
    // The link's target is itself private, so only being a link rules this candidate out.
    const QString linked = link("linked", folder("target", 0700));
    const QString plainFile = file("plain");
    EXPECT_EQ(
        forms::privateFolderAmong({missing(), open, groupReadable, sticky, linked, plainFile}),
        std::nullopt);
}

TEST_F(RuntimeFolderCandidates, TheFirstPrivateFolderWins) {
    const QString first = folder("first", 0700);
    const QString second = folder("second", 0700);
    EXPECT_EQ(forms::privateFolderAmong({missing(), folder("open", 0755), first, second}), first);
    // An empty list yields nullopt.
    EXPECT_EQ(forms::privateFolderAmong({}), std::nullopt);
}

}  // namespace
