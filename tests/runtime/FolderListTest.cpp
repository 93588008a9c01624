#include <QCoreApplication>
#include <QDir>
#include <QExposeEvent>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QWindow>

#include "platform/forms/FormWindow.h"
#include "platform/forms/Forms.h"
#include "tests/support/RuntimeTest.h"

using namespace forms;

namespace {

// The two folder lists of the folder view on a form of their own.
class Lister final : public Form {
public:
    Lister()
        : Form({.Caption = "Lister",
                .BorderStyle = Border::FixedSingle,
                .ClientWidth = 6000,
                .ClientHeight = 4500}) {}

    DirListBox Dir1{*this, {.Left = 120, .Top = 120, .Width = 2175, .Height = 4140}};
    FileListBox File1{*this, {.Left = 2400, .Top = 120, .Width = 3375, .Height = 4185}};
};

FormRef<Lister> lister;

QStringList rows(const Control& list) {
    QStringList texts;
    const auto* widget = list.widget()->findChild<QListWidget*>();
    for (int i = 0; i < widget->count(); ++i) {
        texts << widget->item(i)->text();
    }
    return texts;
}

// A folder reached through drive C:, which stands for the root folder.
class FolderList : public testing_support::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        for (const char* name : {"b.txt", "A.txt"}) {
            QFile file(m_folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QDir(m_folder.path()).mkdir("Sub"));
    }

    QString windowsPath(const QString& below = {}) const {
        QString path = "C:" + QDir(m_folder.path() + below).absolutePath();
        return path.replace('/', '\\');
    }

    QTemporaryDir m_folder;
};

// Reading a folder is left out of the round that loads the form: its window's
// map request goes out first, and the lists are full before the window's first
// paint. A form on the screen already lists at once.
struct FillCase {
    const char* name;
    bool shownFirst;
    bool setTwice;
    QStringList filesInTheRound;  // right after the path is set
};

class FolderListFill : public FolderList, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FolderListFill, ListsTheFolderOfTheLastPath) {
    Lister& form = lister.get();
    form.hWnd();
    if (GetParam().shownFirst) {
        form.Show();
        settle();
    }
    if (GetParam().setTwice) {
        form.File1.Path = windowsPath("/Sub");
    }
    form.File1.Path = windowsPath();
    form.Dir1.Path = windowsPath();
    EXPECT_EQ(rows(form.File1), GetParam().filesInTheRound);

    form.Show();
    settle();
    EXPECT_EQ(rows(form.File1), (QStringList{"A.txt", "b.txt"}));
    const QStringList folders = rows(form.Dir1);
    ASSERT_FALSE(folders.isEmpty());
    EXPECT_EQ(folders.front(), "c:\\");
    EXPECT_EQ(folders.back(), "sub");
    EXPECT_EQ(form.File1.Path(), windowsPath());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderListFill,
    ::testing::Values(FillCase{"LoadedNotShown", false, false, {}},
                      FillCase{"LoadedNotShownPathChangedInTheRound", false, true, {}},
                      FillCase{"OnTheScreen", true, false, {"A.txt", "b.txt"}},
                      FillCase{"OnTheScreenPathChanged", true, true, {"A.txt", "b.txt"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The lists are read before the window is first painted, whatever else the
// event loop has to do before that.
TEST_F(FolderList, IsFullWhenTheWindowIsFirstExposed) {
    Lister& form = lister.get();
    form.hWnd();  // loaded, its window made, as the forms are made ahead
    form.File1.Path = windowsPath();
    ASSERT_TRUE(rows(form.File1).isEmpty());
    QExposeEvent expose{QRegion(form.window()->rect())};
    QCoreApplication::sendEvent(form.window()->windowHandle(), &expose);
    EXPECT_EQ(rows(form.File1), (QStringList{"A.txt", "b.txt"}));
}

}  // namespace
