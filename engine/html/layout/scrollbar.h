// A scrollbar the engine draws itself: it maps a scroll range onto its length, lays out its
// parts (arrows, page areas, slider), resolves their styles from a named style set and turns
// mouse input into scroll events for its owner element.
#pragma once

#include <cstdint>

#include "gool/geom.h"
#include "tool/resource.h"
#include "tool/text/string.h"

namespace gool {
class graphics;
}

namespace html {

class element;
class event_mouse;
class style;
class view;

class scrollbar : public tool::resource {
public:
  static constexpr int32_t unset = INT32_MIN;
  // Part codes, also the index of a part's state.
  enum part : int32_t { part_base = 0, part_next = 1, part_prev = 2, part_slider = 3, part_prev_page = 4, part_next_page = 5, part_corner = 6, part_back = 7 };
  // Scroll event codes the bar sends.
  enum notify_code : int32_t {
    step_plus = 2, step_minus = 3, page_plus = 4, page_minus = 5, slider_drag = 6, slider_release = 7,
    corner_press = 8, corner_release = 9, slider_press = 10,
  };

  explicit scrollbar(bool is_vertical = true);
  ~scrollbar() override;
  tool::chars get_type_name() const override { return tool::chars("html.scrollbar"); }

  virtual bool on_mouse(view* v, element* owner, event_mouse& e);
  virtual bool on_timer(view*, element*, uint64_t) { return false; }
  virtual void layout(view* v, element* owner);
  virtual void set_range(view* v, element* owner, int32_t lo, int32_t hi, int32_t page_size, int32_t step_size);
  virtual int32_t get_position() const;
  // Returns the previous position; unless unclamped, p stays within the range less a page.
  virtual int32_t set_position(view* v, element* owner, int32_t p, bool unclamped);
  gool::rect get_size() const { return {0, 0, box.width() < 0 ? -box.width() : box.width(), box.height() < 0 ? -box.height() : box.height()}; }
  // Paints the parts from their styles into r (graphics coordinates); a vertical bar also
  // paints the corner when it is not empty.
  virtual void draw(view* v, gool::graphics* gx, element* owner, const gool::rect& r, const gool::rect& corner);
  // Resolves the part styles and repaints the bar.
  virtual void refresh(view* v, element* owner);
  void set_rect(const gool::rect& r) { box = r; }
  const gool::rect& get_rect() const { return box; }
  virtual bool is_control() const { return false; }
  bool is_not_control() const { return !is_control(); }
  virtual int32_t get_vertical_thickness(view* v, element* owner);
  virtual int32_t get_horizontal_thickness(view* v, element* owner);
  // An overlay takes no layout space.
  virtual bool is_overlay() const { return false; }
  virtual void on_mouse_enter(view*, element*) {}
  virtual void on_mouse_leave(view*, element*) {}
  int32_t hit_test_part(gool::point p) const;
  void reset_styles();
  int32_t position_to_offset(int32_t p) const;
  int32_t offset_to_position(int32_t offset, int32_t along) const;
  int32_t part_state_code(int32_t p) const;
  uint64_t part_state_bits(int32_t p) const;
  virtual void update_styles(view* v, element* owner);
  int32_t get_min_slider_length(view* v, element* owner, int32_t fallback);
  int32_t get_prev_length(view* v, element* owner, int32_t fallback);
  int32_t get_next_length(view* v, element* owner, int32_t fallback);
  // Sends the scroll event of the code with the position, clamped to the range less a page.
  virtual void notify(view* v, element* owner, int32_t code, int32_t p, int32_t held_part);

  bool is_enabled() const { return minimum < maximum && int64_t(maximum) - minimum >= page; }
  // Edges included.
  bool contains(gool::point p) const { return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom; }
  // An inactive scrollbar counts as absent.
  bool is_active() const { return active; }
  // The element's scroll position on the bar's axis.
  int get_value() const { return get_position(); }
  void set_value(view* v, element* owner, int p, bool elastic) { set_position(v, owner, p, elastic); }
  // The length along the axis and the thickness across it.
  int32_t along() const;
  int32_t across() const;

  bool vertical = true;
  int32_t minimum = 0, maximum = 100, page = 10, step = 1;
  // The stored position (unset until first set).
  int32_t value = unset;
  int32_t track_offset = 0;
  int32_t slider_length = 0, free_length = 0, slider_start = 0, prev_length = 0, next_length = 0;
  int32_t grab_offset = 0;
  bool pressed = false;
  int32_t hot_part = 0;
  // In the owner's coordinates.
  gool::rect box;
  // Set when the position runs from the far end (content aligned to the bottom or right).
  bool reversed = false;
  bool active = true;
  // Part styles by part code.
  tool::handle<style> part_styles[8];
  // What the part styles were last resolved for.
  bool cached_pressed = false;
  int32_t cached_hot_part = -1;
  bool cached_enabled = false;
  tool::string cached_set;

protected:
  // The drag step: the slider follows the pointer's offset along the bar.
  void drag_to(view* v, element* owner, int32_t offset);
  // A press on a part: the step, page or slider grab it asks for.
  void press_part(view* v, element* owner, int32_t part_code, int32_t offset);
  const style* part_style(int32_t p) const { return part_styles[p].ptr(); }
};

}  // namespace html
