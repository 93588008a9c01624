#pragma once

// When the X server goes away, Qt reports it and ends the process with exit():
// the forms, torn down by exit's handlers after Qt's own state is gone, would
// then crash it. This ends the program at once instead, with status 1 and one
// line on the standard error.
namespace x11 {

// Takes over Qt's messages; call once the application exists.
void endCleanlyWhenTheServerGoes();

}  // namespace x11
