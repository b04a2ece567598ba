// The run's element and style.
#include "html/layout/text_run.h"

#include "html/dom/element.h"

namespace html::tflow {

// Null without a node or when a non-element node has no parent; get_style then returns null too.
element* text_run::element() const {
  if (!node) return nullptr;
  if (node->is_element()) return static_cast<html::element*>(node.ptr());
  return node->parent();
}

const style* text_run::get_style(view* v) const {
  if (run_style) return run_style.ptr();
  html::element* e = element();
  // The fallback is not stored in run_style, so each call asks the element again.
  return e ? e->get_style(v) : nullptr;
}

}  // namespace html::tflow
