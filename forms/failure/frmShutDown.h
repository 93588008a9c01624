/*
 * Declares the dialog's controls and handlers. The public auth flag is the state it shares with
 * frmBlack, which sets it before unloading the dialog. Two timers are given non-zero intervals
 * from the outset. One tries to close the dialog every ten seconds, and the other reclaims the
 * focus every 900 ms. Of the option buttons, only the first is not disabled, and "&Yes" is the
 * only enabled command button.
 */
#pragma once

#include "platform/forms/Forms.h"

// The imitation "Shut Down Windows" dialog over the dimmed screen. Only
// "&Yes" leads on; until then, or until the black screen lets it go, the
// dialog refuses to close and keeps taking the focus back.
class frmShutDown final : public forms::Form {
public:
    // Sets only the window's look: fixed border, no minimise or maximise button, centred, and kept
    // off the taskbar.
    frmShutDown();

    // Set by "&Yes" and by the black screen just before either unloads the
    // dialog: without it every unload is refused.
    bool auth{false};

    // The dialog's picture, drawn at the top left beside the message.
    forms::Image Image1{*this,
                        {.Left = 240,
                         .Top = 120,
                         .Width = 705,
                         .Height = 690,
                         .Picture = ":/pictures/shutdownpic.gif"}};
    // The message text, which sits to the right of Image1.
    forms::Label Label1{*this,
                        {.Caption = "Windows has detected no system software on your computer.",
                         .Left = 960,
                         .Top = 240,
                         .Width = 3615,
                         .Height = 495,
                         .TabIndex = 0}};
    // Sets no Enabled value, unlike the two options below it, which are disabled.
    forms::OptionButton Option1{*this,
                                {.Caption = "&Shut down the computer",
                                 .Left = 960,
                                 .Top = 960,
                                 .Width = 3375,
                                 .Height = 255,
                                 .TabIndex = 1}};
    // Disabled, so this choice can never be made.
    forms::OptionButton Option2{*this,
                                {.Caption = "&Restart the computer",
                                 .Left = 960,
                                 .Top = 1320,
                                 .Width = 3375,
                                 .Height = 255,
                                 .Enabled = false,
                                 .TabIndex = 2}};
    // Disabled, like Option2.
    forms::OptionButton Option3{*this,
                                {.Caption = "&Close all programs and log in as a different user",
                                 .Left = 960,
                                 .Top = 1680,
                                 .Width = 3855,
                                 .Height = 255,
                                 .Enabled = false,
                                 .TabIndex = 3}};
    // Default, so pressing Enter also clicks it. It is the only button that sets auth.
    forms::CommandButton Command1{*this,
                                  {.Caption = "&Yes",
                                   .Left = 1320,
                                   .Top = 2280,
                                   .Width = 1095,
                                   .Height = 375,
                                   .Default = true,
                                   .TabIndex = 4},
                                  {.Click = [this] { Command1_Click(); }}};
    // Disabled and given no click handler, so it does nothing.
    forms::CommandButton Command2{*this,
                                  {.Caption = "&No",
                                   .Left = 2520,
                                   .Top = 2280,
                                   .Width = 1095,
                                   .Height = 375,
                                   .Enabled = false,
                                   .TabIndex = 5}};
    // The click is wired up, but the button stays disabled.
    forms::CommandButton Command3{*this,
                                  {.Caption = "&Help",
                                   .Left = 3720,
                                   .Top = 2280,
                                   .Width = 1095,
                                   .Height = 375,
                                   .Enabled = false,
                                   .TabIndex = 6},
                                  {.Click = [this] { Command3_Click(); }}};
    // Fires every ten seconds and calls Timer1_Timer.
    forms::Timer Timer1{*this, {.Interval = 10000}, [this] { Timer1_Timer(); }};
    // Fires every 900 ms and calls Timer2_Timer.
    forms::Timer Timer2{*this, {.Interval = 900}, [this] { Timer2_Timer(); }};

    // Public because "&Help" is disabled for good: code is its only way in.
    void Command1_Click();
    void Command3_Click();

private:
    // Clears auth and keeps the window on top.
    void Form_Load() override;
    // Sets Cancel unless auth is true.
    void Form_Unload(int& Cancel) override;
    void Timer1_Timer();
    void Timer2_Timer();
};

// The single shared instance that frmBlack and the handlers reach through the arrow operator.
inline forms::FormRef<class frmShutDown> frmShutDown;
