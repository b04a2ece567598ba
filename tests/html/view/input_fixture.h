// A laid-out page in a plain view for the input tests: every element with an id logs the mouse,
// key, focus and behavior records that reach it as "id:code" (focus codes "f", keys "k",
// behaviors "b", exchange "x", gesture "g" before the number) with "v" while sinking and "^"
// while bubbling; the view's clock is the manual one.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "html/behaviors/ctl.h"
#include "html/dom/element_walker.h"
#include "html/layout/layout_fixture.h"
#include "html/markup/attribute_names.h"
#include "html/view/event.h"
#include "html/view/view.h"
#include "winapi_testing.h"

namespace input_test {

struct input_log {
  std::string text;
  // Codes to log; empty logs every code.
  std::set<int> codes;
  // "id:code" entries that answer handled.
  std::set<std::string> takes;
  // The groups logged: "m" mouse, "k" key, "f" focus, "b" behavior ("x" exchange and "g"
  // gesture when asked for).
  std::string groups = "mkfb";
  // Entries carry the group's letter, except for mouse records.
  bool note(const std::string& id, char group, const html::event& e) {
    int code = e.get_type();
    if (groups.find(group) == std::string::npos || (!codes.empty() && !codes.count(code))) return false;
    std::string entry = id + ":" + (group == 'm' ? std::string() : std::string(1, group)) + std::to_string(code);
    if (!text.empty()) text += ' ';
    text += entry + (e.is_sinking() ? "v" : "^");
    return takes.count(entry) > 0;
  }
  std::string take() {
    std::string out = text;
    text.clear();
    return out;
  }
};

class input_logger : public html::ctl {
public:
  input_logger(input_log& log, std::string id) : log(log), id(std::move(id)) {
    subscriptions = 0x1 | 0x2 | 0x4 | 0x100 | 0x1000 | 0x2000;
  }
  bool on_mouse(html::view*, html::element*, html::event& e) override { return log.note(id, 'm', e); }
  bool on_key(html::view*, html::element*, html::event& e) override { return log.note(id, 'k', e); }
  bool on_focus(html::view*, html::element*, html::event& e) override { return log.note(id, 'f', e); }
  bool on_event(html::view*, html::element*, html::event& e) override { return log.note(id, 'b', e); }
  bool on_exchange(html::view*, html::element*, html::event& e) override { return log.note(id, 'x', e); }
  bool on_gesture(html::view*, html::element*, html::event& e) override { return log.note(id, 'g', e); }
  input_log& log;
  std::string id;
};

struct input_page {
  input_page(const std::string& markup, int width = 400, int height = 300)
      : page(layout_test::lay_out(markup, width, height)) {
    page.view->current_document = page.doc;
    winapi_testing::use_manual_clock(true);
    winapi_testing::advance_clock(10000);
    html::element* root = page.doc.ptr();
    html::element_walker walk(nullptr, root);
    html::element* e = nullptr;
    while (walk.next(e) && e) {
      tool::ustring id;
      if (!e->attributes.try_get(html::attribute::id_id, id) || id.is_empty()) continue;
      std::string name;
      for (char16_t c : id.to_slice()) name += char(c);
      e->attach_behavior(page.view.ptr(), new input_logger(log, name));
    }
  }
  ~input_page() {
    page.view->current_document.reset();
    winapi_testing::use_manual_clock(false);
  }
  html::view* v() const { return page.view.ptr(); }
  html::element* at(const char16_t* id) const { return page.by_id(id); }
  bool move(int x, int y, uint32_t buttons = 0) { return v()->on_mouse(2, buttons, 0, {x, y}, 4); }
  bool down(int x, int y, uint32_t buttons = 1) { return v()->on_mouse(4, buttons, 0, {x, y}, 4); }
  bool up(int x, int y, uint32_t buttons = 1) { return v()->on_mouse(3, buttons, 0, {x, y}, 4); }
  // The id of the focus element; "-" for none.
  std::string focused() const {
    html::element* f = v()->focus_element.ptr();
    if (!f) return "-";
    tool::ustring id;
    f->attributes.try_get(html::attribute::id_id, id);
    std::string name;
    for (char16_t c : id.to_slice()) name += char(c);
    return name.empty() ? "?" : name;
  }
  layout_test::laid_out page;
  input_log log;
};

}  // namespace input_test
