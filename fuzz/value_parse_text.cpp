// Fuzzes value_parse_text with every conversion kind (the first byte) over raw UTF-16 code
// units, lone surrogates included, then reads what it made back through the other entries.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "api/trovex_api.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const trovex_api* api = trovex::get_api();
  uint32_t conversion = data[0] % 5;  // 4 is no kind at all
  ++data, --size;
  std::vector<trovex_wchar> text(size / 2);
  if (!text.empty()) std::memcpy(text.data(), data, text.size() * 2);
  trovex_value v{};
  api->value_make_int32(&v, 1, 3, 0);
  int32_t result = api->value_parse_text(&v, text.data(), uint32_t(text.size()), conversion);
  if (result != (conversion < 4 ? 0 : 2)) abort();
  int32_t n = 0, count = 0;
  double d = 0;
  api->value_int32(&v, &n);
  api->value_double(&v, &d);
  if (api->value_item_count(&v, &count) == 0 && count > 0) {
    trovex_value item{};
    api->value_item_at(&v, -(count - 1), &item);
    api->value_key_at(&v, count - 1, &item);
    api->value_free(&item);
  }
  trovex_value copy{};
  api->value_assign(&copy, &v);
  if (api->value_equal(&copy, &v) != -1) abort();
  for (uint32_t kind = 0; kind < 4; ++kind) {
    trovex_value shown{};
    api->value_assign(&shown, &v);
    if (api->value_convert_to_text(&shown, kind) != 0 || shown.kind != 5) abort();
    api->value_free(&shown);
  }
  api->value_free(&copy);
  api->value_free(&v);
  return 0;
}
