// The console's printf-like formatting of script values. A conversion's flags, width and
// precision are collected from the format (digits, "." and "*" values) and handed to the
// engine's formatter with one argument; widths and precisions are clamped, so a hostile format
// cannot ask for gigabytes of padding.
#include <cmath>
#include <climits>

#include "xdomjs/modules/console_conversions.h"

#include "tool/format/format.h"
#include "tool/text/int_text.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace console {
namespace {

constexpr int64_t max_console_width = 4096;

// The conversion's text with every run of digits (width, precision) clamped. Zeros that open
// a width are the zero-padding flag, kept as one.
tool::ustring clamped_spec(const tool::ustring& spec, char16_t conversion) {
  tool::ustring out;
  const char16_t* p = spec.begin();
  while (p < spec.end()) {
    if (*p < u'0' || *p > u'9') {
      out.append(*p++);
      continue;
    }
    if (*p == u'0' && p[-1] != u'.') {
      out.append(u'0');
      while (p < spec.end() && *p == u'0') ++p;
      if (p == spec.end() || *p < u'1' || *p > u'9') continue;
    }
    int64_t n = 0;
    for (; p < spec.end() && *p >= u'0' && *p <= u'9'; ++p) n = std::min<int64_t>(n * 10 + (*p - u'0'), max_console_width);
    out.append(tool::int64_to_wtext(n).to_slice());
  }
  out.append(conversion);
  return out;
}

// A bare "%" asks for nothing the formatter would add.
bool is_plain(const tool::ustring& spec) { return spec.length() == 1; }

tool::ustring binary_digits(uint32_t n) {
  char16_t digits[32];
  size_t i = 32;
  do {
    digits[--i] = char16_t(u'0' + (n & 1));
    n >>= 1;
  } while (n);
  return tool::ustring(digits + i, 32 - i);
}

}  // namespace

bool is_int_conversion(char16_t c) { return tool::wchars(u"dioxXbucC").contains(c); }
bool is_float_conversion(char16_t c) { return tool::wchars(u"fgGeE").contains(c); }

int32_t int_argument(JSContext* ctx, JSValueConst v) {
  int32_t n = 0;
  if (JS_ToInt32(ctx, &n, v)) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    throw om::type_error("int expected");
  }
  return n;
}

void append_int(tool::ustring& out, const tool::ustring& spec, char16_t conversion, int32_t n) {
  if (conversion == u'b') return append_text(out, spec, binary_digits(uint32_t(n)).to_slice());
  if ((conversion == u'd' || conversion == u'i') && is_plain(spec)) return out.append(tool::int64_to_wtext(n).to_slice());
  out.append(tool::format(clamped_spec(spec, conversion == u'C' ? u'c' : conversion).c_str(), n));
}

void append_float(tool::ustring& out, const tool::ustring& spec, char16_t conversion, double d) {
  out.append(tool::format(clamped_spec(spec, conversion).c_str(), d));
}

void append_text(tool::ustring& out, const tool::ustring& spec, tool::wchars text) {
  if (is_plain(spec)) return out.append(text);
  tool::ustring terminated(text);
  out.append(tool::format(clamped_spec(spec, u's').c_str(), terminated.c_str()));
}

bool append_json(JSContext* ctx, tool::ustring& out, JSValueConst v, int indent) {
  JSValue text = JS_JSONStringify(ctx, v, JS_UNDEFINED, JS_NewInt32(ctx, indent));
  if (JS_IsException(text)) return false;
  // A value without JSON text (undefined, a function) gives undefined here.
  out.append(js_to_wstring(ctx, text));
  JS_FreeValue(ctx, text);
  return true;
}

}  // namespace console

namespace {

class console_formatter {
public:
  console_formatter(JSContext* ctx, js_args args) : ctx_(ctx), args_(args) {}

  void run(tool::ustring& out, tool::wchars format) {
    const char16_t* p = format.start;
    const char16_t* end = format.end();
    for (const char16_t* z = p; z < end; ++z)
      if (*z == 0) end = z;
    while (p < end) {
      // The text up to the next conversion, appended at once.
      const char16_t* text = p;
      while (p < end && *p != u'%') ++p;
      out.append(tool::wchars(text, size_t(p - text)));
      if (p < end) p = conversion(out, p + 1, end);
    }
    for (; next_ < args_.size(); ++next_) {
      if (!out.is_empty()) out.append(u' ');
      out.append(js_to_wstring(ctx_, args_[next_]));
    }
  }

private:
  // One conversion after its "%"; answers where the format goes on. A format that ends inside
  // a conversion drops it.
  const char16_t* conversion(tool::ustring& out, const char16_t* p, const char16_t* end) {
    tool::ustring spec(u"%");
    for (; p < end; ++p) {
      char16_t c = *p;
      if (c == u'%') {
        out.append(u'%');
      } else if ((c >= u'0' && c <= u'9') || c == u'.') {
        spec.append(c);
        continue;
      } else if (c == u'*') {
        spec.append(tool::int64_to_wtext(std::max(console::int_argument(ctx_, next_arg()), 1)).to_slice());
        continue;
      } else if (c == u's' || c == u'S') {
        tool::ustring text = js_to_wstring(ctx_, next_arg());
        if (c == u's')
          out.append(text);
        else
          xml_escape(out, text.to_slice());
      } else if (console::is_int_conversion(c)) {
        append_int(out, spec, c);
      } else if (console::is_float_conversion(c)) {
        append_float(out, spec, c);
      } else if (c == u'O' || c == u'V' || c == u'v') {
        append_json(out, c == u'v' ? 0 : 2);
      } else {
        out.append(spec);
        out.append(c);
      }
      return p + 1;
    }
    return end;
  }

  JSValueConst next_arg() { return next_ < args_.size() ? args_[next_++] : JS_UNDEFINED; }

  void append_int(tool::ustring& out, const tool::ustring& spec, char16_t c) {
    JSValueConst v = next_arg();
    int32_t n = 0;
    bool usable = !JS_IsUndefined(v) && JS_ToInt32(ctx_, &n, v) == 0 && n != INT_MIN;
    if (!usable) {
      clear_pending();
      out.append(u"<NaN>");
      return;
    }
    console::append_int(out, spec, c, n);
  }

  void append_float(tool::ustring& out, const tool::ustring& spec, char16_t c) {
    double d = 0;
    bool usable = JS_ToFloat64(ctx_, &d, next_arg()) == 0 && d != INFINITY;
    if (!usable) {
      clear_pending();
      out.append(u"<NaN>");
      return;
    }
    console::append_float(out, spec, c, d);
  }

  // Cyclic data: the conversion's text stands in, as for any value without a text.
  void append_json(tool::ustring& out, int indent) {
    if (console::append_json(ctx_, out, next_arg(), indent)) return;
    clear_pending();
    out.append(u"[object]");
  }

  // A conversion that threw leaves nothing pending: the format goes on.
  void clear_pending() {
    JSValue e = JS_GetException(ctx_);
    JS_FreeValue(ctx_, e);
  }

  JSContext* ctx_;
  js_args args_;
  size_t next_ = 0;
};

}  // namespace

void xcontext::format_console_text(tool::ustring& out, tool::wchars format, js_args args) {
  out.clear();
  console_formatter(ctx_, args).run(out, format);
}

void xml_escape(tool::ustring& out, tool::wchars text) { console::append_escaped(out, text, true); }

void console::append_escaped(tool::ustring& out, tool::wchars text, bool controls) {
  for (char16_t c : text) {
    switch (c) {
      case u'"': out.append(u"&quot;"); break;
      case u'&': out.append(u"&amp;"); break;
      case u'\'': out.append(u"&apos;"); break;
      case u'<': out.append(u"&lt;"); break;
      case u'>': out.append(u"&gt;"); break;
      default:
        if (c < 32 && controls) {
          out.append(u"&#");
          out.append(tool::int64_to_wtext(c).to_slice());
          out.append(u';');
        } else {
          out.append(c);
        }
    }
  }
}

}  // namespace qjs
