// Fuzzes random sequences of value entries on random records. Four target records take every
// entry; four leaf records are only ever made, parsed or read, and are the only items stored
// into targets, so no container can come to hold itself. Indexes are small or the extremes.
#include <cstdint>
#include <cstdlib>

#include "api/trovex_api.h"
#include "fuzz_bytes.h"

namespace {

// Makes up to 64 calls through the entry table, each on one target slot and one leaf slot, with
// whatever the call hands out put in a scratch value that is freed before the next step. The
// functions here are callbacks for that table. The alive counter ties the run together: it goes up
// when a host callable is made, down in release, and must be back at zero once every slot is
// freed.
const trovex_api* api = trovex::get_api();

// Answers the last argument. With no arguments the result is left as it came, since argc - 1 would
// wrap.
void invoke(void*, uint32_t argc, const trovex_value* argv, trovex_value* result) {
  if (argc) api->value_assign(result, &argv[argc - 1]);
}
void release(void* tag) { --*static_cast<int*>(tag); }

// Counts before comparing: the first pair gives 1 < 2 and goes on, the second gives 2 < 2 and
// answers 0. The caller's counter must start at zero.
int32_t stop_at_second(void* tag, const trovex_value*, const trovex_value*) { return ++*static_cast<int*>(tag) < 2; }

int32_t index_from(fuzz_bytes& in) {
  static const int32_t extremes[] = {INT32_MIN, INT32_MAX, INT32_MIN + 1, 1 << 20};
  uint8_t b = in.byte();
  // Bytes 0x00 to 0x7F give 0 to 127 and 0x80 to 0xEF give -128 to -17; the top sixteen pick an
  // extreme, so 0xF0 gives INT32_MIN.
  return b < 0xF0 ? int32_t(int8_t(b)) : extremes[b % 4];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_bytes in{data, size};
  trovex_value targets[4] = {}, leaves[4] = {};
  int alive = 0;
  static const trovex_wchar texts[][12] = {u"{a:1,b:[2]}", u"f(1,x:2)", u"a:1, b:2", u"12px", u"[1,2,3]", u"rgb(1,2,3)"};
  for (int step = 0; step < 64 && in.more(); ++step) {
    trovex_value* t = &targets[in.small(4)];
    trovex_value* leaf = &leaves[in.small(4)];
    trovex_value out{};
    int32_t n = 0;
    int64_t wide = 0;
    double d = 0;
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
    switch (in.small(22)) {
      case 0: api->value_make_int32(leaf, index_from(in), in.small(22), in.small(25)); break;
      case 1: api->value_make_double(leaf, double(index_from(in)) / 7, in.small(22), in.small(25)); break;
      case 2: {
        const trovex_wchar* text = texts[in.small(6)];
        // Each row holds 12 units and the longest text has 11, so a terminator is there to stop
        // the count.
        uint32_t count = 0;
        while (text[count]) ++count;
        api->value_parse_text(leaf, text, count, in.small(5));
        break;
      }
      case 3: api->value_make_int64(leaf, int64_t(in.word()), in.small(21), in.small(2)); break;  // no asset pointers
      case 4: api->value_put_item_at(t, index_from(in), leaf); break;
      case 5: api->value_put_key(t, leaf, &leaves[in.small(4)]); break;
      case 6: api->value_item_at(t, index_from(in), &out); break;
      case 7: api->value_key_at(t, index_from(in), &out); break;
      case 8: api->value_lookup_key(t, leaf, &out); break;
      // The source may be the target itself, so self-assignment is covered too.
      case 9: api->value_assign(t, &targets[in.small(4)]); break;
      // A freed slot stays in play: later steps may use it, and the final loops free it again.
      case 10: api->value_free(in.small(2) ? t : leaf); break;
      case 11: api->value_convert_to_text(in.small(2) ? t : leaf, in.small(6)); break;
      case 12: api->value_item_count(t, &n); break;
      case 13: {
        int seen = 0;
        api->value_for_each_pair(t, stop_at_second, &seen);
        break;
      }
      case 14:
        // Counted only on success, so a refused callable must not be released.
        if (api->value_make_host_callable(t, invoke, release, &alive) == 0) ++alive;
        break;
      case 15: api->value_call(t, leaf, 1, leaf, &out); break;
      case 16: api->value_int32(t, &n), api->value_int64(t, &wide), api->value_double(t, &d); break;
      case 17: api->value_bytes(t, &bytes, &length); break;
      case 18: api->value_make_bytes(leaf, data, uint32_t(size < 8 ? size : 8), in.small(14), 0); break;
      case 19: api->value_equal(t, leaf); break;
      case 20: api->value_detach_objects(t); break;
      // The length ignores where the text ends: 11 units of "12px" take in seven zeros but stay
      // inside the row.
      case 21: api->value_make_text(leaf, texts[in.small(6)], in.small(12), in.small(8)); break;
    }
    api->value_free(&out);
  }
  for (trovex_value& v : targets) api->value_free(&v);
  for (trovex_value& v : leaves) api->value_free(&v);
  if (alive != 0) abort();  // every host callable released exactly once
  return 0;
}
