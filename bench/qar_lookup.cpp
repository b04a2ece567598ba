// Archive lookup by name in an archive of 10,000 entries with short names, against
// std::unordered_map<std::u16string> holding the same entries.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "tool/containers/array.h"
#include "tool/codecs/qar.h"
#include "tool/codecs/qar_writer.h"

namespace {

constexpr size_t n = 10000;

// The generator is a 32-bit xorshift from a fixed seed, so each run gets the same names. It must
// not start at zero, which the shifts and xors would leave at zero. The six letters are base-26
// digits, lowest first: 27 would give "bbaaaa".
std::vector<std::u16string> names() {
  std::vector<std::u16string> out(n);
  uint32_t x = 2463534242u;
  for (size_t i = 0; i < n; ++i) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    std::u16string name;
    for (uint32_t v = x, k = 0; k < 6; ++k, v /= 26) name += char16_t(u'a' + v % 26);
    out[i] = name + u".css";
  }
  return out;
}

struct fixture {
  // Members are built in this order, so the keys exist before the constructor body packs them, and
  // the archive handle is released before the bytes it was opened on.
  std::vector<std::u16string> keys = names();
  tool::array<uint8_t> data;
  tool::handle<tool::qar> archive = new tool::qar;
  fixture() {
    tool::qar_writer w;
    uint8_t byte = 0;
    // Each entry holds one byte, so the lengths summed by the benchmarks count the names found.
    for (auto& k : keys) w.add(tool::wchars(k.data(), k.size()), tool::bytes(&byte, 1), false);
    w.write(data);
    archive->open(data);
  }
};

fixture& shared() {
  static fixture f;
  return f;
}

void qar_get(benchmark::State& state) {
  fixture& f = shared();
  for (auto _ : state) {
    size_t found = 0;
    for (auto& k : f.keys) found += f.archive->get(tool::wchars(k.data(), k.size())).length;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(int64_t(state.iterations() * n));
}

void unordered_map_find(benchmark::State& state) {
  fixture& f = shared();
  std::unordered_map<std::u16string, tool::bytes> map;
  map.reserve(n);
  for (uint32_t i = 0; i < n; ++i) map[f.keys[i]] = f.archive->get_by_index(i);
  for (auto _ : state) {
    size_t found = 0;
    // Every key was inserted above, so find never returns end() and needs no check.
    for (auto& k : f.keys) found += map.find(k)->second.length;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(int64_t(state.iterations() * n));
}

}  // namespace

BENCHMARK(qar_get);
BENCHMARK(unordered_map_find);
BENCHMARK_MAIN();
