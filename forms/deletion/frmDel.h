#pragma once

#include "platform/forms/Forms.h"

// "Deleting...": names the folder and plays the file-deletion clip above a
// Cancel button that does nothing. It polls its hidden label lblGo with a
// 1-ms timer, which ticks at the clock's resolution; at the first poll after
// the folder view blanks it, the dialog closes and brings up the shutdown
// scene again. The user cannot close it.
class frmDel final : public forms::Form {
public:
    frmDel();

    forms::Label Label1{
        *this,
        {.Caption = "", .Left = 240, .Top = 1100, .Width = 3135, .Height = 255, .TabIndex = 0}};
    forms::Label lblGo{*this,
                       {.Caption = "go",
                        .Left = 2280,
                        .Top = 1440,
                        .Width = 255,
                        .Height = 255,
                        .Visible = false,
                        .TabIndex = 1}};
    forms::PictureBox Picture1{*this,
                               {.Left = 240,
                                .Top = 120,
                                .Width = 4335,
                                .Height = 855,
                                .ForeColor = forms::SysColor::WindowText,
                                .TabIndex = 2}};
    forms::CommandButton Command1{*this,
                                  {.Caption = "Cancel",
                                   .Left = 3480,
                                   .Top = 1080,
                                   .Width = 1335,
                                   .Height = 375,
                                   .TabIndex = 3}};
    forms::Timer Timer1{*this, {.Interval = 1}, [this] { Timer1_Timer(); }};

private:
    void Form_Load() override;
    void Timer1_Timer();
    void Form_Unload(int& Cancel) override;

    bool mAllowUnload{false};
};

inline forms::FormRef<class frmDel> frmDel;
