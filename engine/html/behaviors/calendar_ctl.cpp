// The calendar's life and value: attach builds the views and shows the "value" attribute's date
// (today when it names no day), values set by script or attribute change the date without an
// event, and zoom requests, posted by the views, switch views when they arrive.
#include "html/behaviors/calendar_ctl.h"

#include <algorithm>
#include <iterator>

#include "html/behaviors/behavior_events.h"
#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/date_ctl.h"
#include "html/behaviors/time_ctl.h"
#include "html/behaviors/zone_offset.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/event.h"
#include "html/view/update_queue.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

// The event the calendar posts to itself to change the zoom. Its reason carries the direction: a
// number of levels to zoom out, or 0 to zoom in by one.
constexpr int zoom_request = behavior_code::activate;
constexpr int rebuild_update = 5;
// A date value of a date only, read in local time.
constexpr uint32_t local_date_units = 0x11;

// Indexed by the calendar_mode values, so the order must stay days 0, months 1, years 2, century
// 3.
constexpr const char16_t* mode_names[] = {u"days", u"months", u"years", u"century"};

// The mode a name gives; -1 for any other text.
int mode_of_name(tool::wchars name) {
  for (int i = 0; i < 4; ++i)
    if (name == tool::wchars(mode_names[i])) return i;
  return -1;
}

// The element whose "timezone" the calendar reads: a date input's, for its drop-down's calendar.
element* zone_settings_element(element* e) {
  // Only a popup that is the direct parent counts; a calendar standing anywhere else reads its own
  // setting.
  element* popup = e->parent();
  return popup && popup->tag_id() == tag::id_popup && popup->parent() ? popup->parent() : e;
}

}  // namespace

bool calendar_ctl::attach(view* v, element* e) {
  // Kept for the calls that come without an element, such as step_cells and set_mode_by_name.
  element_ = e;
  e->dispose_children(v);
  initialise(v, e);
  return true;
}

void calendar_ctl::detach(view*, element*) { element_ = nullptr; }

void calendar_ctl::initialise(view* v, element* e) {
  views_[calendar_mode::days] = new day_view(this);
  views_[calendar_mode::months] = new month_view(this);
  views_[calendar_mode::years] = new year_view(this);
  views_[calendar_mode::century] = new century_view(this);
  // The "mode" attribute counts only the first time. A later run, after a language change or a new
  // attach, keeps the zoom level the user had reached. An unknown name gives -1, which the maximum
  // turns into days.
  if (!has_mode_) {
    has_mode_ = true;
    tool::ustring mode;
    mode_ = calendar_mode::days;
    if (e->attributes.try_get(attribute_id_of_cstr("mode"), mode)) mode_ = std::max(mode_of_name(mode.to_slice()), 0);
  }
  pressed_ = false;
  // Read before any date is made, since each date built here carries the offset.
  zone_offset_ = zone_offset_of(zone_settings_element(e));
  date = calendar_date{0, 0, 0, zone_offset_};
  // A failed parse keeps what it read (month 13, 30 February), which the views would carry into
  // another month: it opens on today as an empty one does.
  if (!date.parse(e->attributes.get(attribute::id_value).c_str()) || !date.is_complete()) date.set_today();
  current()->render(v, e, date);
  current()->select_date(v, e, date, calendar_reason::silent);
}

bool calendar_ctl::is_focusable(const element* e) const { return !e->attributes.has(attribute::id_disabled); }

// The silent reason marks the change as not the user's. The offset is set again so that the shown
// date has this calendar's, whatever d came with.
void calendar_ctl::show_date(view* v, element* e, const calendar_date& d) {
  date = d;
  date.zone_offset = zone_offset_;
  current()->refresh(v, e, date);
  current()->select_date(v, e, date, calendar_reason::silent);
  e->request_restyle(v);
}

bool calendar_ctl::set_value(view* v, element* e, const tool::value& val) {
  calendar_date d{0, 0, 0, zone_offset_};
  if (val.type() == tool::value::t_date) {
    tool::date_time t{int64_t(val.get_int()), 0};
    // The offset is added so that the parts below give the day in the calendar's zone. A sum that
    // overflows is refused before anything is shown, and the old date stays.
    if (__builtin_add_overflow(t.ticks, zone_offset_, &t.ticks)) return false;
    tool::date_time::parts p = t.to_parts();
    d = calendar_date{p.year, p.month, p.day, zone_offset_};
  } else if (!(val.is_string() && d.parse(val.get_string().c_str()))) {
    // Whatever is neither a date nor a string that parses, null included, shows today, and the
    // call still succeeds.
    d.set_today();
  }
  show_date(v, e, d);
  return true;
}

bool calendar_ctl::get_value(view*, element*, tool::value& out) {
  out = tool::value::make_date(date.to_date_time().ticks, local_date_units);
  return true;
}

bool calendar_ctl::set_text(view* v, element* e, tool::wchars text) {
  calendar_date d{0, 0, 0, zone_offset_};
  // Unlike set_value, text that does not parse is refused and the current date is left alone.
  if (!d.parse(tool::ustring(text).c_str())) return false;
  show_date(v, e, d);
  return true;
}

void calendar_ctl::on_language_changed(view* v, element* e) {
  // Copied first, because initialise sets the date from the "value" attribute again and the user's
  // choice would be lost.
  calendar_date kept = date;
  e->dispose_children(v);
  initialise(v, e);
  show_date(v, e, kept);
  v->request_update(e, rebuild_update);
}

void calendar_ctl::switch_view(view* v, element* e) {
  // The views share one date, so the new one opens on the day the last one showed.
  current()->render(v, e, date);
  current()->select_date(v, e, date, calendar_reason::silent);
}

bool calendar_ctl::on_event(view* v, element* e, event& ev) {
  // Only a request aimed at this very element is taken, so one from a calendar nested below does
  // not zoom this one.
  if (ev.is_sinking() || ev.get_type() != zoom_request || ev.target.ptr() != e) return false;
  int steps = ev.get_reason();
  // From years (2), two steps out make 4, held at century (3). A reason of 0 goes from months (1)
  // to days (0), and days stay days.
  mode_ = steps != 0 ? std::min(mode_ + steps, int(calendar_mode::century)) : std::max(mode_ - 1, 0);
  switch_view(v, e);
  // Posted after the new view is drawn, and also when the limit left the mode unchanged.
  post_behavior_event(v, e, behavior_code::state_change, 0, e);
  return true;
}

void calendar_ctl::zoom_out(view* v, element* e, int steps) { post_behavior_event(v, e, zoom_request, steps, e); }

void calendar_ctl::zoom_in(view* v, element* e) { post_behavior_event(v, e, zoom_request, 0, e); }

void calendar_ctl::report_change(view* v, element* e, int reason) {
  post_behavior_event(v, e, behavior_code::change, reason, e);
}

element* calendar_ctl::cell_at(element* e, element* target) {
  // Climbs from the hit element, so a click on something inside a cell finds the cell. Header
  // cells and the caption count too; null means the pointer was on none of them.
  for (element* at = target; at && at != e; at = at->parent()) {
    uint32_t tag = at->tag_id();
    if (tag == tag::id_td || tag == tag::id_th || tag == tag::id_caption) return at;
  }
  return nullptr;
}

tool::wchars calendar_ctl::mode_name() const { return tool::wchars(mode_names[mode_]); }

bool calendar_ctl::set_mode_by_name(tool::wchars name) {
  int mode = mode_of_name(name);
  mode_ = std::max(mode, 0);
  element* e = element_in_view();
  if (mode < 0 || !e) return false;
  switch_view(e->get_document_view(), e);
  return true;
}

element* calendar_ctl::element_in_view() const {
  // Null after detach, and also while the element's document has no view to draw in.
  return element_ && element_->get_document_view() ? element_ : nullptr;
}

bool calendar_ctl::step_cells(int n) {
  element* e = element_in_view();
  if (!e) return false;
  current()->move_by(e->get_document_view(), e, n, calendar_reason::stepping);
  return true;
}

void register_date_time_factories(const char* name) {
  static constexpr factory_row rows[] = {{"calendar", register_named_factory<calendar_ctl>},
                                         {"date", register_named_factory<date_ctl>},
                                         {"time", register_factory_of<time_ctl_factory>}};
  // The name picks one row, so each call registers a single factory.
  register_factory_row({rows, std::size(rows)}, name);
}

}  // namespace html::behavior
