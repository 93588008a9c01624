/*
 * Helpers shared by the AVI tests. They cover a temporary folder that deletes itself, a shell
 * runner that captures standard output and throws on a non-zero exit, and whole-file binary reads
 * and writes. Thin wrappers over the AVI reader turn a refusal into an exception and expand a
 * frame to pixels. Every failure surfaces as std::runtime_error, so the gtest case that called the
 * helper fails instead of carrying on.
 */
#include "TestTools.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <variant>

namespace avitest {

TempDir::TempDir() {
    // mkdtemp fills in the trailing XXXXXX in place, so the string's own buffer is passed and then
    // kept as the path.
    std::string pattern = (std::filesystem::temp_directory_path() / "avi-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temp folder");
    }
    m_path = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::vector<std::byte> runCommand(const std::string& command) {
    // The deleter stores pclose's status so it can be checked once the pipe has closed at the end
    // of the inner block.
    struct Closer {
        int* status;
        void operator()(FILE* pipe) const { *status = pclose(pipe); }
    };
    int status = -1;
    std::vector<std::byte> output;
    {
        std::unique_ptr<FILE, Closer> pipe{popen(command.c_str(), "r"), Closer{&status}};
        if (!pipe) {
            throw std::runtime_error("cannot start: " + command);
        }
        char buffer[65536];
        // Reads until fread returns 0, which happens at end of output or on a read error.
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) {
            const auto* begin = reinterpret_cast<const std::byte*>(buffer);
            output.insert(output.end(), begin, begin + n);
        }
    }
    // Any non-zero wait status fails, whether the command exited with a code or was killed.
    if (status != 0) {
        throw std::runtime_error("command failed (status " + std::to_string(status) +
                                 "): " + command);
    }
    return output;
}

void requireTool(const std::string& tool) {
    try {
        // The shell discards the tool's output; only whether it ran matters, and any failure is
        // rethrown with the tool's name.
        runCommand(tool + " -version >/dev/null 2>&1");
    } catch (const std::exception&) {
        throw std::runtime_error(tool + " is required by this test but does not run");
    }
}

std::vector<std::byte> readFile(const std::filesystem::path& path) {
    std::ifstream in{path, std::ios::binary};
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    // istreambuf_iterator copies every byte, with no whitespace skipping or newline translation.
    const std::vector<char> chars{std::istreambuf_iterator<char>{in}, {}};
    const auto* begin = reinterpret_cast<const std::byte*>(chars.data());
    return {begin, begin + chars.size()};
}

void writeFile(const std::filesystem::path& path, const std::vector<std::byte>& bytes) {
    std::ofstream out{path, std::ios::binary};
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a failed open and a failed write both throw.
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::vector<avi::Pixel> framePixels(const avi::Clip& clip, std::size_t frame) {
    return avi::expandFrame(clip, frame);
}

avi::Clip readClipOrThrow(const std::vector<std::byte>& bytes) {
    avi::ReadResult result = avi::readAvi(bytes);
    // A refusal becomes an exception carrying its reason; otherwise the variant holds the Clip,
    // which is moved out.
    if (auto* refusal = std::get_if<avi::Refusal>(&result)) {
        throw std::runtime_error("clip refused: " + refusal->reason);
    }
    return std::get<avi::Clip>(std::move(result));
}

}  // namespace avitest
