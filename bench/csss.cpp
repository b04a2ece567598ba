// CSS script: compiling and running a typical style expression of a few hundred operations
// (a loop of arithmetic, a condition, a built-in call and local loads and stores), each
// against the same computation written as plain C++ in the same run. The figures printed at
// the end are CPU-time ratios to the plain C++.
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "tool/eval/compiler.h"
#include "tool/eval/conduit.h"
#include "tool/eval/machine.h"
#include "tool/value/value.h"

namespace {

using namespace tool;

const char16_t* const expression =
    u"s = 0, 1..40 -> @(i) (s = s + (i * 3 + k) % 7 - (i > 20 ? 2 # 1) + int(i / 2.5)), s * 2 + limit(s, 0, 100)";

volatile int seed_k = 5;

class bench_env : public object {
public:
  bool get_global(wchars name, value& out) override {
    if (!(name == wchars(u"k"))) return false;
    out = value::make_int(seed_k);
    return true;
  }
};

int native() {
  int k = seed_k, s = 0;
  for (int i = 1; i <= 40; ++i) s = s + (i * 3 + k) % 7 - (i > 20 ? 2 : 1) + int(std::lround(i / 2.5));
  return s * 2 + (s > 100 ? 100 : s < 0 ? 0 : s);
}

handle<eval::conduit> compile() {
  handle<eval::conduit> p(new eval::conduit());
  eval::compiler c(*p, "bench", 0, nullptr);
  c.compile_statements(expression);
  return p;
}

void BM_native(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(native());
}

void BM_compile(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(compile());
}

void BM_run(benchmark::State& state) {
  handle<eval::conduit> p = compile();
  handle<bench_env> env(new bench_env());
  for (auto _ : state) {
    eval::vm::machine m(p.ptr(), env.ptr(), nullptr);
    value v = m.run();
    if (v.get_int32() != native()) state.SkipWithError("result differs from the plain C++");
    benchmark::DoNotOptimize(v);
  }
}

BENCHMARK(BM_native);
BENCHMARK(BM_compile);
BENCHMARK(BM_run);


}  // namespace

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("compile / plain C++", "BM_compile", "BM_native");
    t.print_ratio("run / plain C++", "BM_run", "BM_native");
  });
}
