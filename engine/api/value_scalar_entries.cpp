// The value entries that make and read single values: numbers, texts, dates, colours, bytes,
// and the record operations (reset, free, compare, assign, detach).
#include <cmath>
#include <cstring>

#include "api/value_entries.h"
#include "api/value_limits.h"
#include "gool/color.h"
#include "gool/color_value.h"
#include "html/css/element_context.h"
#include "tool/value/value_objects.h"
#include "xdomjs/runtime/object_proxy.h"

namespace engine_api {

using tool::value;

namespace {

// The units word of a date made with a nonzero utc argument; other dates get 0.
constexpr uint32_t date_units_utc = 0x10;

// Colour words and colour calls as the packed colour 0xTTBBGGRR; system colours and calls
// resolved now, without an element.
bool packed_color(const value& v, int32_t& out) {
  // Already packed bits are handed out as they are. The top byte reaches the sign bit, so
  // 0x80FF0000 reads as -2130771968; a host should cast back to unsigned before taking bytes out.
  if (v.type() == value::t_color && gool::is_packed(v.bits())) {
    out = int32_t(uint32_t(v.bits()));
    return true;
  }
  // Colours that are not packed and colour calls go on to be resolved; anything else is refused
  // with out unwritten, which value_int32 relies on.
  if (v.type() != value::t_color && !html::is_color_function_value(v)) return false;
  html::element_context no_element(nullptr, nullptr);
  out = int32_t(gool::packed_from_argb(html::color_from_value(no_element, v)));
  return true;
}

// Durations and angles are read at single precision.
double single(double d) { return double(float(d)); }

}  // namespace

int32_t value_reset_undefined(trovex_value* v) {
  if (!v) return value_missing;
  // Nothing is released, so this suits raw memory that holds no value yet. A record that owns a
  // payload goes through value_free, or the payload's reference is lost.
  std::memset(v, 0, sizeof *v);
  return value_ok;
}

// Releases the payload only; the record's memory stays the caller's.
int32_t value_free(trovex_value* v) {
  if (!v) return value_missing;
  as_value(v).clear();
  return value_ok;
}

int32_t value_equal(const trovex_value* a, const trovex_value* b) {
  if (!a || !b) return value_missing;
  // Equal is -1 and different is 0. Compare with -1 itself, because a null record answers
  // value_missing, which is neither.
  return as_value(a).equals(as_value(b)) ? -1 : 0;
}

int32_t value_assign(trovex_value* target, const trovex_value* source) {
  if (!target || !source) return value_missing;
  // The source keeps its value; unlike the makers, nothing is moved out of it.
  as_value(target).set(as_value(source));
  return value_ok;
}

int32_t value_detach_objects(trovex_value* v) {
  if (!v) return value_missing;
  as_value(v).materialize();
  return value_ok;
}

int32_t value_kind(const trovex_value* v, uint32_t* kind, uint32_t* units) {
  if (!v || !kind) return value_missing;
  *kind = v->kind;
  // The units pointer is optional, the kind pointer is not. Both words are read raw, so this works
  // for every kind of record.
  if (units) *units = v->units;
  return value_ok;
}

// Gives a string's characters or a function value's name. The pointer is borrowed from the value,
// not copied for the host, so it must not be used once the record is changed or freed.
int32_t value_text(const trovex_value* v, const trovex_wchar** text, uint32_t* length) {
  if (!v || !text) return value_missing;
  const value& x = as_value(v);
  tool::wchars chars;
  if (x.is_string())
    chars = x.get_chars();
  else if (x.is_function())
    chars = x.get_function()->name.to_slice();
  else
    return value_wrong_kind;
  *text = chars.start;
  // Counted in wide characters, not bytes. A host that passes no length pointer gets no other sign
  // of where the text ends from this entry.
  if (length) *length = uint32_t(chars.length);
  return value_ok;
}

int32_t value_make_text(trovex_value* v, const trovex_wchar* text, uint32_t length, uint32_t units) {
  // Null text with length 0 is allowed and makes an empty string.
  if (!v || (!text && length)) return value_missing;
  store_value(v, value::make_string(tool::wchars(text, length), units));
  return value_ok;
}

int32_t value_int32(const trovex_value* v, int32_t* out) {
  if (!v || !out) return value_missing;
  const value& x = as_value(v);
  switch (x.type()) {
    // Plain integers are read raw, whatever their units; the three kinds below are converted, with
    // 0 as the fallback.
    case value::t_int: *out = int32_t(x.raw_int()); return value_ok;
    case value::t_bool:
    case value::t_float:
    case value::t_int64: *out = x.get_int32(0); return value_ok;
    // Lengths, dates and other kinds that are no colour end in a refusal, with out unchanged.
    default: return packed_color(x, *out) ? value_ok : value_wrong_kind;
  }
}

// The kind decides what n means: a number, a truth value, an item count or a packed colour. Units
// are used for booleans, integers and lengths and ignored for the rest.
int32_t value_make_int32(trovex_value* v, int32_t n, uint32_t kind, uint32_t units) {
  if (!v) return value_missing;
  switch (kind) {
    // make_bool takes no units, so they are written into the record after the store.
    case value::t_bool: store_value(v, value::make_bool(n != 0), units); return value_ok;
    case value::t_int: store_value(v, value::make_int(n, units)); return value_ok;
    case value::t_length:
      // The unit picks the maker, because lengths in fixed-point units are kept in another form
      // than the others; passing n to the wrong one would give a different length.
      store_value(v, value::is_fixed_point_unit(units) ? value::make_length(n, units) : value::make_length_stored(n, units));
      return value_ok;
    case value::t_array: {
      value made;
      // Here n is a count: 3 makes three undefined items. A negative count is refused before the
      // cast, which would turn -1 into the largest size_t; v keeps its old value on refusal.
      if (n < 0 || !make_undefined_array(size_t(n), made)) return value_wrong_kind;
      store_value(v, std::move(made));
      return value_ok;
    }
    case value::t_map: store_value(v, value::make_map()); return value_ok;
    case value::t_color: store_value(v, value::make_color(uint32_t(n))); return value_ok;
    default: return value_wrong_kind;
  }
}

int32_t value_int64(const trovex_value* v, int64_t* out) {
  if (!v || !out) return value_missing;
  const value& x = as_value(v);
  switch (x.type()) {
    case value::t_int:
    case value::t_date:
    case value::t_int64: *out = x.raw_int(); return value_ok;
    // The number is the asset's address and carries no reference, so it is good only while
    // something else holds the asset.
    case value::t_asset: *out = int64_t(x.bits()); return value_ok;
    default: return value_wrong_kind;
  }
}

int32_t value_make_int64(trovex_value* v, int64_t n, uint32_t kind, int32_t utc) {
  if (!v) return value_missing;
  switch (kind) {
    case value::t_date: store_value(v, value::make_date(n, utc ? date_units_utc : 0)); return value_ok;
    case value::t_int64: store_value(v, value::make_int64(n)); return value_ok;
    case value::t_asset: {
      // The number is taken as an address, as value_int64 gives it out, and must be 0 or point to
      // a living asset.
      auto* asset = reinterpret_cast<trovex::om::iasset*>(uintptr_t(n));
      // A null asset is kept without a reference: there is nothing to count.
      store_value(v, asset ? value::make_asset(asset) : value());
      // Needed for the null case, where the stored default value has another kind: the record then
      // reads back as an asset whose number is 0.
      v->kind = value::t_asset;
      return value_ok;
    }
    default: return value_wrong_kind;
  }
}

int32_t value_double(const trovex_value* v, double* out) {
  if (!v || !out) return value_missing;
  const value& x = as_value(v);
  switch (x.type()) {
    case value::t_int:
    case value::t_float:
    case value::t_length: *out = x.get_double(0); return value_ok;
    case value::t_angle:
    // The stored double passes through float, so an angle of 0.1 comes back as about 0.1000000015;
    // compare with a tolerance.
    case value::t_duration: *out = single(x.raw_double()); return value_ok;
    default: break;
  }
  // What remains may be a length call, evaluated now without an element to measure against.
  if (!html::is_length_function_value(x)) return value_wrong_kind;
  html::element_context no_element(nullptr, nullptr);
  // A call that does not come out as a number or length gives 0 and still answers value_ok, so 0
  // alone does not prove a zero length.
  value length = html::eval_length_function(no_element, x);
  *out = length.type() == value::t_length || length.type() == value::t_int || length.type() == value::t_float
             ? length.get_double(0)
             : 0;
  return value_ok;
}

// Units count for floats and lengths only; durations and angles ignore them.
int32_t value_make_double(trovex_value* v, double d, uint32_t kind, uint32_t units) {
  if (!v) return value_missing;
  switch (kind) {
    case value::t_float: store_value(v, value::make_float(d, units)); return value_ok;
    case value::t_length: store_value(v, value::make_length(d, units)); return value_ok;
    case value::t_duration: store_value(v, value::make_duration(d)); return value_ok;
    case value::t_angle: store_value(v, value::make_angle(d)); return value_ok;
    default: return value_wrong_kind;
  }
}

int32_t value_bytes(const trovex_value* v, const uint8_t** bytes, uint32_t* length) {
  if (!v || !bytes || !length) return value_missing;
  const value& x = as_value(v);
  switch (x.type()) {
    case value::t_bytes: {
      // Borrowed from the value without a copy, so the bytes must not be read after the record is
      // freed or changed.
      tool::bytes b = x.get_bytes();
      *bytes = b.start;
      *length = uint32_t(b.length);
      return value_ok;
    }
    case value::t_object: {
      // These bytes sit in one buffer per thread. To compare two script objects, a host copies the
      // first one's bytes before asking for the second's, which replaces them.
      const tool::array<uint8_t>* held = object_bytes(x);
      if (!held) return value_wrong_kind;
      *bytes = held->data();
      *length = uint32_t(held->length());
      return value_ok;
    }
    case value::t_resource:
      *bytes = reinterpret_cast<const uint8_t*>(x.get_resource());
      *length = 8;
      return value_ok;
    default: return value_wrong_kind;
  }
}

int32_t value_make_bytes(trovex_value* v, const uint8_t* bytes, uint32_t length, uint32_t kind, uint32_t units) {
  // Null bytes with length 0 make an empty byte value.
  if (!v || (!bytes && length)) return value_missing;
  // Script objects take no bytes from native code: an object value refuses like any other kind.
  if (kind != value::t_bytes) return value_wrong_kind;
  // make_bytes takes no units, so the caller's word is written after the value has been stored.
  store_value(v, value::make_bytes(tool::bytes(bytes, length)), units);
  return value_ok;
}

}  // namespace engine_api
