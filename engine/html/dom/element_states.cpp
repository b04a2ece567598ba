// The element's state word and the readings that follow from attributes or are inherited:
// disabled and read-only from the ancestors, language and theme, focusability and tab index.
// Inherited readings climb the ancestor chain with a loop and cache on the way down, so that a
// deep tree costs no stack.
#include <algorithm>
#include <iterator>
#include <utility>

#include "html/paint/animation.h"
#include "html/markup/attribute_names.h"
#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/dom/element_lang.h"
#include "html/style/style.h"
#include "html/markup/tags.h"
#include "html/view/view.h"
#include "tool/format/number_parse.h"
#include "tool/unicode/case_mapping.h"

namespace html {
namespace {

constexpr int unset_tab_index = int(0x80000000u);

void set_bits(uint64_t& word, uint64_t bits, bool on) { word = on ? word | bits : word & ~bits; }

// The attributes that states follow, found in one pass over the list: the first of each name,
// as a lookup by name finds it.
struct state_attributes {
  const attribute_item* disabled = nullptr;
  const attribute_item* readonly = nullptr;
  const attribute_item* checked = nullptr;
  const attribute_item* expanded = nullptr;
  const attribute_item* href = nullptr;

  explicit state_attributes(const attribute_list& list) {
    for (const attribute_item& a : list.items) {
      const attribute_item** slot = nullptr;
      switch (normal_name_id(a.name)) {
        case attribute::id_disabled: slot = &disabled; break;
        case attribute::id_readonly: slot = &readonly; break;
        case attribute::id_checked: slot = &checked; break;
        case attribute::id_expanded: slot = &expanded; break;
        case attribute::id_href: slot = &href; break;
        default: break;
      }
      if (slot && !*slot) *slot = &a;
    }
  }
};

bool attribute_true(const attribute_item* a) { return a && is_true_text(a->value.to_slice()); }

bool is_option(const node* n) {
  return n->is_element() && static_cast<const element*>(n)->tag_id() == uint32_t(tag::id_option);
}

bool has_option_child(const element& e) {
  for (const node_handle& c : e.children)
    if (is_option(c.ptr())) return true;
  return false;
}

// Brings the cached parent-disabled and parent-read-only flags of e up to date: climbs to the
// nearest ancestor whose cache is current, then fills the caches on the way back down.
void cache_inherited_states(element& e) {
  if (e.has_flag(flag::inherited_states_cached)) return;
  tool::array<element*> stale;
  for (element* p = &e; p && !p->has_flag(flag::inherited_states_cached); p = p->parent()) stale.push(p);
  for (size_t i = stale.length(); i-- > 0;) {
    element* x = stale[i];
    uint32_t f = x->internal_flags & ~(flag::parent_disabled | flag::parent_readonly);
    if (element* p = x->parent()) {
      if (p->has_state(state::disabled) || p->has_flag(flag::parent_disabled)) f |= flag::parent_disabled;
      if (p->has_state(state::readonly) || p->has_flag(flag::parent_readonly)) f |= flag::parent_readonly;
    }
    x->internal_flags = f | flag::inherited_states_cached;
    tool::ustring theme = x->attributes.get(attribute::id_theme);
    if (!theme.is_empty()) x->theme = theme;
  }
}

// The window-root and blur-behind bits: a parentless document roots its view's window, an
// element marked as a window root roots its own popup window.
void window_states(element& e, uint64_t& s) {
  iwindow* window = nullptr;
  bool root = false;
  if (e.is_document() && !e.parent()) {
    root = true;
    window = e.get_document_view();
  } else if (e.has_flag(flag::window_root)) {
    root = true;
    window = e.find_own_popup(e.get_document_view());
  }
  set_bits(s, state::window_root, root);
  if (window) set_bits(s, state::blur_behind, window->get_frame_type() != 0);
}

// An option that holds other elements and is expanded, collapsed or holds options is a tree node.
bool is_tree_node(element& e, uint64_t s) {
  if (e.tag_id() != uint32_t(tag::id_option) || e.element_child_count() == 0) return false;
  return (s & (state::expanded | state::collapsed)) || has_option_child(e);
}

bool any_behavior_takes_focus(const element& e) {
  return visit_behaviors(e.behaviors, [&](ctl* b) { return b->is_focusable(&e); });
}

// Where an element without a language of its own takes it from: a popup from the element its
// popup is anchored to, else from its layout parent; a popup without a view has none (stop).
element* lang_source(const element& e, bool& stop) {
  if (e.has_state(state::popup)) {
    view* v = e.get_document_view();
    stop = !v;
    if (!v) return nullptr;
    if (element* owner = v->get_popup_root_for(const_cast<element*>(&e))) return owner;
  }
  return e.get_layout_parent();
}

// Where an element without a theme of its own takes it from: its layout parent, or for a popup
// that has none, the element its popup is anchored to.
element* theme_source(const element& e, bool&) {
  element* lp = e.get_layout_parent();
  if (lp || !e.has_state(state::popup)) return lp;
  view* v = e.get_document_view();
  return v ? v->get_popup_root_for(const_cast<element*>(&e)) : nullptr;
}

// A document's empty answer is cached as a lone NUL, which no language or theme holds: the
// elements of a page without either would otherwise climb to the root at every reading.
const char16_t inherited_none_text[] = {0};
tool::wchars inherited_none() { return tool::wchars(inherited_none_text, 1); }

// Climbs from start through source() until an element has the reading cached or of its own,
// or a document gives its own (which may come from its view), then caches the result on every
// element passed.
template <class Own, class Source>
tool::ustring inherited_reading(const element& start, tool::ustring element::*cache, Own own, Source source,
                                tool::ustring (element::*document_reading)() const) {
  // Most climbs pass a few elements: those are kept on the stack.
  element* near[16];
  size_t passed_count = 0;
  tool::array<element*> passed;
  tool::ustring found;
  bool answered = false;  // by an element or a document, not by running out of parents
  for (auto* e = const_cast<element*>(&start); e;) {
    if (e != &start && e->is_document()) {
      found = (e->*document_reading)();
      answered = true;
      break;
    }
    if (!(e->*cache).is_empty()) {
      if ((e->*cache).to_slice() != inherited_none()) found = e->*cache;
      answered = true;
      break;
    }
    if (tool::ustring mine = own(*e); !mine.is_empty()) {
      e->*cache = mine;
      found = std::move(mine);
      break;
    }
    if (passed_count < std::size(near)) near[passed_count] = e;
    else passed.push(e);
    ++passed_count;
    bool stop = false;
    e = source(*e, stop);
    if (stop) break;
  }
  // A detached element, or a popup not shown yet, may find an answer later.
  if (found.is_empty() && !answered) return found;
  static const tool::ustring none(inherited_none());
  const tool::ustring& cached = found.is_empty() ? none : found;
  for (size_t i = 0; i < std::min(passed_count, std::size(near)); ++i) near[i]->*cache = cached;
  for (element* e : passed) e->*cache = cached;
  return found;
}

}  // namespace

uint64_t element::effective_state() {
  uint64_t s = state;
  set_bits(s, state::animating, bool(animations));
  set_bits(s, state::empty, is_empty_content());
  cache_inherited_states(*this);
  if (has_flag(flag::parent_disabled)) s |= state::disabled;
  if (has_flag(flag::parent_readonly)) s |= state::readonly;
  set_bits(s, state::focusable, !(s & state::disabled) && get_tab_index() != unset_tab_index);
  window_states(*this, s);
  set_bits(s, state::is_document, is_document());
  int element_children = element_child_count();
  set_bits(s, state::has_child, element_children == 1);
  set_bits(s, state::has_children, element_children >= 1);
  set_bits(s, state::tree_node, is_tree_node(*this, s));
  return s;
}

void element::derive_attribute_states() {
  if (has_flag(flag::states_derived)) return;
  if (tag_id() == uint32_t(tag::id_option)) {
    if (has_option_child(*this) || attributes.has(attribute::id_expanded) || attributes.has(attribute::id_collapsed)) {
      if (!has_state(state::tree_node)) state = (state | state::collapsed) & ~state::expanded;
    } else {
      state &= ~(state::expanded | state::collapsed);
    }
  }
  state_attributes found(attributes);
  set_bits(state, state::disabled, attribute_true(found.disabled));
  set_bits(state, state::readonly, attribute_true(found.readonly));
  bool checked = attribute_true(found.checked);
  set_bits(state, state::checked, checked);
  if (checked) state &= ~state::unchecked;
  if (found.expanded) {
    if (attribute_true(found.expanded)) state = (state | state::expanded) & ~state::collapsed;
    else state = (state | state::collapsed) & ~state::expanded;
  }
  // The tag's kind is asked (under the registry's lock) only when the link state may change.
  bool linked = found.href && !found.href->value.is_empty();
  if ((linked || has_state(state::link)) && tag_kind(int32_t(tag_id())) != 8) set_bits(state, state::link, linked);
  internal_flags |= flag::states_derived;
}

bool element::is_empty_content() const {
  int answer = -1;
  visit_behaviors(behaviors, [&](ctl* b) {
    answer = b->is_empty(this);
    return answer >= 0;
  });
  if (answer >= 0) return answer == 1;
  for (const node_handle& c : children)
    if (!c->is_blank()) return false;
  return true;
}

int element::get_tab_index() const {
  if (has_state(state::never_focusable | state::out_of_tab_order)) return unset_tab_index;
  tool::ustring text;
  if (attributes.try_get(attribute::id_tabindex, text)) {
    tool::wchars digits = text.to_slice();
    int32_t n = 0;
    return tool::parse_int32(digits, n, 10) ? n : 0;
  }
  if (has_state(state::focusable_by_default) || any_behavior_takes_focus(*this)) return 0;
  return unset_tab_index;
}

bool element::is_focusable(view* v) {
  if (has_state(state::never_focusable) || !is_visible_up_to(v) || has_state(state::disabled)) return false;
  int tab_index = get_tab_index();
  if (tab_index != unset_tab_index && tab_index >= 0) return true;
  if (any_behavior_takes_focus(*this)) return true;
  return get_style(v)->max_overflow() > style::overflow_hidden;
}

bool element::is_disabled() {
  if (effective_state() & state::disabled) return true;
  element* p = parent();
  if (!p || !p->has_state(state::content_editable)) return false;
  // Inside editable content the controls are inert.
  int control = get_tooltip_mode();
  return control >= 2 && control <= 25 && control != 4;
}

bool element::is_readonly() { return (effective_state() & state::readonly) != 0; }

bool element::has_class(tool::wchars name) const {
  class_name_reader reader(attributes.get(attribute::id_class).to_slice());
  for (tool::wchars piece; reader.next(piece);)
    if (piece == name) return true;
  return false;
}

tool::ustring element::get_lang_attr() const {
  const attribute_item* own = attributes.find(attribute::id_lang);
  if (!own || own->value.is_empty()) return {};
  tool::ustring lang_text = own->value;
  for (char16_t& c : lang_text.target()) c = char16_t(tool::char_to_lower(c));
  return lang_text;
}

element* lang_parent_of(const element& e) {
  const attribute_item* own = e.attributes.find(attribute::id_lang);
  if (!e.lang.is_empty() || (own && !own->value.is_empty()) || e.has_state(state::popup)) return nullptr;
  return e.get_layout_parent();
}

tool::ustring element::get_lang() const {
  return inherited_reading(*this, &element::lang, [](const element& e) { return e.get_lang_attr(); }, lang_source,
                           &element::get_lang);
}

tool::ustring element::get_theme() const {
  return inherited_reading(
      *this, &element::theme, [](const element& e) { return e.attributes.get(attribute::id_theme); }, theme_source,
      &element::get_theme);
}

}  // namespace html
