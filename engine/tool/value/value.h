// The tagged value: 16 bytes {type, units, payload} that carry every dynamically typed datum
// of the engine (CSS values, JSON and value text, script and host interchange, storage).
// Counted payloads (strings, byte blocks, arrays, maps, objects) are shared between copies:
// copying takes a reference, clearing drops it.
#pragma once

#include <cstdint>

#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace qjs {
class object_proxy;
}
namespace trovex::om {
class iasset;
}
namespace html {
class attribute_list;
}

namespace tool {

class resource;
class array_value;
class function_value;

// A static enumeration: an enumeration value (type 20) points at one and keeps its code in
// the units.
struct enum_item {
  int32_t code;
  const char16_t* name;
};
struct enum_def {
  const enum_item* items;
  size_t count;
};

class value {
public:
  enum type_code : uint32_t {
    t_undefined = 0,
    t_null = 1,  // the null family; the units say which keyword
    t_bool = 2,
    t_int = 3,
    t_float = 4,
    t_string = 5,
    t_date = 6,
    t_int64 = 7,
    t_length = 8,
    t_array = 9,
    t_map = 10,
    t_function = 11,
    t_bytes = 12,
    t_object = 13,
    t_functor = 14,
    t_resource = 15,
    t_reserved = 16,
    t_duration = 17,
    t_angle = 18,
    t_color = 19,
    t_enum = 20,
    t_asset = 21,
  };
  // Units of the null family.
  enum null_keyword : uint32_t {
    null_null = 0,
    null_nothing = 1,
    null_cancel = 0xAFED,
    null_none = 0xAFEE,
    null_auto = 0xAFEF,
    null_unset = 0xAFF0,
    null_initial = 0xAFF1,
    null_inherit = 0xFFFF,
  };
  // Units of strings.
  enum string_kind : uint32_t {
    string_plain = 0,
    string_error = 1,
    string_secret = 2,  // wiped when its last holder lets go
    string_url = 3,
    string_selector = 4,
    string_path = 6,
    string_icon = 7,
    string_symbol = 0xFFFF,  // a name or identifier
  };
  // Units of arrays.
  enum list_kind : uint32_t { list_plain = 0, list_space = 1, list_comma = 2, list_slash = 3, list_space_4 = 4 };
  // Units of lengths. The fixed-point codes keep the number in thousandths.
  enum length_unit : uint32_t {
    unit_none = 0,
    unit_em = 1,
    unit_ex = 2,
    unit_percent = 3,
    unit_flex = 4,
    unit_keyword = 6,  // the payload is a keyword code
    unit_px = 7,
    unit_in = 8,
    unit_cm = 9,
    unit_mm = 10,
    unit_pt = 11,
    unit_pc = 12,
    unit_dip = 13,
    unit_zero = 14,
    unit_width_percent = 16,
    unit_height_percent = 17,
    unit_vw = 18,
    unit_vh = 19,
    unit_vmin = 20,
    unit_vmax = 21,
    unit_rem = 22,
    unit_ppx = 23,
    unit_ch = 24,
  };
  // The length units whose payload is the number in thousandths.
  static constexpr bool is_fixed_point_unit(uint32_t unit) {
    return (unit >= unit_em && unit <= unit_flex) || (unit >= unit_px && unit <= unit_dip) ||
           (unit >= unit_width_percent && unit <= unit_vh) || (unit >= unit_rem && unit <= unit_ch);
  }
  // Display units of durations and angles.
  enum duration_unit : uint32_t { duration_s = 0, duration_ms = 1 };
  enum angle_unit : uint32_t { angle_rad = 0, angle_deg = 1, angle_grad = 2, angle_turn = 3 };
  // The sizes of the angle units, as rounded when angles are read and shown.
  static constexpr double degrees_per_radian = 57.2957795;
  static constexpr double radians_per_grad = 0.015707963;

  value() = default;
  value(const value& o) : type_(o.type_), units_(o.units_), bits_(o.bits_) {
    if (holds_reference()) add_ref_payload();
  }
  value(value&& o) noexcept : type_(o.type_), units_(o.units_), bits_(o.bits_) { o.forget(); }
  ~value() {
    if (holds_reference()) release_reference();
  }
  value& operator=(const value& o) {
    set(o);
    return *this;
  }
  value& operator=(value&& o) noexcept {
    if (this != &o) {
      clear();
      type_ = o.type_, units_ = o.units_, bits_ = o.bits_;
      o.forget();
    }
    return *this;
  }
  // Asks the processor for the counted block, which releasing this value will touch.
  void prefetch_target() const {
    if (holds_reference()) __builtin_prefetch(pointer<const void>());
  }
  // Nothing points into a value, so arrays move values by copying their bytes.
  static constexpr bool moves_by_bytes = true;

  // Builders.
  static value make_null(uint32_t keyword = null_null) { return value(t_null, keyword, 0); }
  static value make_bool(bool b) { return value(t_bool, 0, b ? 1 : 0); }
  static value make_int(int32_t n, uint32_t units = 0) { return value(t_int, units, uint64_t(int64_t(n))); }
  static value make_float(double d, uint32_t units = 0);
  static value make_int64(int64_t n) { return value(t_int64, 0, uint64_t(n)); }
  static value make_string(wchars text, uint32_t units = 0);
  static value make_string_shared(const ustring& s, uint32_t units = 0);
  static value make_symbol(wchars name) { return make_string(name, string_symbol); }
  static value make_symbol_cstr(const char* utf8);
  static value make_error(const char* ansi);
  static value make_date(int64_t ticks, uint32_t iso_flags) { return value(t_date, iso_flags, uint64_t(ticks)); }
  static value make_length(double number, uint32_t unit);
  static value make_length_keyword(int32_t code) { return value(t_length, unit_keyword, uint64_t(int64_t(code))); }
  // A length whose payload is given as stored: thousandths, or a keyword or step code.
  static value make_length_stored(int32_t stored, uint32_t unit) { return value(t_length, unit, uint64_t(int64_t(stored))); }
  static value make_array(size_t count, uint32_t kind = list_plain);
  static value make_array_of(slice<value> items, uint32_t kind = list_plain);
  // An array of int values, in order.
  static value make_int_array(slice<int32_t> numbers);
  // A map over the given function value (a reference is added), or over a new empty one.
  static value make_map(function_value* items = nullptr);
  static value make_function(function_value* call);
  static value make_bytes(bytes data);
  static value make_object(qjs::object_proxy* proxy, uint32_t units = 0);
  // base: the virtual resource base of a tool::object or functor.
  static value make_functor(resource* base);
  static value make_resource(resource* r, uint32_t units = 0);
  // A range of ints (type 16, the script machine's own): low in the high word, high in the low.
  static value make_range(int32_t low, int32_t high) {
    return value(t_reserved, 0, uint64_t(uint32_t(low)) << 32 | uint32_t(high));
  }
  static value make_duration(double seconds, uint32_t unit = duration_s);
  static value make_angle(double radians, uint32_t unit = angle_rad);
  static value make_color(uint64_t color_ref) { return value(t_color, 0, color_ref); }
  // From an ARGB pixel given by its components: red and blue exchanged, alpha inverted.
  static value make_color_rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return make_color(uint64_t(r) | uint64_t(g) << 8 | uint64_t(b) << 16 | uint64_t(255 - a) << 24);
  }
  static value make_enum(const enum_def* def, int32_t code) {
    return value(t_enum, uint32_t(code), uint64_t(reinterpret_cast<uintptr_t>(def)));
  }
  static value make_asset(trovex::om::iasset* asset);

  // For a holder that hands out many copies of one value: references taken in advance, n at
  // a time, let copy_prepaid copy without counting each copy; the holder gives back what it
  // did not use with drop_references. Only counted payloads are affected.
  void add_references(int32_t n) const;
  value copy_prepaid() const { return value(type_, units_, bits_); }
  void drop_references(int32_t n) const;

  // Changing.
  void set(const value& o) {
    if (this == &o) return;
    // Take the reference before clearing: o may live inside what this value releases.
    value copy(o);
    *this = std::move(copy);
  }
  void clear() {
    if (holds_reference())
      release_reference();
    else
      forget();
  }
  // A value that is not an array first becomes an empty one.
  void push(const value& item);
  // A value that is neither a map nor a function first becomes an empty map. An undefined key
  // appends a positional item.
  void set_map_item(const value& key, const value& item);
  // Replaces object values, here and inside arrays and maps, by the plain values they convert to.
  void materialize();

  // The parts.
  uint32_t type() const { return type_; }
  uint32_t units() const { return units_; }
  uint64_t bits() const { return bits_; }
  int64_t raw_int() const { return int64_t(bits_); }
  double raw_double() const;
  bool is_undefined() const { return type_ == t_undefined; }
  bool is_null() const { return type_ == t_null && units_ == null_null; }
  bool is_string() const { return type_ == t_string; }
  bool is_symbol() const { return type_ == t_string && units_ == string_symbol; }
  bool is_error_string() const { return type_ == t_string && units_ == string_error; }
  bool is_array() const { return type_ == t_array; }
  bool is_map() const { return type_ == t_map; }
  bool is_function() const { return type_ == t_function; }

  // Whether another holder shares this value's counted payload; false for payloads that are not
  // counted, and true for assets, whose count cannot be read.
  bool shares_payload() const;

  // Typed payloads; null or empty for another type.
  ustring get_string() const;
  wchars get_chars() const;
  array_value* get_array() const;
  slice<value> array_items() const;
  function_value* get_function() const;  // maps and functions
  bytes get_bytes() const;
  qjs::object_proxy* get_object() const;
  resource* get_resource() const;  // functors and resources
  trovex::om::iasset* get_asset() const;
  const enum_def* get_enum() const;

  // Readers: a type a reader does not handle gives the caller's default (or 0).
  bool get_bool(bool def = false) const;
  int32_t get_int32(int32_t def = 0) const;
  int64_t get_int() const;
  double get_double(double def = 0) const;
  int32_t get_length_int() const;
  value get_item(const value& key) const;
  value get_item_by_name(const char* utf8_name) const;

  bool equals(const value& o, bool loose = false) const;
  bool operator==(const value& o) const {
    return (type_ == o.type_ && units_ == o.units_ && bits_ == o.bits_) || equals(o, false);
  }
  uint32_t hash() const;

  // Display text and units.
  ustring to_string(wchars def = wchars()) const;
  ustring to_list_text() const;
  // Reads a number with an optional unit from the front of text; text is consumed as read.
  static value parse_number(wchars& text);
  // The typed value that the shape of text gives (value_literal.cpp): undefined for empty text;
  // "true", "false", "null", "unset", "initial", "inherit"; a whole integer (int, or int64
  // past 32 bits), float, date or number with a unit; else the untrimmed text as a string.
  static void parse_literal(value& out, wchars text);
  // The display text as UTF-8 without a byte-order mark.
  static string to_utf8(const value& v);
  // The attributes a command or script value names, in place of what out held
  // (attribute_list_from_value.cpp): false, out left empty, for a value that names none.
  static bool to_attribute_list(const value& v, html::attribute_list& out);
  static value from_number_unit(double number, wchars unit);

private:
  value(uint32_t type, uint32_t units, uint64_t bits) : type_(type), units_(units), bits_(bits) {}
  template <class T>
  T* pointer() const {
    return reinterpret_cast<T*>(uintptr_t(bits_));
  }
  void forget() { type_ = units_ = 0, bits_ = 0; }
  // Whether the payload is counted: strings, byte blocks and the object types.
  bool holds_reference() const {
    constexpr uint32_t counted = 1u << t_string | 1u << t_bytes | 1u << t_array | 1u << t_map | 1u << t_function |
                                 1u << t_object | 1u << t_functor | 1u << t_resource | 1u << t_asset;
    return type_ < 32 && (counted >> type_ & 1);
  }
  // clear() for a counted payload.
  void release_reference();
  resource* get_resource_base() const;
  void add_ref_payload() const;
  void release_payload();

  uint32_t type_ = t_undefined;
  uint32_t units_ = 0;
  uint64_t bits_ = 0;
};

static_assert(sizeof(value) == 16);

// d truncated toward zero; NaN and numbers outside the 32-bit range give INT32_MIN, the
// processor's answer.
int32_t truncate_to_int32(double d);

inline uint32_t hash_of(const value& v) { return v.hash(); }

}  // namespace tool
