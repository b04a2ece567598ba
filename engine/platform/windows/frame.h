// Top-level frame and dialog windows over a back end's window: the host's window procedure,
// the native window's creation and the close asked while it is created. The back end names
// its frame class and registers it (frame_class_name, register_frame_class).
#pragma once

#include "platform/windows/window.h"

namespace mswin {

// What the back end's frame procedure reads of any frame, whatever its window class.
class frame_state {
public:
  virtual ~frame_state() = default;
  html::window_params::host_window_proc host_proc = nullptr;
  void* host_param = nullptr;
  bool creating = false;
  bool close_requested = false;
};

// The parameters of an overlapped frame window (kind 5) at the place; an empty place leaves
// position and size to the first rectangle. With client set the size is the client area's.
html::window_params frame_window_params(const gool::rect& place, bool client);

// Ends a dialog: its owner is enabled before the dialog goes and activated after, so that the
// activation returns there rather than to another window.
void destroy_dialog_window(window& w);

// Creates the native window of the frame; false when CreateWindowExW failed (an error box
// says why) or a close arrived meanwhile.
bool create_frame_native_window(window& w, frame_state& state, const WCHAR* class_name);

template <class Base>
class frame : public Base, public frame_state {
public:
  explicit frame(const html::window_params& params) : Base(params) {}
  virtual bool create_window() {
    if (!Base::register_frame_class()) return false;
    return create_frame_native_window(*this, *this, Base::frame_class_name());
  }
};

template <class Base>
class dialog : public frame<Base> {
public:
  explicit dialog(const html::window_params& params) : frame<Base>(params) {}
  // A dialog without a document root closes at once.
  bool create_window() override {
    bool made = frame<Base>::create_window();
    HWND hwnd = this->get_hwnd();
    if (made && hwnd && !this->close_requested) {
      if (this->get_document())
        this->creating = false;
      else
        this->close_requested = true;
    }
    if (hwnd && this->close_requested) {
      DestroyWindow(hwnd);
      return false;
    }
    return made;
  }
  void destroy_window() override { destroy_dialog_window(*this); }
};

}  // namespace mswin
