// String building (appends of short pieces) against std::string and std::u16string, and the
// formatter against snprintf, in pairs tool_<case> and peer_<case>. After the run each
// case is reported as the ratio of the engine's time to its peer's (below 1: the engine is
// faster).
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>

#include "tool/format/format.h"
#include "tool/format/format_sinks.h"
#include "tool/text/string.h"

namespace {

// Both sides of an append pair loop this many times, so one iteration's time covers 1,000 appends,
// not one.
constexpr int pieces = 1000;
// The loops index with a literal i % 6, so a change in the number of words has to reach all four
// of them. A full cycle adds 22 characters; 1,000 pieces make 166 cycles and four more words,
// 3,664 characters.
const char* const words[] = {"a", "tree", "of", "nodes", "with", "styles"};
// Same words in the same order as the narrow table, so that the wide pair appends equal lengths.
const char16_t* const wide_words[] = {u"a", u"tree", u"of", u"nodes", u"with", u"styles"};

void tool_append_narrow(benchmark::State& state) {
  for (auto _ : state) {
    // Built anew in each iteration and never reserved, so growing from empty is part of what is
    // timed.
    tool::string s;
    for (int i = 0; i < pieces; ++i) s.append(words[i % 6]);
    // Using the result keeps the compiler from discarding the whole build as dead code.
    benchmark::DoNotOptimize(s.c_str());
  }
}
void peer_append_narrow(benchmark::State& state) {
  for (auto _ : state) {
    std::string s;
    for (int i = 0; i < pieces; ++i) s.append(words[i % 6]);
    benchmark::DoNotOptimize(s.c_str());
  }
}

void tool_append_wide(benchmark::State& state) {
  for (auto _ : state) {
    tool::ustring s;
    for (int i = 0; i < pieces; ++i) s.append(wide_words[i % 6]);
    benchmark::DoNotOptimize(s.c_str());
  }
}
void peer_append_wide(benchmark::State& state) {
  for (auto _ : state) {
    std::u16string s;
    for (int i = 0; i < pieces; ++i) s.append(wide_words[i % 6]);
    benchmark::DoNotOptimize(s.c_str());
  }
}

void tool_append_char(benchmark::State& state) {
  for (auto _ : state) {
    tool::string s;
    // The sum is an int; the cast makes this an append of one character, cycling from a to z.
    for (int i = 0; i < pieces; ++i) s += char('a' + i % 26);
    benchmark::DoNotOptimize(s.c_str());
  }
}
void peer_append_char(benchmark::State& state) {
  for (auto _ : state) {
    std::string s;
    for (int i = 0; i < pieces; ++i) s += char('a' + i % 26);
    benchmark::DoNotOptimize(s.c_str());
  }
}

// A new string holding "<int>: <text> = <fixed>".
void tool_format_string(benchmark::State& state) {
  // Counted up before each use, so the arguments change with every pass; the first text is "1:
  // width = 0.250".
  int i = 0;
  for (auto _ : state) {
    ++i;
    tool::string s = tool::format("%d: %s = %.3f", i, "width", i * 0.25);
    benchmark::DoNotOptimize(s.c_str());
  }
}
void peer_format_string(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    ++i;
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%d: %s = %.3f", i, "width", i * 0.25);
    // snprintf returns the untruncated length, so this is only right while the text fits the
    // buffer. Even the largest int gives 33 characters, well below 64.
    std::string s(buffer, size_t(n));
    benchmark::DoNotOptimize(s.c_str());
  }
}

// The same into a wide string; the peer formats narrow text and widens it.
void tool_format_wide(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    ++i;
    tool::ustring s = tool::format(u"%d: %s = %.3f", i, u"width", i * 0.25);
    benchmark::DoNotOptimize(s.c_str());
  }
}
void peer_format_wide(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    ++i;
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%d: %s = %.3f", i, "width", i * 0.25);
    // The iterator pair widens char by char, which is enough because the text is plain ASCII.
    std::u16string s(buffer, buffer + n);
    benchmark::DoNotOptimize(s.c_str());
  }
}

// Gives the engine the call shape of snprintf, so both sides of a pair pass the same format and
// arguments.
size_t into_buffer(char* buffer, size_t size, const char* format, ...) {
  tool::buffer_sink<char> sink(buffer, size);
  va_list arguments;
  va_start(arguments, format);
  size_t n = tool::format_engine(sink, format, arguments);
  va_end(arguments);
  return n;
}

// Integers with width and padding into a fixed buffer.
void tool_format_integers(benchmark::State& state) {
  char buffer[128];
  int i = 0;
  for (auto _ : state) {
    ++i;
    // The LL suffix makes the product 64-bit; in int it would overflow from i = 2148.
    benchmark::DoNotOptimize(into_buffer(buffer, sizeof buffer, "%08x %-6d %lld %u", i, -i, i * 1000003LL, unsigned(i)));
  }
}
void peer_format_integers(benchmark::State& state) {
  char buffer[128];
  int i = 0;
  for (auto _ : state) {
    ++i;
    benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%08x %-6d %lld %u", i, -i, i * 1000003LL, unsigned(i)));
  }
}

// Floating-point numbers into a fixed buffer.
void tool_format_floats(benchmark::State& state) {
  char buffer[128];
  double v = 0.1;
  for (auto _ : state) {
    // Starts at 1.47 and only grows, so the scaled third number (1470000.0000 at first) is always
    // wider than its field of 10 and gets no padding.
    v += 1.37;
    benchmark::DoNotOptimize(into_buffer(buffer, sizeof buffer, "%f %.2f %10.4f", v, -v, v * 1e6));
  }
}
void peer_format_floats(benchmark::State& state) {
  char buffer[128];
  double v = 0.1;
  for (auto _ : state) {
    v += 1.37;
    benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%f %.2f %10.4f", v, -v, v * 1e6));
  }
}

}  // namespace

// The function's name becomes the benchmark's name, from which main finds the pairs.
BENCHMARK(tool_append_narrow);
BENCHMARK(peer_append_narrow);
BENCHMARK(tool_append_wide);
BENCHMARK(peer_append_wide);
BENCHMARK(tool_append_char);
BENCHMARK(peer_append_char);
BENCHMARK(tool_format_string);
BENCHMARK(peer_format_string);
BENCHMARK(tool_format_wide);
BENCHMARK(peer_format_wide);
BENCHMARK(tool_format_integers);
BENCHMARK(peer_format_integers);
BENCHMARK(tool_format_floats);
BENCHMARK(peer_format_floats);

int main(int argc, char** argv) {
  // Matching is by prefix: tool_append_char is reported as append_char against peer_append_char. A
  // new pair needs only the same suffix on both functions and its two registrations.
  return run_with_ratios(argc, argv, [](cpu_times& times) {
    // benchmarks come in pairs tool_<case> and peer_<case>
    for (const std::string& name : times.names())
      if (name.rfind("tool_", 0) == 0) times.print_ratio(name.substr(5).c_str(), name, "peer_" + name.substr(5));
  });
}
