// What the date input does with its children's behavior events, seen while they sink: the
// caption's "change" and group steps, and the drop-down calendar's "change". Steps move a group
// with calendar carry (the day before the 1st is the previous month's last) and wrap months and
// days; only the stepped group changes. The outside sees only the input's own "change".
#include <algorithm>
#include <cstdint>

#include "html/behaviors/behavior_events.h"
#include "html/behaviors/calendar_views.h"
#include "html/behaviors/caption_child.h"
#include "html/behaviors/date_ctl.h"
#include "html/dom/element.h"
#include "html/dom/selector_query.h"
#include "html/markup/attribute_names.h"
#include "html/view/event.h"
#include "html/view/event_focus.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

constexpr int date_group_step = 20;
constexpr int date_close_popup = 0x9E;
constexpr int date_reason_click = 0, date_reason_keyboard = 1;
constexpr int32_t date_last_year = 9999;

bool is_date_item_number(const tool::value& item) {
  return item.type() == tool::value::t_int || item.type() == tool::value::t_int64 || item.type() == tool::value::t_float;
}

int32_t date_item_or(const tool::value& item, int32_t fallback) {
  if (!is_date_item_number(item)) return fallback;
  int64_t n = item.get_int();
  return n < INT32_MIN || n > INT32_MAX ? fallback : int32_t(n);
}

// The day next to the date's (by one day, either way), read after the calendar's carry.
int32_t neighbour_date_day(int32_t year, int32_t month, int32_t day, int direction) {
  int32_t next;
  if (__builtin_add_overflow(day, direction, &next)) return day;
  return carried_date(year, month, next, 0).day;
}

int32_t stepped_date_year(int32_t year, int step) {
  switch (step) {
    case -2: return 0;
    case -1: return year > 0 ? std::min(year, date_last_year + 1) - 1 : 0;
    case 1: return year < date_last_year ? std::max(year, -1) + 1 : date_last_year;
    default: return date_last_year;
  }
}

int32_t stepped_date_month(int32_t month, bool empty, int step) {
  switch (step) {
    case -2: return 1;
    case -1: return empty ? 1 : month <= 1 || month > 12 ? 12 : month - 1;
    case 1: return empty ? 12 : month >= 12 || month < 1 ? 1 : month + 1;
    default: return 12;
  }
}

int32_t stepped_date_day(int32_t year, int32_t month, int32_t day, bool empty, int step) {
  int32_t last = tool::days_in_month(year, month);
  switch (step) {
    case -2: return 1;
    case -1: return empty ? 1 : neighbour_date_day(year, month, day, -1);
    case 1: return empty ? last : neighbour_date_day(year, month, day, 1);
    default: return last;
  }
}

}  // namespace

bool date_ctl::on_event(view* v, element* e, event& ev) {
  if (!ev.is_sinking()) return false;
  element* target = ev.target.ptr();
  if (!target) return false;
  if (ev.get_type() == date_group_step && target == caption_of(v, e)) return on_group_step(v, e, ev);
  if (ev.get_type() != behavior_code::change || target == e) return false;
  if (target == caption_of(v, e)) return on_caption_change(v, e);
  element* popup = get_popup(v, e, false);
  if (popup && target == popup->get_first_element_child()) return on_calendar_change(v, e, ev);
  return true;
}

bool date_ctl::on_caption_change(view* v, element* e) {
  element_handle hold(e);
  if (!date.is_complete()) {
    date.year = date.month = date.day = 0;
  } else {
    calendar_date read{0, 0, 0, zone_offset};
    bool valid = read_caption(v, e, read);
    date = read;
    if (valid == e->has_state(state::invalid)) valid ? e->clear_state(v, state::invalid) : e->set_state(v, state::invalid);
  }
  post_behavior_event(v, e, behavior_code::change, date_reason_keyboard, e);
  return true;
}

bool date_ctl::on_group_step(view* v, element* e, event& ev) {
  tool::value payload = ev.get_data();
  if (!payload.is_array() || payload.array_items().length != 3) return false;
  uint32_t reason = uint32_t(ev.get_reason());
  int group = int(reason & 0xFFFF);
  int step = int16_t(uint16_t(reason >> 16));
  if (group > 2 || step < -2 || step > 2 || step == 0) return false;
  int at[3];
  group_indices(e, at);
  tool::slice<tool::value> items = payload.array_items();
  const tool::value& stepped = items[size_t(group)];
  bool empty = !is_date_item_number(stepped);
  int32_t year = date_item_or(items[size_t(at[2])], tool::date_time::now_utc().to_parts().year);
  int32_t month = date_item_or(items[size_t(at[1])], 1);
  int32_t day = date_item_or(items[size_t(at[0])], 1);
  int32_t value = group == at[2]   ? stepped_date_year(year, step)
                  : group == at[1] ? stepped_date_month(month, empty, step)
                                   : stepped_date_day(year, month, day, empty, step);
  tool::value answer = tool::value::make_array(0);
  for (size_t i = 0; i < 3; ++i) answer.push(i == size_t(group) ? tool::value::make_int(value) : items[i]);
  ev.set_data(answer);
  // The caption's own "change" after the step becomes the input's one; this only reads the value.
  element_handle hold(e);
  tool::handle<date_ctl> self(this);
  v->post_callback([self, v, hold] {
    calendar_date read{0, 0, 0, self->zone_offset};
    self->read_caption(v, hold.ptr(), read);
    self->date = read;
  });
  return true;
}

bool date_ctl::on_calendar_change(view* v, element* e, event& ev) {
  element_handle hold(e);
  element_handle popup(get_popup(v, e, false));
  if (!is_readonly(e)) {
    calendar_date picked{0, 0, 0, zone_offset};
    if (element* cell = select_first(v, popup.ptr(), u"td:current", false, false)) {
      picked.parse(cell->attributes.get(attribute::id_value).c_str());
      show_date(v, e, picked);
    }
  }
  int reason = ev.get_reason();
  if (reason == date_reason_click) {
    post_behavior_event(v, popup.ptr(), date_close_popup, 0, popup.ptr());
    v->set_focus_guarded(e, event_focus::by_code, false);
    mirror_focus(v, e, true, event_focus::by_code);
  }
  // The calendar's own event goes no further: the input's "change" stands for it.
  post_behavior_event(v, e, behavior_code::change, reason, e);
  ev.code |= event::code_bit_17;
  return true;
}

}  // namespace html::behavior
