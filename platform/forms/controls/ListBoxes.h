#pragma once

#include <QPointer>
#include <QString>

#include "platform/forms/Control.h"

class QListWidget;

namespace forms {

// A list's design is its placement alone.
using ListBoxDesign = Placement;

// The two folder-view lists. Path is a Windows path ("C:\etc") read through the
// drive mapping; an empty path lists nothing, a path that cannot be read is a
// run-time error, as on the classic system.
class PathListBox : public Control {
    QString path() const;
    void setPath(const QString& v);

public:
    Property<PathListBox, QString, &PathListBox::path, &PathListBox::setPath> Path{this};

    bool takesFocus() const override { return true; }

protected:
    PathListBox(Container& container, const ListBoxDesign& design);
    QWidget* create(QWidget* parent) override;
    void unhook() override { m_list = nullptr; }
    void restoreDesign() override { m_path.clear(); }

    // Fills the list for a readable native folder.
    virtual void fill(QListWidget& list, const QString& windowsPath, const QString& nativePath) = 0;

private:
    class DeferredFill;
    void refill();

    QString m_path;
    QListWidget* m_list{nullptr};
    QPointer<DeferredFill> m_deferredFill;
};

// The files of the folder that are not hidden, sorted by name.
class FileListBox final : public PathListBox {
public:
    FileListBox(Container& container, const ListBoxDesign& design)
        : PathListBox(container, design) {}
    QString className() const override { return "FormsFileListBox"; }

protected:
    void fill(QListWidget& list, const QString& windowsPath, const QString& nativePath) override;
};

// The folder tree of the classic look: the drive root, each folder of the path
// as an open folder, then the subfolders of the last one as closed folders.
class DirListBox final : public PathListBox {
public:
    DirListBox(Container& container, const ListBoxDesign& design)
        : PathListBox(container, design) {}
    QString className() const override { return "FormsDirListBox"; }

protected:
    void fill(QListWidget& list, const QString& windowsPath, const QString& nativePath) override;
};

}  // namespace forms
