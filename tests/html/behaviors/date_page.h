// A date input on a page at a fixed wall clock, with popups the view's hit test reaches: the
// caption's groups read back as text, the drop-down's calendar, and input aimed at its parts.
#pragma once

#include <string>

#include "calendar_page.h"
#include "html/behaviors/behavior_events.h"
#include "html/behaviors/date_ctl.h"
#include "html/dom/selector_query.h"
#include "popup_host.h"

namespace controls_test {

struct date_page {
  // The input "d" is made at `now`, followed by a text field "next".
  date_page(const std::string& attributes, const SYSTEMTIME& now, const std::string& zone = "UTC")
      : clock(calendar_page::page_start(now), zone),
        host(new popup_host()),
        page("<input type=date id=d " + attributes + "> <input id=next>", 600, 400, host.ptr()) {}
  ~date_page() { host->close_all_popups(); }

  html::element* d() const { return page.at(u"d"); }
  html::element* find(const char16_t* selector) const { return html::select_first(page.v(), d(), selector, false, false); }
  html::element* caption() const { return find(u"caption"); }
  html::element* calendar() const { return find(u"popup > widget"); }
  html::behavior::date_ctl* control() const { return control_of<html::behavior::date_ctl>(d()); }
  bool open() const { return d()->has_state(html::state::owns_popup); }

  // The caption's value as its items joined by commas ("-" for an empty group); "none" when
  // the caption is empty.
  std::string groups() const {
    tool::value shown;
    page.v()->get_element_value(caption(), shown);
    if (!shown.is_array()) return "none";
    std::string out;
    for (const tool::value& item : shown.array_items())
      out += (out.empty() ? "" : ",") + (item.is_undefined() ? std::string("-") : std::to_string(item.get_int()));
    return out;
  }
  std::string text() const { return test_support::utf8(caption()->get_text().to_slice()); }
  // The control's value as year-month-day; "empty" when it is undefined.
  std::string value() {
    tool::value out = page.value(u"d");
    if (out.type() != tool::value::t_date) return out.is_undefined() ? "empty" : "not a date";
    tool::date_time t{int64_t(out.get_int()) + control()->zone_offset, 0};
    tool::date_time::parts p = t.to_parts();
    return std::to_string(p.year) + "-" + std::to_string(p.month) + "-" + std::to_string(p.day);
  }
  bool invalid() const { return d()->has_state(html::state::invalid); }
  void focus() {
    page.v()->set_focus(d(), 0, false);
    page.settle();
    page.log.clear();
  }
  // A group step as the caption's masked edit asks for it; the payload the input answers.
  std::string step(int group, int direction, const tool::value& payload) {
    tool::value answer;
    int64_t reason = int64_t(uint32_t(uint16_t(int16_t(direction))) << 16 | uint16_t(int16_t(group)));
    if (!html::behavior::send_behavior_event(page.v(), caption(), 20, reason, nullptr, payload, &answer)) return "not handled";
    std::string out;
    for (const tool::value& item : answer.array_items())
      out += (out.empty() ? "" : ",") + (item.is_undefined() ? std::string("-") : std::to_string(item.get_int()));
    return out;
  }

  fixed_wall_clock clock;
  tool::handle<popup_host> host;
  controls_page page;
};

}  // namespace controls_test
