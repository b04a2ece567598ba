/*
 * Gives node objects their text and element objects child insertion through two tables of
 * callbacks, each unwrapping its native nodes first and running inside a guarded wrapper that
 * turns the om::error thrown by a failed unwrapping into a script error.
 */
#include "xdomjs/node_members.h"

#include "html/dom/element.h"
#include "xdomjs/binding_call.h"
#include "xdomjs/function_list.h"
#include "xdomjs/node_wrappers.h"
#include "xdomjs/value_conversion.h"

namespace qjs {
namespace {

JSValue text_content(JSContext* ctx, JSValueConst self) {
  tool::handle<html::node> n = unwrap_node(ctx, self);
  return wstring_to_js(ctx, n->get_text().to_slice());
}

JSValue set_text_content(JSContext* ctx, JSValueConst self, JSValueConst value) {
  tool::handle<html::node> n = unwrap_node(ctx, self);
  n->set_text(js_to_wstring(ctx, value), n->get_document_view());
  return JS_UNDEFINED;
}

// The node, or null for a fragment, whose children moved instead.
JSValue append_child(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::element_handle parent(unwrap_element(ctx, self));
  tool::handle<html::node> child = unwrap_node(ctx, arg_at(argc, argv, 0));
  // A missing argument arrives as undefined and unwraps to null, so passing this test also proves
  // that argv[0] exists. It is duplicated below because argv is borrowed and a callback must
  // return a reference of its own.
  if (!parent || !child) return JS_NULL;
  bool fragment = child->is_document_fragment();
  parent->append_child(child, parent->get_document_view());
  return fragment ? JS_NULL : JS_DupValue(ctx, argv[0]);
}

}  // namespace

const std::vector<JSCFunctionListEntry>& node_members() {
  // Static, so the returned reference stays valid after the call.
  static const std::vector<JSCFunctionListEntry> members = {
      entry::getter_setter("textContent", guarded_getter<text_content>, guarded_setter<set_text_content>),
  };
  return members;
}

const std::vector<JSCFunctionListEntry>& element_members() {
  static const std::vector<JSCFunctionListEntry> members = {
      entry::method("appendChild", 1, guarded<append_child>),
  };
  return members;
}

}  // namespace qjs
