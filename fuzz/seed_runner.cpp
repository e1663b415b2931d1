// Runs the fuzz targets' entry points over files, without libFuzzer: the sanitizer build runs every target over its
// seeds (scripts/fuzz-seeds), so a reader that starts to crash on a seed fails the test run.
//   fuzz_seeds --list                        the names of the targets, one a line
//   fuzz_seeds --write-seeds <folder>        the seeds our own writers make, as <folder>/<target>/<seed>
//   fuzz_seeds <target> <file or folder>...  every file given and every file in the folders given, in name order
// Each seed's name goes to the standard error before it runs, so a crash names its seed; the targets that silence
// the standard output leave that alone.
#include "SeedCorpus.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// The entry points, renamed per target when the targets were compiled (fuzz/CMakeLists.txt). Few targets have an
// initialiser: where none is defined, its weak name stays null.
#define QD_FUZZ_TARGET(name)                                                                                           \
    extern "C" int name##_TestOneInput(std::uint8_t const*, std::size_t);                                              \
    extern "C" int name##_Initialize(int*, char***) __attribute__((weak));
#include "fuzz_targets.inc"
#undef QD_FUZZ_TARGET

namespace {

struct Target
{
    char const* name;
    int (*run)(std::uint8_t const*, std::size_t);
    int (*initialize)(int*, char***);
};

std::vector<Target> Targets()
{
    std::vector<Target> targets;
#define QD_FUZZ_TARGET(name) targets.push_back({#name, name##_TestOneInput, name##_Initialize});
#include "fuzz_targets.inc"
#undef QD_FUZZ_TARGET
    return targets;
}

std::vector<std::filesystem::path> Seeds(int count, char** paths)
{
    std::vector<std::filesystem::path> seeds;
    for (int i = 0; i < count; ++i) {
        std::filesystem::path const path(paths[i]);
        if (!std::filesystem::is_directory(path)) {
            seeds.push_back(path);
            continue;
        }
        std::vector<std::filesystem::path> inFolder;
        for (auto const& entry : std::filesystem::directory_iterator(path))
            if (entry.is_regular_file())
                inFolder.push_back(entry.path());
        std::sort(inFolder.begin(), inFolder.end());
        seeds.insert(seeds.end(), inFolder.begin(), inFolder.end());
    }
    return seeds;
}

bool Read(std::filesystem::path const& path, std::vector<std::uint8_t>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad() && file.is_open();
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<Target> const targets = Targets();
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (Target const& target : targets)
            std::printf("%s\n", target.name);
        return EXIT_SUCCESS;
    }
    if (argc == 3 && std::strcmp(argv[1], "--write-seeds") == 0)
        return WriteSeedCorpus(argc - 1, argv + 1);
    auto const target = std::find_if(targets.begin(), targets.end(), [&](Target const& candidate) {
        return argc >= 2 && std::strcmp(candidate.name, argv[1]) == 0;
    });
    if (target == targets.end()) {
        std::fprintf(stderr, "usage: fuzz_seeds --list | --write-seeds <folder> | <target> <file or folder>...\n");
        return 2;
    }
    std::vector<std::filesystem::path> const seeds = Seeds(argc - 2, argv + 2);
    if (target->initialize) {
        int initArgc = 1;
        char** initArgv = argv;
        target->initialize(&initArgc, &initArgv);
    }
    std::vector<std::uint8_t> bytes;
    for (std::filesystem::path const& seed : seeds) {
        std::fprintf(stderr, "%s\n", seed.c_str());
        if (!Read(seed, bytes)) {
            std::fprintf(stderr, "fuzz_seeds: cannot read %s\n", seed.c_str());
            return EXIT_FAILURE;
        }
        // libFuzzer hands over a buffer of exactly the input's size: a read past the end is caught the same way.
        std::unique_ptr<std::uint8_t[]> const input(new std::uint8_t[std::max<std::size_t>(bytes.size(), 1)]);
        std::copy(bytes.begin(), bytes.end(), input.get());
        target->run(input.get(), bytes.size());
    }
    std::fprintf(stderr, "%s: %zu seeds\n", target->name, seeds.size());
    return EXIT_SUCCESS;
}
