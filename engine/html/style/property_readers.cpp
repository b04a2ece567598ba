// The readers of the property rows whose fields are no single keyword, length, colour,
// opacity or integer: stored values, strings with their marks, arrays and the cursors.
#include "html/style/property_custom.h"
#include "html/style/style.h"
#include "html/style/style_objects.h"

namespace html::property_custom {

namespace {

// An empty string is how these fields say "not set", so it becomes undefined. The units carry the
// mark that tells a url, a selector or a symbol from plain text; 0 is no mark.
tool::value wide_string_value(const tool::ustring& s, uint32_t units) {
  return s.is_empty() ? tool::value() : tool::value::make_string_shared(s, units);
}

tool::value narrow_string_value(const tool::string& s, uint32_t units) {
  if (s.is_empty()) return tool::value();
  // The field holds UTF-8 while a string value is built from wide text, so the text is converted
  // on each read. The cast is there because the converter takes unsigned bytes.
  tool::ustring wide = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(s.c_str()), s.length()));
  return tool::value::make_string_shared(wide, units);
}

// Only the not-set mark is turned into undefined; other numbers, including the "inherit" mark,
// pass through as integers.
tool::value integer_or_undefined(int32_t v) {
  return v == style_marker::not_set ? tool::value() : tool::value::make_int(v);
}

tool::value float_or_undefined(float f) {
  // The exact comparison works because the mark is a fixed constant, not the result of a
  // calculation.
  return f == style_marker::float_not_set ? tool::value() : tool::value::make_float(double(f));
}

// Durations have a not-set mark of their own, so the integer reader above cannot stand in for this
// one.
tool::value milliseconds_or_undefined(int32_t ms) {
  return ms == style_marker::duration_not_set ? tool::value() : tool::value::make_int(ms);
}

// The position in this table is the cursor's stock index, 0 for "default" up to 15 for
// "drag-move". Moving or inserting a name would make cursors read back under the wrong word.
constexpr const char16_t* stock_cursor_names[] = {
    u"default", u"text", u"wait", u"crosshair", u"uparrow", u"nw-resize", u"ne-resize", u"w-resize",
    u"n-resize", u"move", u"no", u"starting", u"help", u"pointer", u"drag-copy", u"drag-move"};

tool::value cursor_value(const gool::cursor* c) {
  if (!c) return tool::value();
  // Both ends are tested before the table is indexed. A negative index, or 16 and above, falls
  // through to the url, and an empty url gives undefined.
  if (c->stock_index >= 0 && c->stock_index < int(std::size(stock_cursor_names)))
    return tool::value::make_symbol(tool::wchars(stock_cursor_names[c->stock_index]));
  return narrow_string_value(c->url, tool::value::string_url);
}

}  // namespace

// The member pointer picks the field at compile time, so one body serves the four longhands. The
// record is tested first, since a style without a transition has none to read from.
template <tool::value transition_def::*raw>
tool::value get_transition_longhand(const style& s) {
  return s.transition ? s.transition.ptr()->*raw : tool::value();
}
// The body is visible only in this file, so these instances are what the property rows elsewhere
// link to.
template tool::value get_transition_longhand<&transition_def::delay>(const style&);
template tool::value get_transition_longhand<&transition_def::duration>(const style&);
template tool::value get_transition_longhand<&transition_def::property>(const style&);
template tool::value get_transition_longhand<&transition_def::timing>(const style&);

tool::value get_float_(const style& s) { return s.float_; }
tool::value get_text_shadow(const style& s) { return shadow_list_to_value(s.text_shadow.ptr()); }
tool::value get_box_shadow(const style& s) { return shadow_list_to_value(s.box_shadow.ptr()); }
// The list exists only once a transform is stored, so it is tested before it is dereferenced; the
// two gradients below are guarded the same way.
tool::value get_transform(const style& s) { return s.transforms ? transforms_to_value(*s.transforms) : tool::value(); }
tool::value get_background_gradient(const style& s) { return s.background_gradient ? s.background_gradient->to_value() : tool::value(); }
tool::value get_foreground_gradient(const style& s) { return s.foreground_gradient ? s.foreground_gradient->to_value() : tool::value(); }
// Goes around the string helper on purpose of the result: an empty family stays an empty string
// and does not become undefined.
tool::value get_font_family(const style& s) { return tool::value::make_string_shared(s.font_family, 0); }
tool::value get_content(const style& s) { return s.content; }
tool::value get_miterlimit(const style& s) { return float_or_undefined(s.stroke_miterlimit); }
tool::value get_zoom(const style& s) { return float_or_undefined(s.zoom); }
tool::value get_stroke_dasharray(const style& s) { return s.stroke_dasharray; }
tool::value get_flow_rows(const style& s) { return s.flow_rows; }
tool::value get_flow_columns(const style& s) { return s.flow_columns; }
tool::value get_scroll_manner_x(const style& s) { return s.scroll_manner_x; }
tool::value get_scroll_manner_y(const style& s) { return s.scroll_manner_y; }
tool::value get_behavior(const style& s) { return narrow_string_value(s.behavior, 0); }
tool::value get_role(const style& s) { return wide_string_value(s.role, 0); }
tool::value get_animation_name(const style& s) { return narrow_string_value(s.animation_name, tool::value::string_symbol); }
tool::value get_animation_duration(const style& s) { return milliseconds_or_undefined(s.animation_duration); }
tool::value get_animation_delay(const style& s) { return milliseconds_or_undefined(s.animation_delay); }
tool::value get_animation_iteration_count(const style& s) {
  // Compares with 0 and not with a style marker, so the integer helper does not fit here.
  return s.animation_iteration_count == 0 ? tool::value() : tool::value::make_int(s.animation_iteration_count);
}

tool::value get_prototype(const style& s) {
  // The name decides whether there is a prototype at all; a url without a name is not reported.
  if (s.prototype_name.is_empty()) return tool::value();
  tool::value pair[2] = {narrow_string_value(s.prototype_name, 0), narrow_string_value(s.prototype_url, tool::value::string_url)};
  return tool::value::make_array_of(tool::slice<tool::value>(pair, 2));
}

tool::value get_aspect(const style& s) { return s.aspects.to_value(); }
tool::value get_vertical_scrollbar(const style& s) { return narrow_string_value(s.vertical_scrollbar, 0); }
tool::value get_horizontal_scrollbar(const style& s) { return narrow_string_value(s.horizontal_scrollbar, 0); }
tool::value get_style_set(const style& s) { return narrow_string_value(s.style_set, 0); }

tool::value get_context_menu(const style& s) {
  // The two forms live in separate fields. The url is tried first, and the selector helper then
  // covers the case where both are empty by giving undefined.
  if (!s.context_menu_url.is_empty()) return narrow_string_value(s.context_menu_url, tool::value::string_url);
  return narrow_string_value(s.context_menu_selector, tool::value::string_selector);
}

tool::value get_hit_margin(const style& s) {
  // The first side stands for the whole set: when it is undefined the others are not looked at.
  // Otherwise each of the four is converted, whatever it holds.
  if (s.hit_margin[0].is_undefined()) return tool::value();
  tool::value sides[4];
  for (int i = 0; i < 4; ++i) sides[i] = s.hit_margin[i].to_value();
  return tool::value::make_array_of(tool::slice<tool::value>(sides, 4));
}

tool::value get_accept_drop(const style& s) { return narrow_string_value(s.accept_drop, tool::value::string_selector); }

tool::value get_popup_position(const style& s) {
  // The first point decides whether there is a value at all. The second is tested by itself, so
  // the pair can hold a number followed by undefined.
  if (s.popup_position == style_marker::not_set) return tool::value();
  tool::value pair[2] = {tool::value::make_int(s.popup_position), integer_or_undefined(s.popup_position_2)};
  return tool::value::make_array_of(tool::slice<tool::value>(pair, 2));
}

tool::value get_cursor(const style& s) { return cursor_value(s.cursor.ptr()); }
tool::value get_foreground_image_cursor(const style& s) { return cursor_value(s.foreground_image_cursor.ptr()); }
tool::value get_font_weight(const style& s) { return integer_or_undefined(s.font_weight); }
tool::value get_tab_size(const style& s) { return integer_or_undefined(s.tab_size); }
tool::value get_page_break_before(const style& s) { return integer_or_undefined(s.page_break_before); }
tool::value get_page_break_after(const style& s) { return integer_or_undefined(s.page_break_after); }
tool::value get_page_break_inside(const style& s) { return integer_or_undefined(s.page_break_inside); }
tool::value get_background_image(const style& s) { return image_ref_to_value(s.background.image); }
tool::value get_foreground_image(const style& s) { return image_ref_to_value(s.foreground.image); }
tool::value get_list_style_image(const style& s) { return image_ref_to_value(s.list_style_image); }

}  // namespace html::property_custom
