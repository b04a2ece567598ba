// Filter functions to builder calls. Amounts are fractions (150% is 1.5, a plain number is
// itself, a missing one is 1); hue-rotate takes radians, or degrees as a plain number.
#include "html/paint/filter_graph.h"

#include <cmath>

#include "gool/color_value.h"
#include "gool/filter_reach.h"
#include "html/css/element_context.h"
#include "html/css/pixels.h"
#include "html/style/style.h"
#include "tool/value/value_objects.h"

namespace html {

namespace {

constexpr float filter_radians_per_degree = 0.0174533f;

float filter_amount(const tool::value& v) {
  if (v.is_undefined()) return 1.0f;
  if (v.type() == tool::value::t_length && v.units() == tool::value::unit_percent) {
    // A percentage is stored in thousandths of a percent, so 150% is held as 150000 and gives 1.5;
    // one that cannot be read gives 0.
    length l;
    return l.from_value(v, length::mode_number) ? float(l.stored()) / 100000.0f : 0.0f;
  }
  if (v.type() == tool::value::t_float || v.type() == tool::value::t_int || v.type() == tool::value::t_int64)
    return float(v.get_double(0));
  // A value of another type counts as 0, unlike a missing one.
  return 0.0f;
}

// A plain 90 becomes about 1.57; a missing argument or one of another type gives 0, which is no
// turn.
float filter_angle(const tool::value& v) {
  if (v.type() == tool::value::t_angle) return float(v.get_double(0));
  if (v.type() == tool::value::t_float || v.type() == tool::value::t_int || v.type() == tool::value::t_int64)
    return float(v.get_double(0)) * filter_radians_per_degree;
  return 0.0f;
}

bool filter_is_color_argument(const tool::value& v) {
  if (v.type() == tool::value::t_color) return true;
  if (!v.is_function()) return false;
  tool::wchars name = v.get_function()->name.to_slice();
  for (const char16_t* n : {u"rgb", u"rgba", u"color", u"hsl", u"hsv", u"tint", u"morph", u"currentcolor"})
    if (name == tool::wchars(n)) return true;
  // A function with another name is left for the caller to read as a length.
  return false;
}

// One of the two measures is picked at construction and serves both directions. The reference
// points into the object itself, so a copy would go on measuring through the original and dangle
// once that is gone.
class filter_lengths {
public:
  filter_lengths(view* v, element* e, bool device_pixels)
      : device_(v, e), dips_(v, e), measure_(device_pixels ? static_cast<pixels&>(device_) : dips_) {}

  float horizontal(const length& l) {
    measure_.value = l;
    return measure_.width();
  }
  float vertical(const length& l) {
    measure_.value = l;
    return measure_.height();
  }

private:
  pixels device_;
  dips dips_;
  pixels& measure_;
};

bool filter_drop_shadow(element_context& context, filter_lengths& measure, const tool::function_value& call,
                        gool::argb color, gool::filter_graph_builder& builder) {
  // Lengths fill x, y, blur and spread in the order written. Colours may stand between them, and
  // the last one wins: with lengths 2 3 4 the blur is 4 and the spread 0.
  length found[4];
  int count = 0;
  for (const auto& item : call.items.items()) {
    const tool::value& a = item.val;
    if (filter_is_color_argument(a)) {
      // The word currentcolor is the element's colour, which the shadow starts with.
      if (a.type() != tool::value::t_color || value_to_color_ref(a) != gool::system_color_ref(gool::system_color_current))
        color = color_from_value(context, a);
      continue;
    }
    length l = length_from_value_in(context, a);
    // One argument that is neither a colour nor a length fails the whole shadow, and with it the
    // graph.
    if (l.is_undefined()) return false;
    // There are four slots, so a fifth length replaces the fourth instead of running past the
    // array.
    found[count < 4 ? count++ : 3] = l;
  }
  float x = measure.horizontal(found[0]), y = measure.vertical(found[1]);
  float blur = count > 2 ? measure.horizontal(found[2]) : 0.0f;
  float spread = count > 3 ? measure.horizontal(found[3]) : 0.0f;
  return builder.drop_shadow(x, y, blur, spread, color);
}

}  // namespace

// Makes the builder calls in list order and stops at the first that fails; calls made before it
// are not undone here. The layer filter and its reach both come through here with device pixels,
// so a layer is sized from the same numbers that its filter uses.
bool build_filter_graph(view* v, element* e, tool::slice<tool::value> list, gool::filter_graph_builder& builder,
                        bool device_pixels) {
  filter_lengths measure(v, e, device_pixels);
  element_context context(v, e);
  // currentcolor and the shadow's default colour are the element's colour.
  const style* own = e ? e->get_style(v) : nullptr;
  context.set_style(own);
  // Without an element or its style the default is opaque black.
  gool::argb color = own ? gool::resolve_color(own->color) : gool::argb(0xFF000000u);
  for (const tool::value& item : list) {
    if (!item.is_function()) continue;
    const tool::function_value& call = *item.get_function();
    // Undefined for an empty call, so brightness() gets 1 and hue-rotate() gets 0.
    tool::value first = call.items.items().length ? call.items.items()[0].val : tool::value();
    tool::wchars name = call.name.to_slice();
    // Stays true for an unknown name, so that function is passed over and the rest of the list
    // still applies.
    bool made = true;
    if (name == tool::wchars(u"blur")) made = builder.blur(measure.horizontal(length_from_value_in(context, first)));
    else if (name == tool::wchars(u"brightness")) made = builder.brightness(filter_amount(first));
    else if (name == tool::wchars(u"contrast")) made = builder.contrast(filter_amount(first));
    else if (name == tool::wchars(u"grayscale")) made = builder.grayscale(filter_amount(first));
    else if (name == tool::wchars(u"opacity")) made = builder.opacity(filter_amount(first));
    else if (name == tool::wchars(u"saturate")) made = builder.saturate(filter_amount(first));
    else if (name == tool::wchars(u"sepia")) made = builder.sepia(filter_amount(first));
    else if (name == tool::wchars(u"hue-rotate")) made = builder.hue_rotate(filter_angle(first));
    else if (name == tool::wchars(u"invert")) made = builder.invert(1.0f);
    else if (name == tool::wchars(u"drop-shadow"))
      made = filter_drop_shadow(context, measure, call, color, builder);
    if (!made) return false;
  }
  return true;
}

gool::rect filter_list_reach(view* v, element* e, const filter_v::list_t* list) {
  if (!filter_v::has_filters(list)) return {};
  gool::filter_reach reach;
  // A list that fails part way gives an empty reach, not the sides gathered so far.
  return build_filter_graph(v, e, list->items.to_slice(), reach, true) ? reach.sides() : gool::rect{};
}

bool element_layer_filter::build(gool::filter_graph_builder& builder) const {
  // No list means nothing to add, which counts as success.
  if (!list_) return true;
  return build_filter_graph(view_, element_.ptr(), list_->items.to_slice(), builder, true);
}

}  // namespace html
