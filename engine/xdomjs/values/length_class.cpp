// Length arithmetic. Lengths of one unit compute on their stored thousandths, exactly; lengths
// of two units meet in device pixels, resolved against the script's document and view (their
// absence resolves what needs no box: absolute units at the default resolution). Results keep
// the unit and the bounds of the left operand; a length whose number field holds no number
// (undefined, font steps, keywords, expressions) comes back from arithmetic unchanged.
#include "xdomjs/values/length_class.h"

#include <cmath>

#include "html/css/pixels.h"
#include "html/dom/document.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/values/unit_class.h"
#include "xdomjs/values/unit_coercions.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

bool holds_number(const html::length& l) {
  switch (l.unit()) {
    case html::length::undefined:
    case html::length::font_step:
    case html::length::keyword:
    case html::length::calc: return false;
    default: return true;
  }
}

// The number in the left operand's unit, with its bounds.
html::length like(const html::length& left, double number) {
  html::length out = html::length::from_number(number, left.unit());
  if (left.has_min()) out.set_min(left.get_min());
  if (left.has_max()) out.set_max(left.get_max());
  return out;
}

double quantity_of(const html::length& l) { return l.stored() / 1000.0; }

// Device pixels of lengths in the script's document (its root's size the reference box) and view.
class pixel_frame {
public:
  explicit pixel_frame(JSContext* ctx) {
    xcontext xc(ctx);
    view_ = xc.get_view();
    root_ = xc.get_document();
    if (root_) reference_ = root_->get_size();
  }
  float device_pixels(const html::length& l) const {
    html::pixels px(view_, root_);
    px.value = l;
    px.reference_width = reference_.width;
    px.reference_height = reference_.height;
    return px.height();
  }
  html::view* view() const { return view_; }
  html::element* root() const { return root_; }

private:
  html::view* view_ = nullptr;
  html::element* root_ = nullptr;
  gool::size reference_;
};

// a ± b across units: the pixel sum in units of the left operand; undefined when one unit of
// it measures no pixels (a percentage of an empty box), where no number stands for the sum.
html::length pixel_sum(JSContext* ctx, const html::length& a, const html::length& b, double sign) {
  pixel_frame f(ctx);
  double unit = f.device_pixels(html::length::from_int(1, a.unit()));
  if (unit == 0 || !std::isfinite(unit)) return html::length();
  double sum = double(f.device_pixels(a)) + sign * f.device_pixels(b);
  return like(a, sum / unit);
}

html::length combined(JSContext* ctx, const html::length& a, const html::length& b, double sign) {
  if (!holds_number(a)) return a;
  if (a.unit() == b.unit()) return like(a, (double(a.stored()) + sign * b.stored()) / 1000);
  return pixel_sum(ctx, a, b, sign);
}

bool same_unit_equal(const html::length& a, const html::length& b) {
  if (a.unit() == html::length::calc) return a.expression() == b.expression();
  return a.stored() == b.stored();
}

const char* const maker_names[] = {
    "px", "em", "ex", "pct", "percent", "fx", "in", "cm", "mm", "pt", "pc",
    "dip", "percentOfWidth", "percentOfHeight", "vw", "vh", "vmin", "vmax", "rem", "ppx", "ch",
};
constexpr int32_t maker_units[] = {
    html::length::px, html::length::em, html::length::ex, html::length::percent, html::length::percent,
    html::length::flex, html::length::in, html::length::cm, html::length::mm, html::length::pt,
    html::length::pc, html::length::dip, html::length::width_percent, html::length::height_percent,
    html::length::vw, html::length::vh, html::length::vmin, html::length::vmax, html::length::rem,
    html::length::ppx, html::length::ch,
};
static_assert(std::size(maker_names) == std::size(maker_units));

struct length_class {
  using record = html::length;
  static constexpr value_class id = value_class::length;
  static constexpr const char* name = "Length";
  static constexpr const char* unknown_unit = "unknown length unit: ";
  static constexpr double least_divisor = 0.0001;
  static constexpr bool has_steps = true;

  static record coerce(JSContext* ctx, JSValueConst v) { return js_to_length(ctx, v); }
  static JSValue make(JSContext* ctx, const record& l, JSValueConst new_target) {
    return new_length_object(ctx, l, new_target);
  }
  // The unit of the text "1" followed by the unit's text, as the CSS parser reads it; the
  // parser reads a suffix it does not know as pixels, which only "px" itself means here.
  static bool unit_named(tool::chars text, int32_t& unit) {
    tool::ustring one(u"1");
    one += tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(text.start), text.length)).to_slice();
    html::length l;
    l.parse(one.to_slice(), html::length::mode_pixels);
    unit = l.unit();
    return !l.is_undefined() && (unit != html::length::px || text == tool::chars("px"));
  }
  static record from_number(double x, int32_t unit) { return html::length::from_number(x, unit); }
  static record times(JSContext*, const record& a, double x) { return holds_number(a) ? like(a, quantity_of(a) * x) : a; }
  static record divided(JSContext*, const record& a, double x) { return holds_number(a) ? like(a, quantity_of(a) / x) : a; }
  static record sum(JSContext* ctx, const record& a, const record& b) { return combined(ctx, a, b, 1); }
  static record difference(JSContext* ctx, const record& a, const record& b) { return combined(ctx, a, b, -1); }
  static bool equal(JSContext* ctx, const record& a, const record& b) {
    if (a.unit() == b.unit()) return same_unit_equal(a, b);
    pixel_frame f(ctx);
    return f.device_pixels(a) == f.device_pixels(b);
  }
  static bool less(JSContext* ctx, const record& a, const record& b) {
    if (a.unit() == b.unit()) return a.unit() != html::length::calc && a.stored() < b.stored();
    pixel_frame f(ctx);
    return f.device_pixels(a) < f.device_pixels(b);
  }
  static record negated(const record& a) { return holds_number(a) ? like(a, -quantity_of(a)) : a; }
  static record stepped(const record& a, int step) { return holds_number(a) ? like(a, quantity_of(a) + step) : a; }

  static JSValue text(JSContext* ctx, const record& l) { return wstring_to_js(ctx, l.to_string()); }
  // 1/96-inch units: the device pixels through the view's resolution.
  static JSValue value_of(JSContext* ctx, const record& l) {
    pixel_frame f(ctx);
    float p = f.device_pixels(l);
    return number_to_js(html::pixels::provider_of(f.view()).to_dips_f({p, p}).x);
  }
  static JSValue units(JSContext* ctx, const record& l) { return wstring_to_js(ctx, l.unit_name()); }
  static JSValue quantity(JSContext*, const record& l) {
    bool number = holds_number(l) || l.is_undefined();
    return number_to_js(number ? quantity_of(l) : NAN);
  }
};

// Length.morph(from, to, ratio, element): interpolated in the element's context (the document
// when no element is given, none for null).
JSValue length_morph(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    html::length from = argc > 0 ? js_to_length(ctx, argv[0]) : html::length();
    html::length to = argc > 1 ? js_to_length(ctx, argv[1]) : html::length();
    double ratio = argc > 2 ? js_to_number(ctx, argv[2]) : 0;
    pixel_frame f(ctx);
    html::element* e = argc > 3 && !JS_IsUndefined(argv[3]) ? unwrap_element(ctx, argv[3]) : f.root();
    double t = ratio > 0 ? (ratio < 1 ? ratio : 1) : 0;
    html::length out;
    html::interpolate_length(out, f.view(), e, from, to, t);
    return new_length_object(ctx, out);
  });
}

}  // namespace

void register_length_class(JSContext* ctx) {
  static const std::vector<JSCFunctionListEntry> statics = [] {
    std::vector<JSCFunctionListEntry> list;
    for (size_t i = 0; i < std::size(maker_names); ++i)
      list.push_back(unit_class::maker_entry<length_class>(maker_names[i], maker_units[i]));
    list.push_back(entry::method("morph", 4, length_morph));
    return list;
  }();
  unit_class::register_class<length_class>(ctx, statics);
}

}  // namespace qjs
