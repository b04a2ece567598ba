// The box part of the computed style: backgrounds, borders, box sizes, positioning, flow,
// popups and animation. Four-sided fields are in the order left, top, right, bottom; radii
// are x and y of the corners top-left, top-right, bottom-right, bottom-left.
#pragma once

#include <cstdint>

#include "gool/color.h"
#include "gool/cursor.h"
#include "gool/path_image.h"
#include "html/css/easing.h"
#include "html/css/gradient.h"
#include "html/css/length.h"
#include "html/css/shadow_def.h"
#include "html/style/filter_values.h"
#include "html/style/image_layer.h"
#include "html/style/style_markers.h"
#include "tool/text/string.h"
#include "tool/value/value.h"
#include "tool/weak.h"

namespace html {

class style;
class style_bag;

class rect_style {
public:
  // The width a side's border takes: the declared one (medium when none) under a set style
  // other than none, else 0.
  length used_border_width(int side) const;
  // Whether the box geometry differs: used borders, paddings, margins, sizes, spacing and
  // visibility.
  bool box_differs(const rect_style& other) const;
  // Whether the box's height follows its content.
  bool height_depends_on_content() const;

  // Takes the parent's value where a field holds its inherit marker.
  void inherit_marked(const style& parent);
  bool equals(const rect_style& o) const;
  uint32_t hash() const;
  static void merge_defined(rect_style& target, const rect_style& source, bool with_background);
  // Lays the set parts of one image layer over another.
  static void merge_image_part(image_layer& target, const image_layer& source);

  gool::color_ref background_color = gool::color_unset;
  tool::handle<gradient> background_gradient;
  image_layer background;
  image_layer foreground;
  tool::handle<gradient> foreground_gradient;
  gool::color_ref foreground_color = gool::color_unset;
  length border_width[4];
  gool::color_ref border_color[4] = {gool::color_unset, gool::color_unset, gool::color_unset, gool::color_unset};
  int32_t border_style[4] = {style_marker::not_set, style_marker::not_set, style_marker::not_set, style_marker::not_set};
  length border_radius[8];
  // Set by "border-shape" alone: merges do not carry it and children do not inherit it.
  tool::handle<gool::path_image> border_shape;
  length padding[4];
  length margin[4];
  length hit_margin[4];
  int32_t box_sizing = style_marker::not_set;
  int32_t clip_box = style_marker::not_set;
  gool::color_ref outline_color = gool::color_unset;
  length outline_width;
  int32_t outline_style = style_marker::not_set;
  length outline_offset;
  length outline_shift_x;
  length outline_shift_y;
  length width, height, min_width, min_height, max_width, max_height;
  length baseline_shift;
  int32_t display = style_marker::not_set;
  int32_t visibility = style_marker::not_set;
  tool::value float_;
  int32_t clear = style_marker::not_set;
  int32_t vertical_align = style_marker::not_set;
  int32_t content_vertical_align = style_marker::not_set;
  int32_t horizontal_align = style_marker::not_set;
  int32_t flow = style_marker::not_set;
  // The "grid", "row" or "columns" call of a flow given as a template; undefined otherwise.
  tool::value flow_template;
  tool::value flow_columns;
  tool::value flow_rows;
  int32_t overflow_x = style_marker::not_set;
  int32_t overflow_y = style_marker::not_set;
  int32_t overscroll_behavior_x = style_marker::not_set;
  int32_t overscroll_behavior_y = style_marker::not_set;
  tool::string behavior;
  tool::string prototype_name;
  tool::string prototype_url;
  tool::string context_menu_selector;
  tool::string context_menu_url;
  tool::ustring role;
  int32_t text_overflow = style_marker::not_set;
  tool::handle<gool::cursor> foreground_image_cursor;
  int32_t position = style_marker::not_set;
  length border_spacing_x;
  length border_spacing_y;
  int32_t border_collapse = style_marker::not_set;
  int32_t opacity = style_marker::opacity_not_set;
  int32_t page_break_before = style_marker::not_set;
  int32_t page_break_after = style_marker::not_set;
  int32_t page_break_inside = style_marker::not_set;
  length left, top, right, bottom;
  int32_t z_index = style_marker::not_set;
  tool::value content;
  int32_t draggable = style_marker::not_set;
  tool::string accept_drop;
  int32_t drop = style_marker::not_set;
  length transform_origin_x;
  length transform_origin_y;
  int32_t popup_position_2 = style_marker::not_set;
  int32_t popup_position = style_marker::not_set;
  tool::value popup_animation;
  int32_t popup_attachment = style_marker::not_set;
  tool::handle<shadow_def> box_shadow;
  tool::handle<filter_v::list_t> filter;
  tool::handle<filter_v::list_t> backdrop_filter;
  tool::weak_handle<style_bag> animation_scope;
  tool::string animation_name;
  int32_t animation_delay = style_marker::duration_not_set;
  int32_t animation_duration = style_marker::duration_not_set;
  int32_t animation_iteration_count = 0;
  // No curve: not set.
  ease::easing animation_timing_function;
  int32_t animation_fill_mode = style_marker::not_set;
  int32_t animation_direction = style_marker::not_set;
  int32_t animation_play_state = style_marker::not_set;
  int32_t layer = style_marker::not_set;
};

}  // namespace html
