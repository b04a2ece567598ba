// The marquee: its settings, its steps and the pointer's steering.
#include "html/behaviors/marquee_ctl.h"

#include <algorithm>
#include <iterator>

#include "html/behaviors/behavior_settings.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/style/style.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"
#include "tool/delegate.h"

namespace html::behavior {

namespace {

// Milliseconds from start to the first step; a 0 there would mean there is nothing to run.
constexpr uint32_t marquee_first_step = 16;
// While the pointer holds the marquee still, step returns this instead of 0, since 0 would end the
// animation and nothing would then notice that the override had changed.
constexpr uint32_t marquee_paused_step = 48;
// The mouse-leave record may arrive marked handled.
constexpr int marquee_handled_bit = 0x10000;
constexpr int32_t marquee_flow_horizontal = 2, marquee_flow_horizontal_wrap = 3;

// Milliseconds a step at the speed: 1 slow, 2 normal, 3 fast; 0 (the end) for anything else.
uint32_t marquee_delay(int32_t speed) {
  switch (speed) {
    case 1: return 48;
    case 2: return 32;
    case 3: return 16;
    default: return 0;
  }
}

// Speed and direction overrides of the pointer's eighth of the element, from the start edge.
struct marquee_zone {
  int32_t speed, direction;
};
// Speed 0 pauses; direction 1 moves ahead and 0 back, the same values step compares
// direction_override with.
constexpr marquee_zone marquee_zones[] = {{3, 0}, {2, 0}, {1, 0}, {0, 0}, {0, 0}, {1, 1}, {2, 1}, {3, 1}};
constexpr marquee_zone marquee_zone_outside = {0, 1};

// An optionally signed decimal integer, saturated to 32 bits (never the not-set value); a text
// that starts with no digit gives nothing.
bool parse_play_count(tool::wchars text, int32_t& out) {
  size_t i = 0;
  while (i < text.length && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = i < text.length && text[i] == '-';
  if (i < text.length && (text[i] == '-' || text[i] == '+')) ++i;
  if (i >= text.length || text[i] < '0' || text[i] > '9') return false;
  int64_t n = 0;
  // Saturating at each digit keeps n * 10 + 9 far inside 64 bits however long the text is. The
  // sign is applied afterwards, so the lowest result is -INT32_MAX, one above not_set. Text after
  // the digits is ignored: "12x" gives 12.
  for (; i < text.length && text[i] >= '0' && text[i] <= '9'; ++i) n = std::min<int64_t>(n * 10 + (text[i] - '0'), INT32_MAX);
  out = int32_t(negative ? -n : n);
  return true;
}

bool setting_is(const tool::ustring& value, tool::wchars word) { return value.to_slice() == word; }

constexpr factory_row marquee_factory_rows[] = {
    {"sticky-scroll", register_factory_of<sticky_scroll_ctl_factory>},
    {"marquee", register_factory_of<marquee_ctl_factory>},
};

}  // namespace

bool marquee_animation::is_stoppable(view*, element*) { return !owner || owner->play_count == marquee_ctl::not_set; }

uint32_t marquee_animation::start(view* v, element* e, const style*, const style*) {
  if (!owner) return 0;
  e->ensure_layout(v);
  return marquee_first_step;
}

uint32_t marquee_animation::step(view* v, element* e, uint32_t) { return owner ? owner->step(v, e) : 0; }

marquee_ctl::marquee_ctl() : animation_(new marquee_animation(this)) {}

// The view may still hold the animation through its own handle, so the back pointer is cleared
// here; start and step then return 0.
marquee_ctl::~marquee_ctl() { animation_->owner = nullptr; }

bool marquee_ctl::attach(view* v, element* e) {
  element_ = e;
  configure(v, e);
  return true;
}

void marquee_ctl::detach(view* v, element* e) {
  if (e->has_layout_data()) {
    e->layout->scroll.x = e->layout->scroll.requested_x = 0;
    e->layout->scroll.y = e->layout->scroll.requested_y = 0;
  }
  if (v) v->remove_animation(e, animation_.ptr());
  element_.reset();
}

void marquee_ctl::configure(view* v, element* e) {
  tool::ustring value;
  const html::style* computed = e->get_style(v);
  read_attribute(e, "marquee", value);
  if (setting_is(value, u"horizontal")) horizontal = true;
  else if (setting_is(value, u"vertical")) horizontal = false;
  else
    horizontal = computed->flow == marquee_flow_horizontal || computed->flow == marquee_flow_horizontal_wrap ||
                 computed->overflow_y < 1;
  // The shared buffer is emptied before each further read, so a missing attribute cannot be taken
  // for the previous one's text.
  read_attribute(e, "marquee-direction", value = {});
  forward = !setting_is(value, u"reverse");
  // The axis scrolls with no bar.
  e->set_style_property(v, tool::chars(horizontal ? "overflow-x" : "overflow-y"), u"hidden-scroll");
  read_attribute(e, "marquee-speed", value = {});
  speed = setting_is(value, u"slow") ? 1 : setting_is(value, u"fast") ? 3 : 2;
  // A missing, empty, "infinite" or non-numeric count stays not_set, which draw_content and step
  // count as default_passes and which makes the animation stoppable.
  play_count = not_set;
  if (read_attribute(e, "marquee-play-count", value = {}) && !value.is_empty() && !setting_is(value, u"infinite"))
    parse_play_count(value.to_slice(), play_count);
  read_attribute(e, "marquee-style", value = {});
  // Any other text leaves scroll_style as it was; step treats not_set like style_scroll.
  if (setting_is(value, u"scroll")) scroll_style = style_scroll;
  else if (setting_is(value, u"slide")) scroll_style = style_slide;
  else if (setting_is(value, u"alternate")) scroll_style = style_alternate;
}

// Searches the element's own animation list, so there is no separate flag to keep in step with the
// view.
bool marquee_ctl::is_running() const {
  if (!element_) return false;
  for (animation* a = element_->animations.ptr(); a; a = a->next.ptr())
    if (a == animation_.ptr()) return true;
  return false;
}

bool marquee_ctl::draw_content(view* v, gool::graphics*, element*, gool::point) {
  // A marquee that has played its passes stays still until the pointer steers it.
  int32_t limit = play_count == not_set ? default_passes : play_count;
  // Painting is what gets the marquee going. The start is posted, not made in the middle of
  // drawing. A zero or negative play count never passes this test.
  if (element_ && !is_running() && play_count != 0 && passes < limit) {
    using starter = tool::delegate_impl<marquee_ctl, bool (marquee_ctl::*)(view*), tool::delegate_data_1<view*>>;
    v->post_functor(new starter(this, &marquee_ctl::start_animation, {v}), true);
  }
  return false;
}

bool marquee_ctl::start_animation(view* v) {
  // Several draws may each have queued a start before the first one ran, and the element may have
  // been detached since, so both are checked again.
  if (element_ && !is_running()) v->start_element_animation(element_.ptr(), animation_.ptr());
  return true;
}

uint32_t marquee_ctl::step(view* v, element* e) {
  int32_t active_speed = speed_override != not_set ? speed_override : speed;
  if (active_speed == 0) return marquee_paused_step;
  bool ahead = direction_override != not_steering ? direction_override == 1 : forward;
  if (!e->has_layout_data()) e->ensure_layout(v);
  gool::rect box = e->padding_box(v, 0);
  int64_t size = horizontal ? box.width() : box.height();
  int64_t content = horizontal ? e->get_max_content_width(v) : e->get_max_content_height(v);
  // A reference into the live layout, which is why the layout is ensured above; it is written only
  // once the step is known to go ahead.
  int32_t& at = horizontal ? e->layout->scroll.x : e->layout->scroll.y;
  int64_t p = at;
  bool pass = false;
  if (ahead) {
    // With a box of 200 and content of 500, scroll runs ahead to 500, until the content has left,
    // and re-enters at -200. Slide ends its pass at 300, when the content's end shows, then also
    // jumps to -200. Alternate does not jump but flips forward.
    int64_t end = scroll_style == style_scroll || scroll_style == not_set ? content : content - size;
    pass = p + 1 > end;
    p = pass && scroll_style != style_alternate ? -size : p + 1;
  } else {
    int64_t start = scroll_style == style_scroll || scroll_style == not_set ? -size : 0;
    pass = p - 1 < start;
    p = pass && scroll_style != style_alternate ? content : p - 1;
  }
  if (pass) {
    // Passes are counted while the pointer steers too, with no limit applied, hence the guard
    // against overflow.
    if (passes < INT32_MAX) ++passes;
    if (scroll_style == style_alternate) forward = !forward;
  }
  int32_t limit = play_count == not_set ? default_passes : play_count;
  // Returning before the position is written leaves a finished marquee where its last pass ended,
  // without the jump to the other side. Steering suspends the limit; once the pointer leaves, a
  // spent marquee ends at its next pending step.
  if (direction_override == not_steering && passes >= limit) return 0;
  at = int32_t(std::clamp<int64_t>(p, INT32_MIN + 1, INT32_MAX));
  (horizontal ? e->layout->scroll.requested_x : e->layout->scroll.requested_y) = at;
  v->refresh_element_area(e, {});
  return marquee_delay(active_speed);
}

// Only records overrides, which the next step reads; it always returns false, so the event is
// never claimed.
bool marquee_ctl::on_mouse(view* v, element* e, event& ev) {
  if (ev.is_sinking()) return false;
  int code = ev.get_type() & ~marquee_handled_bit;
  if (code == event_mouse::mouse_leave) {
    direction_override = not_steering;
    speed_override = not_set;
    return false;
  }
  if (code != event_mouse::mouse_move) return false;
  gool::rect box = e->padding_box(v, 4);
  gool::point at = ev.get_view_position();
  int64_t size = horizontal ? box.width() : box.height();
  // An element of no size gives the pointer nothing to steer by.
  if (size <= 0) {
    direction_override = not_steering;
    speed_override = not_set;
    return false;
  }
  int64_t c = horizontal ? at.x - box.left : at.y - box.top;
  // In a box 400 wide, a pointer at 60 gives 60 * 8 / 400 = 1: normal speed, backwards. At 400 it
  // gives 8, past the table, so the outside entry pauses the marquee.
  int64_t zone = c * 8 / size;
  marquee_zone z = zone >= 0 && zone < int64_t(std::size(marquee_zones)) ? marquee_zones[zone] : marquee_zone_outside;
  speed_override = z.speed;
  direction_override = z.direction;
  return false;
}

void register_marquee_behaviors(const char* name) {
  register_factory_row({marquee_factory_rows, std::size(marquee_factory_rows)}, name);
}

}  // namespace html::behavior
