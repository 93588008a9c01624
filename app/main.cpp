#include <cstdio>

#include "app/CommandLine.h"
#include "app/frmMain.h"
#include "platform/forms/StartUp.h"

// The program's start-up object is its splash form: show it, then run until
// no form is loaded. --help and --version are answered before anything of the
// desktop is touched.
int main(int argc, char** argv) {
    if (const auto reply = app::commandLineReply(argc, argv)) {
        // An answer that could not be written is a failure, as for any program.
        const bool written = std::fputs(reply->c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
        return written ? 0 : 1;
    }
    return forms::runProgram(argc, argv, [] { frmMain->Show(); });
}
