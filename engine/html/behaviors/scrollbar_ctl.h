// A stand-alone scroll bar: the engine's scrollbar drawn over the element's whole box, with a
// range and a position of its own; its presses, repeats and drags become position changes and
// "change" events, and scripts reach it as the class "scrollbar". Bound by "for" to another
// element, it shows that element's scrolling and drives it.
#pragma once

#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/layout/scrollbar.h"

namespace html {
class event_scroll;
}

namespace html::behavior {

class scrollbar_ctl : public ctl {
public:
  static constexpr int type_code = 18;
  explicit scrollbar_ctl(tool::chars name);
  // An element freed without detaching its controls must not leave the bar in the target.
  ~scrollbar_ctl() override { bind_to_target(nullptr, false); }
  tool::string get_name() const override { return name_; }
  int get_type() const override { return type_code; }
  void* get_passport(view* v, element* e) override;
  bool attach(view* v, element* e) override;
  void detach(view* v, element* e) override;
  void on_style_reset(view*, element*) override { bar_->reset_styles(); }
  void on_size(view* v, element* e) override;
  bool wants_size_notification(view*, element*) override { return true; }
  bool get_intrinsic_width(view* v, element* e, int& out) override;
  bool get_intrinsic_height(view* v, element* e, int& out) override;
  bool draw_content(view* v, gool::graphics* gx, element* e, gool::point origin) override;
  bool set_value(view* v, element* e, const tool::value& val) override;
  bool get_value(view* v, element* e, tool::value& out) override;
  bool on_mouse(view* v, element* e, event& ev) override;
  bool on_scroll(view* v, element* e, event& ev) override;

  // The script surface: false without an element in a view.
  bool set_values(int32_t position, int32_t min, int32_t max, int32_t page, int32_t step);
  bool set_position(int32_t position);
  int32_t position() const { return bar_->get_position(); }
  const scrollbar& bar() const { return *bar_; }
  element* target() const { return target_.ptr(); }
  bool overscroll = false;

private:
  // The bar fills the element's box; its parts are laid out anew and shown.
  void lay_out_bar(view* v, element* e);
  view* element_view() const;
  // Registers the bar in the target's scroll state, or takes it out: only a target that scrolls
  // on the bar's axis takes its position from it. A new layout record of the target drops it.
  void bind_to_target(view* v, bool bound);
  // Takes the target's range and position when it scrolls on the bar's axis, then shows both.
  void synchronise(view* v, element* e);
  // The value a scroll event's code asks for; false for codes that ask for none.
  bool requested_value(const event_scroll& record, int32_t& out) const;
  // Whether the target scrolls on the bar's axis and so takes the bar's requests.
  bool target_scrolls(view* v) const;

  tool::string name_;
  tool::handle<scrollbar> bar_;
  int32_t last_reported_ = -12345;
  element_handle target_;
  // Owns this control through its chain.
  element* element_ = nullptr;
  bool busy_ = false;
};

}  // namespace html::behavior
