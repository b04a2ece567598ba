// Codec throughput on the same text, each against zlib in the same run: LZF compression
// against zlib's compress2, LZF decompression and the engine's inflate wrappers against zlib's
// own uncompress of the zlib stream.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tool/containers/array.h"
#include "tool/codecs/gzip.h"
#include "tool/codecs/lzf.h"

namespace {

// About 1 MiB of style-sheet text with varying numbers, the kind of data archives hold.
const std::string& corpus() {
  // Built once, on the first call. Each benchmark needs the text to size or fill its buffers
  // before its timed loop, so the building is not timed.
  static const std::string text = [] {
    std::string s;
    char line[160];
    for (unsigned i = 0; s.size() < (1u << 20); ++i) {
      // The product wraps at 32 bits and the mask keeps the low 24, so the colours vary from line
      // to line: i = 1 gives "margin: 1px 1px; color: #3779b1; width: 1%".
      std::snprintf(line, sizeof line, ".item-%u > span.label { margin: %upx %upx; color: #%06x; width: %u%%; }\n", i,
                    i % 17, i % 5, (i * 2654435761u) & 0xFFFFFF, i % 100);
      s += line;
    }
    return s;
  }();
  return text;
}

const uint8_t* corpus_bytes() { return reinterpret_cast<const uint8_t*>(corpus().data()); }
uint32_t corpus_size() { return uint32_t(corpus().size()); }

std::vector<uint8_t> lzf_stream() {
  // Leaves slack for data that does not shrink: 1,048,576 bytes in would get room for 1,114,176.
  // The resize then cuts the buffer to the length returned.
  std::vector<uint8_t> out(corpus_size() + corpus_size() / 16 + 64);
  out.resize(tool::lzf_compress(corpus_bytes(), corpus_size(), out.data(), uint32_t(out.size())));
  return out;
}

std::vector<uint8_t> zlib_stream() {
  // n goes into compress2 as the capacity, here zlib's worst case, and comes back as the length
  // written.
  uLongf n = compressBound(corpus_size());
  std::vector<uint8_t> out(n);
  compress2(out.data(), &n, corpus_bytes(), corpus_size(), Z_DEFAULT_COMPRESSION);
  out.resize(n);
  return out;
}

tool::array<uint8_t> gzip_stream() {
  tool::array<uint8_t> out;
  tool::zlib_transform(true, tool::bytes(corpus_bytes(), corpus_size()), out, false);
  return out;
}

void count(benchmark::State& state, size_t packed) {
  // Throughput counts unpacked bytes in both directions, so packing and unpacking figures compare
  // directly. A packed size of 262,144 for 1,048,576 bytes would show as 25 in packed%.
  state.SetBytesProcessed(int64_t(state.iterations()) * corpus_size());
  state.counters["packed%"] = 100.0 * double(packed) / corpus_size();
}

void lzf_compress(benchmark::State& state) {
  std::vector<uint8_t> out(corpus_size() + corpus_size() / 16 + 64);
  uint32_t n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(n = tool::lzf_compress(corpus_bytes(), corpus_size(), out.data(), uint32_t(out.size())));
  count(state, n);
}
void zlib_compress(benchmark::State& state) {
  std::vector<uint8_t> out(compressBound(corpus_size()));
  uLongf n = 0;
  for (auto _ : state) {
    // compress2 overwrites n with the packed length, so the capacity must be set again, or the
    // next iteration would be offered only that much room.
    n = out.size();
    benchmark::DoNotOptimize(compress2(out.data(), &n, corpus_bytes(), corpus_size(), Z_DEFAULT_COMPRESSION));
  }
  count(state, n);
}
void lzf_decompress(benchmark::State& state) {
  std::vector<uint8_t> in = lzf_stream(), out(corpus_size());
  for (auto _ : state) benchmark::DoNotOptimize(tool::lzf_decompress(in.data(), uint32_t(in.size()), out.data(), corpus_size()));
  count(state, in.size());
}
void zlib_uncompress(benchmark::State& state) {
  std::vector<uint8_t> in = zlib_stream(), out(corpus_size());
  for (auto _ : state) {
    uLongf n = out.size();
    benchmark::DoNotOptimize(uncompress(out.data(), &n, in.data(), in.size()));
  }
  count(state, in.size());
}
void tool_zlib_transform_inflate(benchmark::State& state) {
  std::vector<uint8_t> in = zlib_stream();
  for (auto _ : state) {
    // A new output array each time, so its set-up and release are timed too, whereas
    // zlib_uncompress writes into one buffer made beforehand.
    tool::array<uint8_t> out;
    benchmark::DoNotOptimize(tool::zlib_transform(false, tool::bytes(in.data(), in.size()), out, true));
  }
  count(state, in.size());
}
void tool_gunzip(benchmark::State& state) {
  tool::array<uint8_t> in = gzip_stream();
  for (auto _ : state) {
    tool::array<uint8_t> out;
    benchmark::DoNotOptimize(tool::gunzip(in, out, size_t(1) << 30));
  }
  count(state, in.length());
}

}  // namespace

BENCHMARK(lzf_compress);
BENCHMARK(zlib_compress);
BENCHMARK(lzf_decompress);
BENCHMARK(zlib_uncompress);
BENCHMARK(tool_zlib_transform_inflate);
BENCHMARK(tool_gunzip);
BENCHMARK_MAIN();
