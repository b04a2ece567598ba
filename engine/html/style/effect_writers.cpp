// The writers of the effect rows: element filters, image transformations, shadows and
// "transition", the border shape and the layout flow, with the readers of the last two.
#include "html/css/keyword_values.h"
#include "html/style/filter_values.h"
#include "html/style/keyword_table.h"
#include "html/style/property_custom.h"
#include "html/style/shadow_values.h"
#include "html/style/style.h"
#include "html/style/value_parsers.h"

namespace html::property_custom {

// One body serves both filter properties. It is defined in this source file, so the explicit
// instantiations below are what other files link against.
template <bool backdrop>
bool set_filter(const property_input& in) {
  return parse_filter_value(backdrop ? in.target.backdrop_filter : in.target.filter, in.items);
}
template bool set_filter<false>(const property_input&);
template bool set_filter<true>(const property_input&);

template <bool foreground>
bool set_image_transformation(const property_input& in) {
  // The parser returns no result and reports refused calls itself, so the declaration counts as
  // taken even when its chain was dropped.
  parse_image_transformation_value(in.target, foreground ? in.target.foreground : in.target.background, in.items);
  return true;
}
template bool set_image_transformation<false>(const property_input&);
template bool set_image_transformation<true>(const property_input&);

// A shadow object passed as it is (an interpolated value) is taken over unparsed.
template <bool box>
bool set_shadow(const property_input& in) {
  tool::handle<shadow_def>& target = box ? in.target.box_shadow : in.target.text_shadow;
  // Cleared before either path, so nothing of the former shadow can reach the new one.
  target = nullptr;
  const tool::value& first = in.item(0);
  if (first.type() == tool::value::t_resource) {
    // A resource value may hold some other class; the cast then gives null and the items go to the
    // parser.
    if (auto* d = dynamic_cast<shadow_def*>(first.get_resource())) {
      target = d;
      return true;
    }
  }
  parse_shadow_value(target, in.items);
  return true;
}
template bool set_shadow<false>(const property_input&);
template bool set_shadow<true>(const property_input&);

bool set_transition(const property_input& in) {
  style::parse_transition_value(in.target, in.items);
  return true;
}

bool set_border_shape(const property_input& in) { return parse_border_shape_value(in.target, in.items); }

// Gives back the source value the shape keeps, so nothing has to be rebuilt from the shape;
// undefined without a shape.
tool::value get_border_shape(const style& s) { return s.border_shape ? s.border_shape->get_source() : tool::value(); }

bool set_flow(const property_input& in) {
  // Parsed into a local first, so a refused value leaves both fields of the style as they were.
  flow_value f;
  if (!flow_template_from_values(in.items, f)) return false;
  // Code and template are written together: get_flow prefers the template, so one left over from
  // an earlier value would hide a new keyword.
  in.target.flow = f.code;
  in.target.flow_template = f.layout_template;
  return true;
}

tool::value get_flow(const style& s) {
  // A template says more than the keyword code, so it is returned when there is one; the code is
  // translated to its name otherwise.
  if (!s.flow_template.is_undefined()) return s.flow_template;
  return keyword_to_value(flow_names(), s.flow);
}

}  // namespace html::property_custom
