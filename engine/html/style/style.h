// The computed style of an element. One shared default instance, the placeholder, stands in every
// style field of an element whose style has not been computed yet.
#pragma once

#include <cstdint>

#include "html/css/length.h"
#include "tool/resource.h"
#include "tool/text/string.h"

namespace html {

class style : public tool::resource {
public:
  // Marks an enumerated field that holds no value.
  static constexpr int32_t unset = INT32_MIN;

  enum display_code : int32_t {
    display_none = 0, display_inline, display_inline_block, display_block, display_contents,
    display_list_item, display_table, display_inline_table, display_table_body, display_table_row,
    display_table_cell,
  };
  enum visibility_code : int32_t { visible = 0, hidden = 1, collapse = 2, visibility_none = 3 };
  enum position_code : int32_t { position_static = 0, relative, absolute, fixed, popup };
  enum overflow_code : int32_t {
    overflow_none = -1, overflow_visible = 0, overflow_hidden, overflow_scroll, overflow_auto,
    overflow_hidden_scroll, overflow_scroll_indicator,
  };
  enum side : int { left = 0, top = 1, right = 2, bottom = 3 };
  // The generated-content flags.
  enum : uint8_t { has_before = 1, has_after = 2, has_marker = 4, has_shade = 8 };

  // The shared default record; every field unset.
  static style* placeholder();
  bool is_placeholder() const { return this == placeholder(); }

  tool::chars get_type_name() const override { return tool::chars("html.style"); }

  // Whether the element is not displayed: display unset or none, or visibility none.
  bool is_display_none() const {
    return display == unset || display == display_none || visibility == visibility_none;
  }
  // The larger of the two overflow codes, unset counting as visible.
  int32_t max_overflow() const;

  // The box-sizing mode of an axis (0 horizontal, 1 vertical): box-sizing when set, else 1 for
  // scrolling overflow on that axis.
  int32_t box_mode(int axis) const;
  length used_border_width(int side) const;
  length used_padding(int side) const;
  // The "float" value, 0 when none.
  int32_t float_value() const { return float_code; }

  length width, height, min_width, min_height, max_width, max_height;
  length margins[4], paddings[4], border_widths[4], offsets[4];
  int32_t border_styles[4] = {unset, unset, unset, unset};
  int32_t display = unset;
  int32_t visibility = unset;
  int32_t position = unset;
  int32_t z_index = unset;
  int32_t overflow_x = unset, overflow_y = unset;
  int32_t overscroll_x = unset, overscroll_y = unset;
  int32_t opacity = 255;
  int32_t direction = unset;
  int32_t box_sizing = unset;
  int32_t float_code = 0;
  tool::ustring behavior;
  tool::string style_set;
  tool::string style_set_base;
  int32_t appearance = unset;
  int32_t content_isolate = unset;
  uint8_t generated_content = 0;

  // The "appearance" code that drops the control's own look for its base set.
  static constexpr int32_t appearance_none = 1;
  // The style set that applies to the element's subtree: "style-set-base" while "appearance"
  // is none, else "style-set".
  const tool::string& effective_style_set() const {
    return appearance == appearance_none ? style_set_base : style_set;
  }
};

}  // namespace html
