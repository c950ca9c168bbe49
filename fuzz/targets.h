// The fuzz targets: one entry per reader, each taking the bytes of one input
// as a file of that kind. The same entries run twice: under libFuzzer
// (clang, this folder's own build) and, compiled with VK_FUZZ_REPLAY, in the
// suite, which feeds them the seed corpus and the regression inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzztargets {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

#define VK_FUZZ_TARGET(name, entry) int entry(const std::uint8_t* data, std::size_t size);
#include "targets.def"
#undef VK_FUZZ_TARGET

// A broken promise of the reader: abort, which both the fuzzer and the
// suite report as a crash of that input.
inline void Require(bool promise)
{
    if (!promise) std::abort();
}

}  // namespace fuzztargets

// The libFuzzer entry of the target built from this file.
#ifdef VK_FUZZ_REPLAY
#define VK_FUZZ_ENTRY(fn)
#else
#define VK_FUZZ_ENTRY(fn)                                                               \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) \
    {                                                                                   \
        return fuzztargets::fn(data, size);                                             \
    }
#endif
