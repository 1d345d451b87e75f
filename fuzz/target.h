// One fuzz target: a function over one input of arbitrary bytes that must
// neither crash nor hang. Built for the fuzzer (DK_LIBFUZZER), the target is
// the program's entry point; in the normal build every target is registered
// by name so that the replay driver runs the kept inputs through it.
#pragma once
#include <cstddef>
#include <cstdint>

namespace dkfuzz {

using Target = int (*)(const std::uint8_t* data, std::size_t size);

// Registers `target` under `name` for the replay driver; returns true.
bool Register(const char* name, Target target);
// The target registered under `name`, or nullptr.
Target Find(const char* name);

}  // namespace dkfuzz

#ifdef DK_LIBFUZZER
#define DK_FUZZ_TARGET(name, fn)                                                          \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    return fn(data, size);                                                                \
  }
#else
#define DK_FUZZ_TARGET(name, fn) [[maybe_unused]] static const bool fn##Registered = dkfuzz::Register(name, fn);
#endif
