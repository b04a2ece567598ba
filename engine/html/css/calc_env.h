// The environments in which calc() and CSS script expressions run for one element: names resolve
// to style constants and document variables, variables then to the element's CSS variables;
// attributes, states, size functions and host calls answer for the element. An environment lives on the stack of one evaluation.
#pragma once

#include "html/dom/element.h"
#include "tool/object.h"
#include "tool/value/value.h"

namespace tool::eval {
class conduit;
}

namespace html {

class pixels;

namespace csss {

class exec_env {
public:
  exec_env(view* v, element* e) : view_(v), element_(e) {}
  virtual ~exec_env() = default;
  // A constant of the document's style sheets, else a variable of the document or its view.
  virtual bool resolve(tool::wchars name, tool::value& out);

protected:
  view* view_;
  element_handle element_;
};

class calc_env : public exec_env, public tool::object {
public:
  calc_env(view* v, element* e, pixels* converter, bool horizontal)
      : exec_env(v, e), horizontal_(horizontal), pixels_(converter) {}

  bool get_global(tool::wchars name, tool::value& out) override { return resolve(name, out); }
  // A document name first; else the element's own CSS variable, which var() in calc() names.
  bool get_variable(tool::wchars name, tool::value& out) override;
  bool get_attribute(tool::wchars name, tool::value& out) override;
  bool get_state(tool::wchars name, tool::value& out) override;
  // The size and image functions, then the host through behaviors and window controls, then
  // a style variable called with the arguments.
  bool call_method(tool::wchars name, size_t argc, const tool::value* argv, tool::value& out) override;
  bool to_pixels(const tool::value& v, int& out) override;
  bool is_bound() const { return bool(element_); }

private:
  // The function table; false for a name it does not know.
  bool call_function(tool::wchars name, size_t argc, const tool::value* argv, tool::value& out);
  bool call_host(tool::wchars name, size_t argc, const tool::value* argv, tool::value& out);
  bool call_style_variable(tool::wchars name, size_t argc, const tool::value* argv, tool::value& out);

  bool horizontal_;
  pixels* pixels_;
};

}  // namespace csss
}  // namespace html
