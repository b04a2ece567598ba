// The date input's structure and value: the caption and button it keeps, the caption's mask in
// the locale's order, the value moved between the control and the caption, and the factory.
#include "html/behaviors/caption_child.h"
#include "html/behaviors/calendar_ctl.h"
#include "html/behaviors/date_ctl.h"
#include "html/behaviors/zone_offset.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/update_queue.h"
#include "html/view/view.h"
#include "tool/time/date_format.h"

namespace html::behavior {

namespace {

constexpr int date_rebuild_update = 5;
// A date value of a date only, read in local time, as the calendar gives it.
constexpr uint32_t date_value_units = 0x11;

enum date_field : int { day_field = 0, month_field = 1, year_field = 2 };

tool::value date_mask_group(int min, int max, int width, const char16_t* span_class) {
  tool::value g = tool::value::make_map();
  auto set = [&g](const char16_t* key, const tool::value& item) { g.set_map_item(tool::value::make_string(key), item); };
  set(u"type", tool::value::make_string(u"integer"));
  if (min) set(u"min", tool::value::make_int(min));
  if (max) set(u"max", tool::value::make_int(max));
  set(u"width", tool::value::make_int(width));
  set(u"leading-zero", tool::value::make_bool(true));
  set(u"class", tool::value::make_string(span_class));
  return g;
}

// Marks a generated child as no tab stop: only the date input takes part in tab navigation.
void flag_date_child(element* child) { child->state |= state::out_of_tab_order; }

int32_t date_field_value(const calendar_date& d, int field) { return field == day_field ? d.day : field == month_field ? d.month : d.year; }

}  // namespace

int date_ctl::get_type() const { return control_type::date; }

bool date_ctl::is_focusable(const element* e) const { return !e->attributes.has(attribute::id_disabled); }

void date_ctl::group_indices(element* e, int (&day_month_year)[3]) const {
  switch (tool::locale_date_order(e->get_lang().to_slice()).order) {
    case 0: day_month_year[day_field] = 1, day_month_year[month_field] = 0, day_month_year[year_field] = 2; break;
    case 2: day_month_year[day_field] = 2, day_month_year[month_field] = 1, day_month_year[year_field] = 0; break;
    default: day_month_year[day_field] = 0, day_month_year[month_field] = 1, day_month_year[year_field] = 2; break;
  }
}

void date_ctl::build_structure(view* v, element* e) {
  element* caption = caption_of(v, e);
  element* button = first_button_child(v, e);
  int captions = 0;
  for (element* c = e->get_first_element_child(); c; c = c->get_next_element_sibling()) captions += c->tag_id() == tag::id_caption;
  if (e->element_child_count() == 2 && captions == 1 && button) {
    flag_date_child(caption);
    flag_date_child(button);
    caption->get_style(v);
  } else {
    e->dispose_children(v);
    element_handle made_caption(new element(tag::id_caption));
    e->append_child(node_handle(made_caption.ptr()), v);
    flag_date_child(made_caption.ptr());
    made_caption->get_style(v);
    element_handle made_button(new element(tag::id_button));
    e->append_child(node_handle(made_button.ptr()), v);
    flag_date_child(made_button.ptr());
    v->request_update(e, date_rebuild_update);
    caption = made_caption.ptr();
  }
  tool::date_order order = tool::locale_date_order(e->get_lang().to_slice());
  int at[3];
  group_indices(e, at);
  tool::value groups[3];
  groups[at[day_field]] = date_mask_group(1, 31, 2, u"day");
  groups[at[month_field]] = date_mask_group(1, 12, 2, u"month");
  groups[at[year_field]] = date_mask_group(0, 0, 4, u"year");
  tool::value separator = tool::value::make_string(tool::ustring::construct_fill(order.separator ? order.separator : u'/', 1));
  tool::value mask = tool::value::make_array(0);
  for (int i = 0; i < 3; ++i) {
    if (i) mask.push(separator);
    mask.push(groups[i]);
  }
  tool::value ignored;
  element_handle hold(caption);
  v->call_behavior_method_by_name(caption, tool::chars("mask"), {&mask, 1}, ignored);
}

bool date_ctl::attach(view* v, element* e) {
  zone_offset = zone_offset_of(e);
  date = calendar_date{0, 0, 0, zone_offset};
  date_at_open = date;
  build_structure(v, e);
  e->set_state(v, state::invalid);
  tool::ustring text;
  if (e->attributes.try_get(attribute::id_value, text) && date.parse(text.c_str())) show_date(v, e, date);
  return true;
}

void date_ctl::show_date(view* v, element* e, const calendar_date& d) {
  element* caption = caption_of(v, e);
  if (!caption) return;
  date = d;
  element_handle hold(caption);
  if (!date.is_valid()) {
    e->set_state(v, state::invalid);
    v->set_element_value(caption, tool::value());
    return;
  }
  e->clear_state(v, state::invalid);
  int at[3];
  group_indices(e, at);
  tool::value items[3];
  for (int f = 0; f < 3; ++f) items[at[f]] = tool::value::make_int(date_field_value(date, f));
  v->set_element_value(caption, tool::value::make_array_of({items, 3}));
}

bool date_ctl::read_caption(view* v, element* e, calendar_date& out) {
  element* caption = caption_of(v, e);
  tool::value shown;
  if (!caption || !v->get_element_value(caption, shown) || !shown.is_array()) return false;
  tool::slice<tool::value> items = shown.array_items();
  if (items.length != 3) return false;
  int at[3];
  group_indices(e, at);
  int32_t* fields[3] = {&out.day, &out.month, &out.year};
  int field_at[3];
  for (int f = 0; f < 3; ++f) field_at[at[f]] = f;
  for (int i = 0; i < 3; ++i) {
    if (items[size_t(i)].is_undefined()) return false;
    *fields[field_at[i]] = int32_t(items[size_t(i)].get_int());
  }
  date = out;
  return date.is_valid();
}

bool date_ctl::set_value(view* v, element* e, const tool::value& val) {
  int64_t zone = zone_offset_of(e);
  calendar_date d{0, 0, 0, zone_offset};
  if (val.type() == tool::value::t_date) {
    tool::date_time t{int64_t(val.get_int()), 0};
    if (!__builtin_add_overflow(t.ticks, zone, &t.ticks)) {
      tool::date_time::parts p = t.to_parts();
      d = calendar_date{p.year, p.month, p.day, zone_offset};
    }
  } else if (val.is_string()) {
    d.parse(val.get_string().c_str());
  }
  show_date(v, e, d);
  return true;
}

bool date_ctl::get_value(view*, element*, tool::value& out) {
  // A day the month does not have (31 April) is no value rather than the day it would carry to.
  out = date.is_valid() ? tool::value::make_date(date.to_date_time().ticks, date_value_units) : tool::value();
  return true;
}

void date_ctl::on_language_changed(view* v, element* e) {
  calendar_date kept = date;
  e->dispose_children(v);
  build_structure(v, e);
  show_date(v, e, kept);
  v->request_update(e, date_rebuild_update);
}

bool date_ctl::call_method_by_name(view* v, element* e, tool::chars name, const tool::value*, size_t argc,
                                   tool::value& out) {
  if (argc != 0) return false;
  if (name == tool::chars("today") || name == tool::chars("now")) {
    // The zone read now: the machine's offset may have changed since attach (daylight saving).
    calendar_date today{0, 0, 0, zone_offset_of(e)};
    today.set_today();
    today.zone_offset = zone_offset;
    show_date(v, e, today);
  } else if (name == tool::chars("showPopup")) {
    show_popup(v, e);
  } else {
    return false;
  }
  out = tool::value::make_bool(true);
  return true;
}

}  // namespace html::behavior
