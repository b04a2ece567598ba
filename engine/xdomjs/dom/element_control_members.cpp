// The Element members that reach the element's controls: "value", read and written through the
// view's element value, and "xcall", a method of the controls called by name.
#include <vector>

#include "html/behaviors/ctl.h"
#include "html/view/view.h"
#include "xdomjs/dom/element_members.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs::element_member {

JSValue value_get(JSContext* ctx, JSValueConst self) {
  html::element* e = element_this(ctx, self);
  html::view* v = e->get_document_view();
  tool::value out;
  if (!v || !v->get_element_value(e, out)) return JS_UNDEFINED;
  return value_to_js(ctx, std::move(out));
}

JSValue value_set(JSContext* ctx, JSValueConst self, JSValueConst val) {
  tool::value given = js_to_value(ctx, val);
  html::element* e = element_this(ctx, self);
  html::view* v = e->get_document_view();
  if (v) v->set_element_value(e, given);
  return JS_UNDEFINED;
}

JSValue xcall(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  std::vector<tool::value> args;
  for (int i = 1; i < argc; ++i) args.push_back(js_to_value(ctx, argv[i]));
  tool::string name = argc > 0 ? js_to_string(ctx, argv[0]) : tool::string();
  html::element* e = element_this(ctx, self);
  html::view* v = e->get_document_view();
  tool::value result;
  if (!v || !v->call_behavior_method_by_name(e, name.to_slice(), tool::slice<tool::value>(args.data(), args.size()), result))
    throw om::type_error(std::string("unknown name '") + name.c_str() + "'");
  return value_to_js(ctx, std::move(result));
}

}  // namespace qjs::element_member
