// Foreign content in SVG: an inline element such as "text" is laid out as a box of its own and
// drawn at its "x" and "y" in user units, moved by "text-anchor" (start, middle, end; the ends
// swap right to left) and by its "vertical-align" (by default its last baseline sits on y).
#include <cmath>
#include <iterator>

#include "gool/graphics.h"
#include "html/layout/box_sizing.h"
#include "html/layout/layout_data.h"
#include "html/layout/svg/svg_paint.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/style/keyword_table.h"
#include "html/style/style.h"
#include "tool/format/saturate.h"

namespace html {

namespace {

enum { anchor_start = 0, anchor_middle = 1, anchor_end = 2 };
constexpr keyword_row text_anchor_rows[] = {{anchor_start, u"start"}, {anchor_middle, u"middle"}, {anchor_end, u"end"}};

// The values "vertical-align" stores.
enum { foreign_va_auto = 0, foreign_va_top = 1, foreign_va_middle = 2, foreign_va_bottom = 3, foreign_va_sub = 4, foreign_va_super = 5, foreign_va_baseline = 6,
       foreign_va_text_top = 7, foreign_va_text_bottom = 8, foreign_va_text_middle = 9 };

uint32_t text_anchor_id() {
  static const uint32_t id = attribute_id_of_cstr("text-anchor");
  return id;
}

int32_t svg_round(float v) { return int32_t(tool::saturate_to(std::round(v), -(INT32_MAX - 1), INT32_MAX - 1)); }

int32_t svg_text_anchor(const element& e) {
  int32_t anchor = keyword_marker::not_set;
  tool::ustring text;
  if (e.attributes.try_get(text_anchor_id(), text)) parse_keyword(anchor, text.to_slice(), tool::slice<keyword_row>(text_anchor_rows, std::size(text_anchor_rows)));
  return anchor;
}

// How far the element's top lies above y, by its "vertical-align".
int32_t svg_vertical_shift(view* v, element& e, const style& s) {
  const layout_data& d = *e.layout;
  element::extents outer = edges_around_content(e);
  int32_t edges = d.margins[1] + d.borders[1] + d.paddings[1] + d.margins[3] + d.borders[3] + d.paddings[3];
  int32_t height = e.get_size().height;
  int32_t va = int_is_set(s.vertical_align) && !int_is_inherit(s.vertical_align) ? s.vertical_align : foreign_va_baseline;
  switch (va) {
    case foreign_va_top:
    case foreign_va_text_top: return outer.top;
    case foreign_va_middle: return (height + edges) / 2;
    case foreign_va_bottom:
    case foreign_va_text_bottom: return edges + height;
    case foreign_va_text_middle: return 0;
    default: {
      int top = 0, line_height = 0, baseline = 0;
      if (e.get_last_line_metrics(v, top, line_height, baseline)) return outer.top + baseline + top;
      return d.margins[1] + d.borders[1] + d.paddings[1] + height;
    }
  }
}

}  // namespace

bool svg_is_foreign(view* v, element& e) { return e.tag_id() == uint32_t(tag::id_text) || e.is_non_block_display(v); }

bool svg_place_foreign(view* v, element& e) {
  const style* s = e.get_style(v);
  if (!s) return false;
  if (!e.is_layout_valid()) {
    e.ensure_layout(v);
    // Inline content takes the width it needs on one line unless it declares one.
    e.layout_width(v, !s->width.is_undefined() ? e.get_width_value(v) : e.get_max_content_width(v));
    e.layout_height(v, e.get_height_value(v));
  }
  if (!e.has_layout_data()) return false;
  layout_data& d = *e.layout;
  int32_t x = svg_round(svg_user_length(v, e, attribute::id_x, true));
  int32_t y = svg_round(svg_user_length(v, e, attribute::id_y, false));
  if (e.tag_id() == uint32_t(tag::id_text)) {
    bool rtl = s->direction == 1;
    int32_t anchor = svg_text_anchor(e);
    int32_t width = e.get_size().width;
    if (anchor == anchor_middle) x -= width / 2;
    else if (anchor == anchor_end ? !rtl : rtl) x -= width;
  }
  y -= svg_vertical_shift(v, e, *s);
  d.x = x;
  d.y = y;
  return true;
}

void draw_svg_foreign(view* v, gool::graphics* gx, element& e) {
  if (!svg_place_foreign(v, e)) return;
  const style* s = e.get_style(v);
  const layout_data& d = *e.layout;
  gool::size box = e.get_size();
  int level = gx->save_state();
  gool::affine_matrix m = svg_style_matrix(v, e, *s);
  if (!(m == gool::affine_matrix{})) gx->multiply_transform(m);
  int32_t opacity = s->opacity < 0 || s->opacity > 255 ? 255 : s->opacity;
  if (opacity < 255) gx->push_rect_layer({d.x, d.y, d.x + box.width, d.y + box.height}, uint8_t(opacity));
  e.draw_to(v, gx, {d.x, d.y}, true);
  if (opacity < 255) gx->pop_layer();
  gx->pop_to_level(level);
}

}  // namespace html
