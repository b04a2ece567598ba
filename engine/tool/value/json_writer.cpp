// The writer of value text: JSON mode (undefined and non-finite numbers as null, keys always
// quoted, dates, colours, lengths, functions and the other values JSON has no form for as
// quoted strings, map entries with an undefined value left out) and script mode
// (undefined, bare symbols, "0d" dates, "n" after 64-bit integers). Map entries go on their
// own lines, indented by tabs to the nesting depth. Floats are written in the shortest form
// that reads back to the same double. The display text of arrays, maps and functions and the
// list text of values are written by the same walker, so that one bound covers every way of
// nesting: past max_depth, or at a container that holds itself, value text fails while
// display text shows "...".
#include <charconv>
#include <cmath>
#include <utility>

#include "tool/value/json.h"
#include "tool/unicode/uchar_class.h"
#include "tool/value/value.h"
#include "tool/value/value_objects.h"

namespace tool::xjson {

namespace {

// What the walker does where it must stop: fail the whole text, or write "..." and go on.
enum class on_cut { fail, ellipsis };

class emitter {
public:
  // Value text in JSON mode is JSON whatever the value holds; display text in JSON mode only
  // takes JSON's layout.
  emitter(int mode, on_cut cut, bool only_json) : mode_(mode), cut_(cut), only_json_(only_json) {}

  void write(const value& v);
  void write_map_body(const function_value& map);
  void write_display(const value& v);
  void write_list(const value& v);
  bool failed() const { return failed_; }
  ustring result() { return failed_ ? ustring() : std::move(out_); }

private:
  bool script() const { return mode_ == script_mode; }
  bool only_json() const { return only_json_ && mode_ == json_mode; }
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
  bool enter(const resource* container);
  void leave() { open_.pop(); }
  void write_float(double d);
  void write_string(const value& v);
  void write_quoted(wchars s);
  template <class Write>
  void write_quoted_text_of(Write write_text);
  void write_key(const value& key);
  void write_array(const array_value& a);
  void write_map(const function_value& map);
  void write_entries(const function_value& map);
  void write_function(const function_value& f);

  int mode_;
  on_cut cut_;
  bool only_json_;
  bool failed_ = false;
  int depth_ = 0;  // of the indentation
  array<const resource*> open_;  // the containers being written, outermost first
  ustring out_;
};

// A symbol is written bare only when it reads back as a name.
bool is_bare_name(wchars s) {
  if (s.empty() || (s[0] >= '0' && s[0] <= '9') || s[0] == '-') return false;
  for (char16_t c : s)
    if (c != '_' && c != '-' && !is_alnum(c)) return false;
  return true;
}

const char16_t* list_separator(uint32_t kind) {
  switch (kind) {
    case value::list_space:
    case value::list_space_4: return u" ";
    case value::list_comma: return u",";
    case value::list_slash: return u"/";
    default: return nullptr;
  }
}

// False where the walk must stop: too deep, or the container is already open (it holds
// itself). The nesting is short, so the open containers are simply scanned.
bool emitter::enter(const resource* container) {
  bool cut = failed_ || open_.length() >= size_t(max_depth);
  for (size_t i = 0; !cut && i < open_.length(); ++i) cut = open_[i] == container;
  if (!cut) {
    open_.push(container);
    return true;
  }
  if (cut_ == on_cut::fail)
    failed_ = true;
  else
    put(u"...");
  return false;
}

void emitter::write(const value& v) {
  if (failed_) return;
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
    case value::t_array: write_array(*v.get_array()); break;
    case value::t_map: write_map(*v.get_function()); break;
    case value::t_function:
      if (only_json())
        write_quoted_text_of([&] { write_function(*v.get_function()); });
      else
        write_function(*v.get_function());
      break;
    case value::t_object: {
      value plain(v);
      plain.materialize();
      write(plain);
      break;
    }
    case value::t_null:
      if (only_json() && !v.is_null())
        write_quoted(v.to_string());
      else
        put(v.to_string());
      break;
    case value::t_length:
    case value::t_color:
    case value::t_enum:
      if (only_json())
        write_quoted(v.to_string());
      else
        put(v.to_string());
      break;
    default:  // bytes, functors, resources, durations, angles, assets
      if (only_json()) write_quoted(v.to_string());
      break;
  }
}

// Integral floats keep a fraction so that they read back as floats. Infinities and NaN have
// no JSON form: JSON mode writes null, script mode their display text.
void emitter::write_float(double d) {
  if (!std::isfinite(d)) {
    put(script() ? value::make_float(d).to_string().to_slice() : wchars(u"null"));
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

// What write_text writes, as one quoted string.
template <class Write>
void emitter::write_quoted_text_of(Write write_text) {
  size_t mark = out_.length();
  write_text();
  ustring text(out_.to_slice().sub(mark));
  out_.set_length(mark);
  write_quoted(text);
}

// JSON has only string keys: any other key is written as its display text, quoted; numbers
// JSON cannot write are spelled as scripts spell them.
void emitter::write_key(const value& key) {
  if (script() || key.is_string()) {
    write(key);
    return;
  }
  if (key.type() == value::t_float && !std::isfinite(key.raw_double())) {
    double d = key.raw_double();
    write_quoted(std::isnan(d) ? u"NaN" : d > 0 ? u"Infinity" : u"-Infinity");
    return;
  }
  write_quoted_text_of([&] { write_display(key); });
}

void emitter::write_array(const array_value& a) {
  if (!enter(&a)) return;
  ++depth_;
  put('[');
  slice<value> items = a.items.to_slice();
  for (size_t i = 0; i < items.length; ++i) {
    if (i) put(',');
    write(items[i]);
  }
  put(']');
  --depth_;
  leave();
}

void emitter::write_map(const function_value& map) {
  if (!enter(&map)) return;
  put('{');
  write_entries(map);
  put('}');
  leave();
}

void emitter::write_map_body(const function_value& map) {
  if (!enter(&map)) return;
  write_entries(map);
  leave();
}

void emitter::write_entries(const function_value& map) {
  ++depth_;
  bool first = true;
  for (const auto& item : map.items.items()) {
    if (!script() && item.val.is_undefined()) continue;
    if (!first) put(',');
    first = false;
    put(u"\r\n");
    for (int i = 0; i < depth_; ++i) put('\t');
    write_key(item.key);
    put(u"\t:");
    write(item.val);
  }
  --depth_;
}

// name(key:value,value,...): each key as its display text, each value in script-mode value
// text, indented afresh.
void emitter::write_function(const function_value& f) {
  if (!enter(&f)) return;
  int mode = std::exchange(mode_, script_mode);
  int depth = std::exchange(depth_, 0);
  put(f.name.to_slice());
  put('(');
  bool first = true;
  for (const auto& item : f.items.items()) {
    if (!first) put(',');
    first = false;
    size_t mark = out_.length();
    write_display(item.key);
    if (out_.length() != mark) put(':');
    write(item.val);
  }
  put(')');
  depth_ = depth;
  mode_ = mode;
  leave();
}

// Arrays and maps display as JSON.
void emitter::write_display(const value& v) {
  if (failed_) return;
  switch (v.type()) {
    case value::t_array:
    case value::t_map:
    case value::t_function: {
      int mode = std::exchange(mode_, json_mode);
      write(v);
      mode_ = mode;
      break;
    }
    default: put(v.to_string().to_slice());
  }
}

// Arrays of the separated list kinds join the list texts of their items; a separator goes
// before an item only when the list's text so far is not empty.
void emitter::write_list(const value& v) {
  const char16_t* separator = v.is_array() ? list_separator(v.units()) : nullptr;
  if (!separator) {
    write_display(v);
    return;
  }
  const array_value& a = *v.get_array();
  if (!enter(&a)) return;
  size_t start = out_.length();
  for (const value& item : a.items) {
    if (out_.length() != start) put(separator);
    write_list(item);
  }
  leave();
}

}  // namespace

ustring emit(const value& v, int mode, bool map_body_only, bool* complete) {
  emitter e(mode, on_cut::fail, true);
  if (map_body_only && v.is_map())
    e.write_map_body(*v.get_function());
  else
    e.write(v);
  if (complete) *complete = !e.failed();
  return e.result();
}

ustring display_text(const value& v) {
  emitter e(json_mode, on_cut::ellipsis, false);
  e.write_display(v);
  return e.result();
}

ustring list_text(const value& v) {
  emitter e(json_mode, on_cut::ellipsis, false);
  e.write_list(v);
  return e.result();
}

}  // namespace tool::xjson
