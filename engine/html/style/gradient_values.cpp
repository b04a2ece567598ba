// The gradient call parser. Arguments are read in order: the linear gradient's start point,
// end point and angle, or the radial gradient's shape prelude or centre and size; every
// argument after them is a colour stop.
#include "html/style/gradient_values.h"

#include "html/style/value_parsers.h"
#include "tool/value/value_objects.h"

namespace html {

namespace {

bool gradient_word_is(const tool::value& v, const char16_t* word) { return v.is_string() && v.get_chars() == tool::wchars(word); }

// An argument's items: an array stands for its items.
tool::slice<tool::value> gradient_items(const tool::value& arg) {
  return arg.is_array() ? arg.array_items() : tool::slice<tool::value>(&arg, 1);
}

bool gradient_length(length& out, const tool::value& v) {
  // The kind is checked first, so out is not touched by a value that is no length.
  return is_length_item_value(v) && out.from_value(v, length::mode_number);
}

// One positional item of a point; false for an item the point does not take.
bool gradient_point_item(const tool::value& item, bool inverted, bool first, bool& vertical_first, length& x, length& y) {
  struct edge {
    const char16_t* word;
    bool vertical;
    double percent;
  };
  // Percentages run from the left and top edges. After "to" they are mirrored, since the word then
  // names the side the line heads for: "to right" puts the start point at x = 100 - 100 = 0%.
  constexpr edge edges[] = {{u"left", false, 0}, {u"right", false, 100}, {u"top", true, 0}, {u"bottom", true, 100}};
  for (const edge& e : edges) {
    if (!gradient_word_is(item, e.word)) continue;
    (e.vertical ? y : x).set_percent(float(inverted ? 100 - e.percent : e.percent));
    // Remembered for the second item: a length after "top" or "bottom" belongs to x.
    if (first) vertical_first = e.vertical;
    return true;
  }
  // Sets neither axis; parse_gradient_point later gives 50% to an axis still undefined.
  if (gradient_word_is(item, u"center")) return true;
  if (!is_length_item_value(item)) return false;
  // In "20px 30px" the first length is x and the second y; in "top 20px" the edge word took y, so
  // the length goes to x.
  return (first || vertical_first ? x : y).from_value(item, length::mode_number);
}

bool gradient_stop_from(gradient& g, const tool::value& arg) {
  gool::color_ref color = gool::color_unset;
  // An array is a colour with its position, exactly two items in that order; the position has to
  // be a percentage.
  if (arg.is_array()) {
    tool::slice<tool::value> pair = arg.array_items();
    if (pair.length != 2 || !is_color_item_value(pair[0])) return false;
    const tool::value& at = pair[1];
    if (at.type() != tool::value::t_length || at.units() != length::percent) return false;
    parse_color_value(color, pair[0]);
    // The bits hold thousandths of a percent and a stop wants a fraction, so 25000 becomes 0.25.
    // The cast to int32_t comes first to keep the sign of a negative position.
    g.add_stop(float(double(int32_t(at.bits())) / 100000.0), color);
    return true;
  }
  if (!is_color_item_value(arg)) return false;
  parse_color_value(color, arg);
  g.add_stop(gradient_stop::unset_position, color);
  return true;
}

// Geometry of a linear gradient; returns the arguments it used.
size_t gradient_read_linear(linear_gradient& g, tool::slice<tool::value> args) {
  // d counts the arguments used. A geometry part that is absent does not advance it, so the same
  // argument is offered to the next reader and in the end to the colour stops.
  size_t d = parse_gradient_point(args[0], g.start_x, g.start_y) ? 1 : 0;
  if (d < args.length && parse_gradient_point(args[d], g.end_x, g.end_y)) ++d;
  if (d < args.length && args[d].type() == tool::value::t_angle) g.angle = float(args[d++].get_double());
  return d;
}

size_t gradient_read_radial(radial_gradient& g, tool::slice<tool::value> args) {
  // A shape prelude brings its own centre and size in a single argument, so nothing else is read
  // as geometry after it.
  if (parse_radial_shape_prelude(args[0], g.shape, g.extent, g.center_x, g.center_y, g.radius_x, g.radius_y)) return 1;
  size_t d = parse_gradient_point(args[0], g.center_x, g.center_y) ? 1 : 0;
  // Reading args[d] needs no bounds check: d is 0 or 1 here, and the caller has made sure of three
  // arguments.
  if (parse_radial_size(args[d], g.shape, g.extent, g.radius_x, g.radius_y)) ++d;
  return d;
}

}  // namespace

bool parse_gradient_value(tool::handle<gradient>& target, const tool::value& v) {
  if (is_none_value(v)) return target = null_gradient::instance(), true;
  const tool::function_value* call = v.is_function() ? v.get_function() : nullptr;
  // The geometry readers index args[0] and, for radial gradients, args[1] without a check and
  // depend on this minimum.
  if (!call || call->items.size() < 3) return false;
  tool::array<tool::value> args;
  for (const auto& item : call->items.items()) args.push(item.val);
  tool::wchars name = call->name.to_slice();
  size_t used;
  if (name == tool::wchars(u"linear-gradient")) {
    tool::handle<linear_gradient> g(new linear_gradient());
    used = gradient_read_linear(*g, args.to_slice());
    target = g.ptr();
  } else if (name == tool::wchars(u"radial-gradient")) {
    tool::handle<radial_gradient> g(new radial_gradient());
    used = gradient_read_radial(*g, args.to_slice());
    target = g.ptr();
  } else {
    return false;
  }
  // Whatever the geometry did not use has to be a colour stop; one argument that is not refuses
  // the whole gradient.
  for (size_t i = used; i < args.length(); ++i)
    if (!gradient_stop_from(*target, args[i])) return false;
  // Called once, after the last stop is in, because stops given without a position still carry the
  // unset mark.
  target->normalize_stops();
  return true;
}

bool parse_gradient_point(const tool::value& arg, length& x, length& y) {
  tool::slice<tool::value> items = gradient_items(arg);
  // An empty array means the centre. It has to be handled before items[0] is read below.
  if (arg.is_array() && items.length == 0) {
    x.set_percent(50), y.set_percent(50);
    return true;
  }
  if (items.length > 2) return false;
  bool inverted = gradient_word_is(items[0], u"to");
  bool vertical_first = false;
  for (size_t i = inverted ? 1 : 0; i < items.length; ++i)
    if (!gradient_point_item(items[i], inverted, i == (inverted ? 1u : 0u), vertical_first, x, y)) return false;
  // An axis that no item set falls to the middle: "left" alone gives x 0% and y 50%.
  if (x.is_undefined()) x.set_percent(50);
  if (y.is_undefined()) y.set_percent(50);
  return true;
}

bool parse_radial_shape_prelude(const tool::value& arg, int32_t& shape, int32_t& size, length& cx, length& cy, length& rx,
                                length& ry) {
  tool::slice<tool::value> items = gradient_items(arg);
  if (items.length < 2 || !items[0].is_string()) return false;
  // Index of the first item after the shape and its size, where an "at" may stand: 2 after a
  // keyword or a circle's radius, 3 after an ellipse's two radii.
  size_t used = 0;
  bool circle = gradient_word_is(items[0], u"circle");
  if (!circle && !gradient_word_is(items[0], u"ellipse")) return false;
  if (items[1].is_string()) {
    if (!parse_radial_size_keyword(items[1], size)) return false;
    shape = circle ? radial_gradient::shape_circle : radial_gradient::shape_ellipse;
    used = 2;
  } else if (circle && gradient_length(rx, items[1])) {
    // A circle has one radius, stored in both fields, so shape_lengths needs no separate case for
    // circles.
    ry = rx;
    shape = radial_gradient::shape_lengths;
    used = 2;
  } else if (!circle && items.length >= 3 && is_length_item_value(items[1]) && gradient_length(ry, items[2])) {
    // The condition has already read ry from items[2]; rx follows here from items[1], known to be
    // a length, so a refused ellipse does not touch rx.
    gradient_length(rx, items[1]);
    shape = radial_gradient::shape_lengths;
    used = 3;
  } else {
    return false;
  }
  // For "ellipse 40px 20px at 50% 50%" used is 3: the word sits at items[3], the centre at
  // items[4] and items[5], and the length of 6 just meets used + 3.
  if (items.length >= used + 3 && gradient_word_is(items[used], u"at") && is_length_item_value(items[used + 1]) &&
      is_length_item_value(items[used + 2])) {
    gradient_length(cx, items[used + 1]);
    gradient_length(cy, items[used + 2]);
  }
  return true;
}

bool parse_radial_size(const tool::value& arg, int32_t& shape, int32_t& size, length& rx, length& ry) {
  tool::slice<tool::value> items = gradient_items(arg);
  if (items.length == 0 || items.length > 2) return false;
  if (items[0].is_string()) {
    if (gradient_word_is(items[0], u"circle")) shape = radial_gradient::shape_circle;
    else if (gradient_word_is(items[0], u"ellipse")) shape = radial_gradient::shape_ellipse;
    size = radial_gradient::farthest_corner;
    if (items.length < 2 || !items[1].is_string()) return false;
    parse_radial_size_keyword(items[1], size);
    return true;
  }
  // All items are checked before the shape changes, so a list mixing lengths with something else
  // leaves shape and radii alone.
  for (const tool::value& item : items)
    if (!is_length_item_value(item)) return false;
  shape = radial_gradient::shape_lengths;
  gradient_length(rx, items[0]);
  // With one item the last is also the first, so "30px" gives both radii 30px; "30px 10px" gives
  // rx 30px and ry 10px.
  gradient_length(ry, items[items.length - 1]);
  return true;
}

bool parse_radial_size_keyword(const tool::value& v, int32_t& size) {
  struct size_word {
    const char16_t* text;
    int32_t code;
  };
  // Two codes have two spellings each: "contain" equals "closest-side" and "cover" equals
  // "farthest-corner".
  constexpr size_word words[] = {{u"closest-side", 0}, {u"contain", 0},  {u"closest-corner", 1},
                                 {u"farthest-side", 2}, {u"farthest-corner", 3}, {u"cover", 3}};
  for (const size_word& w : words)
    if (gradient_word_is(v, w.text)) return size = w.code, true;
  return false;
}

// The corners run clockwise from the top left. Equal pairs along the top and bottom give a
// vertical gradient, equal pairs along the left and right a horizontal one; other combinations
// return null, as two stops cannot show them.
tool::handle<gradient> corner_colour_gradient(const gool::color_ref (&c)[4]) {
  bool vertical = c[0] == c[1] && c[2] == c[3];
  if (!vertical && !(c[0] == c[3] && c[1] == c[2])) return nullptr;
  tool::handle<linear_gradient> g(new linear_gradient());
  g->start_x.set_percent(0), g->start_y.set_percent(0);
  (vertical ? g->end_x : g->end_y).set_percent(0);
  (vertical ? g->end_y : g->end_x).set_percent(100);
  g->add_stop(0, c[0]);
  // c[2], the bottom right corner, lies on the end side in both directions, just as c[0] lies on
  // the start side, so the stops need no case of their own.
  g->add_stop(1, c[2]);
  return g.ptr();
}

}  // namespace html
