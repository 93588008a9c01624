/*
 * Builds the damaged files that the refusal tests read. build() starts from a fresh smallClip() on
 * every call, applies the tree edit, serialises the tree, then applies the byte edit, so a byte
 * edit works on bytes whose sizes are already computed. The accessors reach the format, the stream
 * header and the frame list by path and throw if the path is gone.
 */
#include "ClipEdits.h"

#include <algorithm>

namespace avitest {

std::vector<std::byte> build(const Edit& edit, const ByteEdit& byteEdit) {
    RiffNode clip = smallClip();
    if (edit) {
        edit(clip);
    }
    std::vector<std::byte> bytes = clip.bytes();
    if (byteEdit) {
        byteEdit(bytes);
    }
    return bytes;
}

RiffNode& strf(RiffNode& clip) {
    return clip.at({"hdrl", "strl", "strf"});
}
RiffNode& strh(RiffNode& clip) {
    return clip.at({"hdrl", "strl", "strh"});
}
RiffNode& movi(RiffNode& clip) {
    return clip.child("movi");
}

void removeChild(RiffNode& parent, const std::string& name) {
    // Removes every direct child that matches by id or list type, not only the first.
    std::erase_if(parent.children,
                  [&](const RiffNode& node) { return node.id == name || node.listType == name; });
}

Edit setStrf32(std::size_t at, std::uint32_t value) {
    // Captures by value, so the edit can be stored in a test case and run later.
    return [=](RiffNode& clip) { putU32(strf(clip).data, at, value); };
}

}  // namespace avitest
