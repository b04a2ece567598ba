// The writers of the image layer rows, one template per property for the background layer and
// its foreground twin.
#include "html/css/keyword_values.h"
#include "html/style/image_layer_values.h"
#include "html/style/property_custom.h"
#include "html/style/style.h"

namespace html::property_custom {

namespace {

template <bool foreground>
image_layer& layer_of(style& s) {
  return foreground ? s.foreground : s.background;
}

}  // namespace

template <bool foreground>
bool set_layer_attachment(const property_input& in) {
  return parse_layer_attachment_value(layer_of<foreground>(in.target).attachment, in.item(0));
}

template <bool foreground>
bool set_layer_position(const property_input& in) {
  tool::slice<tool::value> items = in.items;
  return parse_image_position_value(layer_of<foreground>(in.target), items);
}

template <bool foreground, int side>
bool set_layer_position_side(const property_input& in) {
  return parse_position_coordinate_value(layer_of<foreground>(in.target).position[side], in.item(0));
}

template <bool foreground>
bool set_layer_repeat(const property_input& in) {
  tool::slice<tool::value> items = in.items;
  return repeat_from_values(items, layer_of<foreground>(in.target).repeat);
}

template <bool foreground>
tool::value get_layer_repeat(const style& s) {
  return repeat_to_value(layer_of<foreground>(const_cast<style&>(s)).repeat);
}

template <bool foreground, layer_size which>
bool set_layer_size(const property_input& in) {
  image_layer& layer = layer_of<foreground>(in.target);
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
bool set_layer_frame(const property_input& in) {
  return parse_image_frame_value(layer_of<foreground>(in.target).image_frame, in.item(0));
}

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
  template bool set_layer_frame<fg>(const property_input&);
VELKO_LAYER_WRITERS(false)
VELKO_LAYER_WRITERS(true)
#undef VELKO_LAYER_WRITERS

}  // namespace html::property_custom
