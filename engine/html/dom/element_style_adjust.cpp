// The per-tag corrections of a freshly cascaded style (form fields stay inline blocks), then the box mirroring of "mapping",
// collapsed border spacing and auto horizontal margins as the flexible length 0.01*.
#include <utility>

#include "html/dom/element.h"
#include "html/markup/tags.h"
#include "html/style/style.h"

namespace html {

namespace {

enum : int { adjust_mirror = 3, adjust_quarter_turn = 4 };
// Groups of "mapping" in its 3-bit fields.
enum : int { group_margin = 0, group_padding = 1, group_border = 2 };

int mapping_mode(const style& s, int group) { return int((s.mapping >> (3 * group)) & 7u); }

template <class T>
void adjust_sides(T (&sides)[4], int mode) {
  if (mode == adjust_mirror) {
    std::swap(sides[style::side_left], sides[style::side_right]);
  } else if (mode == adjust_quarter_turn) {
    // Each value moves one side onward: the bottom one becomes the left one.
    T last = sides[3];
    for (int i = 3; i > 0; --i) sides[i] = sides[i - 1];
    sides[0] = last;
  }
}

// Radii in pairs (x, y) per corner: top-left, top-right, bottom-right, bottom-left.
void adjust_corners(length (&radii)[8], int mode) {
  if (mode == adjust_mirror) {
    for (int k : {0, 1}) std::swap(radii[0 + k], radii[2 + k]), std::swap(radii[6 + k], radii[4 + k]);
  } else if (mode == adjust_quarter_turn) {
    length last_x = radii[6], last_y = radii[7];
    for (int i = 7; i > 1; --i) radii[i] = radii[i - 2];
    radii[0] = last_x, radii[1] = last_y;
  }
}

void apply_mapping(style& s) {
  if (int m = mapping_mode(s, group_margin)) adjust_sides(s.margin, m), adjust_sides(s.hit_margin, m);
  if (int m = mapping_mode(s, group_padding)) adjust_sides(s.padding, m);
  if (int m = mapping_mode(s, group_border)) {
    adjust_sides(s.border_width, m);
    adjust_sides(s.border_style, m);
    adjust_sides(s.border_color, m);
    adjust_corners(s.border_radius, m);
  }
}

bool overflow_unset(const style& s) { return !int_is_set(s.overflow_x) && !int_is_set(s.overflow_y); }

}  // namespace

void element::adjust_computed_style(view*, document*, style* s) {
  switch (tag_id()) {
    case tag::id_p:
    case tag::id_text:
      s->flow = 10;
      s->flow_columns.clear();
      s->flow_rows.clear();
      break;
    case tag::id_ul:
    case tag::id_ol:
    case tag::id_dir:
    case tag::id_menu:
    case tag::id_dd:
      if (s->direction == 1 && s->padding[style::side_right].is_undefined() && mapping_mode(*s, group_padding) != adjust_mirror)
        std::swap(s->padding[style::side_left], s->padding[style::side_right]);
      break;
    case tag::id_html: {
      element* lp = get_layout_parent();
      const style* ps = lp ? lp->current_style() : nullptr;
      if (overflow_unset(*s) && (!ps || overflow_unset(*ps))) s->overflow_x = s->overflow_y = style::overflow_auto;
      break;
    }
    case tag::id_input:
    case tag::id_textarea:
    case tag::id_select:
    case tag::id_button:
      // A form field is one box whatever display a page gives it: inline, an empty field
      // would vanish and a list's options spill into the line.
      if (s->display == style::display_inline) s->display = style::display_inline_block;
      break;
    case tag::id_tbody:
      s->overflow_x = style::overflow_none;
      if (s->display == style::display_block) s->display = style::display_table_body;
      break;
    case tag::id_table:
    case tag::id_td:
    case tag::id_thead:
    case tag::id_tfoot:
    case tag::id_tr:
      if (s->display == style::display_block) {
        uint32_t t = tag_id();
        s->display = t == tag::id_table ? style::display_table
                     : t == tag::id_td  ? style::display_table_cell
                     : t == tag::id_tr  ? style::display_table_row
                                        : style::display_table_body;
      }
      break;
    default: break;
  }
  if (s->mapping) apply_mapping(*s);
  if (s->border_collapse == 1) s->border_spacing_x = s->border_spacing_y = length(0, length::ppx);
  for (int side : {style::side_left, style::side_right})
    if (s->margin[side].is_keyword(length::kw_auto)) s->margin[side] = length(10, length::flex);
}

}  // namespace html
