// A driver for a fuzz target without libFuzzer: it feeds the target's LLVMFuzzerTestOneInput the
// empty input, every seed input of the target's folder and a fixed series of mutations of them,
// then returns 0. Linked with the sanitizers of the build, any report, or a property that fails
// (FuzzCheck.h aborts), ends the program with an error, so the run is a test of its own: the
// sanitizer build's short run of every target, with any compiler.
//
// Usage: fuzz_NAME_replay SEED_FOLDER MUTATIONS
//
// The mutations are plain edits (a bit flipped, a byte replaced, bytes inserted or deleted, a
// piece copied within the input) drawn from a generator with a fixed seed: the same inputs on
// every run and every machine, so a failure repeats. Half of them start from a seed, half from
// the mutation before, so that edits accumulate. The input that failed is printed in hex.
#include <sanitizer/common_interface_defs.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

// SplitMix64: a small generator whose sequence is fixed by its seed on every platform.
struct Generator {
    uint64_t state;
    uint64_t Next() {
        uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // 0 .. n-1 (n > 0).
    size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }
};

// One to eight edits of the input, its length kept within maxLength.
Bytes Mutate(Bytes in, Generator& g, size_t maxLength) {
    const size_t edits = 1 + g.Below(8);
    for (size_t e = 0; e < edits; ++e) {
        switch (g.Below(5)) {
        case 0: // flip one bit
            if (!in.empty()) in[g.Below(in.size())] ^= static_cast<uint8_t>(1u << g.Below(8));
            break;
        case 1: // replace a byte, often by a boundary value
            if (!in.empty()) {
                static const uint8_t kBoundary[] = {0x00, 0x01, 0x7f, 0x80, 0xff, '0', '9', '-', '.', 'e'};
                in[g.Below(in.size())] =
                    g.Below(2) ? kBoundary[g.Below(std::size(kBoundary))] : static_cast<uint8_t>(g.Next());
            }
            break;
        case 2: { // insert one to eight random bytes
            const size_t n = std::min<size_t>(1 + g.Below(8), maxLength - std::min(maxLength, in.size()));
            const size_t at = g.Below(in.size() + 1);
            for (size_t k = 0; k < n; ++k)
                in.insert(in.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(g.Next()));
            break;
        }
        case 3: // delete one to eight bytes
            if (!in.empty()) {
                const size_t at = g.Below(in.size());
                const size_t n = std::min(1 + g.Below(8), in.size() - at);
                in.erase(in.begin() + static_cast<std::ptrdiff_t>(at),
                         in.begin() + static_cast<std::ptrdiff_t>(at + n));
            }
            break;
        default: // copy a piece of the input over another place of it
            if (in.size() >= 2) {
                const size_t from = g.Below(in.size()), to = g.Below(in.size());
                const size_t n = std::min({1 + g.Below(16), in.size() - from, in.size() - to});
                const Bytes piece(in.begin() + static_cast<std::ptrdiff_t>(from),
                                  in.begin() + static_cast<std::ptrdiff_t>(from + n));
                std::copy(piece.begin(), piece.end(), in.begin() + static_cast<std::ptrdiff_t>(to));
            }
            break;
        }
    }
    return in;
}

// The input being run, for the failure report.
const Bytes* gCurrent = nullptr;
const char* gWhat = "";

void Write(const char* s, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(2, s, n);
        if (w <= 0) return;
        s += w, n -= static_cast<size_t>(w);
    }
}

// Prints the failing input once, with only async-signal-safe calls.
void ReportInput() {
    static volatile sig_atomic_t done = 0;
    if (done || !gCurrent) return;
    done = 1;
    static const char kHead[] = "\n== the failing input (";
    Write(kHead, sizeof kHead - 1);
    Write(gWhat, std::char_traits<char>::length(gWhat));
    static const char kMid[] = "), in hex:\n";
    Write(kMid, sizeof kMid - 1);
    static const char kHex[] = "0123456789abcdef";
    char line[97];
    size_t k = 0;
    for (uint8_t b : *gCurrent) {
        line[k++] = kHex[b >> 4];
        line[k++] = kHex[b & 15];
        if (k == 96) line[k++] = '\n', Write(line, k), k = 0;
    }
    line[k++] = '\n';
    Write(line, k);
}

extern "C" void OnAbort(int) {
    ReportInput();
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void Run(const Bytes& input, const char* what) {
    gCurrent = &input;
    gWhat = what;
    // A copy of exactly its size, so that the sanitizer sees a read past the end.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[input.size()]);
    std::copy(input.begin(), input.end(), copy.get());
    LLVMFuzzerTestOneInput(copy.get(), input.size());
    gCurrent = nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER MUTATIONS\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const long mutations = std::strtol(argv[2], nullptr, 10);
    std::vector<std::filesystem::path> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file()) names.push_back(entry.path());
    // A target without seeds would replay mutations of the empty input only: refused.
    if (error || names.empty() || mutations < 0) {
        std::fprintf(stderr, "%s: no seed inputs in %s\n", argv[0], argv[1]);
        return 2;
    }
    std::sort(names.begin(), names.end());
    std::vector<Bytes> seeds;
    size_t maxLength = 4096; // libFuzzer's default, or the longest seed's length
    for (const auto& name : names) {
        std::ifstream file(name, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        maxLength = std::max(maxLength, seeds.back().size());
    }
    __sanitizer_set_death_callback(ReportInput);
    std::signal(SIGABRT, OnAbort);

    Run(Bytes(), "the empty input");
    for (size_t k = 0; k < seeds.size(); ++k)
        Run(seeds[k], names[k].filename().c_str());
    Generator g{0x5eed};
    Bytes last = seeds[0];
    std::string what;
    for (long m = 0; m < mutations; ++m) {
        const size_t from = g.Below(seeds.size());
        const bool fromSeed = g.Below(2) == 0;
        last = Mutate(fromSeed ? seeds[from] : last, g, maxLength);
        what = "mutation " + std::to_string(m);
        Run(last, what.c_str());
    }
    std::printf("%zu seed inputs and %ld mutations replayed\n", seeds.size(), mutations);
    return 0;
}
