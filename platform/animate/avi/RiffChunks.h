#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/animate/avi/Bytes.h"

namespace avi {

struct Chunk {
    std::uint32_t id{0};
    std::uint32_t listType{0};  // for 'RIFF' and 'LIST' chunks, else 0
    std::size_t offset{0};      // of the chunk header, from the start of the file
    std::size_t bodyBegin{0};   // for a list: just past its list type
    std::size_t bodyEnd{0};

    std::size_t bodySize() const { return bodyEnd - bodyBegin; }
    Bytes body(Bytes file) const { return file.subspan(bodyBegin, bodySize()); }
    bool isList(std::uint32_t type) const;
    std::string name() const;  // 'strf' or LIST 'movi', for messages
};

// The top-level RIFF chunk; refuses a file that is not a complete RIFF 'AVI ' form.
Chunk aviForm(Bytes file);

// The chunks inside [parent.bodyBegin, parent.bodyEnd). Refuses a chunk that overruns its
// parent or a stray partial header; a missing pad byte after the last chunk is tolerated.
std::vector<Chunk> childChunks(Bytes file, const Chunk& parent);

}  // namespace avi
