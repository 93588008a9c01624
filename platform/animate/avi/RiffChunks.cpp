/*
 * Splits a RIFF file into chunk records without copying any bytes. aviForm checks the top-level
 * form and returns its extent. childChunks lists one level of chunks inside any parent, and
 * callers call it again on a list to go deeper. Every size is checked against its parent before a
 * chunk is recorded, so a Chunk's body always lies inside the file.
 */
#include "platform/animate/avi/RiffChunks.h"

#include "platform/animate/avi/Refused.h"

namespace avi {
namespace {

constexpr std::size_t kHeaderSize = 8;

}  // namespace

std::string fourCCText(std::uint32_t code) {
    std::string text{"'"};
    for (int i = 0; i < 4; ++i) {
        // Bytes are taken low first, the order fourCC packs them in, so the text reads as the code
        // was written.
        const auto c = static_cast<unsigned char>(code >> (8 * i));
        if (c >= 0x20 && c < 0x7F) {
            text += static_cast<char>(c);
        } else {
            constexpr char kHex[] = "0123456789ABCDEF";
            text += reason("\\x", kHex[c >> 4], kHex[c & 15]);
        }
    }
    return text + "'";
}

bool Chunk::isList(std::uint32_t type) const {
    return id == fourCC("LIST") && listType == type;
}

std::string Chunk::name() const {
    if (listType != 0) {
        return reason(fourCCText(id), ' ', fourCCText(listType));
    }
    return fourCCText(id);
}

Chunk aviForm(Bytes file) {
    if (file.size() < 12 || u32At(file, 0) != fourCC("RIFF")) {
        throw Refused("not a RIFF file");
    }
    if (u32At(file, 8) != fourCC("AVI ")) {
        throw Refused(reason("RIFF form ", fourCCText(u32At(file, 8)), " is not 'AVI '"));
    }
    // Held in 64 bits so that adding the header size cannot wrap.
    const std::uint64_t size = u32At(file, 4);
    if (size < 4) {
        throw Refused(reason("RIFF chunk claims ", size, " bytes, too few for its form type"));
    }
    if (kHeaderSize + size > file.size()) {
        throw Refused(reason("truncated chunk 'RIFF' at offset 0: claims ", size,
                             " bytes, the file holds ", file.size() - kHeaderSize));
    }
    // Bytes after the form (an OpenDML 'AVIX' extension, say) carry nothing a short clip needs.
    return Chunk{fourCC("RIFF"), fourCC("AVI "), 0, 12,
                 static_cast<std::size_t>(kHeaderSize + size)};
}

std::vector<Chunk> childChunks(Bytes file, const Chunk& parent) {
    std::vector<Chunk> children;
    std::size_t at = parent.bodyBegin;
    while (at < parent.bodyEnd) {
        const std::size_t left = parent.bodyEnd - at;
        if (left < kHeaderSize) {
            throw Refused(reason("truncated chunk header at offset ", at, " in ", parent.name()));
        }
        Chunk chunk{u32At(file, at), 0, at, at + kHeaderSize, 0};
        const std::uint64_t size = u32At(file, at + 4);
        // The list type is read only when four bytes exist past the header; a list too short for
        // its type is refused below, once its size is checked.
        if (chunk.id == fourCC("LIST") && left >= kHeaderSize + 4) {
            chunk.listType = u32At(file, at + kHeaderSize);
        }
        // Compares the size against what is left rather than adding it to at, so a huge claimed
        // size cannot wrap around.
        if (size > left - kHeaderSize) {
            throw Refused(reason("truncated chunk ", chunk.name(), " at offset ", at, ": claims ",
                                 size, " bytes, ", parent.name(), " holds ", left - kHeaderSize,
                                 " more"));
        }
        chunk.bodyEnd = chunk.bodyBegin + static_cast<std::size_t>(size);
        if (chunk.id == fourCC("LIST")) {
            if (size < 4) {
                throw Refused(reason("list at offset ", at, " is too short for its type"));
            }
            chunk.bodyBegin += 4;
        }
        children.push_back(chunk);
        // An odd size is followed by a pad byte; if the last chunk has none, at passes bodyEnd by
        // one and the loop simply ends.
        at += kHeaderSize + static_cast<std::size_t>(size) + (size & 1);
    }
    return children;
}

}  // namespace avi
