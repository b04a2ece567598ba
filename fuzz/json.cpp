// Fuzzes the JSON reader over UTF-8 documents: reading never fails other than with its error
// value, whatever it reads can be written, JSON mode writes JSON, and a document of plain JSON
// values reads back equal from the text written for it.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tool/value/json.h"
#include "tool/value/value.h"
#include "tool/value/value_objects.h"

using namespace tool;

// Values that JSON text carries without loss: null, booleans, numbers, strings, arrays and
// maps with string keys.
static bool is_plain_json(const value& v) {
  switch (v.type()) {
    case value::t_null: return v.units() == value::null_null;
    case value::t_bool:
    case value::t_int:
    case value::t_string: return true;
    // The 64-bit integers that JSON text reads as such (others read as integers or floats).
    case value::t_int64: return v.raw_int() > INT32_MAX && v.raw_int() <= UINT32_MAX;
    case value::t_float: return std::isfinite(v.raw_double());
    case value::t_array:
      for (const value& item : v.array_items())
        if (!is_plain_json(item)) return false;
      return true;
    case value::t_map:
      for (const auto& item : v.get_function()->items.items())
        if (!item.key.is_string() || !is_plain_json(item.val)) return false;
      return true;
    default: return false;
  }
}

// A JSON reader that only accepts: the text of one JSON value, white space around it.
class json_check {
public:
  explicit json_check(wchars text) : s_(text) {}
  bool whole() {
    bool ok = value_text();
    skip_space();
    return ok && i_ == s_.length;
  }

private:
  void skip_space() {
    while (i_ < s_.length && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n')) ++i_;
  }
  bool take(char16_t c) {
    skip_space();
    if (i_ >= s_.length || s_[i_] != c) return false;
    ++i_;
    return true;
  }
  bool word(const char16_t* w) {
    for (; *w; ++w, ++i_)
      if (i_ >= s_.length || s_[i_] != *w) return false;
    return true;
  }
  bool digits() {
    size_t from = i_;
    while (i_ < s_.length && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
    return i_ > from;
  }
  bool number() {
    if (s_[i_] == '-') ++i_;
    if (!digits()) return false;
    if (i_ < s_.length && s_[i_] == '.' && (++i_, !digits())) return false;
    if (i_ < s_.length && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      if (i_ < s_.length && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (!digits()) return false;
    }
    return true;
  }
  bool string_text() {
    for (++i_; i_ < s_.length; ++i_) {
      char16_t c = s_[i_];
      if (c == '"') return ++i_, true;
      if (c < 32) return false;
      if (c == '\\' && (++i_ >= s_.length || !std::strchr("\"\\/bfnrtu", char(s_[i_] < 128 ? s_[i_] : 1)))) return false;
    }
    return false;
  }
  template <class Item>
  bool sequence(char16_t close, Item item) {
    ++i_;
    if (take(close)) return true;
    do
      if (!item()) return false;
    while (take(','));
    return take(close);
  }
  bool value_text() {
    skip_space();
    if (i_ >= s_.length) return false;
    switch (s_[i_]) {
      case '{': return sequence('}', [&] { return (skip_space(), i_ < s_.length && s_[i_] == '"' && string_text()) && take(':') && value_text(); });
      case '[': return sequence(']', [&] { return value_text(); });
      case '"': return string_text();
      case 't': return word(u"true");
      case 'f': return word(u"false");
      case 'n': return word(u"null");
      default: return number();
    }
  }
  wchars s_;
  size_t i_ = 0;
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ustring text = ustring::construct_utf8(bytes(data, size));
  wchars in = text.to_slice();
  value first = xjson::parse(in);
  // What the reader makes the writer can always write: no deeper, and never holding itself.
  bool complete = false;
  ustring written = xjson::emit(first, xjson::json_mode, false, &complete);
  if (!complete) abort();
  // JSON mode writes JSON, whatever the value holds.
  if (!json_check(written.to_slice()).whole()) abort();
  xjson::emit(first, xjson::script_mode);
  if (!is_plain_json(first)) return 0;
  wchars again = written.to_slice();
  value second = xjson::parse(again);
  if (!first.equals(second)) abort();
  if (!(xjson::emit(second).to_slice() == written.to_slice())) abort();
  return 0;
}
