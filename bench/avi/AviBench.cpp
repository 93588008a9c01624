// avi_bench [CLIP]: our decoding time per frame of the built-in clip, next to ffmpeg's for the
// same file, both from the file's bytes to every frame in the form its player draws (ours keeps
// 8-bit clips as palette indexes; ffmpeg's figures are for RGB and for indexes). Each figure is the
// best of a few rounds, so that other work on the machine disturbs it less. A player decodes its
// clip once, into memory the process has not touched yet, so that case is measured in fresh
// processes (`avi_bench --once CLIP` prints one such figure).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "platform/animate/avi/AviReader.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 5;
constexpr int kFfmpegLoops = 200;

std::vector<std::byte> readFile(const char* path) {
    std::ifstream in{path, std::ios::binary};
    const std::vector<char> chars{std::istreambuf_iterator<char>{in}, {}};
    const auto* begin = reinterpret_cast<const std::byte*>(chars.data());
    return {begin, begin + chars.size()};
}

double microsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Microseconds a frame of one decode of the clip.
double decodeOnce(const std::vector<std::byte>& bytes, std::size_t& frames) {
    const Clock::time_point start = Clock::now();
    const avi::ReadResult result = avi::readAvi(bytes);
    const double spent = microsSince(start);
    frames = std::get<avi::Clip>(result).frameCount;
    return spent / static_cast<double>(frames);
}

// Microseconds a frame of one decode in a fresh process each round.
double decodeInFreshProcesses(const char* clip) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "'" + self + "' --once '" + std::string{clip} + "'";
    double best = -1;
    for (int round = 0; round < kRounds; ++round) {
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return -1;
        }
        double perFrame = -1;
        if (std::fscanf(pipe, "%lf", &perFrame) != 1 || pclose(pipe) != 0) {
            return -1;
        }
        best = best < 0 ? perFrame : std::min(best, perFrame);
    }
    return best;
}

// Microseconds a frame over repeated decodes: the best round of about 200 ms.
double decodeRepeatedly(const std::vector<std::byte>& bytes) {
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        std::size_t frames = 0;
        const Clock::time_point start = Clock::now();
        do {
            const avi::ReadResult result = avi::readAvi(bytes);
            frames += std::get<avi::Clip>(result).frameCount;
        } while (microsSince(start) < 200000);
        best = std::min(best, microsSince(start) / static_cast<double>(frames));
    }
    return best;
}

// ffmpeg decodes the clip `loops` times in one process and reports its own run time (process
// start-up excluded). Microseconds a frame, best of the rounds, or a negative value on failure.
double ffmpegPerFrame(const std::string& clip, int loops, const char* output, std::size_t frames) {
    const std::string command = "ffmpeg -nostdin -benchmark -stream_loop " +
                                std::to_string(loops - 1) + " -i '" + clip + "' " + output +
                                " -f null - 2>&1";
    double best = -1;
    for (int round = 0; round < kRounds; ++round) {
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return -1;
        }
        double seconds = -1;
        char line[4096];
        while (std::fgets(line, sizeof line, pipe) != nullptr) {
            const std::string text{line};
            const std::size_t at = text.find("rtime=");
            if (at != std::string::npos) {
                seconds = std::stod(text.substr(at + 6));
            }
        }
        if (pclose(pipe) != 0 || seconds < 0) {
            return -1;
        }
        const double perFrame =
            seconds * 1e6 / static_cast<double>(frames * static_cast<std::size_t>(loops));
        best = best < 0 ? perFrame : std::min(best, perFrame);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string{argv[1]} == "--once") {
        std::size_t frames = 0;
        std::printf("%.3f\n", decodeOnce(readFile(argv[2]), frames));
        return 0;
    }
    const char* path = argc > 1 ? argv[1] : BUILT_IN_CLIP;
    const std::vector<std::byte> bytes = readFile(path);
    if (!std::holds_alternative<avi::Clip>(avi::readAvi(bytes))) {
        std::fprintf(stderr, "avi_bench: %s is missing or refused\n", path);
        return 1;
    }
    std::size_t frames = 0;
    decodeOnce(bytes, frames);
    // What the reader hands the player: 8-bit clips stay palette indexes until drawn.
    const std::string kept =
        std::get<avi::Clip>(avi::readAvi(bytes)).isIndexed() ? "palette indexes" : "32-bit RGB";
    const double first = decodeInFreshProcesses(path);
    const double repeated = decodeRepeatedly(bytes);
    const double ffmpegOnePass = ffmpegPerFrame(path, 1, "-pix_fmt rgb24", frames);
    const double ffmpegRgb = ffmpegPerFrame(path, kFfmpegLoops, "-pix_fmt rgb24", frames);
    const double ffmpegIndexes = ffmpegPerFrame(path, kFfmpegLoops, "", frames);

    std::printf("avi_bench: %s, %zu frames (us a frame, best of %d rounds)\n", path, frames,
                kRounds);
    std::printf("  %-38s %9.2f\n", ("ours, one decode, " + kept).c_str(), first);
    std::printf("  %-38s %9.2f\n", ("ours, repeated decodes, " + kept).c_str(), repeated);
    if (first < 0 || ffmpegOnePass < 0 || ffmpegRgb < 0 || ffmpegIndexes < 0) {
        std::printf("  a decoding process did not run\n");
        return 1;
    }
    std::printf("  ffmpeg, one pass, 24-bit RGB          %9.2f\n", ffmpegOnePass);
    std::printf("  ffmpeg, %d passes, 24-bit RGB        %9.2f\n", kFfmpegLoops, ffmpegRgb);
    std::printf("  ffmpeg, %d passes, palette indexes   %9.2f\n", kFfmpegLoops, ffmpegIndexes);
    std::printf("  ours / ffmpeg: one pass %.2f, repeated %.2f (below 1: ours is faster)\n",
                first / ffmpegOnePass, repeated / ffmpegRgb);
    return 0;
}
