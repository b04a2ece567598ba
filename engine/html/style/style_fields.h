// The fields of the three style parts grouped by kind, so that comparison, hashing, merging and
// inheritance each walk one list per kind instead of naming every field again. Within the box
// part the lists also tell which fields inherit their marker and which belong to the background.
#pragma once

#include "html/style/char_style.h"
#include "html/style/para_style.h"
#include "html/style/rect_style.h"

namespace html::style_fields {

template <class P, class T>
using field = T P::*;
template <class P, class T, size_t N>
using sides = T (P::*)[N];

// Character part: every field inherits when not set or inherit.
inline constexpr field<char_style, int32_t> char_ints[] = {
    &char_style::font_style,     &char_style::font_rendering_mode, &char_style::font_weight,
    &char_style::font_variant_caps, &char_style::white_space,      &char_style::word_wrap,
    &char_style::word_break,     &char_style::direction,           &char_style::text_transform,
    &char_style::tab_size,       &char_style::fill_rule,           &char_style::stroke_linecap,
    &char_style::stroke_linejoin, &char_style::image_rendering};
// Flag sets that a merge ORs together.
inline constexpr field<char_style, int32_t> char_bit_sets[] = {
    &char_style::font_variant_ligatures, &char_style::text_decoration_line, &char_style::text_decoration_style};
inline constexpr field<char_style, int32_t> char_opacities[] = {&char_style::fill_opacity, &char_style::stroke_opacity};
inline constexpr field<char_style, float> char_floats[] = {&char_style::stroke_miterlimit, &char_style::zoom};
inline constexpr field<char_style, gool::color_ref> char_colors[] = {
    &char_style::color, &char_style::text_selection_color, &char_style::text_selection_background_color,
    &char_style::text_selection_caret_color, &char_style::text_decoration_color, &char_style::fill, &char_style::stroke};
// Lengths that inherit as they are; font size, line height and letter spacing resolve instead.
inline constexpr field<char_style, length> char_plain_lengths[] = {
    &char_style::text_decoration_thickness, &char_style::stroke_width, &char_style::stroke_dashoffset};
inline constexpr field<char_style, length> char_font_lengths[] = {
    &char_style::font_size, &char_style::line_height, &char_style::letter_spacing};
inline constexpr field<char_style, tool::value> char_values[] = {
    &char_style::stroke_dasharray, &char_style::scroll_manner_x, &char_style::scroll_manner_y};
inline constexpr field<char_style, tool::string> char_strings[] = {&char_style::fill_ref, &char_style::stroke_ref};

// Paragraph part.
inline constexpr field<para_style, int32_t> para_ints[] = {
    &para_style::text_align, &para_style::list_style_position, &para_style::list_style_type,
    &para_style::list_marker_style, &para_style::pointer_events, &para_style::content_isolate};
inline constexpr field<para_style, tool::string> para_strings[] = {
    &para_style::style_set, &para_style::style_set_base, &para_style::vertical_scrollbar,
    &para_style::horizontal_scrollbar};

// Box part: fields that take the parent's value where they hold their inherit marker.
inline constexpr field<rect_style, gool::color_ref> rect_colors[] = {&rect_style::foreground_color, &rect_style::outline_color};
inline constexpr sides<rect_style, length, 4> rect_side_lengths[] = {
    &rect_style::border_width, &rect_style::padding, &rect_style::margin};
inline constexpr field<rect_style, length> rect_lengths[] = {
    &rect_style::outline_width,  &rect_style::outline_offset,   &rect_style::outline_shift_x,
    &rect_style::outline_shift_y, &rect_style::width,           &rect_style::height,
    &rect_style::min_width,      &rect_style::min_height,       &rect_style::max_width,
    &rect_style::max_height,     &rect_style::baseline_shift,   &rect_style::border_spacing_x,
    &rect_style::border_spacing_y, &rect_style::left,           &rect_style::top,
    &rect_style::right,          &rect_style::bottom,           &rect_style::transform_origin_x,
    &rect_style::transform_origin_y};
inline constexpr field<rect_style, int32_t> rect_ints[] = {
    &rect_style::box_sizing,     &rect_style::clip_box,           &rect_style::outline_style,
    &rect_style::display,        &rect_style::visibility,         &rect_style::clear,
    &rect_style::vertical_align, &rect_style::content_vertical_align, &rect_style::horizontal_align,
    &rect_style::overflow_x,     &rect_style::overflow_y,         &rect_style::overscroll_behavior_x,
    &rect_style::overscroll_behavior_y, &rect_style::text_overflow, &rect_style::position,
    &rect_style::border_collapse, &rect_style::z_index,           &rect_style::popup_position_2,
    &rect_style::popup_position, &rect_style::popup_attachment};
inline constexpr field<rect_style, tool::value> rect_values[] = {&rect_style::float_, &rect_style::popup_animation};

// Box part: fields that inheritance leaves alone.
inline constexpr field<rect_style, int32_t> rect_own_ints[] = {
    &rect_style::flow,        &rect_style::page_break_before,    &rect_style::page_break_after,
    &rect_style::page_break_inside, &rect_style::draggable,      &rect_style::drop,
    &rect_style::animation_fill_mode, &rect_style::animation_direction, &rect_style::animation_play_state,
    &rect_style::layer};
inline constexpr field<rect_style, tool::value> rect_own_values[] = {
    &rect_style::flow_columns, &rect_style::flow_rows, &rect_style::content};
inline constexpr field<rect_style, tool::string> rect_strings[] = {
    &rect_style::behavior,   &rect_style::prototype_name, &rect_style::prototype_url, &rect_style::context_menu_selector,
    &rect_style::context_menu_url, &rect_style::accept_drop, &rect_style::animation_name};
inline constexpr field<rect_style, int32_t> rect_durations[] = {&rect_style::animation_delay, &rect_style::animation_duration};

}  // namespace html::style_fields
