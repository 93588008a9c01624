#include "platform/forms/controls/ListBoxes.h"

#include <QDir>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QWindow>
#include <functional>

#include "platform/forms/BoldText.h"
#include "platform/forms/ClassicPaint.h"
#include "platform/forms/Colour.h"
#include "platform/forms/Font.h"
#include "platform/forms/RuntimeError.h"
#include "platform/forms/controls/FolderIcons.h"
#include "platform/win32/DriveMapping.h"

namespace forms {

namespace {

constexpr int kIndentRole = Qt::UserRole + 1;
constexpr int kOpenRole = Qt::UserRole + 2;
constexpr int kFolderRole = Qt::UserRole + 3;

// Draws the rows as the classic lists did: a highlight bar behind the text
// only, and in the folder list an indented folder picture before each name.
class ClassicRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QRect row = option.rect;
        int x = row.left() + 1;
        if (index.data(kFolderRole).toBool()) {
            x += index.data(kIndentRole).toInt() * 7;
            const QPixmap& icon = folderIcon(index.data(kOpenRole).toBool());
            painter->drawPixmap(x, row.top() + (row.height() - icon.height()) / 2, icon);
            x += icon.width() + 3;
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        const QFontMetrics metrics(option.font);
        const QRect textRect(x, row.top(), metrics.horizontalAdvance(text) + 3, row.height());
        const bool selected = option.state & QStyle::State_Selected;
        if (selected) {
            painter->fillRect(textRect, toQColor(SysColor::Highlight));
        }
        painter->setFont(option.font);
        painter->setPen(toQColor(selected ? SysColor::HighlightText : SysColor::WindowText));
        drawText(*painter, textRect.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(toQColor(SysColor::WindowText), 1, Qt::DotLine));
            painter->drawRect(textRect.adjusted(0, 0, -1, -1));
        }
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int textHeight = QFontMetrics(option.font).height();
        const bool folder = index.data(kFolderRole).toBool();
        return {option.rect.width(), folder ? std::max(16, textHeight + 3) : textHeight};
    }

private:
    // The pictures are drawn pixel by pixel: once per list, not once per row.
    const QPixmap& folderIcon(bool open) const {
        QPixmap& icon = open ? m_open : m_closed;
        if (icon.isNull()) {
            icon = open ? folderIcons::open() : folderIcons::closed();
        }
        return icon;
    }

    mutable QPixmap m_open;
    mutable QPixmap m_closed;
};

class ClassicList final : public QListWidget {
public:
    explicit ClassicList(QWidget* parent) : QListWidget(parent) {
        setFrameShape(QFrame::NoFrame);
        setViewportMargins(0, 0, 0, 0);
        setContentsMargins(2, 2, 2, 2);
        setItemDelegate(new ClassicRowDelegate(this));
        // A list holds only folders or only files, so all its rows are one
        // height: the view measures one row, not each of a folder's files,
        // while the window waits for its first paint.
        setUniformItemSizes(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Base, toQColor(SysColor::Window));
        setPalette(palette);
        setFont(Font::defaultFont().toQFont());
    }
};

// The classic lists sit in a sunken two-pixel edge.
class EdgedList final : public QWidget {
public:
    explicit EdgedList(QWidget* parent) : QWidget(parent), m_list(new ClassicList(this)) {}
    QListWidget* list() const { return m_list; }

protected:
    void resizeEvent(QResizeEvent*) override { m_list->setGeometry(rect().adjusted(2, 2, -2, -2)); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        classic::sunkenEdge(painter, rect());
    }

private:
    ClassicList* m_list;
};

}  // namespace

// Reading a folder takes a millisecond or two, in the middle of the hand-over
// that loads the form. So a list whose window is not on the screen yet is
// filled once its map request is out: when control is back in the event
// loop, or when the window is about to be painted, whichever comes first.
class PathListBox::DeferredFill final : public QObject {
public:
    DeferredFill(QListWidget& list, std::function<void()> fill)
        : QObject(&list), m_fill(std::move(fill)) {
        if (QWindow* handle = list.window()->windowHandle()) {
            handle->installEventFilter(this);
        }
        QMetaObject::invokeMethod(
            this, [this] { run(); }, Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Expose) {
            run();
        }
        return false;
    }

private:
    void run() {
        if (m_fill) {
            const auto fill = std::move(m_fill);
            m_fill = nullptr;
            fill();
            deleteLater();
        }
    }

    std::function<void()> m_fill;
};

PathListBox::PathListBox(Container& container, const ListBoxDesign& design)
    : Control(container, placementOf(design)) {}

QWidget* PathListBox::create(QWidget* parent) {
    auto* edged = new EdgedList(parent);
    m_list = edged->list();
    return edged;
}

QString PathListBox::path() const {
    touch();
    return m_path;
}

void PathListBox::setPath(const QString& v) {
    touch();
    if (!v.isEmpty()) {
        const win32::MappedPath native = win32::toNativePath(v);
        if (!native.ok() || !QDir(native.path).isReadable()) {
            throw RuntimeError::pathNotFound();
        }
    }
    m_path = v;
    refill();
}

void PathListBox::refill() {
    delete m_deferredFill;
    if (m_list == nullptr) {
        return;
    }
    m_list->clear();
    if (m_path.isEmpty()) {
        return;
    }
    const auto fillNow = [this] {
        if (m_list != nullptr && !m_path.isEmpty()) {
            fill(*m_list, m_path, win32::toNativePath(m_path).path);
        }
    };
    if (m_list->isVisible()) {
        fillNow();
    } else {
        m_deferredFill = new DeferredFill(*m_list, fillNow);
    }
}

void FileListBox::fill(QListWidget& list, const QString&, const QString& nativePath) {
    const QStringList files = QDir(nativePath)
                                  .entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot,
                                             QDir::Name | QDir::IgnoreCase);
    list.addItems(files);
}

void DirListBox::fill(QListWidget& list, const QString& windowsPath, const QString& nativePath) {
    auto add = [&list](const QString& name, int indent, bool open) {
        auto* item = new QListWidgetItem(name, &list);
        item->setData(kFolderRole, true);
        item->setData(kIndentRole, indent);
        item->setData(kOpenRole, open);
        return item;
    };
    // The drive root, then each folder of the path, open.
    const QStringList parts = windowsPath.mid(3).split('\\', Qt::SkipEmptyParts);
    QListWidgetItem* current = add(windowsPath.left(3).toLower(), 0, true);
    int indent = 1;
    for (const QString& part : parts) {
        current = add(part.toLower(), indent++, true);
    }
    const QStringList subfolders =
        QDir(nativePath)
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : subfolders) {
        add(name.toLower(), indent, false);
    }
    list.setCurrentItem(current);
}

}  // namespace forms
