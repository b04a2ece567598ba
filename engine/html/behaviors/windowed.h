// The behavior by which an element stands for a native child window of the host: it owns no
// window, it wraps the host's handle in a child-kind entry of the view's list of secondary
// windows, so that the view moves, sizes, shows and hides the window with the element
// (move_child_windows). Detaching unlists it and leaves the native window as it is.
#pragma once

#include <windef.h>

#include "html/behaviors/ctl.h"
#include "html/view/popup.h"
#include "tool/weak.h"

namespace html::behavior {

class windowed final : public ctl {
public:
  // Lists the window with the view for the element.
  windowed(view* v, HWND native, element* e);

  tool::string get_name() const override { return " window"; }
  tool::chars get_type_name() const override { return tool::chars("html.windowed"); }
  void detach(view* v, element* e) override;

  // The window interface the view lists: the host's handle, the element as its root.
  iwindow* get_windowed() const { return entry.ptr(); }
  HWND native_window() const { return entry->get_hwnd(); }
  // Another native window of the host takes the place; the previous one is left as it is.
  void set_native_window(HWND native) { entry->hwnd = native; }

private:
  tool::handle<popup> entry;
  tool::weak_handle<view> owner;
};

}  // namespace html::behavior
