/* A host of the value entries written as an outside host writes it: C, the public header only.
   It builds and reads values through the table and hands the engine a callable of its own. */
#include <string.h>

#include "api/trovex_api.h"

/* The table, as the engine handed it to the host. */
static const trovex_api* host_api;
void c_host_use(const trovex_api* api) { host_api = api; }

/* The callable's state: how often it was invoked and released. */
typedef struct c_host_counter {
  int invoked;
  int released;
} c_host_counter;

static void c_host_sum(void* tag, uint32_t argc, const trovex_value* argv, trovex_value* result) {
  c_host_counter* counter = (c_host_counter*)tag;
  const trovex_api* api = host_api;
  int32_t sum = 0;
  uint32_t i;
  counter->invoked++;
  for (i = 0; i < argc; ++i) {
    int32_t n = 0;
    if (api->value_int32(&argv[i], &n) == TROVEX_VALUE_OK) sum += n;
  }
  api->value_make_int32(result, sum, 3, 0);
}

static void c_host_release(void* tag) { ((c_host_counter*)tag)->released++; }

/* Makes a callable that sums its int arguments into value. */
int32_t c_host_make_sum(trovex_value* value, c_host_counter* counter) {
  return host_api->value_make_host_callable(value, c_host_sum, c_host_release, counter);
}

/* Calls the callable with 1, 2 and 3; the sum, or -1 when the call failed. */
int32_t c_host_call_sum(const trovex_value* callable) {
  const trovex_api* api = host_api;
  trovex_value args[3], self, result;
  int32_t i, sum = -1;
  memset(&self, 0, sizeof self);
  memset(&result, 0, sizeof result);
  for (i = 0; i < 3; ++i) {
    api->value_reset_undefined(&args[i]);
    api->value_make_int32(&args[i], i + 1, 3, 0);
  }
  if (api->value_call(callable, &self, 3, args, &result) == TROVEX_VALUE_OK) api->value_int32(&result, &sum);
  api->value_free(&result);
  return sum;
}

/* A map {"name": "c", "n": 7, "list": [1.5]} made key by key; what value_convert_to_text kind 1
   writes of it is handed to the receiver. */
int32_t c_host_map_as_json(trovex_narrow_receiver receiver, void* param) {
  const trovex_api* api = host_api;
  static const trovex_wchar name_key[] = {'n', 'a', 'm', 'e'}, n_key[] = {'n'}, list_key[] = {'l', 'i', 's', 't'};
  static const trovex_wchar c_text[] = {'c'};
  trovex_value map, key, item, text;
  const trovex_wchar* chars = 0;
  uint32_t length = 0, i;
  memset(&map, 0, sizeof map);
  memset(&key, 0, sizeof key);
  memset(&item, 0, sizeof item);
  api->value_make_text(&key, name_key, 4, 0);
  api->value_make_text(&item, c_text, 1, 0);
  api->value_put_key(&map, &key, &item);
  api->value_make_text(&key, n_key, 1, 0);
  api->value_make_int32(&item, 7, 3, 0);
  api->value_put_key(&map, &key, &item);
  api->value_make_double(&item, 1.5, 4, 0);
  memset(&text, 0, sizeof text);
  api->value_put_item_at(&text, 0, &item); /* an undefined value becomes an array of one */
  api->value_make_text(&key, list_key, 4, 0);
  api->value_put_key(&map, &key, &text);
  api->value_free(&text);
  api->value_assign(&text, &map);
  if (api->value_convert_to_text(&text, TROVEX_TEXT_JSON) != TROVEX_VALUE_OK ||
      api->value_text(&text, &chars, &length) != TROVEX_VALUE_OK)
    return -1;
  {
    char narrow[128];
    if (length >= sizeof narrow) length = sizeof narrow - 1;
    for (i = 0; i < length; ++i) narrow[i] = (char)chars[i];
    receiver(narrow, length, param);
  }
  api->value_free(&text);
  api->value_free(&map);
  api->value_free(&key);
  api->value_free(&item);
  return 0;
}
