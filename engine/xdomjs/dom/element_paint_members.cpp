// The Element members of script painting: the four painter properties, whose setters store a
// painter as the element object's own property (which answers later reads) and keep the
// layer's painter flag by its truthiness, "requestPaint" and "flushPaint".
#include "html/view/view.h"
#include "xdomjs/dom/element_members.h"
#include "xdomjs/runtime/binding_atoms.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs::element_member {
namespace {

struct painter_row {
  uint16_t flag;
  int atom;
};

// By the magic of the member: background, content, foreground, outline.
constexpr painter_row painter_rows[] = {
    {html::script_flag::paint_background, atom_paint_background},
    {html::script_flag::paint_content, atom_paint_content},
    {html::script_flag::paint_foreground, atom_paint_foreground},
    {html::script_flag::paint_outline, atom_paint_outline},
};

}  // namespace

JSValue painter_get(JSContext* ctx, JSValueConst self, int) {
  element_this(ctx, self);
  return JS_NULL;
}

// A truthy value is stored as the own property, which later assignments then write directly
// (the flag stays; a painter that is no function draws nothing). A falsy one takes the own
// property away, so that the next assignment comes through here again: an own property there
// would keep a later function from setting the flag.
JSValue painter_set(JSContext* ctx, JSValueConst self, JSValueConst value, int magic) {
  html::element* e = element_this(ctx, self);
  const painter_row& row = painter_rows[magic & 3];
  JSAtom name = runtime::current().atoms[row.atom];
  if (JS_ToBool(ctx, value) > 0) {
    if (JS_DefinePropertyValue(ctx, self, name, JS_DupValue(ctx, value), JS_PROP_C_W_E) < 0) return JS_EXCEPTION;
    e->script_flags |= row.flag;
  } else {
    if (JS_DeleteProperty(ctx, self, name, 0) < 0) return JS_EXCEPTION;
    e->script_flags &= uint16_t(~row.flag);
  }
  if (html::view* v = xcontext(ctx).get_view()) v->refresh_element_area(e, {});
  return JS_UNDEFINED;
}

JSValue request_paint(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  html::element* e = element_this(ctx, self);
  if (html::view* v = xcontext(ctx).get_view()) v->refresh_element_area(e, {});
  return JS_TRUE;
}

JSValue flush_paint(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  html::element* e = element_this(ctx, self);
  html::view* v = xcontext(ctx).get_view();
  if (!v) return JS_FALSE;
  v->update(false);
  html::view* painting = e->find_ancestor_view(v, true);
  if (!painting) return JS_FALSE;
  painting->update_now();
  return JS_TRUE;
}

}  // namespace qjs::element_member
