// Writing attributes with their consequences: the element's own reactions (id table, link,
// language, theme, disabled and read-only), the restyle that the sheets' selectors ask for, a
// re-measure for size attributes, and the behaviors told. Subtree walks are loops.
#include "html/behaviors/ctl.h"
#include "html/dom/descendant_walker.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/dom/element_class.h"
#include "html/dom/kept_matching.h"
#include "html/markup/attribute_names.h"
#include "html/style/style.h"
#include "html/style/style_prop_list.h"
#include "html/view/view.h"

namespace html {

namespace {

// Descendants read "disabled" and "readonly" through their ancestors again.
void forget_inherited_states(element* e) {
  e->internal_flags &= ~flag::inherited_states_cached;
  descendant_walker w(e);
  for (element* d = nullptr; w.next(d);) d->internal_flags &= ~flag::inherited_states_cached;
}

// Without a view nobody is told, but the element and its descendants read the language or
// theme through their ancestors again (they cache even an empty answer).
void forget_inherited_reading(element* e, tool::ustring element::*cache) {
  e->*cache = tool::ustring();
  descendant_walker w(e);
  for (element* d = nullptr; w.next(d);) d->*cache = tool::ustring();
}

void set_state_bit(element* e, uint64_t bit, bool on) {
  e->state = on ? e->state | bit : e->state & ~bit;
  forget_inherited_states(e);
}

}  // namespace

bool element::on_attribute_set(uint32_t id, const tool::ustring& value) {
  view* v = get_document_view();
  switch (id) {
    case attribute::id_style: internal_flags |= flag::inline_style_stale; return true;
    case attribute::id_id:
      if (document* d = get_owner_document()) d->on_id_set(this, value.to_slice());
      return true;
    case attribute::id_href: set_state_bit(this, state::link, !value.is_empty()); return true;
    case attribute::id_lang:
    case attribute::id_dir:
      if (v) invalidate_style(v, false), on_lang_changed(v);
      else forget_inherited_reading(this, &element::lang);
      return true;
    case attribute::id_disabled: set_state_bit(this, state::disabled, is_true_text(value.to_slice())); return true;
    case attribute::id_readonly: set_state_bit(this, state::readonly, is_true_text(value.to_slice())); return true;
    case attribute::id_theme:
      if (v) invalidate_style(v, false), on_theme_changed(v);
      else forget_inherited_reading(this, &element::theme);
      return true;
    default: return false;
  }
}

bool element::on_attribute_removed(uint32_t id, const tool::ustring& old_value) {
  switch (id) {
    case attribute::id_id:
      if (document* d = get_owner_document()) d->on_id_removed(this, old_value.to_slice());
      return true;
    case attribute::id_href: set_state_bit(this, state::link, false); return true;
    case attribute::id_disabled: set_state_bit(this, state::disabled, false); return true;
    case attribute::id_readonly: set_state_bit(this, state::readonly, false); return true;
    // Removing "dir" reacts as setting it: the direction falls back to the inherited one.
    case attribute::id_lang:
    case attribute::id_dir:
    case attribute::id_theme: return on_attribute_set(id, tool::ustring());
    default: return false;
  }
}

bool element::set_attribute(uint32_t id, const tool::ustring& text, view* v) {
  tool::ustring old;
  bool had = attributes.try_get(id, old);
  if (!attributes.set(id, text)) return false;
  return after_attribute_change(id, had ? &old : nullptr, true, v);
}

bool element::remove_attribute(uint32_t id, view* v) {
  tool::ustring old;
  if (!attributes.try_get(id, old) || !attributes.remove(id)) return false;
  return after_attribute_change(id, &old, false, v);
}

bool element::after_attribute_change(uint32_t id, const tool::ustring* old, bool set, view* v) {
  note_matching_inputs_changed();
  forget_list_numbers();
  if (id == attribute::id_style && extras_) extras_->runtime_style = nullptr;
  if (element* p = parent()) p->renumber_children();
  if (!is_connected()) return true;
  if (id == attribute::id_id && old)
    if (document* d = get_owner_document()) d->on_id_removed(this, old->to_slice());
  bool result = set ? on_attribute_set(id, attributes.get(id)) : on_attribute_removed(id, *old);
  result |= klass().on_attribute_change(*this, id, set);
  bool deep = false;
  if (set && attribute_affects_layout(id)) {
    if (view* target = v ? v : get_document_view()) target->request_update(find_focus_scope_ancestor(true), 4);
    return result;
  }
  if (attribute_affects_style(id, deep)) {
    if (v && !v->defer_to_mutation_scope(this, 4)) return notify_attribute_change(v, id), result;
    if (!v) v = get_document_view();
    if (!v) return result;
    element* box = find_focus_scope_ancestor(true);
    v->refresh_element_area(box, box->border_box(v));
    // A class that rules test only on the element itself changes what it alone matches: below
    // it, styles cascade again from what each element matched, and no sibling matches anew.
    // A restyle pending elsewhere joins this one above the element, where nothing is kept.
    document* d = get_owner_document();
    element* pending = v->restyle_root.ptr();
    bool keeps = id == attribute::id_class && d && (!pending || pending == this || pending->is_descendant_of(this, false)) &&
                 class_change_stays_on_element(*this, *d, old);
    if (keeps) mark_matching_keepers(*this);
    if (deep) invalidate_style(v, true);
    // The restyle starts at the element, before the layout that would style it on demand.
    if (!deep || keeps) request_restyle(v);
    // Unstyled now, the element lays out again without restyling the box around it.
    v->request_update(keeps ? this : box, deep ? 5 : 2);
    if (keeps) start_kept_matching(*d, *this);
    else if (element* next = get_next_element_sibling())
      if (!next->computed_style->is_placeholder()) next->request_restyle(v);
  }
  if (v) notify_attribute_change(v, id);
  return result;
}

bool element::replace_attributes(const attribute_list& list, view* v) {
  bool changed = false;
  for (size_t i = attributes.size(); i-- > 0;) {
    uint32_t id = attributes.items[i].name;
    if (!list.has(id)) changed |= remove_attribute(id, v);
  }
  for (size_t i = list.size(); i-- > 0;) changed |= set_attribute(list.items[i].name, list.items[i].value, v);
  return changed;
}

void element::notify_attribute_change(view* v, uint32_t id) {
  visit_behaviors(behaviors, [&](ctl* b) {
    b->on_attribute_changed(v, this, id);
    return false;
  });
}

void element::on_lang_changed(view* v) {
  element_handle hold(this);
  descendant_walker w(this);
  for (element* e = this; e; e = w.next(e) ? e : nullptr) {
    e->lang = tool::ustring();
    if (v)
      visit_behaviors(e->behaviors, [&](ctl* b) {
        b->on_language_changed(v, e);
        return false;
      });
  }
}

void element::on_theme_changed(view* v) {
  element_handle hold(this);
  descendant_walker w(this);
  for (element* e = this; e; e = w.next(e) ? e : nullptr) {
    e->theme = tool::ustring();
    visit_behaviors(e->behaviors, [&](ctl* b) {
      b->on_theme_changed(v, e);
      return false;
    });
  }
}

}  // namespace html
