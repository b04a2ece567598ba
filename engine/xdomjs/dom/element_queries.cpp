// The Element members that match selectors against the element and its ancestors, and the
// queries by class and name. Names given to those two are escaped into the selector, so that a
// quote, bracket or colon in a name is part of the name and never more selector text.
#include "html/css/css_identifier.h"
#include "html/dom/selector_query.h"
#include "tool/text/ascii.h"
#include "xdomjs/dom/element_members.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs::element_member {

namespace {

// One compound selector of the space-separated names, each written between before and after.
tool::ustring names_selector(tool::wchars names, tool::wchars before, tool::wchars after) {
  tool::ustring out;
  for (size_t i = 0; i < names.length;) {
    if (tool::ascii::is_space(names[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < names.length && !tool::ascii::is_space(names[end])) ++end;
    out += before;
    html::append_css_identifier(out, tool::wchars(names.start + i, end - i));
    out += after;
    i = end;
  }
  return out;
}

JSValue elements_by_names(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, tool::wchars before,
                          tool::wchars after) {
  tool::ustring names = js_to_wstring(ctx, arg_at(argc, argv, 0));
  html::element* e = element_this(ctx, self);
  tool::ustring selector = names_selector(names.to_slice(), before, after);
  html::element_list found;
  if (!selector.is_empty()) html::select_all(xcontext(ctx).get_view(), found, e, selector.to_slice());
  return wrap_element_list(ctx, found);
}

}  // namespace

JSValue closest(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::ustring selector = js_to_wstring(ctx, arg_at(argc, argv, 0));
  return element_to_js(ctx, element_this(ctx, self)->closest(selector.to_slice(), 0));
}

JSValue closest_owner(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::ustring selector = js_to_wstring(ctx, arg_at(argc, argv, 0));
  html::element* e = element_this(ctx, self);
  return element_to_js(ctx, html::closest_matching_owner(e->get_document_view(), e, selector.to_slice()));
}

JSValue matches(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::ustring selector = js_to_wstring(ctx, arg_at(argc, argv, 0));
  html::element* e = element_this(ctx, self);
  return JS_NewBool(ctx, e->closest(selector.to_slice(), 1) == e);
}

JSValue elements_by_class_name(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return elements_by_names(ctx, self, argc, argv, u".", u"");
}

JSValue elements_by_name(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return elements_by_names(ctx, self, argc, argv, u"[name=", u"]");
}

}  // namespace qjs::element_member
