// Lending computed styles between elements that would match every rule alike (see the header).
// Candidates are the previous sibling, checked live, and a ring of the last elements styled,
// each with what it was styled with, so that a lender changed since is passed over.
#include "html/dom/style_sharing.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "html/css/master_style_sheet.h"
#include "html/css/style_bag.h"
#include "html/css/style_def.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/dom/holders.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/style/style.h"

namespace html {

namespace {

// State bits worked out from the element's children, window or animations when a rule tests
// them: equal stored states say nothing of them.
constexpr uint64_t derived_states = state::animating | state::empty | state::focusable | state::window_root |
                                    state::blur_behind | state::is_document | state::has_child |
                                    state::has_children | state::tree_node;

// Attributes that only tools, scripts, forms and links read: unless a selector tests them,
// elements differing in them style alike. An id counts once an id selector is met.
bool attribute_is_inert(uint32_t id) {
  static const uint32_t builtin[] = {
      attribute::id_id,                   attribute_id_of_cstr("name"),       attribute_id_of_cstr("key"),
      attribute_id_of_cstr("target"),     attribute_id_of_cstr("alt"),
      attribute_id_of_cstr("title"),      attribute_id_of_cstr("titleid"),
      attribute_id_of_cstr("tooltip"),    attribute_id_of_cstr("aria-label"),
      attribute_id_of_cstr("aria-labelledby"), attribute_id_of_cstr("aria-describedby"),
      attribute_id_of_cstr("aria-description"),
  };
  if (id == 0 || id >= 0xFFFFFFFEu) return false;
  if (id < attribute::builtin_count) {
    for (uint32_t b : builtin)
      if (b == id) return true;
    return false;
  }
  return attribute_name_of(id).to_slice().starts_with(tool::chars("data-"));
}

// What identifies the values of a list without reading them: a value set anew is a new text.
uint32_t attributes_print(const element& e) {
  // Multiplying by an odd constant mixes each step in one instruction.
  constexpr uint64_t mix = 0x9E3779B97F4A7C15u;
  uint64_t h = e.attributes.size();
  for (const attribute_item& a : e.attributes.items) {
    h = (h ^ a.name) * mix;
    h = (h ^ reinterpret_cast<uintptr_t>(a.value.c_str())) * mix;
  }
  return uint32_t(h ^ (h >> 32));
}

// The element computes a style of the shared kind at all: nothing of its own is layered on
// the rules' result.
bool styles_by_rules_alone(const element& e) {
  if (e.has_flag(flag::synthetic_structure) || e.has_state(state::popup) || e.animations || e.behaviors ||
      e.tag_id() == 0 || is_generated_node(&e) || e.is_document())
    return false;
  const element::extra_fields* x = e.extras_if_made();
  return !x || (!x->runtime_style && x->css_variables.is_empty());
}

bool style_lendable(const style& s) { return !s.is_placeholder() && !s.unshareable && !s.animator_copy; }

bool same_style_set(const style_set_holder* x, const style_set_holder* y) {
  return x == y || (x && y && x->name == y->name && x->url == y->url);
}

// Whether selectors of the bag or of its style sets read the attribute.
bool selectors_read(const style_bag& bag, uint32_t id) {
  bool deep = false;
  return bag.attribute_dependency(id, deep) || (id == attribute::id_id && bag.tests_ids());
}

// The ancestor that e's and c's parent chains reach at the same level, at most most_levels up
// and through elements only; null when there is none. Pointers alone tell: in a deep chain the
// ring holds e's own ancestors, which never share one with it.
element* shared_ancestor(element& e, element& c) {
  element* a = e.parent();
  element* b = c.parent();
  for (int level = 0;; ++level) {
    if (a == b) return a;
    if (level == style_sharing_cache::most_levels || !a || !b || a->is_document() || b->is_document()) return nullptr;
    a = a->parent();
    b = b->parent();
  }
}

}  // namespace

style_sharing_cache::style_sharing_cache() = default;
style_sharing_cache::~style_sharing_cache() = default;

void style_sharing_cache::clear() {
  for (entry& e : ring_) e = entry{};
  next_ = 0;
  found_ = slots;
  forget_attributes();
}

void style_sharing_cache::forget_attributes() {
  std::fill(std::begin(matters_), std::end(matters_), uint8_t(0));
}

bool style_sharing_cache::attribute_matters(uint32_t id, document& d) {
  uint8_t* known = id < std::size(matters_) ? &matters_[id] : nullptr;
  if (known && *known) return *known == 2;
  bool matters = !attribute_is_inert(id) || selectors_read(d.get_style_bag(), id);
  if (!matters)
    if (tool::handle<style_bag> master = get_master_style_bag()) matters = selectors_read(*master, id);
  if (known) *known = matters ? 2 : 1;
  return matters;
}

bool style_sharing_cache::attributes_alike(const element& x, const element& y, document& d) {
  const attribute_list& a = x.attributes;
  const attribute_list& b = y.attributes;
  // Lists of the same names in the same order, as elements made from one markup are, pair
  // up by place; any other pair of lists is looked up name by name.
  size_t n = a.items.length();
  if (n == b.items.length()) {
    size_t i = 0;
    for (; i < n; ++i) {
      const attribute_item& p = a.items[i];
      const attribute_item& q = b.items[i];
      if (p.name != q.name) break;
      if (!(p.value == q.value) && attribute_matters(normal_name_id(p.name), d)) return false;
    }
    if (i == n) return true;
  }
  for (const attribute_item& i : a.items) {
    if (!attribute_matters(normal_name_id(i.name), d)) continue;
    const attribute_item* j = b.find(i.name);
    if (!j || !(j->value == i.value)) return false;
  }
  for (const attribute_item& j : b.items)
    if (!a.has(j.name) && attribute_matters(normal_name_id(j.name), d)) return false;
  return true;
}

bool style_sharing_cache::alike(element& x, element& y, document& d) {
  if (x.tag != y.tag || ((x.state ^ y.state) & ~state::ready) != 0 || x.has_state(state::popup)) return false;
  if (x.has_flag(flag::position_tested) || y.has_flag(flag::position_tested)) return false;
  if (uint64_t tested = (x.style_state_mask | y.style_state_mask) & derived_states)
    if ((x.effective_state() ^ y.effective_state()) & tested) return false;
  return attributes_alike(x, y, d);
}

bool style_sharing_cache::ancestors_alike(element& e, element& c, element& shared, document& d) {
  for (element *a = e.parent(), *b = c.parent(); a != &shared; a = a->parent(), b = b->parent())
    if (!alike(*a, *b, d)) return false;
  // The lender's rules tested states of its ancestors: the same rules test e's.
  for (element *x = e.parent(), *y = c.parent(); x != &shared; x = x->parent(), y = y->parent())
    x->style_state_mask |= y->style_state_mask;
  return true;
}

// The layout class that layout gives the element later takes no part: it styles nothing. A
// style set's scope is found among the ancestors, so cousins lend only where none is in play.
bool style_sharing_cache::lends_to(element& c, element& e, style_set_holder* set, const style* parent, document& d,
                                   bool siblings) {
  const style& s = *c.used_style;
  if (c.computed_style.ptr() != &s || !style_lendable(s) || c.has_flag(flag::sibling_tested)) return false;
  element* lp = c.get_layout_parent();
  if (!lp || lp->used_style.ptr() != parent) return false;
  element* shared = siblings ? nullptr : shared_ancestor(e, c);
  if (!siblings && !shared) return false;
  // The two elements' own tests come first: they turn most candidates down.
  if (!alike(e, c, d) || !styles_by_rules_alone(c)) return false;
  style_set_holder* lender_set = c.resolve_style_set();
  if (siblings ? !same_style_set(set, lender_set)
               : set || lender_set || s.reads_element || !parent->effective_style_set().is_empty() ||
                     !s.effective_style_set().is_empty())
    return false;
  return siblings || ancestors_alike(e, c, *shared, d);
}

element* style_sharing_cache::find(element& e, element* lp, document& d) {
  if (!lp || !e.parent() || !styles_by_rules_alone(e)) return nullptr;
  const style* parent = lp->used_style.ptr();
  // Rules added since may read an attribute taken as inert.
  uint32_t noted = style_bag::attribute_tests_noted();
  if (noted != attributes_noted_) {
    forget_attributes();
    attributes_noted_ = noted;
  }
  element* previous = e.get_previous_element_sibling();
  element* lender = nullptr;
  found_ = slots;
  style_set_holder* set = e.resolve_style_set();
  if (previous && previous->tag == e.tag && lends_to(*previous, e, set, parent, d, true)) {
    lender = previous;
  } else {
    for (size_t n = 0; n < slots && !lender; ++n) {
      size_t at = (next_ + slots - 1 - n) % slots;
      entry& en = ring_[at];
      if (en.tag != e.tag || en.parent != parent) continue;
      element* c = en.lender.ptr();
      if (!c || c == previous) continue;
      if (c->used_style.ptr() != en.lent.ptr() || ((c->state ^ en.state) & ~state::ready) != 0 ||
          attributes_print(*c) != en.attributes) {
        en = entry{};
        continue;
      }
      if (lends_to(*c, e, set, parent, d, c->parent() == e.parent())) lender = c, found_ = at;
    }
  }
  if (lender) e.style_state_mask |= lender->style_state_mask;
  return lender;
}

void style_sharing_cache::remember(element& e, element* lp, element* lender) {
  const style& s = *e.used_style;
  // An element that took a lender's style passed find's tests, and nothing ran since.
  if (!lp || e.computed_style.ptr() != &s || !style_lendable(s) || (!lender && !styles_by_rules_alone(e)) ||
      e.has_flag(flag::sibling_tested | flag::position_tested))
    return;
  // A run of siblings that lend one to the next is found through its first member, which the
  // ring holds: the others would only push other styles out.
  if (lender && found_ == slots) return;
  // A lender taken from the ring gives e its place.
  entry* slot = found_ < slots && ring_[found_].lender.ptr() == lender ? &ring_[found_] : nullptr;
  if (!slot) {
    slot = &ring_[next_];
    next_ = (next_ + 1) % slots;
  }
  *slot = entry{tool::weak_handle<element>(&e), tool::handle<style>(e.used_style), lp->used_style.ptr(), e.state, e.tag,
                attributes_print(e)};
}

}  // namespace html
