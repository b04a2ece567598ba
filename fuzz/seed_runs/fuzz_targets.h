// The fuzz targets that the seed runner carries: each under its own name, with its entry points
// as libFuzzer would call them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct fuzz_target {
  const char* name;
  int (*test_one_input)(const uint8_t* data, size_t size);
  // Null where the target has no initialisation.
  int (*initialize)(int* argc, char*** argv);
};

// Written by fuzz/CMakeLists.txt.
extern const std::span<const fuzz_target> fuzz_targets;
