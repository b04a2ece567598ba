// An element shown in a native window of its own, placed over the element's box: the view's
// tool-kind popup window with the element as its root. The view's surface leaves the element's
// layers to that window. Registered as "windowed" by the Windows application.
#pragma once

#include "gool/geom.h"
#include "html/behaviors/ctl.h"
#include "html/behaviors/ctl_factory.h"
#include "html/view/popup.h"

namespace html::behavior {

class windowed_element final : public ctl {
public:
  windowed_element() { subscriptions = ~0u; }

  tool::string get_name() const override { return tool::string("windowed"); }
  tool::chars get_type_name() const override { return tool::chars("html.windowed_element"); }
  int get_type() const override { return 37; }
  bool attach(view* v, element* e) override;
  void on_size(view* v, element* e) override;
  // Sizes matter until the window exists.
  bool wants_size_notification(view*, element*) override { return !window; }
  void detach(view* v, element* e) override;
  bool draw_foreground(view*, gool::graphics* gx, element* e, gool::point) override { return !is_own(gx, e); }
  bool draw_background(view*, gool::graphics* gx, element* e, gool::point) override { return !is_own(gx, e); }
  bool draw_content(view*, gool::graphics* gx, element* e, gool::point) override { return !is_own(gx, e); }
  bool draw_outline(view*, gool::graphics* gx, element* e, gool::point) override { return !is_own(gx, e); }
  bool draw_extra(view*, gool::graphics* gx, element* e, gool::point) override { return !is_own(gx, e); }

  // The element's window; null until its box is not empty.
  popup* get_window() const { return window.ptr(); }

private:
  static bool is_own(const gool::graphics* gx, const element* e);
  void create_window(view* v, element* e);

  tool::handle<popup> window;
  gool::rect box{};
};

class windowed_element_factory : public ctl_factory {
public:
  using ctl_factory::ctl_factory;
  tool::handle<ctl> create(element*) override { return new windowed_element(); }
};

}  // namespace html::behavior
