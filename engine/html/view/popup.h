// A popup window as the view sees it: the element it shows, the element it belongs to, where
// the focus goes back to, and the record that asks for one. The windowing layer derives the
// native window from it; the view keeps its popups in a list and closes them by their rules.
#pragma once

#include <cstdint>
#include <functional>

#include "html/view/iwindow.h"
#include "tool/resource.h"
#include "tool/weak.h"

namespace html {

class element;
class view;

// What a caller asks of show_popup. The position code's low 16 bits select the place against
// the anchor (32: at the point), bits 16 to 19 the popup's own point (0: from the styles).
struct popup_placement {
  static constexpr int32_t unset = INT32_MIN;
  uint8_t kind = 2;
  uint8_t frame = 0;
  int32_t code = 0;
  int32_t x = 0, y = 0;
  int32_t mode = 1;
  int32_t animation_type = unset, heading = unset, axis = unset;
  int32_t duration = -1;
};

class popup : public iwindow, public tool::resource {
public:
  ~popup() override;

  // The root element is marked as shown by a popup window while it is held here.
  void set_root_element(element* e);
  element* get_root_element() const { return root.ptr(); }
  void set_anchor(element* e);
  element* get_anchor() const { return anchor.ptr(); }
  void set_focus_return(element* e);
  element* get_focus_return() const;
  // Tooltips and popups; tool windows and child windows are not closed by the popup rules.
  bool is_popup_like() const { return window_kind == 1 || window_kind == 2; }
  // Ends the native window; a popup without one has nothing to end.
  virtual void close() {}

  // The window layer's non-client hit test at a point of the popup's client area (popup_hit.cpp):
  // the document's answer to "mousehittest" (a border answer refined by the side the point lies
  // on), kept as the last hit code; 0 when nobody answered.
  int on_nc_hit_test(view* v, gool::point p);
  // The user starts or ends moving or sizing the window: "replacementstart" and
  // "replacementend" are posted to the root with "move" (caption) or "size".
  void on_replacement_start(view* v);
  void on_replacement_end(view* v);
  // The user moved or sized the window of a taken-off element (popup_moves.cpp): its record
  // follows the window, "move" goes to it, and a new size becomes its width and height.
  void on_moved(view* v);
  void on_resized(view* v);
  bool follows_user_moves() const;

  tool::handle<element> root;
  tool::handle<element> anchor;
  tool::weak_handle<element> focus_return;
  int32_t last_hit_code = 0;
  bool in_size_move = false;
  int32_t mode = 0;
};

// Where the windowing layer asks the popup's window to go: fills the window rectangle in screen
// pixels for the popup element and its anchor.
using popup_place_function = std::function<void(view* v, element* p, element* anchor, gool::rect& out)>;

}  // namespace html
