// The value entries of the function table: making, reading, changing, comparing, converting
// and calling value records on the calling thread, without a view and without a lock. A record
// is the engine's own tagged value, laid out as the public header shows it.
#pragma once

#include <cstdint>
#include <utility>

#include "api/trovex_api.h"
#include "tool/value/value.h"

namespace engine_api {

enum value_result : int32_t {
  value_ok = TROVEX_VALUE_OK,
  value_missing = TROVEX_VALUE_MISSING,
  value_wrong_kind = TROVEX_VALUE_WRONG_KIND,
};

inline tool::value& as_value(trovex_value* v) { return *reinterpret_cast<tool::value*>(v); }
inline const tool::value& as_value(const trovex_value* v) { return *reinterpret_cast<const tool::value*>(v); }
inline const tool::value* as_values(const trovex_value* v) { return reinterpret_cast<const tool::value*>(v); }

// The record's payload is released and the value moved in; the units word is then the caller's,
// which the counted kinds cannot be made with.
// Inline: every value maker ends here, and a call would pass the new value through memory.
inline void store_value(trovex_value* target, tool::value v) { as_value(target) = std::move(v); }
inline void store_value(trovex_value* target, tool::value v, uint32_t units) {
  as_value(target) = std::move(v);
  target->units = units;
}

int32_t value_reset_undefined(trovex_value* value);
int32_t value_free(trovex_value* value);
int32_t value_equal(const trovex_value* a, const trovex_value* b);
int32_t value_assign(trovex_value* target, const trovex_value* source);
int32_t value_detach_objects(trovex_value* value);
int32_t value_kind(const trovex_value* value, uint32_t* kind, uint32_t* units);
int32_t value_text(const trovex_value* value, const trovex_wchar** text, uint32_t* length);
int32_t value_make_text(trovex_value* value, const trovex_wchar* text, uint32_t length, uint32_t units);
int32_t value_int32(const trovex_value* value, int32_t* out);
int32_t value_make_int32(trovex_value* value, int32_t n, uint32_t kind, uint32_t units);
int32_t value_int64(const trovex_value* value, int64_t* out);
int32_t value_make_int64(trovex_value* value, int64_t n, uint32_t kind, int32_t utc);
int32_t value_double(const trovex_value* value, double* out);
int32_t value_make_double(trovex_value* value, double d, uint32_t kind, uint32_t units);
int32_t value_bytes(const trovex_value* value, const uint8_t** bytes, uint32_t* length);
int32_t value_make_bytes(trovex_value* value, const uint8_t* bytes, uint32_t length, uint32_t kind, uint32_t units);

int32_t value_item_count(const trovex_value* value, int32_t* count);
int32_t value_item_at(const trovex_value* value, int32_t index, trovex_value* out);
int32_t value_put_item_at(trovex_value* value, int32_t index, const trovex_value* item);
int32_t value_key_at(const trovex_value* value, int32_t index, trovex_value* key);
int32_t value_for_each_pair(const trovex_value* value, trovex_pair_callback callback, void* tag);
int32_t value_put_key(trovex_value* value, const trovex_value* key, const trovex_value* item);
int32_t value_lookup_key(const trovex_value* value, const trovex_value* key, trovex_value* out);

int32_t value_convert_to_text(trovex_value* value, uint32_t conversion);
int32_t value_parse_text(trovex_value* value, const trovex_wchar* text, uint32_t length, uint32_t conversion);

int32_t value_call(const trovex_value* function, const trovex_value* self, uint32_t argc, const trovex_value* argv,
                   trovex_value* out);
int32_t value_make_host_callable(trovex_value* value, trovex_host_invoke invoke, trovex_host_release release,
                                 void* tag);
int32_t value_is_host_callable(const trovex_value* value);

// Values and node handles (answers as the element entries: 4 missing pointer, 5 no such node).
int32_t value_element(const trovex_value* value, trovex_handle* out);
int32_t value_node(const trovex_value* value, trovex_handle* out);
int32_t value_make_handle(trovex_value* value, trovex_handle node);

int32_t atom_name_to_callback(uint64_t atom, trovex_narrow_receiver receiver, void* tag);

}  // namespace engine_api
