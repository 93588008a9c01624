#pragma once

#include <QString>
#include <array>
#include <vector>

#include "platform/forms/Forms.h"

// The full-screen black backdrop of the fake failure: translucent behind the
// shutdown dialog, opaque once the dialog signals, then it types the message
// that gives the joke away and waits for a key.
class frmBlack final : public forms::Form {
public:
    frmBlack();

    forms::Frame frmMain{*this,
                         {.Left = 2640,
                          .Top = 0,
                          .Width = 8175,
                          .Height = 1335,
                          .BorderStyle = 0,
                          .BackColor = forms::SysColor::MenuText,
                          .TabIndex = 3}};
    // One label a character: the blanks between the words are gaps, not letters.
    forms::Label Label1{frmMain, letter(1, "T", 0)};
    forms::Label Label2{frmMain, letter(2, "h", 315)};
    forms::Label Label3{frmMain, letter(3, "a", 570)};
    forms::Label Label4{frmMain, letter(4, "n", 840)};
    forms::Label Label5{frmMain, letter(5, "k", 1080)};
    forms::Label Label6{frmMain, letter(6, "G", 1680)};
    forms::Label Label7{frmMain, letter(7, "o", 2055)};
    forms::Label Label8{frmMain, letter(8, "d", 2355)};
    forms::Label Label9{frmMain, letter(9, "t", 2880)};
    forms::Label Label10{frmMain, letter(10, "h", 3045)};
    forms::Label Label11{frmMain, letter(11, "i", 3315)};
    forms::Label Label12{frmMain, letter(12, "s", 3435)};
    forms::Label Label13{frmMain, letter(13, "i", 3960)};
    forms::Label Label14{frmMain, letter(14, "s", 4065)};
    forms::Label Label15{frmMain, letter(15, "o", 4560)};
    forms::Label Label16{frmMain, letter(16, "n", 4830)};
    forms::Label Label17{frmMain, letter(17, "l", 5085)};
    forms::Label Label18{frmMain, letter(18, "y", 5205)};
    forms::Label Label19{frmMain, letter(19, "a", 5760)};
    forms::Label Label20{frmMain, letter(20, "g", 6435)};
    forms::Label Label21{frmMain, letter(21, "a", 6690)};
    forms::Label Label22{frmMain, letter(22, "m", 6960)};
    forms::Label Label23{frmMain, letter(23, "e", 7335)};
    forms::Label Label24{frmMain, letter(24, ".", 7680)};
    forms::Label Label25{frmMain, letter(25, ".", 7800)};
    forms::Label Label26{frmMain, letter(26, ".", 7920)};
    forms::Label lblnxt{frmMain,
                        {.Caption = "Press any key to continue...",
                         .Left = 2640,
                         .Top = 960,
                         .Width = 2535,
                         .Height = 375,
                         .BackStyle = 0,
                         .ForeColor = 0x000000FF,
                         .Font = {.Name = "MS Sans Serif", .Size = 9.75f},
                         .Visible = false,
                         .TabIndex = 4}};
    forms::Frame Frame1{*this,
                        {.Caption = "Frame1",
                         .Left = 840,
                         .Top = 720,
                         .Width = 1335,
                         .Height = 495,
                         .BorderStyle = 0,
                         .BackColor = forms::SysColor::ButtonText,
                         .TabIndex = 1}};
    forms::TextBox Text1{
        *this,
        {.Text = "",
         .Left = 960,
         .Top = 840,
         .Width = 855,
         .Height = 285,
         .Enabled = false,
         .TabIndex = 0},
        {.KeyPress = [this](int& KeyAscii) { Text1_KeyPress(KeyAscii); }, .KeyUp = {}}};
    // Written by the shutdown dialog: "go" is the only signal this form takes.
    forms::Label lblGame{*this,
                         {.Caption = "",
                          .Left = 120,
                          .Top = 240,
                          .Width = 495,
                          .Height = 255,
                          .Visible = false,
                          .TabIndex = 2}};
    forms::Timer Timer1{*this, {.Interval = 1}, [this] { Timer1_Timer(); }};
    forms::Timer Timer2{*this, {.Interval = 0}, [this] { Timer2_Timer(); }};
    forms::Timer Timer3{*this, {.Interval = 0}, [this] { Timer3_Timer(); }};
    forms::Timer Timer4{*this, {.Interval = 0}, [this] { Timer4_Timer(); }};

    // The message's pace, as the handlers set the timers: the wait after the
    // signal (Timer4), a letter (Timer2), a blink of the prompt (Timer3).
    static constexpr int kWaitBeforeTypingMs = 5000;
    static constexpr int kLetterMs = 150;
    static constexpr int kBlinkMs = 100;

private:
    static forms::LabelDesign letter(int number, const char* caption, float left);

    void Form_Load() override;
    void Timer1_Timer();
    void Timer4_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void Text1_KeyPress(int& KeyAscii);
    void Form_Unload(int& Cancel) override;

    // What each tick of the letter timer shows, by step: a letter, or
    // nothing for the one-tick pause before each dot.
    std::vector<forms::Label*> typingSteps() const;

    QString mStep;
    // The letters by number, the order they are typed in.
    std::array<forms::Label*, 26> m_letters;
};

inline forms::FormRef<class frmBlack> frmBlack;
