// Equality, hashes and values of the shadow lists, gradients and transform lists of a style.
#include "html/style/style_objects.h"

#include "tool/containers/array.h"
#include "tool/containers/hash.h"

namespace html {

namespace {

// Compares, hashes and converts the objects that a style holds by pointer, working on their
// contents so that separately built but equal objects can be recognised. Shadows are walked as
// linked lists and transforms as an array. Equality and conversion treat the kinds -1 and 255 as
// 0, while the hash takes the kind as stored.
int32_t shadow_kind_of(int32_t kind) { return kind == -1 || kind == 255 ? 0 : kind; }

tool::value one_shadow_value(const shadow_def& s) {
  tool::array<tool::value> parts;
  if (s.kind != 0 && s.kind != -1 && s.kind != 255) parts.push(tool::value::make_symbol(tool::wchars(u"inset")));
  parts.push(s.offset_x.to_value());
  parts.push(s.offset_y.to_value());
  parts.push(s.blur.to_value());
  if (!s.spread.is_undefined()) parts.push(s.spread.to_value());
  return tool::value::make_array_of(parts.to_slice());
}

}  // namespace

bool shadows_equal(const shadow_def* a, const shadow_def* b) {
  // Ends as soon as both pointers meet, either at null or at a tail the two lists share, which
  // then needs no comparing. If one list runs out first, the null test below answers false.
  for (; a != b; a = a->next.ptr(), b = b->next.ptr()) {
    if (!a || !b) return false;
    if (shadow_kind_of(a->kind) != shadow_kind_of(b->kind) || a->color != b->color) return false;
    if (!a->offset_x.equals(b->offset_x) || !a->offset_y.equals(b->offset_y) || !a->blur.equals(b->blur) ||
        !a->spread.equals(b->spread))
      return false;
  }
  return true;
}

uint32_t shadows_hash(const shadow_def* s) {
  uint32_t h = 0;
  for (; s; s = s->next.ptr()) {
    h = tool::hash_combine(h, tool::hash_uint32(uint32_t(s->kind)));
    for (const length* l : {&s->offset_x, &s->offset_y, &s->blur, &s->spread}) h = tool::hash_combine(h, l->hash());
    h = tool::hash_combine(h, tool::hash_of(uint64_t(s->color)));
  }
  return h;
}

bool is_inherit_shadow(const shadow_def* s) { return s && shadows_equal(s, shadow_def::none()); }

tool::value shadow_list_to_value(const shadow_def* first) {
  if (!first) return tool::value();
  if (!first->next) return one_shadow_value(*first);
  tool::array<tool::value> shadows;
  for (const shadow_def* s = first; s; s = s->next.ptr()) shadows.push(one_shadow_value(*s));
  return tool::value::make_array_of(shadows.to_slice());
}

// The pointer test settles the same object and two nulls, so equals runs only when both gradients
// exist.
bool gradients_equal(const gradient* a, const gradient* b) { return a == b || (a && b && a->equals(*b)); }

bool transforms_equal(const transforms* a, const transforms* b) { return a == b || (a && b && a->equals(b)); }

uint32_t transforms_hash(const transforms& t) {
  uint32_t h = uint32_t(t.items.length());
  // The index is tested before it is decremented, so the unsigned counter stops cleanly at 0: two
  // items are visited as 1, then 0. An empty slot mixes in 0.
  for (size_t i = t.items.length(); i-- > 0;) h = tool::hash_combine(h, t.items[i] ? t.items[i]->hash() : 0);
  return tool::hash_uint32(h);
}

tool::value transforms_to_value(const transforms& t) {
  tool::array<tool::value> items;
  for (const auto& item : t.items) items.push(item->to_value());
  return tool::value::make_array_of(items.to_slice());
}

}  // namespace html
