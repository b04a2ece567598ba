// Laying the set fields of one computed style over another, group by group: a field is carried
// when the source defines it (an inherit marker counts as defined), flag sets are ORed, and a
// record merged into itself keeps its colours and texts.
#include "html/css/style_bag.h"
#include "html/style/style.h"
#include "html/style/style_fields.h"

namespace html {

namespace {

using namespace style_fields;

// Lays one record's defined fields over another's, with the choice of groups made by a set of
// flags. style::merge_defined calls merge_defined_groups, which hands the character, paragraph and
// box parts to their own merge functions and then carries the transition, effect and transforms
// itself. Those functions walk the shared field tables and call a carry function per field, which
// tests the source for its type's "not set" marker and otherwise leaves the target alone. Inherit
// markers are copied like values, so inheritance can still resolve them later. The variables come
// last, and only in a full merge.
void carry(int32_t& to, int32_t from) {
  if (int_is_set(from)) to = from;
}
void carry(float& to, float from) {
  if (from != style_marker::float_not_set) to = from;
}
void carry(gool::color_ref& to, gool::color_ref from) {
  if (color_is_set(from)) to = from;
}
void carry(length& to, const length& from) {
  if (!from.is_undefined()) to = from;
}
void carry(tool::value& to, const tool::value& from) {
  if (!from.is_undefined()) to = from;
}
template <class C, class OC>
void carry(tool::string_t<C, OC>& to, const tool::string_t<C, OC>& from) {
  tool::string_t<C, OC>::assign_if_nonempty(to, from);
}
// Takes class types that report is_empty and have no closer overload: lengths and values match the
// plain functions above, and strings the more specialised template.
template <class S>
void carry(S& to, const S& from)
  requires requires { from.is_empty(); }
{
  if (!from.is_empty()) to = from;
}
template <class T>
void carry(tool::handle<T>& to, const tool::handle<T>& from) {
  if (from) to = from;
}
// Opacities mark "not set" with -1, which the plain int32_t carry would take for a value and copy
// over the target. The inherit marker, -2, passes the test and is carried.
void carry_opacity(int32_t& to, int32_t from) {
  if (from != style_marker::opacity_not_set) to = from;
}
void carry_duration(int32_t& to, int32_t from) {
  if (from != style_marker::duration_not_set) to = from;
}
// A set source flag set clears the target with 0 and adds its flags otherwise.
void carry_flags(int32_t& to, int32_t from) {
  if (!int_is_set(from)) return;
  // The not-set marker is INT32_MIN, so ORing into it directly would leave the sign bit in the
  // result. Starting from 0, a source of 2 gives exactly 2.
  if (!int_is_set(to)) to = 0;
  // For example, 1 over 4 gives 5, and a later 0 brings the target back to 0.
  to = from == 0 ? 0 : to | from;
}

// The element type picks the carry overload. Flag sets, opacities and durations are also int32_t
// but need other rules, so their tables are looped over by hand instead of being passed here.
template <class P, class T, size_t N>
void carry_all(P& to, const P& from, const field<P, T> (&list)[N]) {
  for (auto f : list) carry(to.*f, from.*f);
}
template <class T, size_t N>
void carry_all(T (&to)[N], const T (&from)[N]) {
  for (size_t i = 0; i < N; ++i) carry(to[i], from[i]);
}

}  // namespace

void char_style::merge_defined(const char_style& s, bool same_record) {
  if (!same_record) {
    carry(font_family, s.font_family);
    carry_all(*this, s, char_colors);
  }
  carry_all(*this, s, char_ints);
  for (auto f : char_bit_sets) carry_flags(this->*f, s.*f);
  for (auto f : char_opacities) carry_opacity(this->*f, s.*f);
  carry_all(*this, s, char_floats);
  carry_all(*this, s, char_font_lengths);
  carry_all(*this, s, char_plain_lengths);
  carry_all(*this, s, char_values);
  carry_all(*this, s, char_strings);
  carry(cursor, s.cursor);
  carry(text_shadow, s.text_shadow);
  carry(fill_paint, s.fill_paint);
  carry(stroke_paint, s.stroke_paint);
  // Zero means no mapping. Any other source replaces the whole word, whereas inheritance fills it
  // in three-bit group by group.
  if (s.mapping) mapping = s.mapping;
}

void para_style::merge_defined(const para_style& s) {
  carry_all(*this, s, para_ints);
  carry_all(*this, s, para_strings);
  carry(appearance, s.appearance);
  carry(list_marker_color, s.list_marker_color);
  carry(text_indent, s.text_indent);
  carry(list_marker_size, s.list_marker_size);
  if (s.list_style_image.rec) list_style_image = s.list_style_image;
}

void rect_style::merge_image_part(image_layer& t, const image_layer& s) {
  if (s.image.rec) t.image = s.image;
  carry_all(t.position, s.position);
  carry_all(t.size, s.size);
  for (auto f : {&image_layer::repeat, &image_layer::attachment, &image_layer::clip, &image_layer::image_frame}) carry(t.*f, s.*f);
  if (!s.transformation) return;
  // With neither side marked as additive, the source's chain replaces the target's, and both
  // records then refer to the same filter objects.
  if (!s.transformation_set && !t.transformation_set) {
    t.transformation = s.transformation;
    return;
  }
  // Additive: a copy of the target's chain, then a copy of the source's.
  t.transformation_set = 1;
  tool::handle<gool::image_filter> head;
  gool::image_filter* tail = nullptr;
  for (const gool::image_filter* chain : {t.transformation.ptr(), s.transformation.ptr()})
    for (const gool::image_filter* f = chain; f; f = f->next.ptr()) {
      // Filters may be shared with other records, so they are cloned before being relinked. A
      // target chain a, b and a source chain c give new filters a, b, c, and both old chains stay
      // as they were.
      tool::handle<gool::image_filter> copy = f->clone();
      // Cuts the copy off from any link taken over from its original; the next round, if there is
      // one, links it to the following copy.
      copy->next = nullptr;
      if (tail) tail->next = copy;
      else head = copy;
      tail = copy.ptr();
    }
  t.transformation = head;
}

void rect_style::merge_defined(rect_style& t, const rect_style& s, bool with_background) {
  bool same_record = &t == &s;
  if (with_background) {
    if (!same_record) carry(t.background_color, s.background_color);
    merge_image_part(t.background, s.background);
    carry_opacity(t.opacity, s.opacity);
    carry(t.background_gradient, s.background_gradient);
  }
  merge_image_part(t.foreground, s.foreground);
  carry(t.foreground_gradient, s.foreground_gradient);
  carry(t.box_shadow, s.box_shadow);
  carry(t.filter, s.filter);
  carry(t.backdrop_filter, s.backdrop_filter);
  // A set flow brings its template, or the lack of one.
  if (int_is_set(s.flow)) t.flow_template = s.flow_template;
  if (!same_record) {
    carry_all(t, s, rect_colors);
    carry_all(t.border_color, s.border_color);
    carry(t.role, s.role);
  }
  carry_all(t.border_style, s.border_style);
  for (auto f : rect_side_lengths) carry_all(t.*f, s.*f);
  carry_all(t.border_radius, s.border_radius);
  carry_all(t.hit_margin, s.hit_margin);
  carry_all(t, s, rect_lengths);
  carry_all(t, s, rect_ints);
  carry_all(t, s, rect_own_ints);
  carry_all(t, s, rect_values);
  carry_all(t, s, rect_own_values);
  carry_all(t, s, rect_strings);
  carry(t.foreground_image_cursor, s.foreground_image_cursor);
  for (auto f : rect_durations) carry_duration(t.*f, s.*f);
  if (s.animation_iteration_count != 0) t.animation_iteration_count = s.animation_iteration_count;
  // A null curve means no timing function was given. Otherwise the curve, its reversed flag and
  // its parameters are copied together, so they stay matched.
  if (s.animation_timing_function.curve) t.animation_timing_function = s.animation_timing_function;
  if (style_bag* scope = s.animation_scope.ptr()) t.animation_scope = scope;
}

void style::merge_defined(style* target, const style* source, int group_flags) {
  merge_defined_groups(target, source, group_flags);
  if (source && group_flags == merge_all && !source->vars.is_empty()) target->vars.merge(source->vars);
}

void style::merge_defined_groups(style* target, const style* source, int group_flags) {
  if (!source) return;
  target->merged = 1;
  bool same_record = target == source;
  if (group_flags & merge_char) target->char_style::merge_defined(*source, same_record);
  if (group_flags & merge_para) target->para_style::merge_defined(*source);
  // Either box flag merges the box part, but the background colour, image and gradient and the
  // opacity are carried only with merge_box_with_background.
  if (group_flags & (merge_box_with_background | merge_box))
    rect_style::merge_defined(*target, *source, group_flags & merge_box_with_background);
  if ((group_flags & merge_char) && source->font_is_system) target->font_is_system = true;
  if (group_flags == merge_all || (group_flags & merge_transition)) {
    if (source->transition) target->transition = source->transition;
    if (source->effect) target->effect = source->effect;
  }
  // The list is replaced as a whole, unlike the image filters, which can be appended.
  if ((group_flags & merge_transforms) && source->transforms) target->transforms = source->transforms;
}

}  // namespace html
