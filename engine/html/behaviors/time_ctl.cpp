// The time input's content and value: attach builds the caption and the two buttons once and
// shows the "value" attribute's time; values set by script or attribute change the time without
// an event; the value read is a date value of today's date in the element's zone at that time.
#include "html/behaviors/time_ctl.h"

#include "html/behaviors/caption_child.h"
#include "html/behaviors/masked_edit.h"
#include "html/behaviors/behavior_settings.h"
#include "html/behaviors/masked_edit.h"
#include "html/behaviors/zone_offset.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/view.h"
#include "tool/text/string_convert.h"

namespace html::behavior {

namespace {

// Date values of hours and minutes, or of hours, minutes and seconds, in local time.
constexpr uint32_t time_units_minutes = 0x12, time_units_seconds = 0x16;
constexpr int time_attach_update = 4, time_rebuild_update = 5;

bool has_time_children(element* e) {
  auto child_is = [e](int n, uint32_t tag) {
    element* c = e->nth_element_child(n);
    return c && c->tag_id() == tag;
  };
  return e->element_child_count() == 3 && child_is(0, tag::id_caption) && child_is(1, tag::id_button) &&
         child_is(2, tag::id_button);
}

element_handle append_time_child(view* v, element* e, uint32_t tag) {
  element_handle child(new element(tag));
  child->state |= state::out_of_tab_order;
  e->append_child(node_handle(child.ptr()), v);
  return child;
}

// The parts of the instant in the zone; false when the sum overflows.
bool zoned_parts(int64_t utc_ticks, int64_t zone_offset, tool::date_time::parts& out) {
  tool::date_time t;
  if (__builtin_add_overflow(utc_ticks, zone_offset, &t.ticks)) return false;
  out = t.to_parts();
  return true;
}

}  // namespace

bool time_ctl::attach(view* v, element* e) {
  zone_offset = zone_offset_of(e);
  time = unset_time();
  build_content(v, e);
  tool::ustring text = e->attributes.get(attribute::id_value);
  if (!text.is_empty()) {
    clock_time read = unset_time();
    if (read.parse(text.c_str())) show_time(v, e, read);
    else time = read;
  }
  v->request_update(e, time_attach_update);
  return true;
}

bool time_ctl::instant_on(const tool::date_time::parts& day, const clock_time& t, tool::date_time& out) {
  tool::date_time::parts p;
  p.year = day.year;
  p.month = day.month;
  p.day = day.day;
  p.hour = t.hour;
  p.minute = t.minute;
  p.second = t.second;
  return tool::date_time::from_parts(p, out);
}

bool time_ctl::is_focusable(const element* e) const { return !e->attributes.has(attribute::id_disabled); }

void time_ctl::build_content(view* v, element* e) {
  if (has_time_children(e)) return;
  e->remove_children_range(0, int(e->children.length()), v);
  element_handle caption = append_time_child(v, e, tag::id_caption);
  caption->get_style(v);
  tool::value mask = build_mask(time_layout::of(e)), ignored;
  v->call_behavior_method_by_name(caption.ptr(), tool::chars("mask"), {&mask, 1}, ignored);
  append_time_child(v, e, tag::id_button)->set_attribute(attribute::id_class, tool::ustring(u"plus"), v);
  append_time_child(v, e, tag::id_button)->set_attribute(attribute::id_class, tool::ustring(u"minus"), v);
}

void time_ctl::show_time(view* v, element* e, const clock_time& t) {
  element_handle caption(caption_of(v, e));
  if (!caption) return;
  time = t;
  v->set_element_value(caption.ptr(), is_empty_time(t) ? tool::value() : time_to_group_values(time_layout::of(e), t));
}

void time_ctl::apply_time(view* v, element* e, const clock_time& t) {
  show_time(v, e, t);
  time = t;
  v->refresh_element_area(e, gool::rect());
  e->drop_layout(v);
  e->ensure_layout(v);
  v->refresh_element_area(e, gool::rect());
}

bool time_ctl::read_time(view* v, element* e, clock_time& out) const {
  element* caption = caption_of(v, e);
  tool::value shown;
  if (!caption || !v->get_element_value(caption, shown)) return false;
  tool::value values = masked_edit_ctl::plain(shown);
  if (!values.is_array()) return false;
  group_values_to_time(time_layout::of(e), values, out);
  return !is_empty_time(out);
}

bool time_ctl::set_value(view* v, element* e, const tool::value& val) {
  clock_time t = unset_time();
  tool::date_time::parts p;
  if (val.type() == tool::value::t_date) {
    if (zoned_parts(val.get_int(), zone_offset, p)) t = clock_time{p.hour, p.minute, p.second, zone_offset};
  } else if (val.is_string()) {
    t.parse(val.get_string().c_str());
  }
  apply_time(v, e, t);
  return true;
}

bool time_ctl::get_value(view*, element* e, tool::value& out) {
  tool::date_time::parts today;
  tool::date_time at;
  int64_t ticks = 0;
  // The date in the zone at the time, as if UTC, moved back by the zone's offset.
  if (!zoned_parts(tool::date_time::now_utc().ticks, zone_offset, today) || !instant_on(today, time, at) ||
      __builtin_sub_overflow(at.ticks, time.zone_offset, &ticks)) {
    // A time the ticks cannot hold is empty.
    out = tool::value();
    return true;
  }
  out = tool::value::make_date(ticks, time_layout::of(e).seconds ? time_units_seconds : time_units_minutes);
  return true;
}

bool time_ctl::call_method_by_name(view* v, element* e, tool::chars name, const tool::value*, size_t argc, tool::value&) {
  if (name != tool::chars("now") || argc != 0) return false;
  clock_time t = unset_time();
  t.set_now();
  apply_time(v, e, t);
  return true;
}

void time_ctl::on_language_changed(view* v, element* e) {
  clock_time kept = time;
  e->remove_children_range(0, int(e->children.length()), v);
  build_content(v, e);
  show_time(v, e, kept);
  v->request_update(e, time_rebuild_update);
}

}  // namespace html::behavior
