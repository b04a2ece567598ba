// A calendar on a page at a fixed wall clock: its grid read back as cell values and classes,
// the current cell, the caption's header, and input aimed at its parts.
#pragma once

#include <string>
#include <vector>

#include "controls_page.h"
#include "fixed_wall_clock.h"
#include "html/dom/selector_query.h"
#include "html/markup/tags.h"
#include "timezoneapi.h"

namespace controls_test {

struct calendar_page {
  // The calendar is made at `now`.
  calendar_page(const std::string& attributes, const SYSTEMTIME& now, const std::string& zone = "UTC")
      : clock(page_start(now), zone), page("<widget type=calendar id=c " + attributes + " />", 500, 400) {}

  // The controls page moves the clock on by 10 s before it lays out.
  static SYSTEMTIME page_start(const SYSTEMTIME& now) {
    FILETIME f;
    SystemTimeToFileTime(&now, &f);
    ULONGLONG ticks = (ULONGLONG(f.dwHighDateTime) << 32 | f.dwLowDateTime) - 10 * 10'000'000ull;
    f = FILETIME{DWORD(ticks), DWORD(ticks >> 32)};
    SYSTEMTIME start;
    FileTimeToSystemTime(&f, &start);
    return start;
  }

  html::element* cal() const { return page.at(u"c"); }
  html::element* find(const char16_t* selector) const { return html::select_first(page.v(), cal(), selector, false, false); }
  static std::string text_of(html::element* e) { return e ? test_support::utf8(e->get_text().to_slice()) : "(none)"; }
  static std::string attr(html::element* e, uint32_t id) {
    return e ? test_support::ascii(e->attributes.get(id).to_slice()) : "(none)";
  }
  // "value classes" of every grid cell in order.
  std::vector<std::string> cells() const {
    std::vector<std::string> out;
    html::select_each(page.v(), cal(), u"td", [&](html::element* td) {
      out.push_back(attr(td, html::attribute::id_value) + " " + attr(td, html::attribute::id_class));
      return false;
    });
    return out;
  }
  std::string current() const { return attr(find(u"td:current"), html::attribute::id_value); }
  // The caption's buttons' texts, joined by a space.
  std::string header() const {
    std::string out;
    html::select_each(page.v(), cal(), u"caption > .button", [&](html::element* b) {
      out += (out.empty() ? "" : " ") + text_of(b);
      return false;
    });
    return out;
  }
  // The middle of the element in view coordinates. A table cell's own box is placed in its row
  // but not moved with it, so its row gives the height.
  gool::point middle_of(html::element* e) const {
    gool::rect r = e->border_box(page.v(), 4);
    if (e->tag_id() == html::tag::id_td && e->parent()) {
      gool::rect row = e->parent()->border_box(page.v(), 4);
      r.top = row.top;
      r.bottom = row.bottom;
    }
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void click_on(html::element* e) {
    gool::point p = middle_of(e);
    page.move(p);
    page.down(p);
    page.up(p);
    page.settle();
  }
  void wheel_on(html::element* e, int notches) {
    page.v()->on_mouse(6, uint32_t(uint16_t(int16_t(notches * 120))), 0, middle_of(e), 4);
    page.settle();
  }
  void focus() {
    page.v()->set_focus(cal(), 1, false);
    page.settle();
    page.log.clear();
  }

  fixed_wall_clock clock;
  controls_page page;
};

}  // namespace controls_test
