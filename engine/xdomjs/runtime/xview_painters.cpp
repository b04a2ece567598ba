// The view's answer to a layer whose painter flag the element carries: the painter its
// document's script context stored on the element's script object, read through its atom.
#include "xdomjs/runtime/binding_atoms.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/xview.h"
#include "xdomjs/values/element_painter.h"

namespace qjs {
namespace {

bool paint_layer(gool::graphics* g, html::element* e, gool::point origin, int atom_index) {
  html::document* d = e->get_owner_document();
  context* c = d ? context_of(d) : nullptr;
  if (!c || !e->script().get()) return false;
  return call_element_painter(c->engine_context(), e, g, origin, runtime::current().atoms[atom_index]);
}

}  // namespace

bool xview::on_paint_background(gool::graphics* g, html::element* e, gool::point origin) {
  return paint_layer(g, e, origin, atom_paint_background);
}
bool xview::on_paint_content(gool::graphics* g, html::element* e, gool::point origin) {
  return paint_layer(g, e, origin, atom_paint_content);
}
bool xview::on_paint_foreground(gool::graphics* g, html::element* e, gool::point origin) {
  return paint_layer(g, e, origin, atom_paint_foreground);
}
bool xview::on_paint_outline(gool::graphics* g, html::element* e, gool::point origin) {
  return paint_layer(g, e, origin, atom_paint_outline);
}

}  // namespace qjs
