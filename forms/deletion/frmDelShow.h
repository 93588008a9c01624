#pragma once

#include "platform/forms/Forms.h"

// The Windows folder as a small folder window, wiped by two growing bars in
// the caption-text colour: first over the file list, then over the folder tree.
// When the second bar is full it signals the "Deleting..." dialog and goes,
// bringing up the shutdown scene; until then it refuses to close.
class frmDelShow final : public forms::Form {
public:
    frmDelShow();

    forms::DirListBox Dir1{*this,
                           {.Left = 120, .Top = 120, .Width = 2175, .Height = 4140, .TabIndex = 0}};
    forms::FileListBox File1{
        *this, {.Left = 2400, .Top = 120, .Width = 3375, .Height = 4185, .TabIndex = 1}};
    forms::Frame Frame1{*this,
                        {.Caption = "",
                         .Left = 2450,
                         .Top = 4080,
                         .Width = 3075,
                         .Height = 50,
                         .BorderStyle = 0,
                         .BackColor = forms::SysColor::CaptionText,
                         .TabIndex = 2}};
    forms::CommandButton Command1{*this,
                                  {.Caption = "Command1",
                                   .Left = 5520,
                                   .Top = 4200,
                                   .Width = 375,
                                   .Height = 195,
                                   .TabIndex = 3},
                                  {.Click = [this] { Command1_Click(); }}};
    forms::Frame Frame2{*this,
                        {.Caption = "",
                         .Left = 150,
                         .Top = 7800,
                         .Width = 1870,
                         .Height = 15,
                         .BorderStyle = 0,
                         .BackColor = forms::SysColor::CaptionText,
                         .TabIndex = 4}};
    forms::Timer Timer1{*this, {.Interval = 0}, [this] { Timer1_Timer(); }};
    forms::Timer Timer2{*this, {.Interval = 0}, [this] { Timer2_Timer(); }};

    // The bars' pace, as the question and this form set their timers: bar 1
    // grows over the file list in kFileBarTicks ticks, then bar 2 over the
    // folder list in kFolderBarTicks.
    static constexpr int kBarTickMs = 100;
    static constexpr int kFileBarTicks = 21;
    static constexpr int kFolderBarTicks = 19;

    void Command1_Click();
    const QString& step() const { return mStep; }

private:
    void Form_Load() override;
    void Timer1_Timer();
    void Timer2_Timer();
    void Form_Unload(int& Cancel) override;

    bool mAllowUnload{false};
    QString mStep;
};

inline forms::FormRef<class frmDelShow> frmDelShow;
