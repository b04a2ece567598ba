// Hashing computed styles for the style pool: each part combines its compared fields in field
// order, the record adds its name, flags and aspects, and caches the result. The hash does not
// normalise markers, so equal records may hash apart; the pool then keeps both.
#include <bit>

#include "html/style/style.h"
#include "html/style/style_fields.h"
#include "html/style/style_objects.h"
#include "tool/containers/hash.h"

namespace html {

namespace {

using namespace style_fields;
using tool::hash_combine;
using tool::hash_uint32;

// Folds a style record into 32 bits by passing a running value, which starts at 0, through
// hash_combine once or more per field. The add overloads choose the mixing by field type, and
// add_all feeds them from a table of member pointers or from a plain array. The character,
// paragraph and box parts each start a fresh hasher, and style::hash chains their three results
// with the name and the record's remaining members. Each step builds on the one before, so moving
// a call changes the result.
struct style_hasher {
  uint32_t h = 0;

  void add(int32_t v) { h = hash_combine(h, hash_uint32(uint32_t(v))); }
  void add(uint32_t v) { h = hash_combine(h, hash_uint32(v)); }
  // The bits are hashed, not the numeric value, so the infinity that marks a float as not set
  // needs no special case, while 0.0f and -0.0f hash apart although == holds them equal.
  void add(float v) { add(std::bit_cast<uint32_t>(v)); }
  void add(gool::color_ref c) { h = hash_combine(hash_combine(h, uint32_t(c)), uint32_t(c >> 32)); }
  void add(const length& l) { h = hash_combine(h, l.hash()); }
  void add(const tool::value& v) { h = hash_combine(h, v.hash()); }
  void add(const tool::string& s) { h = hash_combine(h, tool::hash_of(s)); }
  void add(const tool::ustring& s) { h = hash_combine(h, tool::hash_of(s)); }
  // Hashes the address and not the object behind it, so two separate objects with the same
  // contents hash apart. Null mixes in 0.
  void add(const void* p) { h = hash_combine(h, p ? tool::hash_of(p) : 0); }

  template <class P, class T, size_t N>
  void add_all(const P& part, const field<P, T> (&list)[N]) {
    for (auto f : list) add(part.*f);
  }
  template <class T, size_t N>
  void add_all(const T (&items)[N]) {
    for (const T& item : items) add(item);
  }
};

}  // namespace

uint32_t char_style::hash() const {
  style_hasher s;
  s.add(font_family);
  s.add_all(*this, char_ints);
  s.add_all(*this, char_bit_sets);
  s.add_all(*this, char_opacities);
  s.add_all(*this, char_floats);
  s.add_all(*this, char_colors);
  s.add_all(*this, char_font_lengths);
  s.add_all(*this, char_plain_lengths);
  s.add_all(*this, char_values);
  s.add_all(*this, char_strings);
  s.add(cursor.ptr());
  s.add(mapping);
  s.h = hash_combine(s.h, shadows_hash(text_shadow.ptr()));
  // An absent paint still mixes in a 0, which keeps its place: the same gradient held only as fill
  // or only as stroke goes through different steps.
  for (const gradient* g : {fill_paint.ptr(), stroke_paint.ptr()}) s.h = hash_combine(s.h, g ? g->hash() : 0);
  return s.h;
}

uint32_t para_style::hash() const {
  style_hasher s;
  s.add_all(*this, para_ints);
  s.add_all(*this, para_strings);
  s.add(appearance);
  s.add(list_marker_color);
  s.add(text_indent);
  s.add(list_marker_size);
  s.add(list_style_image.rec.ptr());
  s.add(list_style_image.base.ptr());
  return s.h;
}

uint32_t rect_style::hash() const {
  style_hasher s;
  s.add(background_color);
  s.add(opacity);
  s.h = tool::hash_combine(tool::hash_combine(s.h, background.hash()), foreground.hash());
  for (const gradient* g : {background_gradient.ptr(), foreground_gradient.ptr()}) s.h = hash_combine(s.h, g ? g->hash() : 0);
  s.h = hash_combine(s.h, shadows_hash(box_shadow.ptr()));
  s.add_all(*this, rect_colors);
  s.add_all(border_color);
  s.add_all(border_style);
  for (auto f : rect_side_lengths) s.add_all(this->*f);
  s.add_all(border_radius);
  if (border_shape) s.add(border_shape->source);
  s.add_all(hit_margin);
  s.add_all(*this, rect_lengths);
  s.add_all(*this, rect_ints);
  s.add_all(*this, rect_own_ints);
  s.add_all(*this, rect_values);
  s.add_all(*this, rect_own_values);
  s.add_all(*this, rect_strings);
  s.add_all(*this, rect_durations);
  s.add(role);
  s.add(foreground_image_cursor.ptr());
  s.add(animation_iteration_count);
  s.add(reinterpret_cast<const void*>(animation_timing_function.curve));
  s.add(uint64_t(animation_timing_function.reversed));
  const ease::ease_params& e = animation_timing_function.params;
  for (float f : {e.x1, e.y1, e.x2, e.y2}) s.add(f);
  return s.h;
}

uint32_t style::hash() const {
  // Zero stands for "not computed yet". Any other stored value is returned without reading the
  // fields, so they must be final before the first call, or hash_ must be zeroed after a change.
  if (hash_) return hash_;
  uint32_t h = tool::hash_of(name);
  h = hash_combine(hash_combine(hash_combine(h, char_style::hash()), para_style::hash()), rect_style::hash());
  if (transforms) h = hash_combine(h, transforms_hash(*transforms));
  if (effect) h = hash_combine(h, tool::hash_uint32(effect->hash()));
  uint32_t r = hash_combine(hash_combine(hash_combine(h, flags), aspects.hash()), vars.hash());
  if (!vars2.is_empty()) r = hash_combine(r, vars2.hash());
  hash_ = r;
  return r;
}

}  // namespace html
