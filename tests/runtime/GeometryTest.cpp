#include <QWidget>

#include "platform/forms/FormWindow.h"
#include "platform/forms/Forms.h"
#include "tests/support/RuntimeTest.h"

using namespace forms;

namespace {

class Boxed final : public Form {
public:
    Boxed()
        : Form({.Caption = "Boxed",
                .BorderStyle = Border::FixedSingle,
                .ClientWidth = 3000,
                .ClientHeight = 1500,
                .StartUpPosition = StartUp::Manual}) {}

    Frame Frame1{*this, {.Left = 120, .Top = 120, .Width = 1200, .Height = 495}};
};

FormRef<Boxed> boxed;

class Geometry : public testing_support::RuntimeTest {};

// Forms and controls keep the single-precision twips the program set; only
// their windows round them to whole pixels.
TEST_F(Geometry, FormsAndControlsKeepTheFractionsTheProgramSet) {
    runtime().dispatch([] { boxed->Show(); });
    struct Case {
        Placed& placed;
        QWidget* window;
    };
    for (const Case& c :
         {Case{*boxed, boxed->window()}, Case{boxed->Frame1, boxed->Frame1.widget()}}) {
        c.placed.Left = 1912.5f;
        c.placed.Top = -7.5f;
        c.placed.Width = 3871.239f;
        c.placed.Height = 358.523f;
        EXPECT_EQ(c.placed.Left(), 1912.5f);
        EXPECT_EQ(c.placed.Top(), -7.5f);
        EXPECT_EQ(c.placed.Width(), 3871.239f);
        EXPECT_EQ(c.placed.Height(), 358.523f);
        // 127.5 and -0.5 pixels round away from zero; 258.08 and 23.90 to the nearest.
        EXPECT_EQ(c.window->pos(), QPoint(128, -1));
        EXPECT_EQ(c.window->size(), QSize(258, 24));
    }
    runtime().dispatch([] { Unload(*boxed); });
}

// A form the user or the window manager moved reports where it stands now.
TEST_F(Geometry, AFormMovedFromOutsideReportsItsNewPlace) {
    runtime().dispatch([] { boxed->Show(); });
    boxed->Left = 1912.5f;
    boxed->window()->move(200, 100);
    EXPECT_EQ(boxed->Left(), 3000.0f);
    EXPECT_EQ(boxed->Top(), 1500.0f);
    boxed->Top = 2000.25f;
    EXPECT_EQ(boxed->Left(), 3000.0f) << "setting Top keeps the place the form was moved to";
    EXPECT_EQ(boxed->Top(), 2000.25f);
    runtime().dispatch([] { Unload(*boxed); });
}

}  // namespace
