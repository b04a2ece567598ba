// A slider: a knob child moved along the element between a minimum and a maximum by the mouse,
// pan gestures, the wheel and the keys, whole numbers unless an attribute held a fraction. Style
// sheets place the knob by the style value "slider-position"; a "buddy" element shows the value.
#pragma once

#include "html/behaviors/ctl_factory.h"

namespace html::behavior {

class slider_ctl : public ctl {
public:
  static constexpr int type_code = 15;
  slider_ctl(tool::chars name, element* e);
  tool::string get_name() const override { return name_; }
  int get_type() const override { return type_code; }
  void* get_passport(view* v, element* e) override;
  bool attach(view* v, element* e) override;
  void detach(view*, element*) override { element_ = nullptr; }
  bool get_style_value(view* v, element* e, uint32_t name_id, tool::value& io) override;
  bool call_method_by_name(view* v, element* e, tool::chars name, const tool::value* argv, size_t argc,
                           tool::value& out) override;
  void on_attribute_changed(view* v, element* e, uint32_t attribute_id) override;
  bool draw_background(view* v, gool::graphics* gx, element* e, gool::point origin) override;
  bool is_focusable(const element* e) const override;
  bool set_value(view* v, element* e, const tool::value& val) override;
  bool get_value(view* v, element* e, tool::value& out) override;
  bool set_text(view* v, element* e, tool::wchars text) override;
  bool on_gesture(view* v, element* e, event& ev) override;
  bool on_key(view* v, element* e, event& ev) override;
  bool on_mouse(view* v, element* e, event& ev) override;

  // A limit as scripts set it: a number, or the default for anything else; the value follows.
  enum class limit { min, max, step };
  void set_limit(limit which, const tool::value& v);
  // A limit or the value as scripts read them: a float in float mode, else an int.
  tool::value number_value(double x) const;
  double get_limit(limit which) const;

  bool is_vertical(const element* e) const;
  // The new value normalised and stored; the buddy shows it, and with force the element is
  // repainted and restyled so that the knob moves. True when it changed or with force.
  bool set_slider_value(view* v, element* e, double x, bool force);
  // The value at a pointer coordinate along the track.
  void track_to_value(view* v, element* e, int position);
  // direction: 1 a step, 2 a page, 3 to an end; negative back.
  void step_by(view* v, element* e, int direction, bool by_mouse);

private:
  // Numbers beyond a 32-bit float, NaN and infinities are no setting.
  static constexpr double unset = __builtin_inf();
  double normalized(double x);
  void notify_change(view* v, element* e, bool by_mouse);
  void notify_done(view* v, element* e, bool by_mouse);
  element* knob() const;
  void show_in_buddy(view* v, element* e);
  void end_drag(view* v, element* e);

  tool::string name_;
  element* element_ = nullptr;
  bool inverted_ = false;
  uint32_t knob_tag_ = 0;
  tool::ustring buddy_;
  double minimum_ = unset, maximum_ = unset, step_ = unset, value_ = unset;
  bool float_mode_ = false;
  bool needs_layout_ = false;
  bool dragging_ = false;
};

// Sliders read their settings from the element they are made for.
class slider_ctl_factory : public ctl_factory {
public:
  using ctl_factory::ctl_factory;
  tool::handle<ctl> create(element* e) override { return e ? new slider_ctl(name, e) : nullptr; }
};

}  // namespace html::behavior
