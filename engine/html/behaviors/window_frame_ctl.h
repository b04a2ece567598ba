// The document as the frame of a window that draws its own: the window's hit tests answered
// with the frame's parts from the borders and the elements' roles, a double click on the caption
// maximizing and restoring, and clicks on elements marked "window-min*", "window-max*" and
// "window-close" doing what they say. The view's enable_window_frame makes it; no factory does.
#pragma once

#include "html/behaviors/ctl.h"
#include "gool/geom.h"

namespace html::behavior {

class window_frame_ctl : public ctl {
public:
  window_frame_ctl() = default;

  tool::string get_name() const override { return tool::string("window-frame"); }
  tool::chars get_type_name() const override { return tool::chars("html.window_frame_ctl"); }
  int get_type() const override { return 1; }
  element* get_target_element(element* e) override { return e; }
  bool on_mouse(view* v, element* e, event& ev) override;
  bool on_event(view* v, element* e, event& ev) override;

  // The window's hit-test code (HTCLIENT and its kin) at a point in client coordinates, over the
  // element there (found when null).
  virtual int hit_test(view* v, element* e, gool::point p, element* under);
  // The resize border's width and height: the element's "window-resizable" length, else the
  // system's sizing frame.
  virtual gool::size border_thickness(view* v, element* e);

  // Whether the element or an ancestor has the role before one whose control takes the mouse.
  static bool has_role(view* v, element* e, tool::wchars role);
  // The element's "role" attribute, else its style's.
  static tool::ustring role_of(view* v, element* e);
};

}  // namespace html::behavior
