#include "platform/win32/PointerQuery.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/win32/WindowTable.h"

namespace {

using namespace win32;

// A form as the program makes one, shown on the offscreen platform, where only
// the program's own windows exist: the form and its picture box have handles;
// a command button, a label and whatever a picture box holds have none.
class PointerQuery : public ::testing::Test {
protected:
    void SetUp() override {
        m_form.setGeometry(100, 100, 300, 200);
        m_button = new QPushButton(QStringLiteral("&Yes"), &m_form);
        m_button->setGeometry(10, 10, 100, 30);
        m_label = new QWidget(&m_form);
        m_label->setGeometry(10, 100, 100, 30);
        m_picture = new QWidget(&m_form);
        m_picture->setGeometry(150, 10, 100, 80);
        m_inner = new QWidget(m_picture);
        m_inner->setGeometry(5, 5, 20, 20);
        auto& table = WindowTable::instance();
        m_formHandle = table.handleOf(&m_form, QStringLiteral("FormsForm"));
        m_pictureHandle = table.handleOf(m_picture, QStringLiteral("FormsPictureBox"));
        m_form.show();
    }

    static POINT at(const QWidget* widget) {
        const QPoint p = widget->mapToGlobal(widget->rect().center());
        return POINT{p.x(), p.y()};
    }

    QWidget m_form;
    QPushButton* m_button{nullptr};
    QWidget* m_label{nullptr};
    QWidget* m_picture{nullptr};
    QWidget* m_inner{nullptr};
    HWND m_formHandle{0};
    HWND m_pictureHandle{0};
};

TEST_F(PointerQuery, FindsTheNearestWidgetWithAHandle) {
    EXPECT_EQ(WindowFromPoint(at(m_picture)), m_pictureHandle);
    EXPECT_EQ(WindowFromPoint(at(m_inner)), m_pictureHandle);
    EXPECT_EQ(WindowFromPoint(at(m_button)), m_formHandle);
    EXPECT_EQ(WindowFromPoint(at(m_label)), m_formHandle);
    EXPECT_EQ(WindowFromPoint(POINT{m_form.x() + 250, m_form.y() + 150}), m_formHandle);
}

TEST_F(PointerQuery, NothingOutsideOurWindows) {
    EXPECT_EQ(WindowFromPoint(POINT{5, 5}), 0u);
}

// What the cursor probe of the delete question reads over our own button.
TEST_F(PointerQuery, OverOurButtonTheProbeReadsTheFormsClass) {
    char buffer[256];
    EXPECT_EQ(GetClassNameA(WindowFromPoint(at(m_button)), buffer, 255), 9);
    EXPECT_STREQ(buffer, "FormsForm");
}

TEST_F(PointerQuery, CursorPositionFollowsThePointer) {
    QCursor::setPos(123, 45);
    POINT p{};
    EXPECT_EQ(GetCursorPos(&p), TRUE);
    EXPECT_EQ(p.x, 123);
    EXPECT_EQ(p.y, 45);
}

}  // namespace
