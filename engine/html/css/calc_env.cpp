// calc() environments: names, attributes, states and functions answered for one element, and
// the element's evaluation of a length expression under the document's re-entry guard. Names
// are narrowed into stack buffers, so that lookups allocate nothing of their own.
#include "html/css/calc_env.h"

#include <cmath>

#include "gool/image.h"
#include "html/behaviors/ctl.h"
#include "html/css/element_context.h"
#include "html/css/length.h"
#include "html/css/pixels.h"
#include "html/css/style_def.h"
#include "html/dom/document.h"
#include "html/markup/attribute_names.h"
#include "html/view/view.h"
#include "tool/eval/conduit.h"
#include "tool/eval/errors.h"
#include "tool/eval/machine.h"
#include "tool/format/saturate.h"
#include "tool/value/value_numbers.h"

namespace html::csss {

namespace {

// A name narrowed to its low bytes, at most 63 characters, zero-terminated.
struct calc_narrow_name {
  char text[64];
  size_t length = 0;
  explicit calc_narrow_name(tool::wchars name) {
    // Stopping at 63 leaves the last of the 64 bytes for the zero, which lookups by plain C string
    // need.
    for (; length < name.length && length < 63; ++length) text[length] = char(name[length]);
    text[length] = 0;
  }
  tool::chars chars() const { return tool::chars(text, length); }
};

// Lengths are stored in thousandths of a unit: 12.5 pixels becomes 12500. Finer fractions are cut
// toward zero and huge sizes saturate.
tool::value calc_ppx(double pixels) {
  return tool::value::make_length_stored(tool::saturate_int32(std::trunc(pixels * 1000)), tool::value::unit_ppx);
}

// The multiplier of width() and height(): a percentage over 100, a float, else 1.
double calc_multiplier(size_t argc, const tool::value* argv) {
  if (argc == 0) return 1;
  const tool::value& a = argv[0];
  // A stored percentage is in thousandths too: 50% holds 50000, and dividing by 100000 gives 0.5.
  // An integer value matches neither test and leaves the multiplier at 1.
  if (a.type() == tool::value::t_length && a.units() == tool::value::unit_percent) return double(int32_t(a.bits())) / 100000.0;
  if (a.type() == tool::value::t_float) return a.raw_double();
  return 1;
}

tool::value calc_image_size(const tool::handle<gool::image>& img, bool width) {
  if (!img) return tool::value();
  gool::size s = img->get_size();
  return calc_ppx(width ? s.width : s.height);
}

// Attribute text as a value: a number (with its unit) that uses the whole text, true or false,
// else the text.
tool::value calc_literal(const tool::ustring& text) {
  tool::wchars rest = text.to_slice();
  // Parsing moves rest past what it read, so only an empty rest proves that the whole text was a
  // number: "12px" becomes a length, while "12 apples" stays text.
  tool::value n = tool::value::parse_number(rest);
  if (!n.is_undefined() && rest.length == 0) return n;
  if (text == u"true") return tool::value::make_bool(true);
  if (text == u"false") return tool::value::make_bool(false);
  return tool::value::make_string_shared(text);
}

}  // namespace

bool exec_env::resolve(tool::wchars name, tool::value& out) {
  document* d = element_ ? element_->get_owner_document() : nullptr;
  if (!d) return false;
  calc_narrow_name narrow(name);
  // A constant hides a document variable of the same name. It is looked up by the narrowed name,
  // the variable by the full wide one.
  tool::value constant = d->get_style_bag().find_constant(narrow.chars());
  if (!constant.is_undefined()) {
    out = constant;
    return true;
  }
  return d->resolve_variable(name, out);
}

bool calc_env::get_variable(tool::wchars name, tool::value& out) {
  if (resolve(name, out)) return true;
  if (!element_) return false;
  calc_narrow_name narrow(name);
  tool::value found;
  if (!element_->resolve_css_variable(view_, attribute_id_of_cstr(narrow.text), found, element_->ensure_style(view_)))
    return false;
  out = found;
  return true;
}

bool calc_env::get_attribute(tool::wchars name, tool::value& out) {
  // An absent attribute still counts as answered, with an undefined value; this method does not
  // report failure.
  out.clear();
  if (!element_) return true;
  calc_narrow_name narrow(name);
  uint32_t id = attribute_id_of_cstr(narrow.text);
  tool::ustring text;
  if (element_->attributes.try_get(id, text)) out = calc_literal(text);
  return true;
}

bool calc_env::get_state(tool::wchars name, tool::value& out) {
  if (!element_) return true;
  if (name == tool::wchars(u"value")) {
    element_->get_value_through_view(view_, out);
    return true;
  }
  if (name == tool::wchars(u"index")) {
    // Expressions count from 1: the element at index 0 answers 1.
    out = tool::value::make_int(element_->element_index() + 1);
    return true;
  }
  uint64_t bits = 0;
  calc_narrow_name narrow(name);
  // A name that stands for no state is refused, while a known state that is off answers a false
  // value. One set bit is enough when a name covers several.
  if (!element_state_bits_of(narrow.chars(), bits)) return false;
  out = tool::value::make_bool((element_->state & bits) != 0);
  return true;
}

bool calc_env::call_method(tool::wchars name, size_t argc, const tool::value* argv, tool::value& out) {
  if (!element_) return true;
  // The order gives the built-in names precedence: a behavior cannot replace width(), and a style
  // variable is called only when the others have declined.
  if (call_function(name, argc, argv, out)) return true;
  if (call_host(name, argc, argv, out)) return true;
  return call_style_variable(name, argc, argv, out);
}

bool calc_env::call_function(tool::wchars name, size_t argc, const tool::value* argv, tool::value& out) {
  auto is = [&](const char16_t* n) { return name == tool::wchars(n); };
  element* e = element_.ptr();
  if (is(u"width") || is(u"height")) {
    // The size is scaled before it is stored: a width of 200 with 50% gives 100 pixels, held as
    // 100000.
    int size = is(u"width") ? e->get_width_value(view_) : e->get_height_value(view_);
    out = calc_ppx(size * calc_multiplier(argc, argv));
  } else if (is(u"min-content-width")) {
    out = tool::value::make_int(e->get_min_content_width(view_));
  } else if (is(u"max-content-width")) {
    out = tool::value::make_int(e->get_max_content_width(view_));
  } else if (is(u"min-content-height") || is(u"intrinsic-height")) {
    out = tool::value::make_int(e->get_min_content_height(view_));
  } else if (is(u"max-content-height")) {
    out = tool::value::make_int(e->get_max_content_height(view_));
  } else if (is(u"text-width")) {
    // Nothing: the result keeps what it held.
  } else if (is(u"foreground-image-width") || is(u"foreground-image-height")) {
    out = calc_image_size(e->foreground_image(view_), is(u"foreground-image-width"));
  } else if (is(u"background-image-width") || is(u"background-image-height")) {
    out = calc_image_size(e->background_image(view_), is(u"background-image-width"));
  } else {
    return false;
  }
  return true;
}

bool calc_env::call_host(tool::wchars name, size_t argc, const tool::value* argv, tool::value& out) {
  method_params call;
  calc_narrow_name narrow(name);
  call.name = tool::string(narrow.chars());
  call.arguments = tool::slice<tool::value>(argv, argc);
  // The window's controls are asked only when the element's behaviors decline, and only if there
  // is a view.
  bool handled = element_->call_behavior_method(view_, call) || (view_ && view_->notify_window_ctls(call));
  if (handled) out = call.result;
  return handled;
}

bool calc_env::call_style_variable(tool::wchars name, size_t argc, const tool::value* argv, tool::value& out) {
  calc_narrow_name narrow(name);
  // One value carries the arguments in and the result out; without arguments it goes in undefined,
  // as for a plain variable.
  tool::value io = argc ? tool::value::make_array_of(tool::slice<tool::value>(argv, argc)) : tool::value();
  if (!element_->resolve_css_variable(view_, attribute_id_of_cstr(narrow.text), io, element_->ensure_style(view_)))
    return false;
  out = io;
  return true;
}

bool calc_env::to_pixels(const tool::value& v, int& out) {
  if (v.type() != tool::value::t_length && !is_length_function_value(v)) return false;
  if (!pixels_) return false;
  length l;
  l.from_value(v, length::mode_number);
  // The converter measures the length put into it, so this overwrites its value; a caller that
  // still needs the old one must save it, as make_calc_env does.
  pixels_->value = l;
  float px = horizontal_ ? pixels_->width() : pixels_->height();
  out = tool::saturate_int32(tool::round_half_away(px));
  return true;
}

}  // namespace html::csss

namespace html {

tool::value element::make_calc_env(view* v, tool::eval::conduit* expression, pixels& converter, bool horizontal) {
  element* e = this;
  // Expressions nest through lengths that hold expressions; without a document to guard
  // re-entry, the nesting on this thread is bounded instead.
  static thread_local int nesting = 0;
  constexpr int nesting_limit = 32;
  document* d = e ? e->get_owner_document() : nullptr;
  // The nesting test comes first, so that a call refused by it has entered nothing and owes no
  // leave_evaluation. Either refusal gives an undefined value.
  if (nesting >= nesting_limit || (d && !d->enter_evaluation(e, expression))) return tool::value();
  ++nesting;
  tool::value result;
  {
    csss::calc_env env(v, e, &converter, horizontal);
    // The machine counts its environment; this one lives on the stack.
    env.add_ref();
    // A runtime error ends in an undefined result instead of leaving the function, so the nesting
    // count and the document's guard are still released below.
    try {
      tool::eval::vm::machine m(expression, &env, &env);
      result = m.run();
    } catch (const tool::eval::eval_runtime_error&) {
      result.clear();
    }
    if (result.type() == tool::value::t_length || is_length_function_value(result)) {
      // Lengths come back as whole pixels: 12.4 is rounded to 12 and stored as 12000. The
      // converter belongs to the caller, so the length it held is put back after the measuring.
      length saved = converter.value;
      int px = 0;
      env.to_pixels(result, px);
      converter.value = saved;
      // Multiplying as a double keeps a large px from overflowing int before it is saturated.
      result = tool::value::make_length_stored(tool::saturate_int32(double(px) * 1000), tool::value::unit_ppx);
    } else if (!result.is_undefined()) {
      // A result that is no length becomes a whole number: 2.6 gives 3.
      result = tool::value::make_int(tool::to_int_rounded(result));
    }
  }
  --nesting;
  if (d) d->leave_evaluation(e, expression);
  return result;
}

}  // namespace html
