// A progress indicator draws nothing itself: it publishes the completed fraction as the style
// variable "progress-percent" (0 to 1 "*") and marks an indeterminate one "busy", so that the
// bar's look is all the style sheet's.
#pragma once

#include "html/behaviors/ctl.h"

namespace html::behavior {

class progress_ctl : public ctl {
public:
  static constexpr int type_code = 14;
  explicit progress_ctl(tool::chars name) : name_(name) {}
  tool::string get_name() const override { return name_; }
  int get_type() const override { return type_code; }
  bool attach(view* v, element* e) override;
  void on_attribute_changed(view* v, element* e, uint32_t attribute_id) override;
  bool set_value(view* v, element* e, const tool::value& val) override;
  bool get_value(view* v, element* e, tool::value& out) override;

  // Clamps x to 0 to the element's maximum and publishes it when it changed.
  void apply(view* v, element* e, double x);

private:
  tool::string name_;
  // No clamped value equals it, so the first application always publishes.
  double value_ = -0.00001;
};

}  // namespace html::behavior
