// The clickable controls: a minimal click source, the buttons with their kinds (check box,
// toggle, radio, switch) and the label that forwards pointer interaction to the control it
// labels. They keep their state in the element's state bits, so that style sheets style them
// by pseudo-classes, and report interaction as "press", "click" and "change".
#pragma once

#include "html/behaviors/ctl.h"

namespace html {
class event;
}

namespace html::behavior {

// The control kind codes these controls report.
namespace control_type {
enum : int { clickable = 4, button = 5, checkbox = 6, radio = 7, label = 38 };
}

// Clicks, presses and repeats by the mouse, and the activation event.
class clickable : public ctl {
public:
  explicit clickable(tool::chars name) : name_(name) {}
  tool::string get_name() const override { return name_; }
  int get_type() const override { return control_type::clickable; }
  bool on_method_call(view* v, element* e, method_params& call) override;
  element* get_target_element(element* e) override { return e; }
  bool on_event(view* v, element* e, event& ev) override;
  bool on_mouse(view* v, element* e, event& ev) override;

private:
  tool::string name_;
};

// The common base of the buttons: presses by the mouse and by Space (and Enter where the kind
// takes it), clicks of completed presses, focus moves among sibling inputs by the arrows.
class abutton : public ctl {
public:
  explicit abutton(tool::chars name) : name_(name) {}
  tool::string get_name() const override { return name_; }
  bool on_method_call(view* v, element* e, method_params& call) override;
  bool is_focusable(const element*) const override { return true; }
  // True while pressed.
  bool get_value(view* v, element* e, tool::value& out) override;
  element* get_target_element(element* e) override { return e; }
  bool on_event(view* v, element* e, event& ev) override;
  bool on_focus(view* v, element* e, event& ev) override;
  bool on_key(view* v, element* e, event& ev) override;
  bool on_mouse(view* v, element* e, event& ev) override;

  // Whether Enter presses as Space does.
  virtual bool accepts_enter() const { return false; }
  // A press began ("press", by the mouse or the keyboard) or ended (nothing is posted).
  virtual void notify_press(view* v, element* e, element* target, bool pressed, bool by_mouse);
  // A completed press: "click".
  virtual void notify_click(view* v, element* e, element* target);

protected:
  tool::string name_;
  // The key whose key-down started a keyboard press; 0 for none.
  int32_t remembered_key = 0;
};

class button : public abutton {
public:
  using abutton::abutton;
  int get_type() const override { return control_type::button; }
  // An input button without content shows its "value" as its caption.
  bool attach(view* v, element* e) override;
  bool accepts_enter() const override { return true; }
};

// Two states, or three when the "three-state" setting is on: the mixed state is the element's
// "empty" bit and its value null.
class checkbox : public button {
public:
  using button::button;
  int get_type() const override { return control_type::checkbox; }
  bool attach(view* v, element* e) override;
  bool set_value(view* v, element* e, const tool::value& val) override;
  bool get_value(view* v, element* e, tool::value& out) override;
  int is_empty(const element* e) const override;
  void notify_click(view* v, element* e, element* target) override;
  virtual bool allows_mixed(const element* e) const;

protected:
  // Checked, unchecked or mixed; false when val is none of them (a string, which sets "value").
  bool set_checked_value(view* v, element* e, const tool::value& val);
};

// A check box whose two "option" children, when it has them, give its values.
class toggle : public checkbox {
public:
  using checkbox::checkbox;
  bool attach(view* v, element* e) override;
  bool get_intrinsic_width(view* v, element* e, int& out) override;
  bool set_value(view* v, element* e, const tool::value& val) override;
  bool get_value(view* v, element* e, tool::value& out) override;
};

// One of a group: checking it unchecks the others of its group.
class radio : public button {
public:
  using button::button;
  int get_type() const override { return control_type::radio; }
  bool attach(view* v, element* e) override;
  bool set_value(view* v, element* e, const tool::value& val) override;
  bool get_value(view* v, element* e, tool::value& out) override;
  int is_empty(const element*) const override { return 0; }
  void notify_click(view* v, element* e, element* target) override;

  void set_checked(view* v, element* e, bool on);
  // The group of a named radio: the elements under the nearest FORM, FIELDSET, popup, BODY or
  // document with a control of the same name and the same "name".
  void uncheck_named_group(view* v, element* e, const tool::ustring& group);
  // Of an unnamed one: those under its parent with a control of the same name and the same tag.
  void uncheck_unnamed_group(view* v, element* e);
};

// A radio that turns on the moment it is pressed; its click only clicks.
class Switch : public radio {
public:
  using radio::radio;
  void notify_press(view* v, element* e, element* target, bool pressed, bool by_mouse) override;
  void notify_click(view* v, element* e, element* target) override { abutton::notify_click(v, e, target); }
};

// Hover, press and click forwarded to the labelled control: the one "for" names, else the first
// child control that is not a label.
class label : public ctl {
public:
  explicit label(tool::chars name) : name_(name) {}
  tool::string get_name() const override { return name_; }
  int get_type() const override { return control_type::label; }
  element* get_target_element(element* e) override { return find_target(e); }
  bool on_mouse(view* v, element* e, event& ev) override;
  static element* find_target(element* e);

private:
  tool::string name_;
};

// Whether the mouse record's target lies inside a popup under the element (the element
// itself excluded): input there never presses or clicks the element.
bool target_in_popup(const event& ev, element* e);
// Whether the record's pointer lies over the element (the element or one inside it is hit).
bool pointer_over(view* v, element* e, const event& ev);
// The arrows on an INPUT or BUTTON: the focus moves to the next (or previous) element with a tab
// index under the same parent, wrapping; true when it moved.
bool move_focus_among_siblings(view* v, element* e, bool forward);

// The maker of the rows "clickable" to "toggle": registers the factory of that name.
void register_button_behaviors(const char* name);

}  // namespace html::behavior
