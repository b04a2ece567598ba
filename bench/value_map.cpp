// Building and reading a 10,000-item map of mixed values through the value entries of the
// function table (a key record and an item record per entry, value_put_key, then a walk with
// value_for_each_pair reading each item by its kind) against GLib building the same dictionary
// with GVariantBuilder ("a{sv}") and reading it with GVariantIter. Both sides answer a digest of
// what they read (the ints, the doubles, the text lengths and the trues), which must agree.
#include <benchmark/benchmark.h>
#include <glib.h>

#include <string>
#include <vector>

#include "api/trovex_api.h"
#include "ratio_reporter.h"

namespace {

constexpr int items = 10000;

// The data both sides build from: a key per item and a kind cycling int, double, text, bool.
struct source_data {
  // The narrow strings feed the GLib side and the wide ones ours. Entry i holds the same
  // characters in both, so the two sides build equal maps.
  std::vector<std::string> keys;
  std::vector<std::u16string> wide_keys;
  std::vector<std::string> texts;
  std::vector<std::u16string> wide_texts;
  // Widening char by char is sound because every string is plain ASCII: one byte becomes one
  // UTF-16 unit, so text lengths agree on both sides. The number in each key keeps the keys
  // distinct.
  source_data() {
    for (int i = 0; i < items; ++i) {
      keys.push_back("key" + std::to_string(i));
      wide_keys.emplace_back(keys.back().begin(), keys.back().end());
      texts.push_back("text of item " + std::to_string(i));
      wide_texts.emplace_back(texts.back().begin(), texts.back().end());
    }
  }
};

// Built on the first call, which expected() makes before the timed loop, so making the strings is
// not measured.
const source_data& data() {
  static source_data d;
  return d;
}

struct digest {
  long long ints = 0;
  double doubles = 0;
  long long text_units = 0;
  int trues = 0;
  int count = 0;
  // Comparing doubles with == holds here because each term is a multiple of 0.5 and the sums stay
  // small enough to be exact: the total is 6248750, with no rounding.
  bool operator==(const digest& o) const {
    return ints == o.ints && doubles == o.doubles && text_units == o.text_units && trues == o.trues && count == o.count;
  }
};

// Works the digest out from the source data alone, without a map, so a fault shared by both sides
// would still show.
digest expected() {
  digest d;
  for (int i = 0; i < items; ++i) {
    switch (i % 4) {
      case 0: d.ints += i; break;
      case 1: d.doubles += i * 0.5; break;
      case 2: d.text_units += static_cast<long long>(data().texts[i].size()); break;
      // Of the indexes that reach this case, 3, 11, 19 are true and 7, 15, 23 false, giving 1250
      // trues in 10,000 items.
      case 3: d.trues += i % 8 == 3; break;
    }
    ++d.count;
  }
  return d;
}

digest ours_build_and_read() {
  const trovex_api* api = trovex::get_api();
  const source_data& s = data();
  trovex_value map = {}, key = {}, item = {};
  for (int i = 0; i < items; ++i) {
    api->value_make_text(&key, s.wide_keys[i].data(), uint32_t(s.wide_keys[i].size()), 0);
    switch (i % 4) {
      // The third argument is the kind that the reader below switches on: 3 here, 4 for the
      // double, 2 for the bool. Text is made without one and read as 5.
      case 0: api->value_make_int32(&item, i, 3, 0); break;
      case 1: api->value_make_double(&item, i * 0.5, 4, 0); break;
      case 2: api->value_make_text(&item, s.wide_texts[i].data(), uint32_t(s.wide_texts[i].size()), 0); break;
      // A bool travels as an int32 of 1 or 0 under kind 2, so the reader can add it straight to
      // the trues.
      case 3: api->value_make_int32(&item, i % 8 == 3, 2, 0); break;
    }
    api->value_put_key(&map, &key, &item);
  }
  struct reader {
    const trovex_api* api;
    digest d;
    // The tag carries the reader through the plain function pointer, giving this static callback
    // its table and digest.
    static int32_t take(void* tag, const trovex_value*, const trovex_value* v) {
      auto* r = static_cast<reader*>(tag);
      uint32_t kind = 0;
      r->api->value_kind(v, &kind, nullptr);
      int32_t n = 0;
      double x = 0;
      const trovex_wchar* chars = nullptr;
      uint32_t length = 0;
      switch (kind) {
        case 3: r->api->value_int32(v, &n), r->d.ints += n; break;
        case 4: r->api->value_double(v, &x), r->d.doubles += x; break;
        case 5: r->api->value_text(v, &chars, &length), r->d.text_units += length; break;
        case 2: r->api->value_int32(v, &n), r->d.trues += n; break;
      }
      // Counted whatever the kind, so an entry of an unexpected kind shows up as a wrong sum
      // rather than a wrong count.
      ++r->d.count;
      return 1;
    }
  } r{api, {}};
  api->value_for_each_pair(&map, reader::take, &r);
  api->value_free(&map);
  api->value_free(&key);
  api->value_free(&item);
  return r.d;
}

digest glib_build_and_read() {
  const source_data& s = data();
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
  for (int i = 0; i < items; ++i) {
    GVariant* item = nullptr;
    switch (i % 4) {
      case 0: item = g_variant_new_int32(i); break;
      case 1: item = g_variant_new_double(i * 0.5); break;
      case 2: item = g_variant_new_string(s.texts[i].c_str()); break;
      case 3: item = g_variant_new_boolean(i % 8 == 3); break;
    }
    // The builder takes over the item's floating reference, so the item is not unreferenced here.
    g_variant_builder_add(&builder, "{sv}", s.keys[i].c_str(), item);
  }
  // The builder's result is floating too; sinking it gives this function the one reference it
  // drops at the end.
  GVariant* map = g_variant_ref_sink(g_variant_builder_end(&builder));
  digest d;
  GVariantIter iter;
  g_variant_iter_init(&iter, map);
  const char* key = nullptr;
  GVariant* v = nullptr;
  // The & borrows the key from the map, so it is not freed, while v arrives as a new reference
  // that each pass must release.
  while (g_variant_iter_next(&iter, "{&sv}", &key, &v)) {
    if (g_variant_is_of_type(v, G_VARIANT_TYPE_INT32)) {
      d.ints += g_variant_get_int32(v);
    } else if (g_variant_is_of_type(v, G_VARIANT_TYPE_DOUBLE)) {
      d.doubles += g_variant_get_double(v);
    } else if (g_variant_is_of_type(v, G_VARIANT_TYPE_STRING)) {
      gsize length = 0;
      g_variant_get_string(v, &length);
      d.text_units += static_cast<long long>(length);
    } else if (g_variant_is_of_type(v, G_VARIANT_TYPE_BOOLEAN)) {
      d.trues += g_variant_get_boolean(v);
    }
    ++d.count;
    g_variant_unref(v);
  }
  g_variant_unref(map);
  return d;
}

// The side is a template argument, so both benchmarks share one loop and one check, which is timed
// along with the work.
template <digest (*side)()>
void build_and_read(benchmark::State& state) {
  digest want = expected();
  for (auto _ : state) {
    if (!(side() == want)) {
      state.SkipWithError("the digest of what was read is wrong");
      return;
    }
  }
  state.counters["items"] = items;
}

}  // namespace

// These names are the keys main looks the times up by, so they must change together.
BENCHMARK(build_and_read<ours_build_and_read>)->Name("ours_value_map")->Unit(benchmark::kMillisecond);
BENCHMARK(build_and_read<glib_build_and_read>)->Name("glib_variant_map")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("10,000-item map built and read, to GVariant", "ours_value_map", "glib_variant_map");
  });
}
