#include "app/frmMain.h"
#include "platform/forms/StartUp.h"

// The program's start-up object is its splash form: show it, then run until
// no form is loaded.
int main(int argc, char** argv) {
    return forms::runProgram(argc, argv, [] { frmMain->Show(); });
}
