// The image shorthands. Both layers reset first, then read image, attachment, gradient,
// colour, position and repeat in that order of preference, stopping at the first item nothing
// takes; the background alone turns four corner colours into an edge gradient.
#include "html/style/image_shorthands.h"

#include "html/css/keyword_values.h"
#include "html/dom/document.h"
#include "html/style/gradient_values.h"
#include "html/style/image_layer_values.h"
#include "html/style/keyword_tables.h"
#include "html/style/style.h"
#include "html/style/value_parsers.h"

namespace html {

namespace {

bool shorthand_image(document* doc, image_ref& target, const tool::value& v) { return doc && doc->image_ref_from_value(target, v); }

void shorthand_reset_layer(image_layer& layer, gool::color_ref& color, tool::handle<gradient>& g) {
  layer.image = image_ref();
  layer.attachment = 0;
  for (length& side : layer.position) side = length::make_keyword(length::kw_auto);
  layer.repeat = 0;
  layer.size[0] = layer.size[1] = length::make_keyword(length::kw_auto);
  color = gool::color_ref(0xFFFFFFFFu);
  g = null_gradient::instance();
}

// The layer loop; background counts up to four corner colours, the foreground keeps the last.
void shorthand_read_layer(document* doc, image_layer& layer, gool::color_ref& color, tool::handle<gradient>& g,
                          tool::slice<tool::value> items, bool corners) {
  shorthand_reset_layer(layer, color, g);
  gool::color_ref corner[4];
  int colours = 0;
  while (items.length) {
    const tool::value& v = items[0];
    gool::color_ref c;
    if (shorthand_image(doc, layer.image, v) || parse_layer_attachment_value(layer.attachment, v) || parse_gradient_value(g, v)) {
      items.prune(1);
    } else if ((!corners || colours < 4) && parse_color_value(c, v)) {
      if (!corners || colours == 0) color = c;
      if (corners) corner[colours] = c;
      ++colours;
      items.prune(1);
    } else if (!parse_image_position_value(layer, items) && !repeat_from_values(items, layer.repeat)) {
      break;
    }
  }
  if (!corners || colours != 4) return;
  if (tool::handle<gradient> edge = corner_colour_gradient(corner)) g = edge;
}

}  // namespace

void parse_background_value(document* doc, style& s, tool::slice<tool::value> items) {
  shorthand_read_layer(doc, s.background, s.background_color, s.background_gradient, items, true);
}

void parse_foreground_value(document* doc, style& s, tool::slice<tool::value> items) {
  shorthand_read_layer(doc, s.foreground, s.foreground_color, s.foreground_gradient, items, false);
}

void parse_list_style_value(document* doc, style& s, tool::slice<tool::value> items) {
  for (const tool::value& v : items) {
    if (is_none_value(v)) {
      s.list_style_type = 0;
      continue;
    }
    if (shorthand_image(doc, s.list_style_image, v)) continue;
    if (!parse_list_style_position_value(s.list_style_position, v)) parse_list_style_type_value(s.list_style_type, v);
  }
}

}  // namespace html
