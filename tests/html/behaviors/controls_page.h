// A laid-out page with the built-in controls for the control tests: the master sheet gives the
// form elements their behaviors; every element with an id logs the behavior events that reach
// it as "id:name(reason)" (click, press, change, changing), and input goes through the view's
// own entries on the manual clock.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/ctl.h"
#include "html/behaviors/text_editors.h"
#include "html/dom/element_walker.h"
#include "html/layout/layout_fixture.h"
#include "html/markup/attribute_names.h"
#include "html/view/event.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"
#include "event_loggers.h"
#include "support/strings.h"
#include "winapi_testing.h"

namespace controls_test {

// The element's control of that class, if it has one.
template <class Control>
Control* control_of(html::element* e) {
  for (html::ctl* b = e->behaviors.ptr(); b; b = b->next.ptr())
    if (auto* c = dynamic_cast<Control*>(b)) return c;
  return nullptr;
}

// A view that keeps the last cursor it asked the system for.
class cursor_view : public layout_test::text_view {
public:
  void set_os_cursor(gool::cursor* c) override { last = c; }
  gool::cursor* last = nullptr;
};

// The element's text editor, if it has one.
inline html::behavior::textarea_ctl* editor_of(html::element* e) {
  for (html::ctl* b = e->behaviors.ptr(); b; b = b->next.ptr())
    if (auto* t = dynamic_cast<html::behavior::textarea_ctl*>(b)) return t;
  return nullptr;
}

struct controls_page {
  explicit controls_page(const std::string& body, int width = 500, int height = 400, html::view* host = nullptr) {
    html::register_builtin_behaviors();
    winapi_testing::use_manual_clock(true);
    winapi_testing::advance_clock(10000);
    page = layout_test::lay_out("<html><body>" + body + "</body></html>", width, height, host);
    page.view->current_document = page.doc;
    html::element_walker walk(nullptr, page.doc.ptr());
    html::element* e = nullptr;
    while (walk.next(e) && e) {
      tool::ustring id;
      if (e->attributes.try_get(html::attribute::id_id, id) && !id.is_empty())
        e->attach_behavior(v(), new event_logger(log, test_support::ascii(id.to_slice())));
    }
    settle();
    log.clear();
  }
  ~controls_page() {
    page.view->current_document.reset();
    winapi_testing::use_manual_clock(false);
  }
  html::view* v() const { return page.view.ptr(); }
  html::element* at(const char16_t* id) const { return page.by_id(id); }
  // Posted events run, then pending updates.
  void settle() {
    for (int i = 0; i < 8 && (!v()->posted_events.is_empty() || v()->count_pending()); ++i) {
      v()->drain_posted(false);
      v()->update(false);
    }
    v()->update(false);
  }
  std::string take() {
    settle();
    std::string out = log;
    log.clear();
    return out;
  }
  // The middle of the element's border box in view coordinates.
  gool::point middle(const char16_t* id) const {
    html::element* e = at(id);
    gool::rect r = e->border_box(v(), 4);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void move(gool::point p, uint32_t buttons = 0) { v()->on_mouse(2, buttons, 0, p, 4); }
  void down(gool::point p, uint32_t buttons = 1, uint32_t keys = 0) { v()->on_mouse(4, buttons, keys, p, 4); }
  void up(gool::point p, uint32_t buttons = 1, uint32_t keys = 0) { v()->on_mouse(3, buttons, keys, p, 4); }
  void click(const char16_t* id) {
    gool::point p = middle(id);
    move(p);
    down(p);
    up(p);
    settle();
  }
  bool key(int code, uint32_t modifiers = 0) {
    bool taken = v()->on_key(0, uint32_t(code), modifiers, 0);
    v()->on_key(1, uint32_t(code), modifiers, 0);
    settle();
    return taken;
  }
  void type(const std::u16string& text) {
    for (char16_t c : text) v()->on_key(2, c, 0, -1);
    settle();
  }
  tool::value value(const char16_t* id) {
    tool::value out;
    v()->get_element_value(at(id), out);
    return out;
  }
  std::string value_text(const char16_t* id) { return test_support::ascii(value(id).to_string().to_slice()); }
  bool has(const char16_t* id, uint64_t bits) const { return at(id)->has_state(bits); }

  layout_test::laid_out page;
  std::string log;
};

}  // namespace controls_test
