// "scanf": the engine's formatted-input reader over the text, each field it reports appended
// to a new array as the script value of its kind.
#include "xdomjs/modules/formatted_text.h"

#include "tool/format/formatted_input.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace {

// Reads fields out of a text by a format string and returns them to script as one array.
// scanf_function converts the format and the text, then lets the scanner report into a sink whose
// put methods turn a field into a script value and append it through add. A script call that fails
// there leaves as exec_exception, so take is not reached and no partly filled array is returned.
class array_sink final : public tool::scan_sink {
public:
  explicit array_sink(JSContext* ctx) : ctx_(ctx), items_(hvalue::adopt(JS_NewArray(ctx))) {
    if (JS_IsException(items_.get())) throw exec_exception();
  }

  void put_text(const char16_t* chars, size_t length) override { add(wstring_to_js(ctx_, tool::wchars(chars, length))); }
  void put_double(double d) override { add(number_to_js(d)); }
  void put_float(float f) override { add(number_to_js(double(f))); }
  void put_long(int32_t n) override { add_int(n); }
  void put_long_signed(int32_t n) override { add_int(n); }
  void put_int(int32_t n) override { add_int(n); }
  void put_int_signed(int32_t n) override { add_int(n); }
  void put_short(int16_t n) override { add_int(n); }
  void put_short_signed(int16_t n) override { add_int(n); }

  // The caller gets a second reference, because items_ drops its own when the sink is destroyed.
  JSValue take() { return items_.dup(ctx_); }

private:
  void add_int(int32_t n) { add(JS_NewInt32(ctx_, n)); }
  void add(JSValue v) {
    // JS_SetPropertyUint32 frees v even when it fails, so nothing is released here. An exception
    // value ends the test before count_ moves.
    if (JS_IsException(v) || JS_SetPropertyUint32(ctx_, items_.get(), count_++, v) < 0) throw exec_exception();
  }

  JSContext* ctx_;
  hvalue items_;
  uint32_t count_ = 0;
};

}  // namespace

JSValue scanf_function(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    tool::ustring format = argc > 0 ? js_to_wstring(ctx, argv[0]) : tool::ustring();
    tool::ustring text = argc > 1 ? js_to_wstring(ctx, argv[1]) : tool::ustring();
    tool::text_scan_source in(text.to_slice());
    array_sink out(ctx);
    tool::scan_formatted(in, out, format.to_slice());
    return out.take();
  });
}

}  // namespace qjs
