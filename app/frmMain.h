#pragma once

#include "platform/forms/Forms.h"

// The "Please Wait.." splash: on top of every ordinary window for 1.5 s, deaf
// to the user's close requests, then it hands over to the delete question.
class frmMain final : public forms::Form {
public:
    frmMain();

    forms::Frame Frame1{
        *this, {.Caption = "", .Left = 120, .Top = 0, .Width = 2655, .Height = 975, .TabIndex = 0}};
    forms::Label Label1{Frame1,
                        {.Caption = "Starting.... Please Wait....",
                         .Left = 360,
                         .Top = 440,
                         .Width = 1815,
                         .Height = 255,
                         .Alignment = 2,
                         .TabIndex = 1}};
    forms::Timer Timer1{*this, {.Interval = 1500}, [this] { Timer1_Timer(); }};

private:
    void Form_Load() override;
    void Timer1_Timer();
    void Form_Unload(int& Cancel) override;

    bool mAllowUnload{false};
};

inline forms::FormRef<class frmMain> frmMain;
