#pragma once

#include <functional>
#include <string>
#include <vector>

#include "RiffBuilder.h"

namespace avitest {

// Damage done to smallClip(): to its tree, then to its bytes. Either may be empty.
using Edit = std::function<void(RiffNode&)>;
using ByteEdit = std::function<void(std::vector<std::byte>&)>;

std::vector<std::byte> build(const Edit& edit, const ByteEdit& byteEdit);

RiffNode& strf(RiffNode& clip);
RiffNode& strh(RiffNode& clip);
RiffNode& movi(RiffNode& clip);
void removeChild(RiffNode& parent, const std::string& name);
// Sets a 32-bit field of the bitmap format.
Edit setStrf32(std::size_t at, std::uint32_t value);

}  // namespace avitest
