// Queueing element updates and flushing them: restyles and repaints at once, measurement
// invalidation into relayout roots, the roots laid out again in at most ten passes, then the
// deferred scroll requests.
#include "html/view/update_queue.h"

#include <utility>
#include <vector>

#include "html/dom/document.h"
#include "html/dom/svg_document.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_kind.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

// Clears the flag when the flush ends, also by an exception.
struct update_flush_guard {
  bool& flag;
  explicit update_flush_guard(bool& f) : flag(f) { flag = true; }
  ~update_flush_guard() { flag = false; }
};

// The nearest element at or above e that has a box of its own.
element* update_layout_box_ancestor(element* e) {
  while (e && !e->has_layout_data()) e = e->parent();
  return e;
}

// Positioned out of flow with both offsets of one corner given: its place does not depend on
// its container's layout.
bool update_placed_by_offsets(const style* s) {
  if (s->position != style::absolute && s->position != style::fixed && s->position != style::popup) return false;
  auto given = [](const length& l) { return !l.is_undefined() && !l.is_keyword(length::kw_auto); };
  return (given(s->left) && given(s->top)) || (given(s->right) && given(s->bottom));
}

// Whether the element's document has had any layout built, which a change may make stale.
bool update_layout_begun(element* e) {
  const document* d = e->is_document() ? static_cast<document*>(e) : e->get_owner_document();
  return !d || d->layout_begun;
}

}  // namespace

void update_queue::add(view* v, element* e, int kind) {
  // An image's document is laid out and drawn by the image alone: an entry would only keep it.
  if (!e || svg_document::holds_image_element(e)) return;
  // A style being computed now (the change is its own) or not computed yet follows the change.
  const bool stale = !e->has_flag(flag::computing_style) && !e->used_style->is_placeholder();
  // The parser's additions to a document not laid out yet: its first layout measures them.
  if (kind >= position && !stale && !update_layout_begun(e)) return;
  if (relayout_roots.is_empty() && items.is_empty()) v->schedule_idle_locked();
  auto [at, fresh] = item_index.try_emplace(e, uint32_t(items.length()));
  if (fresh) {
    items.push(qitem{element_handle(e), kind, stale});
    return;
  }
  qitem& item = items[at->second];
  if (kind > item.kind) item.kind = kind;
  item.stale_style |= stale;
}

int update_queue::queued_kind(const element* e) const {
  auto at = item_index.find(e);
  return at == item_index.end() || !items[at->second].element ? 0 : items[at->second].kind;
}

void update_queue::forget(element* e) {
  auto at = item_index.find(e);
  if (at == item_index.end()) return;
  items[at->second].element.reset();
  item_index.erase(at);
}

void update_queue::add_root(element* r) {
  if (root_index.try_emplace(r, uint32_t(relayout_roots.length())).second) relayout_roots.push(element_handle(r));
}

void update_queue::clear() {
  items.clear();
  item_index.clear();
  relayout_roots.clear();
  root_index.clear();
  scroll_requests.clear();
  if (cache_view) reset_walk_caches(cache_view);
}

bool update_queue::find_pending_root(element* e, element*& root) const {
  if (root_index.empty() || !e || !e->is_connected()) return false;
  if (walk_caches_hold()) {
    const pending_answer found = pending_root_at_or_above(e->parent());
    if (found.index == UINT32_MAX) return false;
    root = found.root;
    return true;
  }
  uint32_t best = UINT32_MAX;
  for (element* up = e->parent(); up; up = up->parent()) {
    auto at = root_index.find(up);
    if (at != root_index.end() && at->second < best) {
      best = at->second;
      root = up;
    }
  }
  return best != UINT32_MAX;
}

update_queue::pending_answer update_queue::pending_root_at_or_above(element* top) const {
  const uint32_t roots = uint32_t(root_index.size());
  std::vector<element*> climbed;
  pending_answer above;
  for (element* up = top; up; up = up->parent()) {
    auto at = pending_cache.find(up);
    if (at != pending_cache.end() && (at->second.index != UINT32_MAX || at->second.roots_seen == roots)) {
      above = at->second;
      break;
    }
    climbed.push_back(up);
  }
  // Answered from the top down, each element's answer the one above it or itself when earlier.
  for (auto x = climbed.rbegin(); x != climbed.rend(); ++x) {
    if (auto at = root_index.find(*x); at != root_index.end() && at->second < above.index) {
      above.index = at->second;
      above.root = *x;
    }
    above.roots_seen = roots;
    pending_cache[*x] = above;
  }
  return above;
}

void update_queue::reset_walk_caches(view* v) {
  pending_cache.clear();
  walked_past.clear();
  block_containers.clear();
  cache_view = v;
  cache_removals = v ? v->removal_count : 0;
}

bool update_queue::walk_caches_hold() const {
  return flushing && cache_view && cache_view->removal_count == cache_removals;
}

update_queue::scroll_request& update_queue::scroll_request_for(element* e) {
  for (scroll_request& r : scroll_requests)
    if (r.element.ptr() == e) return r;
  scroll_requests.push(scroll_request{});
  scroll_requests.last().element = e;
  return scroll_requests.last();
}

void update_queue::defer_scroll_to(element* e, gool::point to, int value, bool flag) {
  scroll_request& r = scroll_request_for(e);
  r.kind = scroll_position;
  r.x = to.x;
  r.y = to.y;
  r.value = value;
  r.flag = flag;
}

void update_queue::relayout(view* v, element* r) {
  if (r->is_disposed() || !r->is_connected() || r->get_document_view() != v) return;
  r->update_state_styles(v);
  const style* s = r->get_style(v);
  element* container = r->get_layout_parent();
  if (!container) {
    // The view's root: laid out at the client size.
    r->layout_as_root(v, v->get_client_size());
    v->refresh_element_area(r, {});
    laid_out.push(tool::weak_handle<element>(r));
    return;
  }
  const bool shown = !s->is_display_none() && s->visibility != style::visibility_none;
  const bool popup = r->has_state(state::popup);
  if (popup && r->get_owner_document()) {
    // A popup is sized against its anchor and the screen, where it stands.
    v->refresh_element_area(r, {});
    v->layout_positioned_element(r);
    v->refresh_element_area(r, {});
    laid_out.push(tool::weak_handle<element>(r));
    return;
  }
  if (!shown) return;
  if (!update_placed_by_offsets(s) && s->position >= style::absolute) {
    // Placed by its containing block: that one lays out again.
    if (element* cb = r->get_containing_block(v); cb && cb != r) {
      cb->drop_intrinsic_sizes();
      add_root(cb);
    }
    return;
  }
  int32_t w = r->has_layout_data() ? r->layout->content_width : 0;
  int32_t h = r->has_layout_data() ? r->layout->content_height : 0;
  if (w <= 0 && h <= 0) {
    // Never measured: its container sizes it.
    container->drop_intrinsic_sizes();
    add_root(container);
    return;
  }
  r->relayout_in_place(v, false);
  v->refresh_element_area(r, {});
  laid_out.push(tool::weak_handle<element>(r));
}

void update_queue::run_items(view* v) {
  tool::array<qitem> work = std::move(items);
  items = tool::array<qitem>();
  item_index.clear();
  reset_walk_caches(v);
  containers_invalidated.clear();
  for (qitem& item : work) {
    element* e = item.element.ptr();
    if (!e || !e->is_connected()) continue;
    // A removal moves elements away from what the caches know of their ancestors.
    if (!walk_caches_hold()) reset_walk_caches(v);
    switch (item.kind) {
      case restyle:
        e->restyle_now(v);
        // New styles may change boundaries, popups and containing blocks.
        reset_walk_caches(v);
        break;
      case position: {
        element* from = e;
        if (element* root = e->layer_root_link()) {
          if (root->has_layout_data() && root->layout->positioned) {
            root->layout->positioned->order_valid = false;
            root->layout->positioned->positions_valid = false;
          }
          v->refresh_element_area(root, {});
          from = root;
        }
        invalidate_measure(v, from);
        break;
      }
      case measure: {
        element* lp = e->get_layout_parent();
        if (lp && lp->get_layout_kind() == kind_text) invalidate_content(v, e, item.stale_style);
        else invalidate_measure(v, e);
        break;
      }
      case content: invalidate_content(v, e, item.stale_style); break;
      default:
        if (element* box = update_layout_box_ancestor(e)) v->refresh_element_area(box, {});
        e->request_restyle(v);
        break;
    }
  }
  containers_invalidated.clear();
}

void update_queue::flush(view* v) {
  if (flushing) return;
  update_flush_guard guard(flushing);
  tool::handle<view> keep(v);
  passes = 0;
  laid_out.clear();
  run_items(v);
  // Styled after the items dropped what they restyle, each style is computed once; what the
  // new styles change queues items of its own.
  v->style_restyle_root();
  run_items(v);
  // Relayout takes roots off the list and measures again: what the walks knew is gone.
  reset_walk_caches(nullptr);
  for (; passes < max_passes && !relayout_roots.is_empty(); ++passes) {
    std::swap(relayout_roots, spare_roots);
    root_index.clear();
    for (size_t i = 0; i < spare_roots.length(); ++i) {
      element_handle r = spare_roots[i];
      relayout(v, r.ptr());
    }
    spare_roots.clear();
  }
  tool::array<scroll_request> scrolls = std::move(scroll_requests);
  scroll_requests = tool::array<scroll_request>();
  for (const scroll_request& r : scrolls) {
    element_handle e(r.element.ptr());
    if (!e || !e->is_connected() || e->get_document_view() != v) continue;
    if (r.kind == scroll_position) {
      e->scroll_to_via_behaviors(v, {r.x, r.y}, r.value, r.flag);
      continue;
    }
    // Bringing into view: the nearest scrollable ancestor shows the element; popups stay put.
    if (e->has_state(state::popup)) continue;
    element* scroller = e->find_scrollable_ancestor(v, false);
    if (scroller && scroller->is_visible_up_to(v)) scroller->scroll_element_into_view(v, e.ptr(), r.kind != 0, r.value, r.flag);
  }
  if (!scrolls.is_empty()) v->recheck_hover(true);
  v->move_child_windows();
  if (has_pending()) v->schedule_idle_locked();
}

}  // namespace html
