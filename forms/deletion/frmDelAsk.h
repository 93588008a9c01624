#pragma once

#include "platform/forms/Forms.h"

// "Confirm Folder Delete": asks whether the Windows folder is to be deleted.
// Every way out (either button, a close request, five seconds) leads on to
// the folder view. A cursor probe at the first tick of its 2-ms timer, a
// resolution period after the load, when the dialog is on the screen, swaps
// the two captions when the pointer rests on a foreign command button of the
// classic kind.
class frmDelAsk final : public forms::Form {
public:
    frmDelAsk();

    forms::Image Image1{*this,
                        {.Left = 120,
                         .Top = 120,
                         .Width = 705,
                         .Height = 690,
                         .Picture = ":/pictures/deleteask.gif"}};
    forms::Label Label1{
        *this,
        {.Caption = "", .Left = 960, .Top = 240, .Width = 4575, .Height = 615, .TabIndex = 0},
        {.Click = [this] { Label1_Click(); }}};
    forms::CommandButton Command45{*this,
                                   {.Caption = "&Yes",
                                    .Left = 2880,
                                    .Top = 840,
                                    .Width = 1215,
                                    .Height = 375,
                                    .Default = true,
                                    .TabIndex = 1},
                                   {.Click = [this] { Command45_Click(); }}};
    forms::CommandButton Command1{
        *this,
        {.Caption = "&No", .Left = 4200, .Top = 840, .Width = 1215, .Height = 375, .TabIndex = 2},
        {.Click = [this] { Command1_Click(); }}};
    forms::Timer Timer2{*this, {.Interval = 2}, [this] { Timer2_Timer(); }};
    forms::Timer Timer1{*this, {.Interval = 5000}, [this] { Timer1_Timer(); }};

    void Label1_Click();
    void Command45_Click();
    void Command1_Click();

private:
    void Form_Load() override;
    void Timer2_Timer();
    void Timer1_Timer();
    void Form_Unload(int& Cancel) override;
    void handOver();
};

inline forms::FormRef<class frmDelAsk> frmDelAsk;
