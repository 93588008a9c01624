/*
 * Shows two forms at fixed places, Tool and then Guarded, and prints a line for each key typed
 * into Guarded's text box and each unload. A key makes Guarded unload Tool, set its flag, and then
 * unload itself. Guarded's Form_Unload runs on every unload and cancels it while mAllowUnload is
 * false. Each line is flushed at once, so a process reading the output sees the steps in the order
 * they happen.
 */
#include <cstdio>

#include "platform/forms/Forms.h"
#include "platform/forms/StartUp.h"

// Two forms with the runtime's own frames: "Guarded" refuses every close and
// ends the program at a key typed into its text box; "Tool" closes on request.
namespace {

using namespace forms;

class Guarded final : public Form {
public:
    Guarded()
        : Form({.Caption = "Guarded",
                .BorderStyle = Border::FixedSingle,
                .ClientLeft = 1500,
                .ClientTop = 1500,
                .ClientWidth = 4500,
                .ClientHeight = 1500,
                .StartUpPosition = StartUp::Manual,
                .MinButton = false,
                .MaxButton = false,
                .Icon = ":/pictures/bluesquare.ico"}) {}

    TextBox Text1{
        *this,
        {.Text = "", .Left = 240, .Top = 240, .Width = 2000, .Height = 285, .TabIndex = 0},
        {.KeyPress = [this](int& KeyAscii) { Text1_KeyPress(KeyAscii); }, .KeyUp = {}}};

private:
    void Text1_KeyPress(int& KeyAscii);
    void Form_Unload(int& Cancel) override {
        std::printf("refused close\n");
        // Output to a pipe is fully buffered, so without the flush the line could arrive long
        // after the close it reports.
        std::fflush(stdout);
        // A nonzero Cancel keeps the form open, so until a key sets the flag, every close is
        // refused.
        Cancel = mAllowUnload ? 0 : 1;
    }

public:
    // Public and false by default, so only Text1_KeyPress, by setting it first, lets Guarded go.
    bool mAllowUnload{false};
};

class Tool final : public Form {
public:
    Tool()
        : Form({.Caption = "Tool",
                .BorderStyle = Border::FixedToolWindow,
                .ClientLeft = 1500,
                .ClientTop = 4500,
                .ClientWidth = 3000,
                .ClientHeight = 1000,
                .StartUpPosition = StartUp::Manual,
                .MinButton = false,
                .MaxButton = false}) {}

    Label Label1{
        *this,
        {.Caption = "closes on request", .Left = 120, .Top = 120, .Width = 2500, .Height = 255}};

private:
    void Form_Unload(int&) override {
        std::printf("tool closed\n");
        std::fflush(stdout);
    }
};

FormRef<Guarded> guarded;
FormRef<Tool> tool;

void Guarded::Text1_KeyPress(int& KeyAscii) {
    std::printf("KeyPress %d\n", KeyAscii);
    std::fflush(stdout);
    // Tool goes first, while Guarded still refuses to close, so the two unloads always come in
    // this order.
    Unload(*tool);
    // This must be set before the call below, or Guarded's own Form_Unload would cancel it.
    mAllowUnload = true;
    Unload(*this);
}

}  // namespace

int main(int argc, char** argv) {
    return runProgram(argc, argv, [] {
        tool->Show();
        guarded->Show();
    });
}
