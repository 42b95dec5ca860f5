#pragma once
// Each fuzz target defines this one entry point. Built with clang's libFuzzer it is driven by the fuzzer; built
// with the normal tools it is driven by ReplayMain.cpp over the target's committed corpus, as a regression test.
// A target reports a broken property by aborting (FUZZ_CHECK), which both drivers catch.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

#define FUZZ_CHECK(condition)                                                                      \
  do {                                                                                             \
    if (!(condition)) {                                                                            \
      std::fprintf(stderr, "%s:%d: property does not hold: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                                \
    }                                                                                              \
  } while (false)
