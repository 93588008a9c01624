#pragma once

#include <QWidget>

#include "platform/animate/AnimationWidget.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Twips.h"
#include "platform/win32/Animation.h"
#include "tests/support/RuntimeTest.h"

namespace animctl_test {

inline float pixelsWide(int pixels) {
    return forms::Twips::fromPixelsX(pixels);
}
inline float pixelsHigh(int pixels) {
    return forms::Twips::fromPixelsY(pixels);
}

// Picture boxes whose outer pixel sizes the centring cases name: Framed is
// frmDel's box (4335 × 855 twips, 289 × 57 px, 2-px sunken border, so a
// 285 × 53 client area); Flat has the same outer size and no border; Wider is
// 2 px wider; Tall is taller than any test clip.
class Stage final : public forms::Form {
public:
    Stage()
        : Form({.Caption = "Stage",
                .BorderStyle = forms::Border::FixedSingle,
                .ClientWidth = pixelsWide(320),
                .ClientHeight = pixelsHigh(420),
                .StartUpPosition = forms::StartUp::Manual}) {}

    forms::PictureBox Framed{
        *this, {.Left = 0, .Top = 0, .Width = pixelsWide(289), .Height = pixelsHigh(57)}};
    forms::PictureBox Flat{*this,
                           {.Left = 0,
                            .Top = pixelsHigh(60),
                            .Width = pixelsWide(289),
                            .Height = pixelsHigh(57),
                            .BorderStyle = 0}};
    forms::PictureBox Wider{
        *this,
        {.Left = 0, .Top = pixelsHigh(120), .Width = pixelsWide(291), .Height = pixelsHigh(57)}};
    forms::PictureBox Tall{
        *this,
        {.Left = 0, .Top = pixelsHigh(180), .Width = pixelsWide(289), .Height = pixelsHigh(200)}};
};

inline forms::FormRef<Stage> stage;

// A fresh run of the control's world for each test: no class registered, no
// library loaded, the wrapper's module state zero, the stage form shown.
class AnimationTest : public testing_support::RuntimeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    Stage& shownStage();
    static void registerClass();
    // The control behind a handle, or null when the handle names none.
    static animate::AnimationWidget* animation(win32::HWND window);
    // Animation windows currently inside a picture box's client area.
    static int animationsIn(forms::PictureBox& box);
    static QWidget* clientOf(forms::PictureBox& box);
    win32::HWND create(forms::PictureBox& box, win32::DWORD style, win32::HINSTANCE instance);
};

}  // namespace animctl_test
