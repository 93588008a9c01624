#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/animate/avi/AviReader.h"

namespace avitest {

// A fresh folder under the system temp dir, removed with its contents at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Runs a shell command and returns what it printed; throws with the command and its exit
// status when it fails, so a missing or broken tool fails the test instead of skipping it.
std::vector<std::byte> runCommand(const std::string& command);

// Fails (throws) unless `tool -version` runs: the reference tests need ffmpeg and ImageMagick.
void requireTool(const std::string& tool);

std::vector<std::byte> readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::vector<std::byte>& bytes);

// One frame's pixels, as a vector that compares and prints, however the clip stores them.
std::vector<avi::Pixel> framePixels(const avi::Clip& clip, std::size_t frame);

// The clip, or a test failure carrying the refusal's reason.
avi::Clip readClipOrThrow(const std::vector<std::byte>& bytes);

}  // namespace avitest
