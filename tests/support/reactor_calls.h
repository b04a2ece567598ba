// The reactor's entry points as global script functions, for the tests, the fuzz target and the
// benchmark while the Element methods that call them are elsewhere (el is an element object, or
// the id of an element in the calling document):
//   build(vnode, atStart)      builds into #root: the element made is appended to it (a fragment
//                              puts its children in itself); the element, or null
//   patch(el, vnode, content)  patches el (only its children with content); the element or null
//   update(el, props)          el.componentUpdate(props)
#pragma once

#include "html/dom/document.h"
#include "quickjs.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/reactor.h"
#include "xdomjs/runtime/value_conversion.h"

namespace test_support {

inline qjs::context& calling_context(JSContext* ctx) {
  qjs::context* c = qjs::context::of(ctx);
  if (!c || !c->get_document()) throw qjs::om::type_error("no document");
  return *c;
}

// An element object or an id; a component's element stands for itself in script only when its
// class is a node class.
inline html::element* element_arg(JSContext* ctx, JSValueConst v) {
  html::element* e = qjs::element_of(ctx, v);
  if (!e && JS_IsString(v)) e = calling_context(ctx).get_document()->find_by_id(qjs::js_to_wstring(ctx, v).to_slice());
  if (!e) throw qjs::om::type_error("element expected");
  return e;
}

inline JSValue reactor_build_call(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return qjs::binding_call(ctx, [&] {
    qjs::context& c = calling_context(ctx);
    html::element_handle root(c.get_document()->find_by_id(tool::wchars(u"root")));
    if (!root) throw qjs::om::type_error("no root");
    qjs::vnode_builder builder(c, qjs::arg_at(argc, argv, 0), root.ptr());
    html::element_handle made = builder.build(JS_ToBool(ctx, qjs::arg_at(argc, argv, 1)) > 0);
    if (made) root->append_child(made, c.get_view());
    return made ? qjs::element_object_of(ctx, made.ptr()) : JS_NULL;
  });
}

inline JSValue reactor_patch_call(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return qjs::binding_call(ctx, [&] {
    html::element* e = element_arg(ctx, qjs::arg_at(argc, argv, 0));
    bool content = JS_ToBool(ctx, qjs::arg_at(argc, argv, 2)) > 0;
    html::element_handle out = qjs::reactor_patch(calling_context(ctx), e, qjs::arg_at(argc, argv, 1), content);
    return out ? qjs::element_object_of(ctx, out.ptr()) : JS_NULL;
  });
}

inline JSValue reactor_update_call(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return qjs::binding_call(ctx, [&] {
    html::element* e = element_arg(ctx, qjs::arg_at(argc, argv, 0));
    return qjs::element_object_of(ctx, qjs::reactor_component_update(calling_context(ctx), e, qjs::arg_at(argc, argv, 1)));
  });
}

inline void install_function(JSContext* ctx, const char* name, JSCFunction* f, int length) {
  JSValue global = JS_GetGlobalObject(ctx);
  JS_SetPropertyStr(ctx, global, name, JS_NewCFunction(ctx, f, name, length));
  JS_FreeValue(ctx, global);
}

inline void install_reactor_calls(JSContext* ctx) {
  install_function(ctx, "build", reactor_build_call, 2);
  install_function(ctx, "patch", reactor_patch_call, 3);
  install_function(ctx, "update", reactor_update_call, 2);
}

}  // namespace test_support
