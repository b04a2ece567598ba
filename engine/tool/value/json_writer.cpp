// The writer of value text: JSON mode (undefined as null, dates quoted, map entries with an
// undefined value left out) and script mode (undefined, bare symbols, "0d" dates, "n" after
// 64-bit integers). Map entries go on their own lines, indented by tabs to the nesting depth.
// Floats are written in the shortest form that reads back to the same double.
#include <charconv>
#include <cmath>
#include <utility>

#include "tool/value/json.h"
#include "tool/unicode/uchar_class.h"
#include "tool/value/value.h"
#include "tool/value/value_objects.h"

namespace tool::xjson {

namespace {

class emitter {
public:
  explicit emitter(int mode) : mode_(mode) {}

  void write(const value& v);
  void write_map_body(const function_value& map);
  ustring result() { return std::move(out_); }

private:
  bool script() const { return mode_ == script_mode; }
  void put(char16_t c) { out_.append(c); }
  void put(wchars s) { out_.append(s); }
  void put_ascii(const char* p, const char* end) {
    char16_t wide[40];
    size_t n = 0;
    for (; p < end && n < sizeof wide / sizeof *wide; ++p) wide[n++] = char16_t(*p);
    put(wchars(wide, n));
  }
  template <class N>
  void put_number(N n) {
    char buffer[32];
    put_ascii(buffer, std::to_chars(buffer, buffer + sizeof buffer, n).ptr);
  }
  void write_float(double d);
  void write_string(const value& v);
  void write_quoted(wchars s);
  void write_array(slice<value> items);

  int mode_;
  int depth_ = 0;
  ustring out_;
};

// A symbol is written bare only when it reads back as a name.
bool is_bare_name(wchars s) {
  if (s.empty() || (s[0] >= '0' && s[0] <= '9') || s[0] == '-') return false;
  for (char16_t c : s)
    if (c != '_' && c != '-' && !is_alnum(c)) return false;
  return true;
}

void emitter::write(const value& v) {
  switch (v.type()) {
    case value::t_undefined: put(script() ? u"undefined" : u"null"); break;
    case value::t_bool: put(v.get_bool() ? u"true" : u"false"); break;
    case value::t_int: put_number(int32_t(v.raw_int())); break;
    case value::t_float: write_float(v.raw_double()); break;
    case value::t_string: write_string(v); break;
    case value::t_date:
      if (script()) {
        put(u"0d");
        put(v.to_string());
      } else {
        put('"');
        put(v.to_string());
        put('"');
      }
      break;
    case value::t_int64:
      put_number(v.raw_int());
      if (script()) put('n');
      break;
    case value::t_array: write_array(v.array_items()); break;
    case value::t_map:
      put('{');
      write_map_body(*v.get_function());
      put('}');
      break;
    case value::t_object: {
      value plain(v);
      plain.materialize();
      write(plain);
      break;
    }
    case value::t_null:
    case value::t_length:
    case value::t_function:
    case value::t_color:
    case value::t_enum: put(v.to_string()); break;
    default: break;  // bytes, functors, resources, durations, angles, assets
  }
}

// Integral floats keep a fraction so that they read back as floats; infinities and NaN,
// which have no such form, keep their display text.
void emitter::write_float(double d) {
  if (!std::isfinite(d)) {
    put(value::make_float(d).to_string());
    return;
  }
  char buffer[40];
  char* end = std::to_chars(buffer, buffer + sizeof buffer, d).ptr;
  put_ascii(buffer, end);
  for (const char* p = buffer; p < end; ++p)
    if (*p == '.' || *p == 'e') return;
  put(u".0");
}

void emitter::write_string(const value& v) {
  wchars s = v.get_chars();
  if (script() && v.is_symbol() && is_bare_name(s))
    put(s);
  else
    write_quoted(s);
}

void emitter::write_quoted(wchars s) {
  static constexpr char hex[] = "0123456789abcdef";
  put('"');
  size_t run = 0;
  for (size_t i = 0; i < s.length; ++i) {
    char16_t c = s[i];
    if (c >= 32 && c != '"' && c != '\\') continue;
    put(s.sub(run, i - run));
    run = i + 1;
    put('\\');
    switch (c) {
      case 8: put('b'); break;
      case '\t': put('t'); break;
      case '\n': put('n'); break;
      case 12: put('f'); break;
      case '\r': put('r'); break;
      case '"':
      case '\\': put(c); break;
      default:
        put(u"u00");
        put(char16_t(hex[c >> 4]));
        put(char16_t(hex[c & 15]));
    }
  }
  put(s.sub(run));
  put('"');
}

void emitter::write_array(slice<value> items) {
  ++depth_;
  put('[');
  for (size_t i = 0; i < items.length; ++i) {
    if (i) put(',');
    write(items[i]);
  }
  put(']');
  --depth_;
}

void emitter::write_map_body(const function_value& map) {
  ++depth_;
  bool first = true;
  for (const auto& item : map.items.items()) {
    if (!script() && item.val.is_undefined()) continue;
    if (!first) put(',');
    first = false;
    put(u"\r\n");
    for (int i = 0; i < depth_; ++i) put('\t');
    write(item.key);
    put(u"\t:");
    write(item.val);
  }
  --depth_;
}

}  // namespace

ustring emit(const value& v, int mode, bool map_body_only) {
  emitter e(mode);
  if (map_body_only && v.is_map())
    e.write_map_body(*v.get_function());
  else
    e.write(v);
  return e.result();
}

}  // namespace tool::xjson
