// Hash-table insert and lookup against std::unordered_map, both with buckets sized for the
// load, on integer and short string keys. Each figure is printed at the end as a ratio to
// std::unordered_map's time measured in the same run.
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "tool/containers/hash_table.h"
#include "tool/text/string.h"

namespace {

constexpr size_t n = 100000;

std::vector<uint32_t> int_keys() {
  std::vector<uint32_t> keys(n);
  uint32_t x = 12345;
  // Unsigned arithmetic wraps at 2^32: the first key is 87628868. With an odd increment and a
  // multiplier one above a multiple of 4, the sequence repeats only after 2^32 steps, so all the
  // keys are distinct.
  for (auto& k : keys) k = x = x * 1664525u + 1013904223u;
  return keys;
}

std::vector<std::string> string_keys() {
  std::vector<std::string> keys(n);
  char buf[32];
  for (size_t i = 0; i < n; ++i) {
    // The longest name, for i = 99,999, is "name-791892081", 14 characters, well within the
    // buffer. Distinct i give distinct names.
    std::snprintf(buf, sizeof buf, "name-%zu", i * 7919);
    keys[i] = buf;
  }
  return keys;
}

void tool_int_insert(benchmark::State& state) {
  auto keys = int_keys();
  for (auto _ : state) {
    // The table is made and destroyed inside the timed loop, as the map is in std_int_insert, so
    // both figures include allocation and release.
    tool::hash_table<uint32_t, int> t(n);
    for (uint32_t k : keys) t(k) = 1;
    benchmark::DoNotOptimize(t.size());
  }
}
void std_int_insert(benchmark::State& state) {
  auto keys = int_keys();
  for (auto _ : state) {
    std::unordered_map<uint32_t, int> m;
    m.reserve(n);
    for (uint32_t k : keys) m[k] = 1;
    benchmark::DoNotOptimize(m.size());
  }
}
void tool_int_lookup(benchmark::State& state) {
  auto keys = int_keys();
  tool::hash_table<uint32_t, int> t(n);
  // Filled before the timed loop, so only lookups are measured.
  for (uint32_t k : keys) t(k) = 1;
  for (auto _ : state) {
    int64_t sum = 0;
    for (uint32_t k : keys) sum += t.get_index(k);
    benchmark::DoNotOptimize(sum);
  }
}
void std_int_lookup(benchmark::State& state) {
  auto keys = int_keys();
  std::unordered_map<uint32_t, int> m;
  m.reserve(n);
  // Stores the position rather than 1, so the lookups add up 0 to 99,999. That is 4,999,950,000,
  // too much for 32 bits, hence the int64_t sum.
  for (size_t i = 0; i < n; ++i) m[keys[i]] = int(i);
  for (auto _ : state) {
    int64_t sum = 0;
    // The result of find is used without a check against end(), which holds only because every key
    // was inserted above.
    for (uint32_t k : keys) sum += m.find(k)->second;
    benchmark::DoNotOptimize(sum);
  }
}
void tool_string_insert(benchmark::State& state) {
  auto keys = string_keys();
  for (auto _ : state) {
    tool::hash_table<tool::string, int> t(n);
    for (auto& k : keys) t(tool::chars(k.data(), k.size())) = 1;
    benchmark::DoNotOptimize(t.size());
  }
}
void std_string_insert(benchmark::State& state) {
  auto keys = string_keys();
  for (auto _ : state) {
    std::unordered_map<std::string, int> m;
    m.reserve(n);
    // A new key is copied into the map here, so the string copy is part of the insert time.
    for (auto& k : keys) m[k] = 1;
    benchmark::DoNotOptimize(m.size());
  }
}
void tool_string_lookup(benchmark::State& state) {
  auto keys = string_keys();
  tool::hash_table<tool::string, int> t(n);
  for (auto& k : keys) t(tool::chars(k.data(), k.size())) = 1;
  for (auto _ : state) {
    int64_t sum = 0;
    // The key is wrapped from pointer and length inside the timed loop, so that small cost counts
    // as lookup time.
    for (auto& k : keys) sum += t.get_index(tool::chars(k.data(), k.size()));
    benchmark::DoNotOptimize(sum);
  }
}
void std_string_lookup(benchmark::State& state) {
  auto keys = string_keys();
  std::unordered_map<std::string, int> m;
  m.reserve(n);
  for (size_t i = 0; i < n; ++i) m[keys[i]] = int(i);
  for (auto _ : state) {
    int64_t sum = 0;
    for (auto& k : keys) sum += m.find(k)->second;
    benchmark::DoNotOptimize(sum);
  }
}

}  // namespace

BENCHMARK(tool_int_insert);
BENCHMARK(std_int_insert);
BENCHMARK(tool_int_lookup);
BENCHMARK(std_int_lookup);
BENCHMARK(tool_string_insert);
BENCHMARK(std_string_insert);
BENCHMARK(tool_string_lookup);
BENCHMARK(std_string_lookup);

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& times) {
    std::printf("to std::unordered_map\n");
    for (const char* kind : {"int", "string"})
      for (const char* step : {"insert", "lookup"}) {
        // Builds the names the benchmarks are registered under: "int" and "insert" give
        // "tool_int_insert" and "std_int_insert". Renaming a benchmark function means changing
        // this too.
        std::string name = std::string(kind) + "_" + step;
        times.print_ratio((std::string(kind) + " " + step).c_str(), "tool_" + name, "std_" + name);
      }
  });
}
