// A time input on a page made at a fixed wall clock: the caption's text and group values, the mask
// its masked edit was given, and keys and clicks aimed at it.
#pragma once

#include <string>

#include "calendar_page.h"
#include "html/behaviors/caption_child.h"
#include "html/behaviors/masked_edit.h"
#include "html/behaviors/time_ctl.h"
#include "html/dom/selector_query.h"

namespace controls_test {

struct time_page {
  explicit time_page(const std::string& attributes, const SYSTEMTIME& now = utc_moment(2024, 3, 15, 9, 41, 7),
                     const std::string& zone = "UTC")
      : clock(calendar_page::page_start(now), zone),
        page("<style>body{margin:0}</style><input type=time id=t " + attributes + "><button id=next>n</button>") {}

  html::element* input() const { return page.at(u"t"); }
  html::element* caption() const { return html::behavior::caption_of(page.v(), input()); }
  html::behavior::time_ctl* ctl() const { return control_of<html::behavior::time_ctl>(input()); }
  html::behavior::masked_edit_ctl* masked() const {
    return caption() ? control_of<html::behavior::masked_edit_ctl>(caption()) : nullptr;
  }
  std::string shown() const { return caption() ? test_support::utf8(caption()->get_text().to_slice()) : "(none)"; }
  // "hh:mm:ss" of the control's own record, "empty" outside a day.
  std::string time() const {
    const html::behavior::clock_time& t = ctl()->time;
    if (html::behavior::time_ctl::is_empty_time(t)) return "empty";
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return text;
  }
  // The class of the group the masked edit shows as current; "none" without one.
  std::string current_group() const {
    html::element* span = html::select_first(page.v(), input(), u"span:current", false, false);
    return span ? test_support::ascii(span->attributes.get(html::attribute::id_class).to_slice()) : "none";
  }
  void focus() {
    page.v()->set_focus(input(), 2, false);
    page.settle();
    page.take();
  }
  void click_on(html::element* e) {
    gool::rect r = e->border_box(page.v(), 4);
    gool::point p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    page.move(p);
    page.down(p);
    page.up(p);
    page.settle();
  }
  void click_button(int index) { click_on(input()->nth_element_child(index)); }

  fixed_wall_clock clock;
  controls_page page;
};

}  // namespace controls_test
