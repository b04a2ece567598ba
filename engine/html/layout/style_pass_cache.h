// Figures that rest on a computed style alone, kept for the rest of a layout pass so that the
// elements sharing a style (rows of a list, cells of a table) work them out once. A few slots
// keyed by the style's address and the kind of figure; a style may sit in any of four neighbouring slots, so that
// the styles in use together (a list's rows and their children) rarely push each other out. The slots are emptied when the
// outermost pass ends and hold no style past it.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "html/dom/element.h"
#include "html/layout/layout_pass.h"
#include "html/style/style.h"
#include "tool/resource.h"

namespace html {

class view;

// Whether a length's pixels rest on nothing but the style and the view's resolution: not on a
// reference size, the element's own sizes, the root's font, the view's size or a bound of its
// own.
inline bool length_rests_on_style(const length& l) {
  if (l.has_min() || l.has_max()) return false;
  switch (l.unit()) {
    case length::undefined: case length::em: case length::ex: case length::flex:
    case length::px: case length::dip: case length::ppx: case length::number:
      return true;
    case length::keyword: return !l.is_keyword(length::kw_min_content) && !l.is_keyword(length::kw_max_content);
    default: return false;
  }
}

// The same for a length converted without a reference size: a percentage is then 0 for an
// element inside a parent.
inline bool unreferenced_length_rests_on_style(const length& l) {
  return l.unit() == length::percent ? !l.has_min() && !l.has_max() : length_rests_on_style(l);
}

// Whether the element's figures may be shared with other elements of its style: the style is
// its own, without a zoom of its own (whose pixels rest on the parent's), and the element has
// a parent when percentages of no box are among them.
inline bool element_shares_style_figures(const element* e, const style* s, bool unreferenced) {
  return e->current_style() == s && std::isinf(s->zoom) && (!unreferenced || e->parent());
}

template <class Value, size_t Slots = 128>
class style_pass_cache {
public:
  struct entry {
    uint32_t pass = 0;
    const view* in = nullptr;
    tool::handle<tool::resource> style;
    // What else the figures rest on (an axis, the parts summed), compared as it is.
    uint32_t kind = 0;
    Value value{};
  };

  // The entry of this pass for the style and kind that also satisfies same(value); else null.
  template <class Same>
  const Value* find(const view* v, const style* s, uint32_t kind, Same same) const {
    const uint32_t pass = layout_pass::current();
    if (!pass) return nullptr;
    const size_t home = home_of(s, kind);
    for (size_t j = 0; j < ways; ++j) {
      const entry& k = slots_[(home + j) % Slots];
      if (k.pass == pass && k.in == v && k.kind == kind && k.style.ptr() == static_cast<const tool::resource*>(s) &&
          same(k.value))
        return &k.value;
    }
    return nullptr;
  }

  // Keeps the figures for the rest of the pass; nothing outside a pass.
  void keep(const view* v, const style* s, uint32_t kind, const Value& value) {
    const uint32_t pass = layout_pass::current();
    if (!pass) return;
    const size_t home = home_of(s, kind);
    entry* slot = &slots_[home];
    for (size_t j = 0; j < ways; ++j)
      if (entry& k = slots_[(home + j) % Slots]; k.pass != pass) {
        slot = &k;
        break;
      }
    slot->pass = pass;
    slot->in = v;
    slot->style = const_cast<html::style*>(s);
    slot->kind = kind;
    slot->value = value;
    if (!used_) {
      used_ = true;
      layout_pass::forget_at_end(this, [](void* cache) { static_cast<style_pass_cache*>(cache)->forget(); });
    }
  }

  // The slot where a style's entry of a kind is looked for first; the next ways - 1 follow it.
  // The kind takes part, so that the entries of one style (both axes of its edges) do not
  // crowd one group of slots.
  static size_t home_of(const style* s, uint32_t kind) {
    const uint64_t key = uint64_t(uintptr_t(s)) ^ (uint64_t(kind) * 0xC2B2AE3D27D4EB4Full);
    return size_t((key * 0x9E3779B97F4A7C15ull) >> 40) % Slots;
  }
  static constexpr size_t ways = 4;
  static constexpr size_t slot_count = Slots;

private:
  void forget() {
    used_ = false;
    for (entry& k : slots_) k = entry();
  }

  entry slots_[Slots];
  bool used_ = false;
};

}  // namespace html
