// The computed style record's life: copying and assignment (which keep an animator's private
// fields), the bag interface the cascade reads, and the values layout derives from the record:
// the larger overflow, the box mode of each axis, and the border and padding widths as used.
#include "html/style/style.h"

#include <algorithm>

namespace html {

// The members linked, font, hash_, unshareable, animator_copy and aspects.owned are not copied and
// start at their defaults, so a copy has no important part and no cached hash.
style::style(const style& o)
    : style_prop_bag(),
      char_style(o),
      para_style(o),
      rect_style(o),
      name(o.name),
      reads_element(o.reads_element),
      merged(o.merged),
      transition(o.transition),
      transforms(o.transforms),
      vars(o.vars),
      vars2(o.vars2),
      flags(o.flags),
      font_is_system(o.font_is_system) {
  aspects.shared = o.aspects.shared;
  effect = o.effect;
}

void style::assign(style& target, const style& source) {
  // Without this return, assigning a record to itself would clear its own aspects.owned below.
  if (&target == &source) return;
  target.name = source.name;
  target.merged = source.merged;
  // The cached hash travels with the values. The effect, linked, font and reads_element fields are
  // not touched, so the target keeps its own.
  target.hash_ = source.hash_;
  static_cast<char_style&>(target) = source;
  static_cast<para_style&>(target) = source;
  static_cast<rect_style&>(target) = source;
  target.vars = source.vars;
  target.vars2 = source.vars2;
  target.transition = source.transition;
  target.transforms = source.transforms;
  target.flags = source.flags;
  target.font_is_system = source.font_is_system;
  target.aspects.shared = source.aspects.shared;
  target.aspects.owned = 0;
}

int32_t style::max_overflow() const { return std::max(int_or_zero(overflow_x), int_or_zero(overflow_y)); }

int32_t style::box_mode(int axis) const {
  // An explicit box-sizing wins even on a scrolling axis; without one, overflow auto gives 1 and
  // hidden gives 0.
  if (box_sizing != unset) return box_sizing;
  int32_t overflow = axis == 0 ? overflow_x : overflow_y;
  return overflow >= overflow_scroll && overflow <= overflow_scroll_indicator ? 1 : 0;
}

// The low bit of a side is its axis: left 0 and right 2 are horizontal, top 1 and bottom 3
// vertical.
length style::used_border_width(int s) const {
  if (box_mode(s & 1) >= 2) return length::make_ppx(0);
  return rect_style::used_border_width(s);
}

// Any nonzero mode drops the padding, while the border goes only from mode 2 up. With box-sizing
// unset and only overflow_y scrolling, top and bottom padding become 0 and their borders stay.
length style::used_padding(int s) const {
  return box_mode(s & 1) != 0 ? length::make_ppx(0) : padding[s];
}

int32_t style::float_value() const {
  switch (float_.type()) {
    case tool::value::t_enum: return int32_t(float_.units());
    case tool::value::t_int: return float_.get_int32();
    default: return 0;
  }
}

bool style::get_style_set(tool::string& out) const {
  if (style_set.is_empty()) return false;
  out = style_set;
  return true;
}

bool style::get_style_set_base(tool::string& out) const {
  if (style_set_base.is_empty()) return false;
  out = style_set_base;
  return true;
}

// When unset, out is left untouched. Otherwise the result equals out, and any code other than 1
// reads as 0.
uint32_t style::get_content_isolate(uint32_t& out) const {
  if (content_isolate == unset) return isolate_not_set;
  return out = content_isolate == 1 ? 1 : 0;
}

int32_t style::get_appearance(uint32_t& out) const {
  if (appearance != unset) out = uint32_t(appearance);
  return appearance;
}

// The result tells whether a linked record exists, whichever pass was asked for.
bool style::apply_to(context*, style* target, int group_flags, bool important) const {
  merge_defined_groups(target, important ? linked.ptr() : this, group_flags);
  return bool(linked);
}

// There is no important pass for variables, so the linked record's are merged here, after the
// record's own.
void style::apply_vars(style* target) const {
  target->vars.merge(vars);
  if (linked) target->vars.merge(linked->vars);
}

}  // namespace html
