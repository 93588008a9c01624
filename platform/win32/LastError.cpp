#include "platform/win32/LastError.h"

namespace win32 {

namespace {

// One code per thread is the contract of the calls themselves: a caller reads
// the code of the last call it made, whatever other threads did.
DWORD& slot() {
    thread_local DWORD code{ERROR_SUCCESS};
    return code;
}

}  // namespace

DWORD GetLastError() {
    return slot();
}

void SetLastError(DWORD code) {
    slot() = code;
}

}  // namespace win32
