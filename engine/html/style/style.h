// The computed style of an element: the character, paragraph and box parts plus the record's
// own fields, filled by the property dispatcher, completed by inheritance, then pooled and
// shared read-only between elements whose styles are equal. One shared default instance, the
// placeholder, stands in every style field of an element whose style has not been computed.
#pragma once

#include <cstdint>

#include "html/css/length.h"
#include "html/css/transform.h"
#include "html/css/transition_def.h"
#include "html/dom/default_records.h"
#include "html/style/animated_effect.h"
#include "html/style/char_style.h"
#include "html/style/handler_list.h"
#include "html/style/para_style.h"
#include "html/style/rect_style.h"
#include "html/style/style_markers.h"
#include "html/style/style_prop_bag.h"
#include "html/style/var_map.h"
#include "tool/function_ref.h"
#include "tool/resource.h"
#include "tool/text/string.h"

namespace gool {
class graphics;
class path;
}

namespace html {

class element;
class view;

// Final, so that handles to styles count without a virtual call.
class style final : public style_prop_bag, public char_style, public para_style, public rect_style {
public:
  // Marks an enumerated field that holds no value.
  static constexpr int32_t unset = style_marker::not_set;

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
  enum side : int { side_left = 0, side_top = 1, side_right = 2, side_bottom = 3 };
  // The corners a box is rounded at, one bit each in the order of the radii.
  enum corner_mask : uint8_t {
    corner_top_left = 1, corner_top_right = 2, corner_bottom_right = 4, corner_bottom_left = 8, all_corners = 15,
  };
  // Bits of flags: rules for these pseudo-elements matched.
  enum : uint32_t { has_before = 1u << 24, has_after = 1u << 25, has_marker = 1u << 26, has_shade = 1u << 27 };
  // Groups of merge_defined.
  enum merge_group : int {
    merge_char = 0x01, merge_para = 0x02, merge_box_with_background = 0x04, merge_box = 0x08,
    merge_transition = 0x20, merge_transforms = 0x40, merge_all = 127,
  };

  style() = default;
  style(const style& o);
  style& operator=(const style&) = delete;
  // The target takes the source's fields; its private working fields stay its own.
  static void assign(style& target, const style& source);

  // The shared default record; every field unset.
  static style* placeholder();
  bool is_placeholder() const { return this == placeholder_record; }

  tool::chars get_type_name() const override { return tool::chars("html.style"); }

  // Whether the element is not displayed: display unset or none, or visibility none.
  bool is_display_none() const {
    return display == unset || display == display_none || visibility == visibility_none;
  }
  // The larger of the two overflow codes, unset counting as visible.
  int32_t max_overflow() const;
  // Whether an overflow code scrolls: scroll, auto, hidden-scroll and scroll-indicator (unset
  // does not); per axis (0 horizontal, 1 vertical) for this record.
  static bool overflow_scrolls(int32_t o) { return o >= overflow_scroll && o <= overflow_scroll_indicator; }
  bool scrolls_on(int axis) const { return overflow_scrolls(axis == 0 ? overflow_x : overflow_y); }

  // The box-sizing mode of an axis (0 horizontal, 1 vertical): box-sizing when set, else 1 for
  // scrolling overflow on that axis.
  int32_t box_mode(int axis) const;
  // Layout's used border width: the box part's, but none where the box mode counts it inside.
  length used_border_width(int side) const;
  length used_padding(int side) const;
  // The "float" side, 0 when none.
  int32_t float_value() const;

  // The "appearance" code that drops the control's own look for its base set.
  static constexpr int32_t appearance_none = 1;
  // The style set that applies to the element's subtree: "style-set-base" while "appearance"
  // is none, else "style-set".
  const tool::string& effective_style_set() const {
    return appearance == appearance_none ? style_set_base : style_set;
  }

  // 1 left, 2 center or 3 right, after direction and mapping.
  int get_horizontal_align() const;
  // The content's vertical alignment; the default where the style names none.
  int get_vertical_align(int default_value) const;
  // Whether the background paints the whole box without letting anything through.
  bool has_opaque_background() const;
  // Whether a window showing this style must show what lies behind it: the style does not
  // paint an opaque rectangle (opacity, background, images and borders considered).
  bool is_see_through() const;
  // The corner radii in device pixels for a box, fitted to it when a corner is rounded (radii
  // not declared keep what the caller set; corners left out of the mask are square); whether one is.
  bool resolve_corner_radii(view* v, element* e, corner_radius& top_left, corner_radius& top_right,
                            corner_radius& bottom_right, corner_radius& bottom_left, gool::size box,
                            uint8_t corners = all_corners) const;
  // Asks for the list marker, background and foreground images the style names.
  void load_images(view* v, element* e) const;

  // ---- Box painting (html/paint/): backgrounds, image layers, borders and outlines ----
  // Boxes are integer rectangles in graphics coordinates; the element may be null (a box painted
  // from the style alone).
  // The background clipped to the rounded box (rounded at the corners of the mask) or the border
  // shape.
  void draw_background_box(view* v, gool::graphics* gx, const gool::rect& box, element* e,
                           uint8_t corners = all_corners) const;
  // Colour, background image layer and gradient (over the image) into the rectangle.
  void fill_background_rect(view* v, gool::graphics* gx, const gool::rect& box, element* e) const;
  // Colour and gradient filling the path; false, painting nothing, when there is an image.
  bool fill_background_path(view* v, gool::graphics* gx, gool::path* p, element* e) const;
  // Foreground colour, gradient and image, clipped by foreground-clip's rounded box.
  void draw_foreground_layer(view* v, gool::graphics* gx, gool::rect box, element* e) const;
  // One image layer placed, sized and repeated in the box (the area its clip names).
  void draw_image_layer(view* v, gool::graphics* gx, const image_layer& layer, const gool::rect& box,
                        bool foreground, element* e) const;
  // The border of a box with four painted side widths (left, top, right, bottom), rounded at the
  // corners of the mask.
  void draw_border_box(view* v, gool::graphics* gx, const gool::rect& box, const int widths[4], element* e,
                       uint8_t corners = all_corners) const;
  void draw_straight_border(view* v, gool::graphics* gx, const gool::rect& box, const int widths[4], element* e) const;
  // Every shadow of box-shadow around (or inside) the border box, first to last.
  void draw_box_shadows(view* v, gool::graphics* gx, const gool::rect& box, const int borders[4], element* e) const;
  // A path of the box with its corner radii when a corner is rounded; else null and out_rect
  // is the box.
  tool::handle<gool::path> rounded_box_path(view* v, gool::graphics* gx, const gool::rect& box, gool::rect& out_rect,
                                            element* e, uint8_t corners = all_corners) const;
  // The outline around a border box.
  void draw_outline_box(view* v, gool::graphics* gx, const gool::rect& box, element* e) const;
  // A box from the style alone (scrollbar parts): background, box shadows, border and foreground
  // layer; the rectangle includes the margins, or is already the border box.
  void draw_styled_box(view* v, gool::graphics* gx, const gool::rect& r, element* e) const;
  void draw_styled_border_box(view* v, gool::graphics* gx, const gool::rect& r, element* e) const;
  // Whether a side has a border: a set style other than none, and no explicit zero width.
  bool side_has_border(int side) const;
  // ---- end of box painting ----

  // Whether scrolling along the axis (0 x, 1 y) animates: the "animation" argument of the
  // axis's scroll manner, true without one.
  bool is_animation_enabled(int axis) const;
  // One key of the axis's scroll manner ("step", "page", "wheel-step"...); undefined without it.
  tool::value scroll_manner_key(int axis, tool::wchars key) const;
  // An animation key of the scroll manner ("step-animation"...), else its "animation", else true.
  bool scroll_manner_animates(int axis, tool::wchars key) const;

  // Merging and inheritance. All groups (merge_all exactly) carry the variables too.
  static void merge_defined(style* target, const style* source, int flags);
  // The same without the variables.
  static void merge_defined_groups(style* target, const style* source, int flags);
  void inherit(view* v, element* e, const style& parent);

  // Comparison: the change tests ask the old record with the new one as other.
  bool needs_rebuild(const style& other) const;
  bool position_differs(const style& other) const;
  bool metrics_differ(const style& other) const;
  static bool equals(const style& lhs, const style& rhs);
  static bool differs(const style& lhs, const style& rhs) { return !equals(lhs, rhs); }
  // The same transition definitions: one object, or equal entries and raw longhands.
  static bool same_transitions(const style& a, const style& b);
  // 0 same record, 5 rebuild, 3 position, 4 metrics, 2 repaint, 0 equal.
  static int change_kind(const style* old_style, const style* new_style);
  // Cached once computed; equal records may still hash apart.
  uint32_t hash() const;

  // The bag interface.
  bool get_style_set(tool::string& out) const override;
  bool get_style_set_base(tool::string& out) const override;
  uint32_t get_content_isolate(uint32_t& out) const override;
  int32_t get_appearance(uint32_t& out) const override;
  bool has_linked_style() const override { return bool(linked); }
  bool is_computed_style() const override { return true; }
  void definition(tool::value& out) const override;
  // The visitor of visit_properties: told each property's registered name and its value.
  using property_callback = tool::function_ref<void(const tool::string& name, const tool::value& v)>;
  // Every property that reads back as a value, by id.
  void visit_properties(property_callback on_property) const;
  // Merges this record, or in the important pass its linked one, into the target; its
  // variables are set apart, before any entry of a cascade applies its values.
  bool apply_to(context* ctx, style* target, int flags, bool important) const override;
  void apply_vars(style* target) const override;
  void apply_second_map(context*, style* target) const override { target->vars2.merge(vars2); }

  tool::string name;
  uint8_t unshareable = 0;
  // The cascade read the element's variables or its ancestors' styles: the record is lent only
  // to siblings, and the pool keeps it apart from equal records that did not.
  uint8_t reads_element = 0;
  uint8_t animator_copy = 0;
  uint8_t merged = 0;
  mutable uint32_t hash_ = 0;
  // The realised font, filled by the view on first use (a cache: set through const records).
  mutable tool::handle<tool::resource> font;
  tool::handle<transition_def> transition;
  tool::handle<html::transforms> transforms;
  handler_list_v aspects;
  // The variables declared for the element, and the second name-value list of the bags.
  var_map vars;
  var_map vars2;
  // A style whose properties count as important.
  tool::handle<style> linked;
  uint32_t flags = 0;
  // The font came from a "system*" name of the font shorthand.
  bool font_is_system = false;

  // Stores a copy of a parsed transition item under each property it names; false, with nothing
  // changed, for an item that sets no easing, duration or delay in either direction.
  bool add_transition_item(const transition_item& item);

  // Value grammars: "transition" clears the effect and the transitions, then sets one of them.
  tool::handle<animated_effect> effect;
  static void parse_transition_value(style& s, tool::slice<tool::value> items);
};

}  // namespace html
