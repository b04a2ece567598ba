// The link control: a completed press of the main button, Space or Enter, a click call or the
// activation raise the link click (code 128), which the document turns into navigation to the
// "href". The link takes the focus, and a press dragged off the link clicks nothing.
#pragma once

#include "html/behaviors/ctl.h"

namespace html::behavior {

namespace control_type {
enum : int { hyperlink = 26 };
}

class hyperlink_ctl : public ctl {
public:
  explicit hyperlink_ctl(tool::chars name) : name_(name) {}
  tool::string get_name() const override { return name_; }
  int get_type() const override { return control_type::hyperlink; }
  bool is_atomic(const element*) const override { return false; }
  bool is_focusable(const element* e) const override;
  element* get_target_element(element* e) override { return e; }
  // The "href" resolved against the document; an anchor ("#...") as written.
  bool get_value(view* v, element* e, tool::value& out) override;
  bool set_value(view* v, element* e, const tool::value& val) override;
  bool on_method_call(view* v, element* e, method_params& call) override;
  bool on_event(view* v, element* e, event& ev) override;
  bool on_focus(view* v, element* e, event& ev) override;
  bool on_key(view* v, element* e, event& ev) override;
  bool on_mouse(view* v, element* e, event& ev) override;

  // A press began or ended: the link's look reaches the screen at once.
  virtual void notify_press(view* v, element* e, bool pressed);
  virtual void notify_click(view* v, element* e, element* target, int reason);

private:
  tool::string name_;
  // The key whose key-down started a keyboard press; 0 for none.
  int32_t remembered_key = 0;
};

// The maker of the row "hyperlink".
void register_hyperlink_behavior(const char* name);

}  // namespace html::behavior
