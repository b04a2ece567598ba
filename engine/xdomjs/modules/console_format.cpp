// The console's printf-like formatting of script values. A conversion's flags, width and
// precision are collected from the format (digits, "." and "*" values) and handed to the
// engine's formatter with one argument; widths and precisions are clamped, so a hostile format
// cannot ask for gigabytes of padding.
#include <cmath>
#include <climits>

#include "tool/format/format.h"
#include "tool/text/int_text.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

constexpr int64_t max_console_width = 4096;

// The conversion's text with every run of digits (width, precision) clamped.
tool::ustring clamped_spec(const tool::ustring& spec, char16_t conversion) {
  tool::ustring out;
  const char16_t* p = spec.begin();
  while (p < spec.end()) {
    if (*p < u'0' || *p > u'9') {
      out.append(*p++);
      continue;
    }
    int64_t n = 0;
    for (; p < spec.end() && *p >= u'0' && *p <= u'9'; ++p) n = std::min<int64_t>(n * 10 + (*p - u'0'), max_console_width);
    out.append(tool::int64_to_wtext(n).to_slice());
  }
  out.append(conversion);
  return out;
}

bool is_int_conversion(char16_t c) { return tool::wchars(u"dioxXbucC").contains(c); }
bool is_float_conversion(char16_t c) { return tool::wchars(u"fgGeE").contains(c); }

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
        append_star(spec);
        continue;
      } else if (c == u's' || c == u'S') {
        tool::ustring text = js_to_wstring(ctx_, next_arg());
        if (c == u's')
          out.append(text);
        else
          xml_escape(out, text.to_slice());
      } else if (is_int_conversion(c)) {
        append_int(out, clamped_spec(spec, c));
      } else if (is_float_conversion(c)) {
        append_float(out, clamped_spec(spec, c));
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

  void append_star(tool::ustring& spec) {
    int32_t n = 0;
    if (JS_ToInt32(ctx_, &n, next_arg())) {
      JS_FreeValue(ctx_, JS_GetException(ctx_));
      throw om::type_error("int expected");
    }
    spec.append(tool::int64_to_wtext(std::max(n, 1)).to_slice());
  }

  void append_int(tool::ustring& out, const tool::ustring& spec) {
    JSValueConst v = next_arg();
    int32_t n = 0;
    bool usable = !JS_IsUndefined(v) && JS_ToInt32(ctx_, &n, v) == 0 && n != INT_MIN;
    if (!usable) {
      clear_pending();
      out.append(u"<NaN>");
      return;
    }
    out.append(tool::format(spec.c_str(), n));
  }

  void append_float(tool::ustring& out, const tool::ustring& spec) {
    double d = 0;
    bool usable = JS_ToFloat64(ctx_, &d, next_arg()) == 0 && d != INFINITY;
    if (!usable) {
      clear_pending();
      out.append(u"<NaN>");
      return;
    }
    out.append(tool::format(spec.c_str(), d));
  }

  void append_json(tool::ustring& out, int indent) {
    JSValue text = JS_JSONStringify(ctx_, next_arg(), JS_UNDEFINED, JS_NewInt32(ctx_, indent));
    if (JS_IsException(text)) {
      // Cyclic data: the conversion's text stands in, as for any value without a text.
      clear_pending();
      out.append(u"[object]");
      return;
    }
    out.append(js_to_wstring(ctx_, text));
    JS_FreeValue(ctx_, text);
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

void xml_escape(tool::ustring& out, tool::wchars text) {
  for (char16_t c : text) {
    switch (c) {
      case u'"': out.append(u"&quot;"); break;
      case u'&': out.append(u"&amp;"); break;
      case u'\'': out.append(u"&apos;"); break;
      case u'<': out.append(u"&lt;"); break;
      case u'>': out.append(u"&gt;"); break;
      default:
        if (c < 32) {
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
