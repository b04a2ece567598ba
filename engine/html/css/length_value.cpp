// CSS lengths from tagged values and back: length values, plain numbers by mode, position
// words, expression objects, and the width(), height(), length() and fx() calls.
#include <cmath>

#include "html/css/length.h"
#include "tool/eval/conduit.h"
#include "tool/format/saturate.h"
#include "tool/value/value.h"
#include "tool/value/value_items.h"
#include "tool/value/value_objects.h"

namespace html {

namespace {

bool is_number(const tool::value& v) {
  uint32_t t = v.type();
  return t == tool::value::t_int || t == tool::value::t_int64 || t == tool::value::t_float;
}

// A length value, or a length() call around one.
const tool::value* length_item(const tool::value& v) {
  if (v.type() == tool::value::t_length) return &v;
  tool::function_value* f = v.get_function();
  if (v.is_function() && f && f->name == tool::wchars(u"length") && f->items.size() == 1) {
    const tool::value& arg = f->items.value_at(0);
    if (arg.type() == tool::value::t_length) return &arg;
  }
  return nullptr;
}

bool read_bound(const tool::value& v, length& out) {
  const tool::value* l = length_item(v);
  if (!l) return false;
  out = length(int32_t(l->bits()), int32_t(l->units()));
  return true;
}

}  // namespace

bool length::from_value(const tool::value& v, int mode) {
  clear();
  switch (v.type()) {
    case tool::value::t_null:
      switch (v.units()) {
        case tool::value::null_none: return true;
        case tool::value::null_inherit: return set_main(keyword, kw_inherit), true;
        case tool::value::null_auto: return set_main(keyword, kw_auto), true;
        default: return false;
      }
    case tool::value::t_functor: {
      auto* expression = dynamic_cast<tool::eval::conduit*>(v.get_resource());
      if (!expression) return false;
      static_cast<tool::resource*>(expression)->add_ref();
      main_.unit = calc;
      main_.expression = expression;
      return true;
    }
    case tool::value::t_string: {
      tool::wchars s = v.get_chars();
      if (s == tool::wchars(u"left") || s == tool::wchars(u"top")) return set_main(percent, 0), true;
      if (s == tool::wchars(u"center")) return set_main(percent, 50000), true;
      if (s == tool::wchars(u"right") || s == tool::wchars(u"bottom")) return set_main(percent, 100000), true;
      return parse_keyword(s);
    }
    case tool::value::t_length: return set_main(int32_t(v.units()), int32_t(v.bits())), true;
    default: break;
  }
  if (v.type() == tool::value::t_int && v.units() >= em && v.units() <= number)
    return set_main(int32_t(v.units()), int32_t(v.bits())), true;
  if (is_number(v)) {
    double x = v.get_double();
    switch (mode) {
      case mode_number: return set_main(number, thousandths(x * 1000.0)), true;
      case mode_pixels: return set_main(px, thousandths(x * 1000.0)), true;
      case mode_dip: {
        double whole = v.type() == tool::value::t_float ? std::trunc(x + 0.5) : x;
        return set_main(dip, thousandths(whole * 1000.0)), true;
      }
      case mode_fraction: return set_main(percent, thousandths(double(float(x) * 100.0f * 1000.0f))), true;
      default: return false;
    }
  }
  tool::function_value* f = v.is_function() ? v.get_function() : nullptr;
  if (!f) return false;
  auto args = f->items.items();
  if (const tool::value* l = length_item(v)) return set_main(int32_t(l->units()), int32_t(l->bits())), true;
  bool width = f->name == tool::wchars(u"width");
  if ((width || f->name == tool::wchars(u"height")) && args.length == 1) {
    const tool::value& arg = args[0].val;
    if (arg.type() != tool::value::t_length || arg.units() != percent) return false;
    return set_main(width ? width_percent : height_percent, int32_t(arg.bits())), true;
  }
  if (f->name != tool::wchars(u"fx") || args.length == 0 || !is_number(args[0].val)) return false;
  set_main(flex, thousandths(args[0].val.get_double() * 1000.0));
  length lower, upper;
  bool ok = true;
  if (args.length > 1 && !args[1].key.is_undefined()) {
    for (size_t i = 1; i < args.length && ok; ++i) {
      tool::wchars name = args[i].key.get_chars();
      if (name == tool::wchars(u"min")) ok = read_bound(args[i].val, lower);
      else if (name == tool::wchars(u"max")) ok = read_bound(args[i].val, upper);
      else ok = false;
    }
  } else {
    if (args.length > 1) ok = read_bound(args[1].val, lower);
    if (ok && args.length > 2) ok = read_bound(args[2].val, upper);
  }
  if (!ok) return clear(), false;
  if (!lower.is_undefined()) set_min(lower);
  if (!upper.is_undefined()) set_max(upper);
  return true;
}

tool::value length::to_value() const {
  switch (main_.unit) {
    case undefined: return tool::value();
    case calc: return tool::value::make_string(u"calc(...)");
    case width_percent:
    case height_percent: {
      auto* call = new tool::function_value();
      call->name = main_.unit == width_percent ? u"width" : u"height";
      call->items.push_value(tool::value::make_length_stored(stored(), percent));
      return tool::value::make_function(call);
    }
    default: return tool::value::make_length_stored(stored(), uint32_t(main_.unit));
  }
}

}  // namespace html
