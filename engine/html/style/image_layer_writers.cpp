// The writers of the image layer rows, one template per property for the background layer and
// its foreground twin, and the layers' colours and gradients.
#include "gool/color_value.h"
#include "html/css/keyword_values.h"
#include "html/dom/document.h"
#include "html/style/gradient_values.h"
#include "html/style/image_shorthands.h"
#include "html/style/image_layer_values.h"
#include "html/style/property_custom.h"
#include "html/style/style.h"
#include "html/style/value_parsers.h"

namespace html::property_custom {

namespace {

// The layer is picked at compile time and returned by reference, so the writers below change the
// style itself and one body serves both layers.
template <bool foreground>
image_layer& layer_of(style& s) {
  return foreground ? s.foreground : s.background;
}

}  // namespace

// Four colours are the corners, clockwise from the top-left; equal pairs make a gradient.
bool set_background_color(const property_input& in) {
  // The parser's answer is not passed on: this writer returns true whatever the first item was.
  // The colour is stored first because the corner array below reads it back as its first entry.
  parse_color_value(in.target.background_color, in.item(0));
  if (in.items.length != 4) return true;
  gool::color_ref c[4] = {in.target.background_color, value_to_color_ref(in.item(1)), value_to_color_ref(in.item(2)),
                          value_to_color_ref(in.item(3))};
  // For red, red, blue, blue the top corners match and so do the bottom ones, giving a red to blue
  // gradient downwards. Corners that do not pair up give null, and the gradient already in the
  // style stays.
  if (tool::handle<gradient> g = corner_colour_gradient(c)) in.target.background_gradient = g;
  return true;
}

// Returns true even when the shorthand parser stops early at an item it does not know; what was
// read up to there stays in the style.
template <bool foreground>
bool set_layer_shorthand(const property_input& in) {
  image_layer& layer = layer_of<foreground>(in.target);
  layer.position[2] = layer.position[3] = length();
  (foreground ? parse_foreground_value : parse_background_value)(in.doc, in.target, in.items);
  return true;
}

template <bool foreground>
bool set_layer_image(const property_input& in) {
  // Image references are resolved through the document, so without one the property is refused
  // before any call is made on it.
  return in.doc && in.doc->image_ref_from_value(layer_of<foreground>(in.target).image, in.item(0));
}

// The list parser tries the items one by one and passes over those it cannot use, so there is no
// failure to report here.
bool set_list_style(const property_input& in) {
  parse_list_style_value(in.doc, in.target, in.items);
  return true;
}

bool set_list_style_image(const property_input& in) {
  return in.doc && in.doc->image_ref_from_value(in.target.list_style_image, in.item(0));
}

template <bool foreground>
bool set_layer_attachment(const property_input& in) {
  return parse_layer_attachment_value(layer_of<foreground>(in.target).attachment, in.item(0));
}

template <bool foreground>
bool set_layer_position(const property_input& in) {
  // The parser drops what it reads from the front of the slice, so it works on a copy and the
  // input stays unchanged. Items left over after the position do not make the writer fail.
  tool::slice<tool::value> items = in.items;
  return parse_image_position_value(layer_of<foreground>(in.target), items);
}

// The side argument indexes position directly: 0 left, 1 top, 2 right, 3 bottom. The other three
// sides keep their values, unlike with the whole position, which rewrites all four.
template <bool foreground, int side>
bool set_layer_position_side(const property_input& in) {
  return parse_position_coordinate_value(layer_of<foreground>(in.target).position[side], in.item(0));
}

template <bool foreground>
bool set_layer_repeat(const property_input& in) {
  // Copied because repeat_from_values moves the slice forward too.
  tool::slice<tool::value> items = in.items;
  return repeat_from_values(items, layer_of<foreground>(in.target).repeat);
}

template <bool foreground>
tool::value get_layer_repeat(const style& s) {
  // The cast is needed because layer_of takes a mutable style; the layer is just read here.
  return repeat_to_value(layer_of<foreground>(const_cast<style&>(s)).repeat);
}

template <bool foreground, layer_size which>
bool set_layer_size(const property_input& in) {
  image_layer& layer = layer_of<foreground>(in.target);
  // Takes the second dimension when a single one is being set, so the other stored one is not
  // touched. For the height, "20px" puts 20px in size[1] while the auto that the parser supplies
  // for its missing second item lands here.
  length scratch;
  tool::slice<tool::value> items = in.items;
  switch (which) {
    case layer_size::both: return parse_image_size_value(layer.size[0], layer.size[1], items);
    case layer_size::width: return parse_image_size_value(layer.size[0], scratch, items);
    case layer_size::height: return parse_image_size_value(layer.size[1], scratch, items);
  }
  return false;
}

template <bool foreground>
bool set_layer_gradient(const property_input& in) {
  tool::handle<gradient>& target = foreground ? in.target.foreground_gradient : in.target.background_gradient;
  const tool::value& v = in.item(0);
  // Script or other code may hand over a finished gradient object instead of a gradient call;
  // anything that is not a resource goes to the parser, whose answer is ignored.
  if (v.type() != tool::value::t_resource) {
    parse_gradient_value(target, v);
    return true;
  }
  auto* given = dynamic_cast<gradient*>(v.get_resource());
  // A resource of another type casts to null and is skipped, as is a gradient of kind none; in
  // both cases the previous gradient stays. An accepted object is shared with its giver, not
  // copied.
  if (given && given->kind() != gradient::kind_none) target = given;
  return true;
}

template <bool foreground>
bool set_layer_frame(const property_input& in) {
  return parse_image_frame_value(layer_of<foreground>(in.target).image_frame, in.item(0));
}

// The template bodies exist in this source file alone, so other files can link just to the
// instances listed here. A new layer writer, or a new side or size variant, needs its own line in
// this macro.
#define VELKO_LAYER_WRITERS(fg)                                        \
  template bool set_layer_attachment<fg>(const property_input&);       \
  template bool set_layer_position<fg>(const property_input&);         \
  template bool set_layer_position_side<fg, 0>(const property_input&); \
  template bool set_layer_position_side<fg, 1>(const property_input&); \
  template bool set_layer_position_side<fg, 2>(const property_input&); \
  template bool set_layer_position_side<fg, 3>(const property_input&); \
  template bool set_layer_repeat<fg>(const property_input&);           \
  template tool::value get_layer_repeat<fg>(const style&);             \
  template bool set_layer_size<fg, layer_size::both>(const property_input&);   \
  template bool set_layer_size<fg, layer_size::width>(const property_input&);  \
  template bool set_layer_size<fg, layer_size::height>(const property_input&); \
  template bool set_layer_frame<fg>(const property_input&);            \
  template bool set_layer_gradient<fg>(const property_input&);          \
  template bool set_layer_shorthand<fg>(const property_input&);         \
  template bool set_layer_image<fg>(const property_input&);
// One expansion per layer: false makes the background writers, true the foreground ones.
VELKO_LAYER_WRITERS(false)
VELKO_LAYER_WRITERS(true)
#undef VELKO_LAYER_WRITERS

}  // namespace html::property_custom
