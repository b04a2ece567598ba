// "printf": the format is walked here and every single conversion goes to the engine's own
// formatter with its conversion text and the converted value, written straight into the
// result. Widths and precisions are held to 32 bits, and text that would grow longer than a
// script string can be is refused before it is stored.
#include "xdomjs/modules/formatted_text.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <new>

#include "tool/containers/array.h"
#include "tool/format/format.h"
#include "tool/format/saturate.h"
#include "tool/text/html_escape.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace {

// The engine's longest string.
constexpr size_t longest_text = (size_t(1) << 30) - 1;

// Appends what the formatter writes to the text made so far, refusing to make it longer than a
// script string can be before any of it is stored.
class text_sink final : public tool::format_sink<char16_t> {
public:
  explicit text_sink(tool::array<char16_t>& out) : out_(out) {}
  size_t put(const char16_t* chars, size_t count) override {
    ensure_room(count);
    out_.append(chars, count);
    return count;
  }
  size_t fill(char16_t c, size_t count) override {
    ensure_room(count);
    char16_t* at = out_.extend(count);
    if (!at) throw std::bad_alloc();
    std::fill_n(at, count, c);
    return count;
  }
  void ensure_room(size_t n) const {
    if (n > longest_text - out_.length()) throw om::range_error("invalid string length");
  }

private:
  tool::array<char16_t>& out_;
};

void format_into(text_sink& sink, const char16_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  try {
    tool::format_engine(sink, format, arguments);
  } catch (...) {
    va_end(arguments);
    throw;
  }
  va_end(arguments);
}

// The text of one conversion: "%", then digits and points. A run of digits past 32
// bits is kept as the largest 32-bit number, which the formatter reads as its limit.
class conversion_spec {
public:
  conversion_spec() { text_.push(u'%'); }

  void add(char16_t c) {
    bool digit = c >= u'0' && c <= u'9';
    if (!digit) {
      run_ = 0;
    } else if (run_ > uint64_t(INT32_MAX) / 10) {
      return saturate_run();
    } else {
      if (run_ == 0) run_start_ = text_.length();
      run_ = run_ * 10 + uint64_t(c - u'0');
    }
    text_.push(c);
  }
  // The decimal text of a "*" value, which continues a run of digits written before it.
  void add_number(int32_t n) {
    char16_t digits[12];
    size_t count = 0;
    uint32_t magnitude = n < 0 ? uint32_t(0) - uint32_t(n) : uint32_t(n);
    do digits[count++] = char16_t(u'0' + magnitude % 10);
    while (magnitude /= 10);
    if (n < 0) add(u'-');
    while (count) add(digits[--count]);
  }
  // The zero-terminated text with the conversion letter.
  const char16_t* finish(char16_t letter) {
    text_.push(letter);
    text_.push(0);
    return text_.data();
  }
  // The text as written so far, for an unrecognised character.
  tool::wchars text() const { return text_.to_slice(); }

private:
  void saturate_run() {
    if (run_ == uint64_t(INT32_MAX)) return;
    text_.resize(run_start_);
    for (const char16_t* d = u"2147483647"; *d; ++d) text_.push(*d);
    run_ = uint64_t(INT32_MAX);
  }

  tool::array<char16_t> text_;
  uint64_t run_ = 0;
  size_t run_start_ = 1;
};

class printer {
public:
  printer(JSContext* ctx, int argc, JSValueConst* argv) : ctx_(ctx), argc_(argc), argv_(argv) {}

  JSValue run(tool::wchars format) {
    size_t literal = 0;
    for (size_t i = 0; i < format.length; ++i) {
      if (format[i] != u'%') continue;
      append(tool::wchars(format.start + literal, i - literal));
      if (i + 1 < format.length && format[i + 1] == u'%') {
        append(u"%");
        ++i;
      } else {
        i = convert(format, i + 1);
      }
      literal = i + 1;
    }
    if (literal < format.length) append(tool::wchars(format.start + literal, format.length - literal));
    return wstring_to_js(ctx_, out_.to_slice());
  }

private:
  // Reads one conversion from at; answers the place of its last character.
  size_t convert(tool::wchars format, size_t at) {
    conversion_spec spec;
    for (; at < format.length; ++at) {
      char16_t c = format[at];
      if ((c >= u'0' && c <= u'9') || c == u'.') {
        spec.add(c);
      } else if (c == u'*') {
        spec.add_number(next_extent());
      } else if (finish(spec, c)) {
        return at;
      } else {
        spec.add(c);
        append(spec.text());
        return at;
      }
    }
    return at;
  }

  // Formats the conversion that the letter ends; false for a letter that ends none.
  bool finish(conversion_spec& spec, char16_t letter) {
    switch (letter) {
      case u'd': case u'i': case u'o': case u'x': case u'X': case u'b': case u'u':
        if (has_value()) put(spec.finish(letter), next_int32());
        return true;
      case u'f': case u'g': case u'G': case u'e': case u'E':
        if (has_value()) put(spec.finish(letter), next_number());
        return true;
      case u'c': case u'C':
        if (has_value()) put(spec.finish(u'c'), next_int32());
        return true;
      case u's':
        if (has_value()) put_text(spec, next_text());
        return true;
      case u'S':
        if (has_value()) put_text(spec, tool::html_escape_w(next_text()));
        return true;
      case u'v':
        if (has_value()) put_json(0);
        return true;
      case u'V': case u'O':
        if (has_value()) put_json(2);
        return true;
      default: return false;
    }
  }

  bool has_value() const { return next_ < argc_; }
  JSValueConst take() { return next_ < argc_ ? argv_[next_++] : JS_UNDEFINED; }

  int32_t next_int32() {
    int32_t n = 0;
    if (JS_ToInt32(ctx_, &n, take()) < 0) fail("int expected");
    return n;
  }
  // A width or precision: past 32 bits it is the 32-bit limit, not what wraps around.
  int32_t next_extent() {
    double d = 0;
    if (JS_ToFloat64(ctx_, &d, take()) < 0) fail("int expected");
    return tool::saturate_int32(d);
  }
  double next_number() {
    double d = 0;
    if (JS_ToFloat64(ctx_, &d, take()) < 0) fail("number expected");
    return d;
  }
  tool::ustring next_text() { return js_to_wstring(ctx_, take()); }

  [[noreturn]] void fail(const char* message) {
    JS_FreeValue(ctx_, JS_GetException(ctx_));
    throw om::type_error(message);
  }

  void put_text(conversion_spec& spec, const tool::ustring& text) { put(spec.finish(u's'), text.c_str()); }

  void put_json(int indent) {
    hvalue space = hvalue::adopt(JS_NewInt32(ctx_, indent));
    hvalue json = hvalue::adopt(JS_JSONStringify(ctx_, take(), JS_UNDEFINED, indent ? space.get() : JS_UNDEFINED));
    if (JS_IsException(json.get())) throw exec_exception();
    if (JS_IsUndefined(json.get())) return append(u"undefined");
    append(js_to_wstring(ctx_, json.get()).to_slice());
  }

  template <class T>
  void put(const char16_t* format, T value) {
    format_into(sink_, format, value);
  }
  void append(tool::wchars text) { sink_.put(text.start, text.length); }

  JSContext* ctx_;
  int argc_;
  JSValueConst* argv_;
  int next_ = 1;
  tool::array<char16_t> out_;
  text_sink sink_{out_};
};

}  // namespace

JSValue printf_function(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    tool::ustring format = argc > 0 ? js_to_wstring(ctx, argv[0]) : tool::ustring();
    return printer(ctx, argc, argv).run(format.to_slice());
  });
}

}  // namespace qjs
