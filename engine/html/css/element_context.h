// Declared values evaluated for one element: style variables found through the element, its
// behaviors and its ancestors, colour functions, length() and currentcolor.
#pragma once

#include "gool/color.h"
#include "html/css/length.h"
#include "html/dom/document_context.h"
#include "html/dom/element.h"
#include "tool/value/value.h"

namespace html {

class style;

class element_context final : public document_context {
public:
  element_context(view* v, element* e) : document_context(e), view_(v), element_(e) {}
  element_context(view* v, element* e, document* d) : document_context(e, d), view_(v), element_(e) {}

  view* get_view() const override { return view_; }
  element* get_element() const { return element_.ptr(); }
  // The computed style being built, for currentcolor; none until the caller sets it.
  const style* get_style() const { return style_; }
  void set_style(const style* s) { style_ = s; }

  // Looks a variable up by narrow name through the element; with_style also asks the style
  // being built. False when there is no element or no such variable.
  bool find_variable(const tool::string& name, bool with_style, tool::value& out) const;

  // Variable references and nested calls evaluated within one evaluation: past these, a
  // reference counts as not found, so that cycles and fan-outs of variables end.
  static constexpr int depth_limit = 64;
  static constexpr int step_limit = 10000;
  int depth = 0;
  int steps = 0;
  // Set once a value read the element or its ancestors (a variable): a style so computed is
  // the element's own and is never taken by another element.
  bool read_element = false;

private:
  view* view_;
  element_handle element_;
  const style* style_ = nullptr;
};

tool::value eval_css_value(element_context& c, tool::value v);
// A colour value, the call itself unevaluated, or undefined.
tool::value eval_color_function(element_context& c, const tool::value& f);
tool::value eval_length_function(element_context& c, const tool::value& v);
bool is_length_function_value(const tool::value& v);
length length_from_value_in(element_context& c, const tool::value& v);
// The drawing colour of a value, colour calls evaluated first.
gool::argb color_from_value(element_context& c, tool::value v);

}  // namespace html
