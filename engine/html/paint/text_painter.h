// The painter of a text block's laid-out line items: glyph runs in their colours over their
// run backgrounds, decorations of the run and its inline ancestors, the selection, and the
// ellipsis of text that overflows its box. It lives on the stack for one paint call.
#pragma once

#include <cstdint>

#include "gool/color.h"
#include "gool/geom.h"
#include "html/layout/text_flow.h"

namespace gool {
class graphics;
}

namespace html {

class element;
class style;
class view;

// What a selection paints in one flow: the background behind selected text, the tint over
// selected inline elements, the selected-text colour (used when its alpha is not 0), and three
// glyph ranges [start, end): the selection proper, the secondary (composition) range and the
// target clause within it.
struct text_selection_paint {
  gool::argb background = 0xFF000000u;
  gool::argb tint = 0xFF000000u;
  gool::argb text = 0xFF000000u;
  uint32_t start = 0, end = 0;
  uint32_t second_start = 0, second_end = 0;
  uint32_t clause_start = 0, clause_end = 0;
};

// Paints the flow with its (0, 0) at origin, with the selection when one is given.
void paint_text_flow(view* v, element* block, tflow::text_flow& flow, gool::graphics* gx, gool::point origin,
                     const text_selection_paint* selection);

// One decoration line filling r: solid, dotted, dashed or wavy by the style, in its decoration
// colour or else the default colour (text_decoration.cpp).
void draw_decoration_line(view* v, const style& s, gool::graphics* gx, const gool::rect& r, float thickness,
                          gool::argb default_color);

class text_painter {
public:
  text_painter(view* v, element* block, tflow::text_flow& flow, gool::graphics* gx, gool::point origin,
               const text_selection_paint* selection);
  // Every item in order, or the ellipsis of overflowing text.
  void paint();
  // Paints one item.
  void draw_item(const tflow::line_item& item);
  // The item's glyphs at the baseline origin in the text colour, then its decorations.
  void draw_run_text(gool::pointf at, const tflow::line_item& item);
  void draw_decorations(float x, const tflow::line_item& item, float width);
  float decoration_thickness(const style& s, const tflow::line_item& item) const;
  void draw_run_background(float x, const tflow::line_item& item, gool::argb color);

  view* v;
  element* block;
  tflow::text_flow& flow;
  gool::graphics* graphics;
  int32_t origin_x = 0, origin_y = 0;
  const text_selection_paint* selection = nullptr;
  const style* run_style = nullptr;
  // Whether run_style is the block's own text's, which paints no background of its own.
  bool run_in_block = false;
  gool::color_ref override_color = gool::color_unset;
  gool::argb text_color = 0xFF000000u;
  gool::color_ref run_background = gool::color_unset;
  const style* block_style = nullptr;
  // 0 clip, 1 ellipsis, 2 path-ellipsis; 0 unless the text overflows.
  int32_t overflow_mode = 0;
  int32_t visible_lines = INT32_MIN;
  int32_t content_width = 0;
  int32_t baseline = 0;
  bool rtl = false;

private:
  // The last run element found shown up to the block, and the last one whose inherited run
  // background is known, so that nested inline runs do not walk the same levels again.
  element* shown_checked = nullptr;
  element* background_checked = nullptr;
  gool::color_ref background_found = gool::color_unset;
  // The last element whose inline ancestors up to the block are all opaque.
  element* opaque_checked = nullptr;
  // The decorating styles found for the last run element whose own style its run had.
  element* decorations_from = nullptr;
  const style* decorations[8] = {};
  int decorations_count = 0;

  // Item geometry in flow coordinates: the left and right ends and the advance.
  float item_width(const tflow::line_item& item) const;
  float item_left(const tflow::line_item& item) const;
  float item_right(const tflow::line_item& item) const;
  // Sets run_style, the text colour and the run background for the item; false when the
  // item has no style to draw with.
  bool take_run_style(const tflow::line_item& item, element* run_element);
  // Where a run of that vertical alignment and font puts its baseline, below its line's top.
  int32_t baseline_in_line(int32_t valign, const tflow::text_line& line, int ascent, int descent, element* run_element);
  // The baseline of the item in the graphics, from its line and vertical alignment.
  int32_t item_baseline(const tflow::line_item& item, element* run_element);
  void draw_inline_element(const tflow::line_item& item, element* e, float x);
  // The boxes of plain inline elements under the items about to be drawn, which come line by
  // line (inline_box_paint.cpp).
  void draw_inline_boxes(tool::slice<tflow::line_item> items);
  // A box's fragment on the line from the items it shows there.
  void draw_inline_box(const tflow::inline_box& box, const tflow::text_line& line, tool::slice<tflow::line_item> shown);
  // Where a translucent inline element's layer may show: the clip.
  gool::rect fade_area() const;
  // The opacity the element and its inline ancestors in the block give together.
  uint8_t inline_opacity(element* e);
  // Whether the element's background is its box's, painted with the boxes.
  bool has_inline_box(const element* e) const;
  // The part of the item in [first, end) of its glyphs; its advance.
  float draw_part(const tflow::line_item& item, uint32_t first, uint32_t end, float x, int kind);
  void draw_selected(const tflow::line_item& item, float x, uint32_t start, uint32_t end, bool secondary);
  // The composition's line under the part that spans [left, left + w): under its baseline, as
  // an underline, rather than at the bottom of its line, which a fallback font's taller
  // metrics push past a field's content onto its border; thicker under the target clause.
  void draw_composition_line(const tflow::line_item& part, float left, float w, int32_t line_bottom);

  // The items [first, end) of the lines that reach the area being painted.
  void shown_items(size_t& first, size_t& end) const;

  // Overflow (text_ellipsis.cpp).
  void draw_all();
  void draw_ellipsis();
  void draw_rtl_ellipsis();
  bool draw_path_ellipsis();
  // Adds to shown the items [0, end) up to the last one ending before limit and the next one
  // cut to it (the multi-line form ends with the last fitting item whole instead); true when
  // dots follow, with their left edge and line.
  bool cut_line(const tflow::line_item* items, size_t end, float limit, bool whole_last,
                tool::array<tflow::line_item>& shown, float& dots_x, int32_t& dots_line);
  // The items cut_line keeps drawn, then the dots.
  void draw_cut_line(const tflow::line_item* items, size_t end, float limit, bool whole_last);
  // The boxes of the items an ellipsis leaves shown, then the items.
  void draw_shown(tool::slice<tflow::line_item> shown);
  // The dots with their left edge at x (flow coordinates) on the line's baseline.
  void draw_ellipsis_dots(float x, int32_t line);
  // A ::marker holding the ellipsis character, ending at x on the line's baseline.
  void draw_ellipsis_marker(float right, int32_t line);
  float ellipsis_size() const;
};

}  // namespace html
