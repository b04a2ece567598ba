// The virtual list: the buffer's loads at both ends and its trims, the scroll position held
// steady across them, the scroll bar in virtual pixels, the scroll commands and navigation.
#include "html/behaviors/vlist_ctl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "html/behaviors/behavior_events.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/style/style.h"
#include "html/view/event_gesture.h"
#include "html/view/event_scroll.h"
#include "html/view/mutation_scope.h"
#include "html/view/view.h"
#include "tool/format/saturate.h"
#include "tool/value/value_numbers.h"

namespace html::behavior {

namespace {

// A count of the reply: NaN and the infinities read 0, other numbers are cut to the counts'
// range; false for what is no number.
bool vlist_reply_count(const tool::value& v, int32_t& out) {
  if (v.type() != tool::value::t_int && v.type() != tool::value::t_int64 && v.type() != tool::value::t_float) return false;
  double x = tool::to_double_or(v, 0);
  // The finite test has to come first: NaN passes through clamp unchanged, and casting it to
  // int32_t is undefined. 12.9 gives 12 and -3 gives 0.
  out = std::isfinite(x) ? int32_t(std::clamp(std::trunc(x), 0.0, double(vlist_ctl::max_count))) : 0;
  return true;
}

tool::value vlist_request_key(const char16_t* name) { return tool::value::make_string(tool::wchars(name)); }

// A reply item under its text key (a map the list made) or its name (a script's object).
struct vlist_reply_name {
  const char* narrow;
  const char16_t* wide;
};

// The counter from the reply's item: required ones read 0 when missing or no number.
void read_vlist_reply_count(const tool::value& reply, vlist_reply_name name, bool required, int32_t& counter) {
  tool::value item = reply.get_item(vlist_request_key(name.wide));
  if (item.is_undefined()) item = reply.get_item_by_name(name.narrow);
  // n stays 0 when the item is no number, so a required counter is reset, while an optional one
  // that is missing keeps its old value.
  int32_t n = 0;
  if (vlist_reply_count(item, n) || required) counter = n;
}

// An empty buffer reads as 0, which lets load_before take its measure before the first item
// exists.
int32_t vlist_child_top(view* v, element* c) { return c ? c->border_box(v, 1).top : 0; }

}  // namespace

// The animator can outlive the list. The list's destructor clears owner, and from then on both
// edges report that nothing was loaded.
bool vlist_animator::at_top_edge(view* v, element*) { return owner && owner->load_at_edge(v, true); }
bool vlist_animator::at_bottom_edge(view* v, element*) { return owner && owner->load_at_edge(v, false); }

void vlist_animator::notify_scrolled(view* v, element* e, gool::point) {
  if (owner && owner->list_element() == e) owner->publish_position(v, e->get_scroll_position(v).y);
}

vlist_ctl::vlist_ctl(tool::chars name) : name_(name), animator(new vlist_animator(this)) { subscriptions |= subscription_size; }

vlist_ctl::~vlist_ctl() { animator->owner = nullptr; }

view* vlist_ctl::list_view() const { return element_ ? element_->get_document_view() : nullptr; }

int32_t vlist_ctl::buffer_count() const {
  if (!element_) return 0;
  // The count reads the last child's element index, which edits leave stale.
  element_->renumber_children();
  return element_->element_child_count();
}

bool vlist_ctl::attach(view* v, element* e) {
  element_ = e;
  // The bar shows virtual positions while the element scrolls over the buffer only.
  e->box_flags |= element::y_position_owned;
  if (v) {
    // The callback keeps the list alive but holds the view weakly: if the view is gone by then the
    // fill is skipped, and initial_fill checks for itself that the list is still attached.
    tool::handle<vlist_ctl> self(this);
    tool::weak_handle<view> in(v);
    v->post_callback([self, in] {
      if (tool::handle<view> alive = in.lock()) self->initial_fill(alive.ptr());
    });
  }
  return true;
}

void vlist_ctl::detach(view* v, element* e) {
  // Another scroll animator running on the element is left alone. Clearing element_ at the end is
  // what pending callbacks and a request in progress test to learn that the list was detached.
  if (v && e && e->find_scroll_animator() == animator.ptr()) v->remove_animation(e, animator.ptr());
  if (e) e->box_flags &= ~uint32_t(element::y_position_owned);
  element_.reset();
}

void vlist_ctl::initial_fill(view* v) {
  element_handle e(element_.ptr());
  // Scrolling by a distance, navigating and flinging set positioned too, so a list that was moved
  // before this callback ran is not thrown back to its starting place.
  if (positioned || !e || !v) return;
  positioned = true;
  bottom_anchored = e->get_style(v)->get_vertical_align(1) == 3;
  if (!bottom_anchored) {
    // The bar shows the whole list from the first fill on, though the offset stays.
    if (!scroll_down_by(v, 0, undefined, sliding_window_size)) scroll_to(v, e->get_scroll_position(v), false);
    return;
  }
  // A bottom-anchored list is filled upwards. With delta 0 the start stays undefined, so the
  // handler is not tied to an index. Content of 900 in a box of 300 then scrolls to 600, and
  // content shorter than the box to 0.
  scroll_up_by(v, 0, undefined, sliding_window_size);
  int32_t content = e->get_min_content_size().height, box = e->get_size().height;
  scroll_to(v, {0, content > box ? content - box : 0}, false);
}

// Returns how many element children the handler added, found by counting the buffer before and
// after and not taken from the reply. where is -1 for items before the buffer, 1 for items after
// it and 0 for a jump to start.
int32_t vlist_ctl::request_content(view* v, int32_t length, int32_t where, int32_t start) {
  element_handle e(element_.ptr());
  // A handler that navigates the list while it answers would otherwise ask again without end.
  if (!v || !e || answering) return 0;
  tool::value data = tool::value::make_map();
  data.set_map_item(vlist_request_key(u"length"), tool::value::make_int(length));
  data.set_map_item(vlist_request_key(u"start"), start == undefined ? tool::value() : tool::value::make_int(start));
  data.set_map_item(vlist_request_key(u"where"), tool::value::make_int(where));
  const int32_t before = buffer_count();
  tool::value reply;
  answering = true;
  bool handled = send_behavior_event(v, e.ptr(), content_required, length, e.ptr(), data, &reply);
  answering = false;
  // The handler may have detached the list or moved it to another element; the counters then stay
  // as they were.
  if (element_.ptr() != e.ptr()) return 0;
  const int32_t added = std::max(0, buffer_count() - before);
  // Either sign counts as an answer: items added by a handler that did not report the event
  // handled, or a handled event with no items, which can still update the counters below.
  if (!handled && added == 0) return 0;
  if (reply.is_map() || reply.type() == tool::value::t_object) {
    // The count on the side that was asked for is required, so leaving it out means nothing is
    // left there. The other side is optional, and after a jump (where 0) both are.
    read_vlist_reply_count(reply, {"moreafter", u"moreafter"}, where > 0, items_after);
    read_vlist_reply_count(reply, {"morebefore", u"morebefore"}, where < 0, items_before);
  }
  return added;
}

vlist_metrics vlist_ctl::metrics(view* v) {
  vlist_metrics m;
  element* e = element_.ptr();
  if (!e) return m;
  scroll_info info;
  e->get_scroll_info(v, info);
  m.content_height = tool::clamp_int32(std::llabs(int64_t(info.content.bottom) - info.content.top));
  m.viewport_height = info.viewport.height;
  const int32_t n = buffer_count();
  // Content shorter than a pixel an item still counts a pixel an item.
  if (n > 0) m.item_height = std::max(1, m.content_height / n);
  // Items outside the buffer are taken to have the buffer's average height: 40 items in 1000
  // pixels give 25 each, so 200 items before stand for 5000 pixels. The product is widened because
  // a large count would overflow 32 bits.
  m.height_before = int64_t(m.item_height) * items_before;
  m.height_after = int64_t(m.item_height) * items_after;
  return m;
}

void vlist_ctl::publish_position(view* v, int32_t y) {
  element* e = element_.ptr();
  if (!v || !e) return;
  v->refresh_element_area(e, gool::rect());
  // The element scrolls over the buffer only, so its offset is moved into the whole list. With
  // 5000 pixels before, 1000 buffered and 2500 after, offset 120 is shown as position 5120 in a
  // range of 8500.
  const vlist_metrics m = metrics(v);
  const int32_t range = tool::clamp_int32(m.height_before + m.content_height + m.height_after);
  const int32_t position = tool::clamp_int32(m.height_before + y);
  if (e->has_layout_data()) e->layout->scroll.set_vertical_range_and_position(v, e, {0, range}, m.viewport_height, position);
  v->refresh_element_area(e, gool::rect());
  send_scroll_event(v, e, event_scroll::scrolled, position, true, event_scroll::from_window_bars);
}

void vlist_ctl::scroll_to(view* v, gool::point p, bool flush) {
  element_handle e(element_.ptr());
  if (!v || !e) return;
  // Layout must be valid before the offset is applied. The position published at the end is read
  // back from the element, since that is where it really stands, which may differ from p.
  if (!e->is_layout_valid()) e->relayout_in_place(v, true);
  if (flush) v->flush_updates_for(e.ptr());
  e->scroll_to_point(v, p, e->scroll_setting_x(v, animator->elastic), e->scroll_setting_y(v, animator->elastic));
  publish_position(v, e->get_scroll_position(v).y);
}

bool vlist_ctl::scroll_up_by(view* v, int32_t delta, int32_t start, int32_t count) {
  element_handle e(element_.ptr());
  if (!v || !e) return false;
  positioned = true;
  e->ensure_layout(v);
  const gool::point at = e->get_scroll_position(v);
  int32_t y = at.y - delta;
  // Passing the top, or a delta of 0, asks for more items. From offset 20 with delta 50, a load
  // that inserts 600 pixels above corrects 20 to 620 and the result is 570. If nothing came, the
  // offset stops at 0 unless scroll_setting_y allows it to stay negative.
  if (y < 1 || delta == 0) {
    int32_t corrected = at.y;
    if (load_before(v, delta, start, count, corrected)) y = corrected - delta;
    else if (!e->scroll_setting_y(v, animator->elastic)) y = 0;
  }
  if (y == at.y) return false;
  scroll_to(v, {at.x, y}, false);
  return true;
}

bool vlist_ctl::scroll_down_by(view* v, int32_t delta, int32_t start, int32_t count) {
  element_handle e(element_.ptr());
  if (!v || !e) return false;
  positioned = true;
  e->ensure_layout(v);
  const gool::point at = e->get_scroll_position(v);
  int32_t y = at.y + delta;
  // Loads once less than delta is left below: content 1000, box 300 and offset 650 leave 50, so a
  // delta of 80 loads. With delta 0 this holds only while the content is shorter than the box, as
  // in the first fill of an empty buffer. Without new items the offset becomes the bottom, here
  // 700.
  if (e->get_min_content_size().height - e->get_size().height - at.y < delta) {
    int32_t corrected = at.y;
    y = load_after(v, delta, start, count, corrected) ? corrected + delta
                                                       : e->get_min_content_size().height - e->get_size().height;
  }
  if (y == at.y) return false;
  scroll_to(v, {at.x, y}, false);
  return true;
}

bool vlist_ctl::load_before(view* v, int32_t delta, int32_t start, int32_t count, int32_t& y) {
  element_handle e(element_.ptr());
  const int32_t top = vlist_child_top(v, e->get_first_element_child());
  const vlist_metrics m = metrics(v);
  if (count == undefined && m.viewport_height > 0) count = std::max(1, m.viewport_height / m.item_height);
  // A real scroll asks for the item just before the buffer. With delta 0 the start stays
  // undefined, which initial_fill and the jump to the end depend on.
  if (start == undefined && delta != 0) start = items_before - 1;
  int32_t n;
  {
    // The scope ends before the layout is dropped and rebuilt, so the handler's insertions are
    // complete when the new heights are measured.
    mutation_scope scope(v, e.ptr());
    n = request_content(v, count == undefined ? batch_size : count, -1, start);
  }
  if (n == 0 || element_.ptr() != e.ptr()) return false;
  e->drop_layout(v);
  e->relayout_in_place(v, true);
  // The n new items stand in front, so the old first child is now at index n, and the distance it
  // moved is the height inserted. Adding that to both the offset and the animator's target keeps
  // the picture still and a running scroll on course. With an empty buffer before the load there
  // is no such child and nothing shifts.
  if (element* anchor = e->nth_element_child(n)) {
    const int32_t shift = vlist_child_top(v, anchor) - top;
    y += shift;
    animator->target[1] += shift;
  }
  // Trimming comes after the measurement because it may remove the anchor itself. What it removes
  // lies below, so the offset needs no correction.
  trim_end(v);
  return true;
}

bool vlist_ctl::load_after(view* v, int32_t delta, int32_t start, int32_t count, int32_t& y) {
  element_handle e(element_.ptr());
  const vlist_metrics m = metrics(v);
  // The first index past the buffer: 300 items before and 100 buffered give 400.
  if (start == undefined && delta != 0) start = buffer_count() + items_before;
  if (count == undefined && m.viewport_height > 0) count = std::max(1, m.viewport_height / m.item_height);
  int32_t n;
  {
    mutation_scope scope(v, e.ptr());
    n = request_content(v, count == undefined ? batch_size : count, 1, start);
  }
  if (n == 0 || element_.ptr() != e.ptr()) return false;
  e->drop_layout(v);
  e->relayout_in_place(v, true);
  // Taken with the new items in place but before the trim, so the difference below is just the
  // height cut from the start. From 3000 down to 2400 gives -600, which moves the offset and the
  // animator's target back by the same amount. Without a trim it is 0.
  const int32_t remembered = e->get_min_content_size().height;
  if (int32_t excess = buffer_count() - sliding_window_size; excess > 0) {
    trim_start(v, excess);
    e->relayout_in_place(v, true);
  }
  const int32_t d = e->get_min_content_size().height - remembered;
  y += d;
  animator->target[1] += d;
  return true;
}

// Keeps the first sliding_window_size items and counts the removed ones as items after the buffer:
// 120 items with a window of 100 drop 20 and add 20 to items_after. Element indexes go through
// child_position because the removal works on child positions.
void vlist_ctl::trim_end(view* v) {
  element* e = element_.ptr();
  const int32_t excess = buffer_count() - sliding_window_size;
  if (excess <= 0) return;
  {
    mutation_scope scope(v, e);
    e->remove_children_range(e->child_position(e->nth_element_child(sliding_window_size)), e->child_count(), v);
  }
  e->relayout_in_place(v, true);
  items_after = std::min(max_count, items_after + excess);
}

// excess must be less than the buffer count, so that the child at that index exists and marks
// where removal stops. The caller has to lay out again and correct the offset, as load_after does.
void vlist_ctl::trim_start(view* v, int32_t excess) {
  element* e = element_.ptr();
  {
    mutation_scope scope(v, e);
    e->remove_children_range(0, e->child_position(e->nth_element_child(excess)), v);
  }
  items_before = std::min(max_count, items_before + excess);
}

bool vlist_ctl::navigate_to(view* v, int32_t index, float fraction) {
  element_handle e(element_.ptr());
  if (!v || !e) return false;
  positioned = true;
  // Holds the start back so that a jump near the end still has a batch to show. With total() 1000
  // and a batch of 50 the limit is 951, so index 990 loads from 951 and is then looked up as child
  // 39. This relies on the handler leaving item start as the buffer's first child.
  const int64_t limit = total() - batch_size + 1;
  const int32_t start = limit <= 0 ? 0 : int32_t(std::min<int64_t>(std::max(index, 0), limit));
  {
    mutation_scope scope(v, e.ptr());
    request_content(v, batch_size, 0, start);
  }
  if (element_.ptr() != e.ptr()) return false;
  if (!e->is_layout_valid()) e->relayout_in_place(v, true);
  v->flush_updates_for(e.ptr());
  int32_t y = 0;
  if (element* item = index >= start ? e->nth_element_child(index - start) : nullptr) {
    gool::rect box = item->border_box(v, 1);
    // fraction is how far into the item to scroll: a top of 780, a height of 20 and 0.5 give 790.
    y = int32_t(float(box.top) + fraction * float(box.height()));
  }
  scroll_to(v, {0, y}, true);
  return true;
}

bool vlist_ctl::set_scroll_position(view* v, int64_t p) {
  if (!v || !element_) return false;
  const vlist_metrics m = metrics(v);
  const int64_t ih = m.item_height;
  // Positions outside the buffer become an item index. At 25 pixels an item, with 200 items before
  // and 40 buffered, 2510 goes to item 100 with fraction 0.4, 5120 is offset 120 inside the
  // buffer, and 6100 goes to item 40 + 4 + 200 = 244.
  if (p < m.height_before) return navigate_to(v, tool::clamp_int32(p / ih), float(p % ih) / float(ih));
  if (p < m.height_before + m.content_height) {
    scroll_to(v, {0, int32_t(p - m.height_before)}, true);
    return true;
  }
  return navigate_to(v, tool::clamp_int32(buffer_count() + (p - (m.content_height + m.height_before)) / ih + items_before), 0);
}

std::pair<element*, element*> vlist_ctl::visible_items(view* v) {
  element* e = element_.ptr();
  if (!e) return {nullptr, nullptr};
  e->ensure_layout(v);
  gool::rect band = e->get_viewport_rect(v);
  const int32_t offset = e->get_scroll_position(v).y;
  // The viewport is moved by the scroll offset so that it can be compared with the items' boxes.
  band.top += offset;
  band.bottom += offset;
  element *first = nullptr, *last = nullptr, *partly = nullptr;
  for (element* c = e->get_first_element_child(); c; c = c->get_next_element_sibling()) {
    const gool::rect r = c->border_box(v, 1);
    if (r.height() <= 0) continue;
    if (r.top >= band.top && r.bottom <= band.bottom) {
      if (!first) first = c;
      last = c;
    } else if (std::max(r.top, band.top) <= std::min(r.bottom, band.bottom)) {
      // Used only when no item fits entirely, for instance one taller than the viewport. If
      // several are partly visible, the last one found is returned as both ends.
      partly = c;
    }
  }
  if (first) return {first, last};
  return {partly, partly};
}

int32_t vlist_ctl::visible_count(view* v) {
  auto [first, last] = visible_items(v);
  return first && last ? last->element_index() - first->element_index() + 1 : 0;
}

bool vlist_ctl::run_command(view* v, int code, int32_t position) {
  element_handle e(element_.ptr());
  if (!v || !e) return false;
  auto go_end = [&] {
    // Starts from an empty buffer with zero counts and asks for items before it with no start
    // index, leaving the handler to supply the end of the list and to say in morebefore how many
    // precede it.
    e->dispose_children(v);
    items_before = items_after = 0;
    scroll_up_by(v, 0, undefined, undefined);
    scroll_to(v, {0, e->get_min_content_size().height - e->get_size().height}, false);
    return true;
  };
  if (code == event_scroll::to_start) return navigate_to(v, 0, 0);
  if (code == event_scroll::to_end) return go_end();
  if (code == event_scroll::to_position) return set_scroll_position(v, position);
  if (code < event_scroll::step_forward || code > event_scroll::page_back) return false;
  auto [first, last] = visible_items(v);
  // With no visible item there is no index to count from, so only a step forward acts, by loading
  // the start.
  if (!first) return code == event_scroll::step_forward && navigate_to(v, 0, 0);
  const int64_t b = items_before, f = first->element_index(), l = last->element_index();
  const int64_t shown = l - f + 1, length = total();
  switch (code) {
    case event_scroll::step_forward:
      // With 200 items before, the first visible at 5 and 10 shown, a step goes to 206 as long as
      // 216 is below the total; otherwise it goes to the end.
      return shown + b + f + 1 < length ? navigate_to(v, int32_t(b + f + 1), 0) : go_end();
    case event_scroll::step_back: return navigate_to(v, int32_t(std::max<int64_t>(0, b + f - 1)), 0);
    case event_scroll::page_forward: {
      // The last visible item becomes the first: 200 before and buffer index 14 give 214. The
      // minimum of 1 keeps the page moving when that index is 0.
      const int64_t n = b + std::max<int64_t>(1, l);
      return length <= shown + n ? go_end() : navigate_to(v, int32_t(n), 0);
    }
    default:
      // A page back ends where the first visible item was: the buffer index counts.
      return navigate_to(v, int32_t(std::max<int64_t>(0, b + f - std::max<int64_t>(1, l - f))), 0);
  }
}

bool vlist_ctl::on_scroll(view* v, element* e, event& ev) {
  auto* record = dynamic_cast<event_scroll*>(&ev);
  if (!record || e != element_.ptr() || ev.is_sinking() || !record->is_vertical_scroll() ||
      record->source == event_scroll::from_animator)
    return false;
  return run_command(v, record->scroll_command, record->position);
}

bool vlist_ctl::on_gesture(view* v, element* e, event& ev) {
  auto* g = dynamic_cast<event_gesture*>(&ev);
  if (!g || !v || e != element_.ptr() || ev.is_sinking()) return false;
  if (g->get_type() == event_gesture::gesture_start) {
    // Times the fling's first step from the start of the gesture and not from whatever step an
    // earlier animation took last.
    animator->last_step_time = v->get_time();
    return false;
  }
  if (g->get_type() != event_gesture::gesture_swipe) return false;
  // At a vertical resolution of 192 a velocity of 960 becomes 1.92, the 1000 turning a rate per
  // second into one per millisecond.
  const float speed = g->velocity.y * float(v->get_resolution().y) / 96.0f / 1000.0f;
  if (speed == 0) return false;
  positioned = true;
  // Touch and touchpad flings keep their speed and run long; the others start slow and stop soon.
  const int source = int(g->device_kind);
  const bool keeps = source == 2 || source == 3 || source == 5;
  animator->velocity[1] = keeps ? speed : speed / 24.0f;
  animator->decay = keeps ? 0.97f : 0.86f;
  animator->elastic = keeps;
  animator->mode[1] = scroll_animator::fling;
  // If the list's animator is already running it picks up the new speed and mode where it is;
  // another animator is removed first so that two do not move the same element.
  if (scroll_animator* running = e->find_scroll_animator(); running != animator.ptr()) {
    if (running) v->remove_animation(e, running);
    v->start_element_animation(e, animator.ptr());
  }
  return true;
}

bool vlist_ctl::load_at_edge(view* v, bool top) {
  element_handle e(element_.ptr());
  if (!v || !e || (top ? items_before : items_after) <= 0) return false;
  const vlist_metrics m = metrics(v);
  // Loads about two viewports at once, so a moving scroll does not stop for each item: 300 pixels
  // at 25 an item ask for 24.
  const int32_t count = m.viewport_height > 0 ? std::max(2, 2 * m.viewport_height / m.item_height) : batch_size;
  gool::point at = e->get_scroll_position(v);
  const bool came = top ? load_before(v, 1, items_before - 1, count, at.y)
                        : load_after(v, 1, buffer_count() + items_before, count, at.y);
  // The load has already corrected at.y for the items inserted or trimmed, so applying it keeps
  // the same items in view while the animation goes on.
  if (came) e->scroll_to_point(v, at);
  return came;
}

bool vlist_ctl::check_scroll_limits(view*, element*, int) { return true; }

bool vlist_ctl::on_scroll_to(view* v, element* e, gool::point delta) {
  if (e != element_.ptr() || !v) return false;
  positioned = true;
  animator->scroll_by(v, e, {float(delta.x), float(delta.y)});
  return true;
}

void vlist_ctl::on_size(view* v, element* e) {
  if (!v || e != element_.ptr() || buffer_count() == 0) return;
  tool::handle<vlist_ctl> self(this);
  tool::weak_handle<view> in(v);
  v->post_callback([self, in] {
    tool::handle<view> alive = in.lock();
    element* list = self->list_element();
    if (!alive || !list) return;
    const gool::point at = list->get_scroll_position(alive.ptr());
    const int32_t h = list->get_size().height, c = list->get_min_content_size().height;
    // Pulls the offset back when the resized box would reach past the content: content 1000, a box
    // grown to 500 and offset 600 give 500.
    const int32_t y = c < h + at.y ? c - h : std::max(0, at.y);
    self->scroll_to(alive.ptr(), {at.x, y}, false);
  });
}

// Sets the bar in items, unlike publish_position, which uses pixels: the range is total(), the
// page is the visible count and the position is the first visible item's index in the whole list.
// The next publish_position puts pixels back.
void vlist_ctl::set_bar_in_items(view* v) {
  element* e = element_.ptr();
  if (!v || !e) return;
  auto [first, last] = visible_items(v);
  const int32_t shown = std::max(1, visible_count(v));
  const int32_t position = tool::clamp_int32(int64_t(items_before) + (first ? first->element_index() : 0));
  if (e->has_layout_data())
    e->layout->scroll.set_vertical_range_and_position(v, e, {0, tool::clamp_int32(total())}, shown, position);
  v->refresh_element_area(e, gool::rect());
}

bool vlist_ctl::set_outside_count(int32_t vlist_ctl::*counter, int32_t n) {
  view* v = list_view();
  if (!v || n < 0 || n > max_count) return false;
  // An unchanged count still succeeds but leaves the bar alone.
  if (this->*counter != n) {
    this->*counter = n;
    set_bar_in_items(v);
  }
  return true;
}

bool vlist_ctl::set_sliding_window(int32_t n) {
  if (n < 0) return false;
  // 0 restores both defaults; otherwise a batch is half the window, so 200 gives 100. The buffer
  // is not trimmed here but by a later load that finds it over the window.
  sliding_window_size = n == 0 ? default_window : n;
  batch_size = n == 0 ? default_batch : n / 2;
  return true;
}

void register_vlist_behavior(const char* name) { register_factory_of<vlist_ctl_factory>(name); }

}  // namespace html::behavior
