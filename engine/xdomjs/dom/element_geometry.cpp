// The Element members that measure an element and hit-test inside it, in units of 1/96 inch:
// boxes, offsets, client and scroll extents, and the element or text position under a point.
#include "html/dom/element.h"
#include "html/view/view.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/dom/element_members.h"
#include "xdomjs/dom/range.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/values/value_classes.h"

namespace qjs::element_member {

namespace {

JSValue geometry_rect(JSContext* ctx, gool::pointf origin, gool::sizef size) {
  return new_rect_object(ctx, {origin.x, origin.y, origin.x + size.width, origin.y + size.height});
}

// The point a hit test's first two arguments give (missing: 0), converted last first.
gool::pointf hit_point_argument(JSContext* ctx, int argc, JSValueConst* argv) {
  float y = argc > 1 ? float(js_to_number(ctx, argv[1])) : 0;
  float x = argc > 0 ? float(js_to_number(ctx, argv[0])) : 0;
  return {x, y};
}

}  // namespace

JSValue bounding_client_rect(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  html::element* e = element_this(ctx, self);
  return new_rect_object(ctx, e->bounding_rect_in_dips(e->get_document_view()));
}

JSValue offset_box(JSContext* ctx, JSValueConst self) {
  html::element* e = element_this(ctx, self);
  html::view* v = e->get_document_view();
  return geometry_rect(ctx, e->offset_in_dips(v), e->border_box_size_in_dips(v));
}

JSValue offset_parent(JSContext* ctx, JSValueConst self) {
  html::element* e = element_this(ctx, self);
  return element_to_js(ctx, e->script_offset_parent(e->get_document_view()));
}

JSValue client_box(JSContext* ctx, JSValueConst self) {
  html::element* e = element_this(ctx, self);
  html::view* v = e->get_document_view();
  return geometry_rect(ctx, e->client_offset_in_dips(v), e->viewport_size_in_dips(v));
}

JSValue scroll_size(JSContext* ctx, JSValueConst self) {
  html::element* e = element_this(ctx, self);
  return new_size_object(ctx, e->scroll_extent_in_dips(e->get_document_view()));
}

JSValue element_from_point(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  bool strict = argc > 2 && !JS_IsUndefined(argv[2]) && JS_ToBool(ctx, argv[2]) > 0;
  gool::pointf at = hit_point_argument(ctx, argc, argv);
  html::element_handle e(element_this(ctx, self));
  html::view* v = e->get_document_view();
  gool::point p = html::element::dips_to_script_pixels(v, at);
  return element_to_js(ctx, e->find_element_from_here(v, p, 0, strict));
}

// A collapsed range at the caret position under the point, when that position lies in a
// document and below an element.
JSValue range_from_point(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  gool::pointf point = hit_point_argument(ctx, argc, argv);
  html::element_handle e(element_this(ctx, self));
  html::view* v = e->get_document_view();
  html::ensure_element_layout(e.ptr(), v);
  html::bookmark at = e->find_position_at(v, html::element::dips_to_script_pixels(v, point), 0);
  html::node* n = at.target.ptr();
  if (!n || !n->is_connected() || !n->get_owner_document() || !(n->is_element() || n->parent())) return JS_NULL;
  return wrap_range(ctx, at, at);
}

}  // namespace qjs::element_member
