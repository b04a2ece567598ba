// The "virtual-list" behavior: the element's element children are a window (the buffer) onto a
// list the application keeps, which may be far longer than the document could hold. At either
// end of the buffer the list asks for more items by "contentrequired", trims the other end back
// to its sliding window, keeps the scroll position steady across both, and shows the scroll bar
// as if the whole list were present. Scripts reach it as the class "vlist".
#pragma once

#include <cstdint>
#include <utility>

#include "html/behaviors/ctl.h"
#include "html/behaviors/ctl_factory.h"
#include "html/layout/scroll_animator.h"

namespace html::behavior {

class vlist_ctl;

// The list's kinetic scroller: its edge hooks load items into the buffer, its steps publish the
// virtual position. The control owns it; detach cuts the link.
class vlist_animator : public scroll_animator {
public:
  explicit vlist_animator(vlist_ctl* owner) : owner(owner) {}
  bool at_top_edge(view* v, element* e) override;
  bool at_bottom_edge(view* v, element* e) override;
  void notify_scrolled(view* v, element* e, gool::point delta) override;
  vlist_ctl* owner;
};

// The list's geometry in pixels: heights before and after the buffer are virtual.
struct vlist_metrics {
  int32_t item_height = 15;
  int64_t height_before = 0;
  int64_t height_after = 0;
  int32_t content_height = 0;
  int32_t viewport_height = 0;
};

class vlist_ctl : public ctl {
public:
  static constexpr int type_code = 19;
  static constexpr int content_required = 0xFE;
  // A start or count not given.
  static constexpr int32_t undefined = int32_t(0x80000000u);
  static constexpr int32_t default_window = 160;
  static constexpr int32_t default_batch = 80;
  // Counts beyond this are cut to it, so that the list's length and its virtual height in
  // pixels stay within their integers.
  static constexpr int32_t max_count = INT32_MAX / 4;

  explicit vlist_ctl(tool::chars name);
  ~vlist_ctl() override;
  tool::string get_name() const override { return name_; }
  int get_type() const override { return type_code; }
  bool is_focusable(const element*) const override { return true; }
  void* get_passport(view* v, element* e) override;
  bool attach(view* v, element* e) override;
  void detach(view* v, element* e) override;
  bool check_scroll_limits(view* v, element* e, int flags) override;
  bool on_scroll_to(view* v, element* e, gool::point delta) override;
  bool wants_size_notification(view*, element*) override { return true; }
  void on_size(view* v, element* e) override;
  bool on_scroll(view* v, element* e, event& ev) override;
  // A fling runs on the list's own animator, so that it loads at the buffer's ends.
  bool on_gesture(view* v, element* e, event& ev) override;

  // Sends "contentrequired" for up to length items (where -1 before the buffer, +1 after it, 0
  // in its place, from start) and reads the counts the reply gives; the number of element
  // children added, 0 when nobody answered or a request is already being answered.
  virtual int32_t request_content(view* v, int32_t length, int32_t where, int32_t start);

  vlist_metrics metrics(view* v);
  void scroll_to(view* v, gool::point p, bool flush);
  // The scroll bar in virtual pixels at the real offset y, and the "scroll" event.
  void publish_position(view* v, int32_t y);
  bool scroll_up_by(view* v, int32_t delta, int32_t start, int32_t count);
  bool scroll_down_by(view* v, int32_t delta, int32_t start, int32_t count);
  // Whether items came; y grows by the shift the load gave the content.
  bool load_before(view* v, int32_t delta, int32_t start, int32_t count, int32_t& y);
  bool load_after(view* v, int32_t delta, int32_t start, int32_t count, int32_t& y);
  bool navigate_to(view* v, int32_t index, float fraction);
  bool set_scroll_position(view* v, int64_t position);
  // The first and last fully visible children, else the last partly visible one twice.
  std::pair<element*, element*> visible_items(view* v);
  int32_t visible_count(view* v);
  // A scroll command of the list's own table; false for the others.
  bool run_command(view* v, int code, int32_t position);
  // The initial fill posted by attach.
  void initial_fill(view* v);
  // Both trims: the one at the top gives the children it removed to items_after, the one at
  // the bottom to items_before.
  void trim_end(view* v);
  void trim_start(view* v, int32_t excess);
  // The scroll bar in item units, as the count setters leave it.
  void set_bar_in_items(view* v);
  // The setters of the counts outside the buffer and of the window: values below 0 lie outside
  // the list and are refused, as are counts without the element in a view.
  bool set_outside_count(int32_t vlist_ctl::*counter, int32_t n);
  // 0 restores the defaults; the batch is half the window.
  bool set_sliding_window(int32_t n);
  // The top loads of the animator's edge, two screens at a time; whether items came.
  bool load_at_edge(view* v, bool top);

  int32_t buffer_count() const;
  int64_t total() const { return int64_t(buffer_count()) + items_after + items_before; }
  element* list_element() const { return element_.ptr(); }
  view* list_view() const;

  tool::string name_;
  tool::weak_handle<element> element_;
  tool::handle<vlist_animator> animator;
  int32_t sliding_window_size = default_window;
  int32_t batch_size = default_batch;
  int32_t items_before = 0;
  int32_t items_after = 0;
  bool positioned = false;
  bool bottom_anchored = false;
  // Set while a "contentrequired" is being answered.
  bool answering = false;
};

using vlist_ctl_factory = named_ctl_factory<vlist_ctl>;

// The maker of the "virtual-list" row.
void register_vlist_behavior(const char* name);

}  // namespace html::behavior
