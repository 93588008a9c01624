/*
 * Gives one registry per process, made on first use.
 */
#include "platform/win32/ClassRegistry.h"

namespace win32 {

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry registry;
    return registry;
}

}  // namespace win32
