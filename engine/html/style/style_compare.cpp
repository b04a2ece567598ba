// Comparing computed styles: full equality of the parts (markers normalised as layout reads
// them), and the change tests that decide whether a new style needs a rebuild, a new
// position, new metrics or only a repaint.
#include <cmath>

#include "html/style/style.h"
#include "html/style/style_fields.h"
#include "html/style/style_objects.h"

namespace html {

namespace {

using namespace style_fields;

// An unset field equals an explicit zero, so an unset overflow matches visible and an unset
// display matches none.
bool same_int(int32_t a, int32_t b) { return int_or_zero(a) == int_or_zero(b); }
// Unordered floats (NaN) are unequal.
bool same_float(float a, float b) { return float_or_zero(a) == float_or_zero(b); }
// Negative durations count as 0, so -5 equals 0 but differs from 200.
bool same_duration(int32_t a, int32_t b) { return (a < 0 ? 0 : a) == (b < 0 ? 0 : b); }
// Counts 0 and -2 both read as one iteration, so either equals 1; other values, -1 included, stay
// distinct.
int32_t iteration_count_of(int32_t n) { return n == 0 || n == -2 ? 1 : n; }

// Walks a list of member pointers and stops at the first difference. A field that is in no list
// and not named in an equals method goes unnoticed, and records differing only there would pass as
// equal.
template <class P, size_t N>
bool ints_equal(const P& a, const P& b, const field<P, int32_t> (&list)[N]) {
  for (auto f : list)
    if (!same_int(a.*f, b.*f)) return false;
  return true;
}

// Compares with the type's own == and does no marker folding here, unlike ints_equal.
template <class P, class T, size_t N>
bool exactly_equal(const P& a, const P& b, const field<P, T> (&list)[N]) {
  for (auto f : list)
    if (!(a.*f == b.*f)) return false;
  return true;
}

template <class P, size_t N>
bool lengths_equal(const P& a, const P& b, const field<P, length> (&list)[N]) {
  for (auto f : list)
    if (!(a.*f).equals(b.*f)) return false;
  return true;
}

// Overload for per-side and per-corner arrays, compared index by index; both arrays must have the
// same length to compile.
template <size_t N>
bool lengths_equal(const length (&a)[N], const length (&b)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (!a[i].equals(b[i])) return false;
  return true;
}

template <class P, size_t N>
bool values_equal(const P& a, const P& b, const field<P, tool::value> (&list)[N]) {
  for (auto f : list)
    if (!(a.*f).equals(b.*f)) return false;
  return true;
}

// One-sided test: an old value that is unset never differs, whatever the new one is. Old block (3)
// against new unset (0) differs, but old unset against new block does not, so swapping the
// arguments can change the answer.
bool display_differs(int32_t old_value, int32_t new_value) {
  return int_is_set(old_value) && int_or_zero(old_value) != int_or_zero(new_value);
}

// Display unset or none hides, as do collapse and visibility_none. Plain visibility hidden does
// not count here.
bool is_hidden(const style& s) {
  return int_or_zero(s.display) == 0 || s.visibility == style::collapse || s.visibility == style::visibility_none;
}

}  // namespace

bool char_style::equals(const char_style& o) const {
  if (!ints_equal(*this, o, char_ints) || !ints_equal(*this, o, char_bit_sets)) return false;
  // Opacities have their own normaliser because folding an unset one to zero would make it match
  // full transparency.
  for (auto f : char_opacities)
    if (opacity_or_opaque(this->*f) != opacity_or_opaque(o.*f)) return false;
  for (auto f : char_floats)
    if (!same_float(this->*f, o.*f)) return false;
  if (!exactly_equal(*this, o, char_colors) || !exactly_equal(*this, o, char_strings)) return false;
  if (!lengths_equal(*this, o, char_plain_lengths) || !lengths_equal(*this, o, char_font_lengths)) return false;
  if (!values_equal(*this, o, char_values)) return false;
  // Shadows and gradients go through helpers that take the raw pointers, since comparing the
  // handles themselves would tell only whether both records hold the same object.
  return font_family == o.font_family && cursor == o.cursor && mapping == o.mapping &&
         shadows_equal(text_shadow.ptr(), o.text_shadow.ptr()) && gradients_equal(fill_paint.ptr(), o.fill_paint.ptr()) &&
         gradients_equal(stroke_paint.ptr(), o.stroke_paint.ptr());
}

// The fields named here one by one are those that para_ints and para_strings leave out.
bool para_style::equals(const para_style& o) const {
  return ints_equal(*this, o, para_ints) && exactly_equal(*this, o, para_strings) &&
         same_int(appearance, o.appearance) && list_marker_color == o.list_marker_color && list_style_image == o.list_style_image &&
         text_indent.equals(o.text_indent) && list_marker_size.equals(o.list_marker_size);
}

bool rect_style::equals(const rect_style& o) const {
  if (background_color != o.background_color || opacity_or_opaque(opacity) != opacity_or_opaque(o.opacity)) return false;
  if (!background.equals(o.background) || !foreground.equals(o.foreground)) return false;
  if (!gradients_equal(background_gradient.ptr(), o.background_gradient.ptr()) ||
      !gradients_equal(foreground_gradient.ptr(), o.foreground_gradient.ptr()) ||
      !shadows_equal(box_shadow.ptr(), o.box_shadow.ptr()) || !filter_v::list_t::equal(filter.ptr(), o.filter.ptr()) ||
      !filter_v::list_t::equal(backdrop_filter.ptr(), o.backdrop_filter.ptr()) || !flow_template.equals(o.flow_template) ||
      !gool::path_image::same_path(border_shape.ptr(), o.border_shape.ptr()))
    return false;
  if (!exactly_equal(*this, o, rect_colors) || !exactly_equal(*this, o, rect_strings)) return false;
  // Border colours and styles are arrays outside the field lists, so their four sides are compared
  // by hand: colours exactly, styles with unset equal to 0.
  for (int i = 0; i < 4; ++i)
    if (border_color[i] != o.border_color[i] || !same_int(border_style[i], o.border_style[i])) return false;
  // Each entry points to a whole array of four lengths, so this picks the array overload.
  for (auto f : rect_side_lengths)
    if (!lengths_equal(this->*f, o.*f)) return false;
  if (!lengths_equal(border_radius, o.border_radius) || !lengths_equal(hit_margin, o.hit_margin)) return false;
  if (!lengths_equal(*this, o, rect_lengths)) return false;
  // The fields that inheritance leaves alone still count for equality, so both groups of lists are
  // walked.
  if (!ints_equal(*this, o, rect_ints) || !ints_equal(*this, o, rect_own_ints)) return false;
  if (!values_equal(*this, o, rect_values) || !values_equal(*this, o, rect_own_values)) return false;
  for (auto f : rect_durations)
    if (!same_duration(this->*f, o.*f)) return false;
  return role == o.role && foreground_image_cursor == o.foreground_image_cursor &&
         animation_timing_function == o.animation_timing_function &&
         iteration_count_of(animation_iteration_count) == iteration_count_of(o.animation_iteration_count);
}

// Transitions are not compared here; same_transitions does that separately. Name, linked, merged
// and reads_element are ignored too, so equal records may still differ in those. An effect matches
// as the same object or by content, and one present on only one side makes the records unequal.
bool style::equals(const style& a, const style& b) {
  if (&a == &b) return true;
  return a.flags == b.flags && a.font_is_system == b.font_is_system && a.char_style::equals(b) &&
         a.para_style::equals(b) && a.rect_style::equals(b) && a.aspects.equals(b.aspects) &&
         transforms_equal(a.transforms.ptr(), b.transforms.ptr()) && a.vars.equals(b.vars) &&
         (a.effect == b.effect || (a.effect && b.effect && *a.effect == *b.effect)) &&
         a.vars2.equals(b.vars2);
}

bool style::same_transitions(const style& a, const style& b) {
  const transition_def* x = a.transition.ptr();
  const transition_def* y = b.transition.ptr();
  if (x == y) return true;
  // Both null was accepted above, so a null here means that only one record has transitions.
  if (!x || !y || x->entries.size() != y->entries.size()) return false;
  // Entries are compared position by position, so the same entries in another order count as
  // different.
  for (size_t i = 0; i < x->entries.size(); ++i)
    if (!(x->entries.item_at(int64_t(i)) == y->entries.item_at(int64_t(i)))) return false;
  for (auto raw : {&transition_def::delay, &transition_def::duration, &transition_def::property, &transition_def::timing})
    if (!(x->*raw).equals(y->*raw)) return false;
  return true;
}

// This is the old record and o the new one. Several tests are one-sided, so calling it the other
// way round can give another answer.
bool style::needs_rebuild(const style& o) const {
  if (display_differs(display, o.display)) return true;
  if (int_or_zero(visibility) != int_or_zero(o.visibility)) return true;
  // The flow template is looked at only when the old record had a flow set; a flow that newly
  // appears does not trigger this test.
  if (int_is_set(flow) && (int_or_zero(flow) != int_or_zero(o.flow) || !flow_template.equals(o.flow_template))) return true;
  // Content counts only if the old record had some, and behavior at the end follows the same rule.
  if (!content.is_undefined() && !content.equals(o.content)) return true;
  if (display_differs(overflow_x, o.overflow_x) || display_differs(overflow_y, o.overflow_y)) return true;
  if (flags != o.flags) return true;
  // These compare in both directions, so a value that newly appears also asks for a rebuild,
  // unless it equals the default that unset reads as.
  if (!same_int(position, o.position) || !float_.equals(o.float_) || !font_size.equals(o.font_size)) return true;
  if (font_family != o.font_family) return true;
  if (!same_int(font_style, o.font_style) || !same_int(font_weight, o.font_weight)) return true;
  if (display_differs(font_rendering_mode, o.font_rendering_mode)) return true;
  if (!same_int(font_variant_ligatures, o.font_variant_ligatures) || !same_int(font_variant_caps, o.font_variant_caps) ||
      !same_int(text_transform, o.text_transform))
    return true;
  return !behavior.is_empty() && behavior != o.behavior;
}

bool style::position_differs(const style& o) const {
  if (!same_int(position, o.position) || !same_int(z_index, o.z_index)) return true;
  // For static or unset positions the offsets are ignored: left going from 0 to 10 matters for a
  // relative box but not for a static one.
  if (int_or_zero(position) < 1) return false;
  // Catches a positioned box whose display goes from unset to block, which needs_rebuild lets pass
  // because the old display was unset.
  if (is_hidden(*this) != is_hidden(o)) return true;
  return !left.equals(o.left) || !right.equals(o.right) || !top.equals(o.top) || !bottom.equals(o.bottom);
}

// When reached through change_kind, differences in font family, size, style, weight and text
// transform have already returned a rebuild. That leaves white space, line height, letter spacing,
// text indent and the box test to decide.
bool style::metrics_differ(const style& o) const {
  if (!font_family.is_empty() && font_family != o.font_family) return true;
  if (!font_size.is_undefined() && !font_size.equals(o.font_size)) return true;
  for (auto f : {&style::font_style, &style::font_weight, &style::white_space, &style::text_transform})
    if (display_differs(this->*f, o.*f)) return true;
  for (auto f : {&style::line_height, &style::letter_spacing})
    if (!(this->*f).is_undefined() && !(this->*f).equals(o.*f)) return true;
  if (!text_indent.is_undefined() && !text_indent.equals(o.text_indent)) return true;
  return box_differs(o);
}

// The first test that holds decides, so a change of both z-index and line height gives 3, and 3
// does not mean the metrics are unchanged. Unless both pointers are the same, neither may be null,
// as both are dereferenced. A change in transitions alone gives 0, because equals does not look at
// them.
int style::change_kind(const style* old_style, const style* new_style) {
  if (old_style == new_style) return 0;
  if (old_style->needs_rebuild(*new_style)) return 5;
  if (old_style->position_differs(*new_style)) return 3;
  if (old_style->metrics_differ(*new_style)) return 4;
  return differs(*old_style, *new_style) ? 2 : 0;
}

}  // namespace html
