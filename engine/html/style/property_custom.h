// The writers and readers of the property rows that are more than one field of one kind.
#pragma once

#include "html/css/transition_def.h"
#include "html/style/property_rows.h"

namespace html::property_custom {

// Writers, by the property they serve.
bool set_font(const property_input& in);
// "transition-delay", "-duration", "-property" and "-timing-function": the raw longhand value.
template <tool::value transition_def::*raw>
bool set_transition_longhand(const property_input& in);
// Undefined when the style has no transition record. The body is in the readers' source file,
// which instantiates it for the delay, duration, property and timing members; another member needs
// an instance there.
template <tool::value transition_def::*raw>
tool::value get_transition_longhand(const style& s);
bool set_font_family(const property_input& in);
bool set_font_weight(const property_input& in);
bool set_font_variant_ligatures(const property_input& in);
bool set_letter_spacing(const property_input& in);
bool set_text_decoration_line(const property_input& in);
bool set_tab_size(const property_input& in);
bool set_text_selection(const property_input& in);
bool set_size(const property_input& in);
bool set_border(const property_input& in);
template <int side>
bool set_border_side(const property_input& in);
bool set_border_color(const property_input& in);
bool set_border_style(const property_input& in);
bool set_border_width(const property_input& in);
bool set_margin(const property_input& in);
bool set_padding(const property_input& in);
bool set_hit_margin(const property_input& in);
bool set_margin_inline(const property_input& in);
bool set_padding_inline(const property_input& in);
template <bool start>
bool set_margin_inline_side(const property_input& in);
template <bool start>
bool set_padding_inline_side(const property_input& in);
bool set_overscroll_behavior(const property_input& in);
bool set_outline(const property_input& in);
bool set_z_index(const property_input& in);
bool set_content(const property_input& in);
bool set_border_spacing(const property_input& in);
bool set_outline_shift(const property_input& in);
bool set_border_radius(const property_input& in);
template <int corner>
bool set_corner_radius(const property_input& in);
template <int corner, int axis>
bool set_corner_radius_axis(const property_input& in);
bool set_transform_origin(const property_input& in);
bool set_fill(const property_input& in);
bool set_stroke(const property_input& in);
bool set_stop_color(const property_input& in);
bool set_stroke_miterlimit(const property_input& in);
bool set_stroke_dasharray(const property_input& in);
bool set_flow_rows(const property_input& in);
bool set_flow_columns(const property_input& in);
bool set_behavior(const property_input& in);
bool set_role(const property_input& in);
bool set_animation_name(const property_input& in);
bool set_animation_duration(const property_input& in);
bool set_animation_timing_function(const property_input& in);
bool set_animation(const property_input& in);
bool set_animation_delay(const property_input& in);
bool set_animation_iteration_count(const property_input& in);
bool set_prototype(const property_input& in);
bool set_aspect(const property_input& in);
bool set_vertical_scrollbar(const property_input& in);
bool set_horizontal_scrollbar(const property_input& in);
bool set_style_set(const property_input& in);
bool set_style_set_base(const property_input& in);
bool set_context_menu(const property_input& in);
bool set_accept_drop(const property_input& in);
bool set_popup_animation(const property_input& in);
bool set_zoom(const property_input& in);

// Readers, by the kind of field they read.
tool::value get_float_(const style& s);
// Both shadow readers turn the stored list back into a value through the same helper.
tool::value get_text_shadow(const style& s);
tool::value get_box_shadow(const style& s);
tool::value get_transform(const style& s);
tool::value get_background_gradient(const style& s);
tool::value get_foreground_gradient(const style& s);
// Gives a string even when the family is empty, unlike the readers of other names, which answer
// undefined then.
tool::value get_font_family(const style& s);
tool::value get_content(const style& s);
// Undefined while the field holds the float not-set mark; the same holds for the zoom.
tool::value get_miterlimit(const style& s);
tool::value get_zoom(const style& s);
// The dash array, the flow rows and columns and the scroll manners are stored as values and handed
// back without conversion.
tool::value get_stroke_dasharray(const style& s);
tool::value get_flow_rows(const style& s);
tool::value get_flow_columns(const style& s);
// Gives what the overflow and scroll-manner writers stored for this axis. A scroll-manner(...)
// call comes back as the call itself, not as its result.
tool::value get_scroll_manner_x(const style& s);
tool::value get_scroll_manner_y(const style& s);
// A plain string, or undefined when empty. The scrollbar, style-set and role readers follow the
// same rule.
tool::value get_behavior(const style& s);
tool::value get_role(const style& s);
// The name is marked as a symbol rather than as a quoted string.
tool::value get_animation_name(const style& s);
// Whole milliseconds as a plain integer without a time unit; undefined while the duration not-set
// mark is stored. The delay reads the same way.
tool::value get_animation_duration(const style& s);
tool::value get_animation_delay(const style& s);
// 0 is the unset form of this field, so a count of 0 reads as undefined.
tool::value get_animation_iteration_count(const style& s);
// An array of the name and the url. It is undefined without a name; with a name but no url the
// second element is undefined.
tool::value get_prototype(const style& s);
tool::value get_aspect(const style& s);
tool::value get_vertical_scrollbar(const style& s);
tool::value get_horizontal_scrollbar(const style& s);
// The url wins over the selector when both are stored. The mark on the string tells the caller
// which of them it got.
tool::value get_context_menu(const style& s);
tool::value get_style_set(const style& s);
// An array of four lengths in storage order, or undefined while the first one is undefined.
tool::value get_hit_margin(const style& s);
// The string is marked as a selector, so it can be told from plain text.
tool::value get_accept_drop(const style& s);
// An array of the two point codes, given as numbers and not as the words they were parsed from.
tool::value get_popup_position(const style& s);
// A symbol for a stock cursor, a url string for a loaded one, undefined when there is no cursor or
// neither form applies. The foreground image's cursor reads the same way.
tool::value get_cursor(const style& s);
tool::value get_foreground_image_cursor(const style& s);
tool::value get_font_weight(const style& s);
tool::value get_tab_size(const style& s);
// The three page-break readers give the stored number, not the word: -1 for "auto", 0 for
// "always", 100 for "avoid", or the percentage between.
tool::value get_page_break_before(const style& s);
tool::value get_page_break_after(const style& s);
tool::value get_page_break_inside(const style& s);
tool::value get_background_image(const style& s);
tool::value get_foreground_image(const style& s);
tool::value get_list_style_image(const style& s);

// The image layer rows; the foreground flag picks the layer.
enum class layer_size { both, width, height };
// Only declared here, like the other templates of this header, so each set of arguments a property
// row uses must be instantiated in the source file that holds the body.
template <bool foreground>
bool set_layer_attachment(const property_input& in);
template <bool foreground>
bool set_layer_position(const property_input& in);
// Sides 0 left, 1 top, 2 right, 3 bottom.
template <bool foreground, int side>
bool set_layer_position_side(const property_input& in);
template <bool foreground>
bool set_layer_repeat(const property_input& in);
template <bool foreground>
tool::value get_layer_repeat(const style& s);
template <bool foreground, layer_size which>
bool set_layer_size(const property_input& in);
template <bool foreground>
bool set_layer_frame(const property_input& in);
// A gradient object as it is, else a gradient call or "none".
template <bool foreground>
bool set_layer_gradient(const property_input& in);
bool set_background_color(const property_input& in);
// "background" and "foreground" (the shorthands), and the image of a layer or list marker.
template <bool foreground>
bool set_layer_shorthand(const property_input& in);
template <bool foreground>
bool set_layer_image(const property_input& in);
bool set_list_style(const property_input& in);
bool set_list_style_image(const property_input& in);

// Overflow, scroll manners, float, page breaks, mapping, popup points and drag-and-drop.
bool set_overflow(const property_input& in);
// True is the vertical axis, false the horizontal. Only the chosen axis is written, while the
// plain writer sets both.
template <bool vertical>
bool set_overflow_axis(const property_input& in);
bool set_scroll_manner(const property_input& in);
template <bool vertical>
bool set_scroll_manner_axis(const property_input& in);
// Never reports a refusal: an unknown bare name answers true and leaves the field alone.
bool set_float(const property_input& in);
// "cursor" and "foreground-image-cursor", "font-variant", "text-decoration".
template <bool foreground>
bool set_cursor(const property_input& in);
bool set_font_variant(const property_input& in);
bool set_text_decoration(const property_input& in);
// A refused value stores no transforms.
bool set_transform(const property_input& in);
// The items are applied in order to the stored word, so a refused item leaves the effect of those
// before it.
bool set_mapping(const property_input& in);
// Two items set the two points in order. "none" and "inherit" set both at once.
bool set_popup_position(const property_input& in);
bool set_draggable(const property_input& in);
// "none" is refused, unlike for the draggable property, where it is code 0.
bool set_drop(const property_input& in);
// 0 before, 1 after, 2 inside.
template <int which>
bool set_page_break(const property_input& in);

// Filters, image transformations, shadows, "transition", the border shape and the flow.
template <bool backdrop>
bool set_filter(const property_input& in);
template <bool foreground>
bool set_image_transformation(const property_input& in);
template <bool box>
bool set_shadow(const property_input& in);
bool set_transition(const property_input& in);
bool set_border_shape(const property_input& in);
tool::value get_border_shape(const style& s);
bool set_flow(const property_input& in);
tool::value get_flow(const style& s);

}  // namespace html::property_custom
