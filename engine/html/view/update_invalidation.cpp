// What a queued change invalidates: measurements dropped from the changed element up to the
// nearest pending relayout root, popup or relayout boundary, which becomes a relayout root. The
// walks loop up the containing blocks, so depth costs no native stack.
#include "html/dom/element.h"
#include "html/markup/tags.h"
#include "html/view/update_queue.h"
#include "html/view/view.h"

namespace html {

namespace {

// A ::marker or ::shade box only measures itself again.
bool update_invalidates_generated_box(element* e) {
  if (e->tag_id() == tag::id_marker) e->box_flags &= ~element::marker_laid_out;
  else if (e->tag_id() == tag::id_shade) e->box_flags &= ~element::shade_laid_out;
  else return false;
  e->drop_intrinsic_sizes();
  return true;
}

// The next element of an upward walk; null at the top.
element* update_walk_up(view* v, element* x) {
  element* up = x->get_containing_block(v);
  return up == x ? nullptr : up;
}

}  // namespace

element* update_queue::update_block_container(view* v, element* e) {
  // Loading or restyling a deep inline chain asks this of every element in it.
  if (!walk_caches_hold()) return e->find_block_container(v);
  auto parent_of = [](element* x) { return x->parent(); };
  auto is_container = [v](element* x) { return x->is_block_container(v); };
  auto none = [](element*) { return static_cast<element*>(nullptr); };
  return block_containers.find(e, parent_of, is_container, none);
}

void update_queue::invalidate_upwards(view* v, element* e, element* start, bool drop_popups) {
  element* pending = nullptr;
  const bool inside = find_pending_root(e, pending);
  const element* stops_at = inside ? pending : nullptr;
  struct walk_exit {
    int& open;
    ~walk_exit() { --open; }
  } exit{++walks_open};
  const bool outermost = walks_open == 1;
  for (element* x = start; x; x = update_walk_up(v, x)) {
    if (x->has_state(state::popup)) {
      if (drop_popups) x->drop_layout(v);
      else x->drop_intrinsic_sizes();
      add_root(x);
      return;
    }
    // Past e the walk depends only on x and the root it stops at: one that went past x before
    // for that root did the rest already. A walk run from inside another one (through a
    // repaint) neither asks nor tells, since the outer one has not finished its rest.
    const bool remember = outermost && x != e && walk_caches_hold();
    if (remember) {
      auto at = walked_past.find(x);
      if (at != walked_past.end() && at->second == stops_at) return;
    }
    if (inside) {
      if (x == pending) return;
    } else if (x != e && x->is_relayout_boundary()) {
      v->refresh_element_area(x, {});
      x->drop_intrinsic_sizes();
      add_root(x);
      return;
    }
    x->drop_intrinsic_sizes();
    if (remember) walked_past[x] = stops_at;
  }
  if (inside) return;
  element* root = v->get_root_element();
  if (!root) return;
  v->update_rect({});
  root->drop_intrinsic_sizes();
  add_root(root);
}

void update_queue::invalidate_measure(view* v, element* e) {
  if (update_invalidates_generated_box(e)) return;
  invalidate_upwards(v, e, e, false);
}

void update_queue::invalidate_from(view* v, element* s) {
  if (update_invalidates_generated_box(s)) return;
  element* pending = nullptr;
  element* start = find_pending_root(s, pending) ? s : update_walk_up(v, s);
  if (!start) {
    // Nothing above: s is the top and lays out again itself.
    if (s->has_layout_data() || s == v->get_root_element()) {
      v->update_rect({});
      s->drop_intrinsic_sizes();
      add_root(s);
    }
    return;
  }
  invalidate_upwards(v, s, start, true);
}

void update_queue::invalidate_container(view* v, element* c, bool styles) {
  if (!flushing) return styles ? c->invalidate_style(v, false) : c->drop_subtree_layouts(v);
  // Nothing is laid out before a flush's items are all invalidated, so a container invalidated
  // once stays so for the rest of them; its styles go at most once as well.
  auto [at, first] = containers_invalidated.try_emplace(c, invalidated_container{element_handle(c), styles});
  if (first) return styles ? c->invalidate_style(v, false) : c->drop_subtree_layouts(v);
  if (!styles || at->second.styles) return;
  at->second.styles = true;
  c->invalidate_style(v, false);
}

void update_queue::invalidate_content(view* v, element* e, bool restyle) {
  if (update_invalidates_generated_box(e)) return;
  element* start = e;
  if (!e->is_relayout_boundary()) {
    if (element* lp = e->get_layout_parent()) {
      lp->drop_intrinsic_sizes();
      lp->internal_flags &= ~flag::layout_current;
      start = lp;
    }
    element* dp = e->parent();
    if (dp && dp != e->get_layout_parent()) {
      dp->drop_intrinsic_sizes();
      dp->internal_flags &= ~flag::layout_current;
      start = dp;
    }
  }
  if (restyle) e->request_restyle(v);
  e->drop_layout(v);
  e->internal_flags &= ~flag::layout_current;
  if (e->is_in_normal_flow(v)) {
    if (element* c = update_block_container(v, e)) {
      invalidate_container(v, c, restyle);
      c->internal_flags &= ~flag::layout_current;
      start = c;
    }
  }
  invalidate_from(v, start);
}

}  // namespace html
