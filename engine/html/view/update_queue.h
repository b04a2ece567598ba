// The view's pending updates: one entry per changed element with the strongest kind asked for,
// turned on a flush into restyles, repaints and a short list of relayout roots (the nearest
// ancestors whose size does not follow their content), laid out again in at most ten passes,
// and the scroll requests that waited for layout.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "html/dom/ancestor_memo.h"
#include "html/dom/element.h"
#include "tool/containers/array.h"
#include "tool/weak.h"

namespace html {

class view;

class update_queue {
public:
  // Update kinds.
  enum kind : int { none = 0, restyle = 1, repaint = 2, position = 3, measure = 4, content = 5 };
  static constexpr int max_passes = 10;
  // A scroll request of this kind sets a position; any other kind brings the element into view.
  static constexpr uint8_t scroll_position = 255;

  struct qitem {
    element_handle element;
    int32_t kind = 0;
    // Some request came while the element held a style computed before it: the flush restyles
    // the element. Requests made while its style is computed, or before it is, need none.
    bool stale_style = false;
  };
  struct scroll_request {
    tool::weak_handle<html::element> element;
    uint8_t kind = scroll_position;
    int32_t x = 0, y = 0, value = 0;
    bool flag = false;
  };

  // Queues the element (connected and of this view) with the kind, keeping the strongest one
  // asked for; the first entry of an empty queue wakes the view.
  void add(view* v, element* e, int kind);
  // Runs the pending updates; a nested call returns at once.
  void flush(view* v);
  // The relayout root the element lies inside, when one is pending.
  bool find_pending_root(element* e, element*& root) const;
  // Drops measurements from the element up to the nearest relayout root or boundary.
  void invalidate_measure(view* v, element* e);
  // The element's layout object is rebuilt; its containers measure again. restyle: the
  // element's style and its block container's predate the change and are dropped as well.
  void invalidate_content(view* v, element* e, bool restyle);
  void invalidate_from(view* v, element* s);
  // Records (or replaces) a scroll-position request of the element, run after the relayout
  // through its behaviors (element::scroll_to_via_behaviors) with the view's scroll mode.
  void defer_scroll_to(element* e, gool::point to, int value, bool flag);
  // The element's scroll request, appended when it has none: one per element, the last asked wins.
  scroll_request& scroll_request_for(element* e);
  // The element left the view: its entry no longer holds it.
  void forget(element* e);

  // Drops every pending entry and scroll request: what is queued is laid out afresh already.
  void clear();
  bool has_pending() const { return !items.is_empty() || !relayout_roots.is_empty() || !scroll_requests.is_empty(); }
  // The kind queued for the element; 0 when it has no entry.
  int queued_kind(const element* e) const;

  bool flushing = false;
  element_list relayout_roots, spare_roots;
  tool::array<qitem> items;
  tool::array<scroll_request> scroll_requests;
  // What the last flush did: its relayout passes and the roots it laid out.
  int passes = 0;
  tool::array<tool::weak_handle<element>> laid_out;

private:
  // Adds a relayout root once, remembering its place in the list, so that the pending root of
  // an element is found among its ancestors rather than by scanning every root.
  void add_root(element* r);
  // Takes the queued items and turns each into its restyle, repaint or invalidation.
  void run_items(view* v);
  void relayout(view* v, element* r);
  // The walk of invalidate_measure after its ::marker/::shade step; drop_popups makes a popup
  // reached rebuild its layout object rather than only measure again.
  void invalidate_upwards(view* v, element* e, element* start, bool drop_popups);
  // Starts the flush's walk caches afresh, remembering the view's removal count they hold for.
  void reset_walk_caches(view* v);
  // The container's content is rebuilt (its subtree's layouts dropped, with styles their
  // styles too), once per flush.
  void invalidate_container(view* v, element* c, bool styles);
  // e's block container (element::find_block_container), from the walk caches while they hold.
  element* update_block_container(view* v, element* e);
  struct pending_answer;
  // The earliest pending root at or above top, answered from and into pending_cache.
  pending_answer pending_root_at_or_above(element* top) const;
  // True while the walk caches may answer: during the queued items, with no element removed since.
  bool walk_caches_hold() const;
  std::unordered_map<const element*, uint32_t> item_index;
  std::unordered_map<const element*, uint32_t> root_index;

  // During a flush's queued items, each element's earliest pending root at or above it, so that
  // a climb stops at the first element already answered. Roots are only appended meanwhile, so a
  // found root stays the earliest; "none" holds only while no root has been added since.
  struct pending_answer {
    uint32_t index = UINT32_MAX;
    uint32_t roots_seen = 0;
    element* root = nullptr;
  };
  mutable std::unordered_map<const element*, pending_answer> pending_cache;
  // Elements an upward walk of this flush went past, with the pending root it stopped for: a
  // later walk with the same pending root reaching one repeats what the first did from there.
  std::unordered_map<const element*, const element*> walked_past;
  // The block containers whose content this flush has invalidated already, and whether their
  // styles went too: every inline child added to one (as loading adds them) would otherwise walk
  // all its children again.
  struct invalidated_container {
    element_handle container;
    bool styles = false;
  };
  std::unordered_map<const element*, invalidated_container> containers_invalidated;
  // Each element's block container, found by this flush's walks (held while they hold).
  ancestor_memo block_containers;
  int walks_open = 0;
  view* cache_view = nullptr;
  uint32_t cache_removals = 0;
};

}  // namespace html
