// Dropping and recomputing styles: the restyle queue's side on the element, restyling now,
// bringing unstyled subtrees up to date, invalidation and unbinding. Every subtree walk is a
// loop over an explicit walker or list, so that depth costs no native stack.
#include "html/behaviors/ctl.h"
#include "html/dom/ancestor_memo.h"
#include "html/dom/descendant_walker.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/dom/kept_matching.h"
#include "html/layout/layout_data.h"
#include "html/style/css_content.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

bool restyle_shows_children(const style& s) {
  return int_is_set(s.display) && s.display != style::display_none &&
         (!int_is_set(s.visibility) || s.visibility == style::visible);
}

// Drops only the two style fields: what was shown stays in previous_style for comparing.
void restyle_clear_fields(element* e) {
  if (e->has_flag(flag::computing_style)) return;
  note_matching_inputs_changed();
  // An element never styled, as each is when the parser adds it, has nothing to drop.
  if (!e->used_style->is_placeholder()) e->used_style = style::placeholder();
  if (!e->computed_style->is_placeholder()) e->computed_style = style::placeholder();
}

// The element children and the generated elements, which inherit the element's style.
void restyle_style_children(const element* e, element_list& out) {
  css_content* g = e->generated();
  if (g && g->before) out.push(g->before);
  for (const node_handle& c : e->children)
    if (c->is_element()) out.push(element_handle(static_cast<element*>(c.ptr())));
  if (!g) return;
  for (const element_handle& x : {g->after, g->marker, g->shade})
    if (x) out.push(x);
}

}  // namespace

void element::drop_style_resources() {
  if (css_content* g = generated()) g->drop_styles();
  theme.clear();
  internal_flags &= ~flag::inherited_states_cached;
  box_flags &= ~marker_laid_out;
  restyle_clear_fields(this);
}

void element::drop_subtree_styles() {
  restyle_clear_fields(this);
  internal_flags |= flag::restyle_requested;
  descendant_walker w(this);
  for (element* e = nullptr; w.next(e);) {
    // An unstyled element's subtree is unstyled below it too, or styled on demand.
    if (e->used_style->is_placeholder() && !e->has_flag(flag::computing_style)) {
      w.skip_children = true;
      continue;
    }
    restyle_clear_fields(e);
    e->internal_flags |= flag::restyle_requested;
  }
}

void element::request_restyle(view* v) {
  // The view drops the subtree's styles as its last step.
  if (v) v->request_restyle(this);
}

void element::restyle_now(view* v) {
  internal_flags &= ~flag::restyle_requested;
  restyle_clear_fields(this);
  document* d = get_owner_document();
  if (!d) return;
  compute_style(v, d, true, false);
  if (restyle_shows_children(*used_style)) restyle_displayed_children(v);
}

void element::restyle_displayed_children(view* v) {
  element_list kids;
  restyle_style_children(this, kids);
  for (const element_handle& c : kids) {
    const style& s = *c->used_style;
    if (s.is_placeholder() || !int_is_set(s.display) || s.display == style::display_none ||
        s.visibility == style::visibility_none)
      continue;
    c->drop_subtree_styles();
    c->update_state_styles(v);
  }
}

void element::update_state_styles(view* v) {
  element_handle hold(this);
  document* d = get_owner_document();
  if (!d) return;
  // Styled from the top down, every element is styled before a repaint climbs through it.
  ancestor_memo_scope clips(v ? &v->clip_searches : nullptr);
  kept_matching_walk keep(*this, *d);
  if (used_style->is_placeholder()) compute_style(v, d, true, false, keep.may_keep(*this));
  descendant_walker w(this);
  for (element* e = nullptr; w.next(e);) {
    // A frame's document styles its own tree.
    if (e->is_document()) {
      e->update_state_styles(v);
      w.skip_children = true;
    } else if (e->used_style->is_placeholder() && !e->is_disposed()) {
      e->compute_style(v, d, true, false, keep.may_keep(*e));
    }
  }
}

void element::invalidate_style(view* v, bool deep) {
  invalidate_subtree(v, deep, true);
}

void element::drop_subtree_layouts(view* v) { invalidate_subtree(v, false, false); }

void element::invalidate_subtree(view* v, bool deep, bool styles) {
  element_handle hold(this);
  element_list order;
  order.push(element_handle(this));
  for (size_t i = 0; i < order.length(); ++i) {
    element* e = order[i].ptr();
    const style& s = *e->used_style;
    if (!deep && !e->has_flag(flag::has_layout_object) && s.is_placeholder()) continue;
    if (!deep && !s.is_placeholder() && s.is_display_none()) continue;
    e->drop_layout(v);
    if (styles) {
      e->lang = tool::ustring();
      e->theme = tool::ustring();
      e->drop_style_resources();
    }
    restyle_style_children(e, order);
  }
}

void element::drop_layout(view*) {
  if (!has_flag(flag::has_layout_object)) return;
  layout->reset_layout();
  box_flags &= ~(marker_laid_out | shade_laid_out);
  internal_flags &= ~(flag::has_layout_object | flag::layout_current | flag::inherited_states_cached);
}

void element::refresh(view* v, int) {
  if (!v) return drop_style_resources();
  v->refresh_element_area(this, border_box(v));
  request_restyle(v);
}

void element::unbind_from_view(view* v) {
  internal_flags &= ~flag::restyle_requested;
  drop_style_resources();
  if (!v) return;
  if (has_state(state::hover) && v->hover_element.ptr() == this) {
    v->hover_element = parent();
    state &= ~state::hover;
  }
  if (has_state(state::focus) && v->focus_element.ptr() == this) {
    v->focus_element = parent();
    state &= ~state::focus;
  }
}

void element::unbind_subtree(view* v) {
  if (used_style->is_placeholder()) return;
  element_list order;
  order.push(element_handle(this));
  descendant_walker w(this);
  for (element* e = nullptr; w.next(e);) {
    if (e->used_style->is_placeholder()) {
      w.skip_children = true;
      continue;
    }
    order.push(e);
  }
  // Post order: every element after the elements below it.
  for (size_t i = order.length(); i-- > 0;) order[i]->unbind_from_view(v);
}

}  // namespace html
