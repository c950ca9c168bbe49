// Every fuzz target's seeds and the inputs that once broke a reader, run
// through the same entries the fuzzers call. An input that breaks a reader
// again crashes this test; the input's path is printed just before.
#include "targets.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Target {
    const char* name;
    fuzztargets::Entry entry;
};

const Target kTargets[] = {
#define VK_FUZZ_TARGET(name, entry) {#name, fuzztargets::entry},
#include "targets.def"
#undef VK_FUZZ_TARGET
};

std::vector<std::filesystem::path> InputsOf(const std::string& folder)
{
    std::vector<std::filesystem::path> files;
    const std::filesystem::path dir = std::filesystem::path(VK_FUZZ_DIR) / folder;
    // A target without a regressions folder is fine and gives an empty list; directory_iterator
    // would throw on the missing path.
    if (!std::filesystem::is_directory(dir)) return files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file() && e.path().filename().string().front() != '.') files.push_back(e.path());
    return files;
}

// gtest finds this by argument-dependent lookup; otherwise it would print the struct's raw bytes.
void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

class Replay : public testing::TestWithParam<Target> {};

}  // namespace

TEST_P(Replay, SeedsAndRegressionInputs)
{
    const Target& t = GetParam();
    const auto seeds = InputsOf(std::string("corpus/") + t.name);
    // Does not stop the test, so regression inputs still run when the seeds are missing.
    EXPECT_FALSE(seeds.empty()) << "no seed corpus for " << t.name;
    auto inputs = seeds;
    for (auto& r : InputsOf(std::string("regressions/") + t.name)) inputs.push_back(r);
    for (const auto& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // stderr is unbuffered, so the path is out before the entry can crash.
        std::fprintf(stderr, "replaying %s\n", path.c_str());
        EXPECT_EQ(t.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0) << path;
    }
}

// The hexfile row, for example, becomes FuzzTargets/Replay.SeedsAndRegressionInputs/hexfile, which
// a test filter can pick alone.
INSTANTIATE_TEST_SUITE_P(FuzzTargets, Replay, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target>& p) { return std::string(p.param.name); });
