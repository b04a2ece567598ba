// The inspector's console formatter: a console call's arguments as a list of text runs and value
// descriptions. A first argument that is a string, followed by others, is a format; its
// conversions are the console's (console_conversions.h) with rules of the list's own: an
// unknown conversion keeps its text, "%O" puts a description between the runs, "%v" and "%V"
// give JSON text, and each argument not consumed follows as its description.
#include "xdomjs/modules/console_conversions.h"
#include "xdomjs/modules/value_description.h"
#include "tool/text/int_text.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace {

class console_items {
public:
  console_items(JSContext* ctx, reference_registry& refs, js_args args)
      : ctx_(ctx), refs_(refs), args_(args), items_(hvalue::adopt(JS_NewArray(ctx))) {
    if (JS_IsException(items_.get())) throw exec_exception();
  }

  JSValue run() {
    if (args_.size() > 1 && JS_IsString(args_[0])) {
      next_ = 1;
      // Read in place: the caller's list holds the string.
      js_wchars format(ctx_, args_[0]);
      text_.set_length(format.get().length + 64, false);
      text_.set_length(1);
      walk(format.get());
      flush_text();
    }
    while (next_ < args_.size()) push_description(args_[next_++]);
    return items_.dup(ctx_);
  }

private:
  void walk(tool::wchars format) {
    const char16_t* p = format.begin();
    const char16_t* end = format.end();
    while (p < end && *p) {
      const char16_t* run = p;
      while (p < end && *p && *p != u'%') ++p;
      text_.append(tool::wchars(run, size_t(p - run)));
      if (p < end && *p == u'%') p = conversion(p + 1, end);
    }
  }

  // One conversion after its "%"; answers where the walk goes on.
  const char16_t* conversion(const char16_t* p, const char16_t* end) {
    if (p < end && *p == u'%') {
      text_.append(u'%');
      return p + 1;
    }
    // A bare "%" shares one text; only flags, widths and precisions make a copy.
    static const tool::ustring percent(u"%");
    spec_ = percent;
    for (; p < end && *p; ++p) {
      char16_t c = *p;
      if (c == u'*') {
        spec_.append(tool::int64_to_wtext(int_arg()).to_slice());
      } else if ((c >= u'0' && c <= u'9') || c == u'.') {
        spec_.append(c);
      } else if (c == u'%') {
        return p + 1;
      } else {
        convert(c);
        return p + 1;
      }
    }
    return p;
  }

  void convert(char16_t c) {
    if (c == u's') {
      js_wchars text(ctx_, next_arg());
      console::append_text(text_, spec_, text.get());
    } else if (c == u'S') {
      js_wchars text(ctx_, next_arg());
      tool::ustring markup;
      console::append_escaped(markup, text.get(), false);
      console::append_text(text_, spec_, markup.to_slice());
    } else if (console::is_int_conversion(c)) {
      console::append_int(text_, spec_, c, int_arg());
    } else if (console::is_float_conversion(c)) {
      console::append_float(text_, spec_, c, float_arg());
    } else if (c == u'v' || c == u'V') {
      if (!console::append_json(ctx_, text_, next_arg(), c == u'V' ? 2 : 0)) throw exec_exception();
    } else if (c == u'O') {
      flush_text();
      push_description(next_arg());
    } else {
      text_.append(spec_);
      text_.append(c);
    }
  }

  JSValueConst next_arg() { return next_ < args_.size() ? args_[next_++] : JS_UNDEFINED; }

  int32_t int_arg() { return console::int_argument(ctx_, next_arg()); }

  double float_arg() {
    double d = 0;
    if (JS_ToFloat64(ctx_, &d, next_arg())) {
      JS_FreeValue(ctx_, JS_GetException(ctx_));
      throw om::type_error("number expected");
    }
    return d;
  }

  void flush_text() {
    if (text_.length() <= 1) return;
    push(wstring_to_js(ctx_, tool::wchars(text_.begin() + 1, text_.length() - 1)));
    text_.set_length(1);
  }

  void push_description(JSValueConst v) { push(describe_value(ctx_, refs_, v, false)); }

  void push(JSValue item) {
    if (JS_SetPropertyUint32(ctx_, items_.get(), count_++, item) < 0) throw exec_exception();
  }

  JSContext* ctx_;
  reference_registry& refs_;
  js_args args_;
  hvalue items_;
  uint32_t count_ = 0;
  size_t next_ = 0;
  // The run being built follows a placeholder character, so that it keeps its block from the
  // call's first run to its last (a string that becomes empty gives its block back); the block
  // has room for the format and some more from the start.
  tool::ustring text_;
  tool::ustring spec_;
};

}  // namespace

JSValue format_console_items(JSContext* ctx, reference_registry& refs, js_args args) {
  return console_items(ctx, refs, args).run();
}

}  // namespace qjs
