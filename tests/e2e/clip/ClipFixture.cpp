#include <QWidget>
#include <cstdio>

#include "forms/deletion/mAVICtrl.h"
#include "forms/deletion/mAVICtrlState.h"
#include "platform/forms/Forms.h"
#include "platform/forms/StartUp.h"
#include "platform/win32/WindowTable.h"

// One form with a pure blue picture box that plays the file-deletion clip the
// way the deleting dialog does: centred, autoplay, key colour transparent. It
// prints where the clip lies inside its top-level window, then plays until it
// is killed.
namespace {

using namespace forms;

class ClipForm final : public Form {
public:
    ClipForm()
        : Form({.Caption = "Clip",
                .BorderStyle = Border::FixedSingle,
                .ClientLeft = 1500,
                .ClientTop = 1500,
                .ClientWidth = 5400,
                .ClientHeight = 1800,
                .StartUpPosition = StartUp::Manual,
                .MinButton = false,
                .MaxButton = false}) {}

    // Larger than the clip on both sides, so that the whole clip shows.
    PictureBox Picture1{*this,
                        {.Left = 240,
                         .Top = 240,
                         .Width = 4800,
                         .Height = 1200,
                         .BackColor = rgb(0, 0, 255),
                         .TabIndex = 0}};

private:
    void Form_Load() override {
        Picture1.Cls();
        if (!mAVICtrl::OpenAnimation(Picture1.hWnd(), "Shell32.dll", 164, true, 1, true)) {
            std::printf("open failed\n");
            std::fflush(stdout);
        }
    }
};

FormRef<ClipForm> clipForm;

// The animation window's rectangle relative to its top-level window: the
// script adds the window's place on the screen, whatever the manager chose.
void reportClip() {
    const QWidget* clip = win32::WindowTable::instance().widget(mAVICtrl::state().mAnimWindow);
    if (clip == nullptr) {
        return;
    }
    const QPoint at = clip->mapTo(clip->window(), QPoint{0, 0});
    std::printf("clip %d %d %d %d\n", at.x(), at.y(), clip->width(), clip->height());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    return runProgram(argc, argv, [] {
        clipForm->Show();
        reportClip();
    });
}
