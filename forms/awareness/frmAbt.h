/*
 * Builds the closing page: a borderless, maximised black form whose content frame frmMain holds
 * green labels and pictures, and which Form_Load centres on the screen. The only input is Text1,
 * which starts disabled and lies under the black Frame1. Timer1's tick at 2000 ms enables it, and
 * from then on a key released in it unloads the page. Before that tick, keys reach nothing.
 */
#pragma once

#include "platform/forms/Forms.h"

// The closing page: a full-screen black page urging virus protection, with
// the maker's name and address. A key released once it has been up for 2 s
// unloads it, and with it the last form, so the program ends.
class frmAbt final : public forms::Form {
public:
    // The constructor stacks Frame1 above Text1 so the box stays covered.
    frmAbt();

    // The frame Form_Load centres; at 12015 × 9015 twips it is 15 twips larger each way than the
    // client area. On a screen 15360 twips wide, its Left is (15360 − 12015) / 2 = 1672.5.
    forms::Frame frmMain{*this,
                         {.Caption = "Frame1",
                          .Left = 0,
                          .Top = 0,
                          .Width = 12015,
                          .Height = 9015,
                          .BorderStyle = 0,
                          .BackColor = forms::SysColor::MenuText,
                          .CustomPointer = true,
                          .TabIndex = 0}};
    // Children of frmMain take coordinates relative to it, so they move with it when it is
    // centred.
    forms::Label Label1{
        frmMain,
        {.Caption = "How well do you know your computer ?",
         .Left = 360,
         .Top = 480,
         .Width = 10695,
         .Height = 975,
         .BackStyle = 0,
         .ForeColor = kGreen,
         .Font = {.Name = "Monotype Corsiva", .Size = 36, .Bold = true, .Italic = true},
         .TabIndex = 9}};
    // Flush with the frame's top-right corner: 8760 + 3255 = 12015.
    forms::Label Label5{frmMain,
                        {.Caption = "Virus Protection Awarenss - Tavix Softwares",
                         .Left = 8760,
                         .Top = 0,
                         .Width = 3255,
                         .Height = 255,
                         .BackStyle = 0,
                         .ForeColor = kGreen,
                         .TabIndex = 5}};
    // Stretch scales the picture to fill its 4665 × 5805 box.
    forms::Image Image1{frmMain,
                        {.Left = 840,
                         .Top = 1680,
                         .Width = 4665,
                         .Height = 5805,
                         .Picture = ":/pictures/virus.gif",
                         .Stretch = true}};
    forms::Label Label2{frmMain,
                        {.Caption = "Ensure that you computer is Virus Protected!",
                         .Left = 5880,
                         .Top = 1800,
                         .Width = 5775,
                         .Height = 975,
                         .BackStyle = 0,
                         .ForeColor = kGreen,
                         .Font = {.Name = "MS Sans Serif", .Size = 18},
                         .TabIndex = 8}};
    forms::Label Label3{frmMain,
                        {.Caption = "Get an Anti-Virus software today!",
                         .Left = 5880,
                         .Top = 2760,
                         .Width = 5775,
                         .Height = 495,
                         .BackStyle = 0,
                         .ForeColor = kGreen,
                         .Font = {.Name = "MS Sans Serif", .Size = 18},
                         .TabIndex = 7}};
    // Without Stretch, the icon keeps its own size inside the 480-square box.
    forms::Image Image3{frmMain,
                        {.Left = 5880,
                         .Top = 3360,
                         .Width = 480,
                         .Height = 480,
                         .Picture = ":/pictures/smiley.ico",
                         .Stretch = false}};
    // Starts 120 twips right of the icon, which ends at 5880 + 480 = 6360.
    forms::Label Label7{frmMain,
                        {.Caption = "And keep Smiling!",
                         .Left = 6480,
                         .Top = 3360,
                         .Width = 5775,
                         .Height = 495,
                         .BackStyle = 0,
                         .ForeColor = kGreen,
                         .Font = {.Name = "MS Sans Serif", .Size = 18},
                         .TabIndex = 3}};
    forms::Image Image4{frmMain,
                        {.Left = 7750,
                         .Top = 4440,
                         .Width = 1860,
                         .Height = 1500,
                         .Picture = ":/pictures/emblem.gif",
                         .Stretch = true}};
    // Its top at 5880 overlaps the emblem above by 60 twips, since the emblem ends at 4440 + 1500
    // = 5940.
    forms::Label Label4{frmMain,
                        {.Caption = "Tavix Softwares",
                         .Left = 7770,
                         .Top = 5880,
                         .Width = 1935,
                         .Height = 375,
                         .BackStyle = 0,
                         .ForeColor = forms::SysColor::HighlightText,
                         .Font = {.Name = "MS Sans Serif", .Size = 13.5f},
                         .TabIndex = 6}};
    // A footer across the frame's full 12015-twip width, ending at 8750 + 255 = 9005, 10 twips
    // above the frame's bottom.
    forms::Label Label6{frmMain,
                        {.Caption = "THIS IS AN ANTI-VIRUS PROMOTIONAL SOFTWARE BY TAVIX "
                                    "SOFTWARES. VISIT US AT WWW.TAVIXSOFTWARES.COM.",
                         .Left = 0,
                         .Top = 8750,
                         .Width = 12015,
                         .Height = 255,
                         .BackStyle = 0,
                         .ForeColor = kGreen,
                         .TabIndex = 4}};
    // Black, and covering Text1 entirely: the frame spans 0–735 × 2040–2535, and the box spans
    // 240–615 × 2160–2445.
    forms::Frame Frame1{frmMain,
                        {.Caption = "",
                         .Left = 0,
                         .Top = 2040,
                         .Width = 735,
                         .Height = 495,
                         .BorderStyle = 0,
                         .BackColor = 0,
                         .TabIndex = 1}};
    // Disabled until Timer1's first tick, so a key released in the first 2 s does nothing. The
    // empty KeyPress handler leaves typed keys unhandled.
    forms::TextBox Text1{frmMain,
                         {.Text = "Text1",
                          .Left = 240,
                          .Top = 2160,
                          .Width = 375,
                          .Height = 285,
                          .Enabled = false,
                          .TabIndex = 2},
                         {.KeyPress = {}, .KeyUp = [this](int& KeyCode, int Shift) {
                              Text1_KeyUp(KeyCode, Shift);
                          }}};
    // Keeps firing every 2000 ms while the page is loaded.
    forms::Timer Timer1{*this, {.Interval = 2000}, [this] { Timer1_Timer(); }};

private:
    // In the 0x00BBGGRR order of OLE colours, pure green.
    static constexpr forms::OleColor kGreen = 0x0000FF00;

    void Form_Load() override;
    void Timer1_Timer();
    void Text1_KeyUp(int& KeyCode, int Shift);
};

// The global instance; from here on, other code has to name the type as class frmAbt, because this
// variable hides the plain name.
inline forms::FormRef<class frmAbt> frmAbt;
