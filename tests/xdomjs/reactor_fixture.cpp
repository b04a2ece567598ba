/*
 * Gives tests a page in a 400 by 300 view whose scripts can drive the reactor directly. The
 * constructor loads the markup and then installs build, patch, update, tree and kids as globals of
 * the document's script context. A test passes script to eval, the helpers call the reactor inside
 * a binding call, and results come back as element objects or as text. Elements are named by
 * object or by id through one shared lookup. Events posted along the way take effect when settle
 * runs, and reported hands over what the view's sink has collected.
 */
#include "reactor_fixture.h"

#include <gtest/gtest.h>

#include "html/behaviors/builtin_behaviors.h"
#include "html/dom/dom_fixture.h"
#include "html/markup/istream.h"
#include "xdomjs/binding_call.h"
#include "xdomjs/context.h"
#include "xdomjs/node_wrappers.h"
#include "xdomjs/reactor.h"
#include "xdomjs/value_conversion.h"

namespace reactor_test {
namespace {

// Throws instead of returning null, so callers can use the reference at once; they call it inside
// binding_call.
qjs::context& calling_context(JSContext* ctx) {
  qjs::context* c = qjs::context::of(ctx);
  if (!c) throw qjs::om::type_error("no context");
  return *c;
}

// An element object, or the id of an element (a component's element stands for itself in script
// only when its class is a node class).
html::element* element_arg(JSContext* ctx, JSValueConst v) {
  // The wrapper lookup comes first and a string is tried only when it fails. An unknown id ends in
  // the same error as a value of the wrong kind, so the result is never null.
  html::element* e = qjs::element_of(ctx, v);
  if (!e && JS_IsString(v)) e = calling_context(ctx).get_document()->find_by_id(qjs::js_to_wstring(ctx, v).to_slice());
  if (!e) throw qjs::om::type_error("element expected");
  return e;
}

// Script calls build(vnode, flag). The page's markup must hold an element with the id root: it is
// passed to the builder and also receives the built element as its last child. A build that makes
// nothing appends nothing and returns null.
JSValue build(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return qjs::binding_call(ctx, [&] {
    qjs::context& c = calling_context(ctx);
    html::element_handle root(c.get_document()->find_by_id(tool::wchars(u"root")));
    qjs::vnode_builder builder(c, qjs::arg_at(argc, argv, 0), root.ptr());
    // JS_ToBool can return -1 for an exception, so the comparison with 0 counts only a real true.
    html::element_handle made = builder.build(JS_ToBool(ctx, qjs::arg_at(argc, argv, 1)) > 0);
    if (made) root->append_child(made, c.get_view());
    return made ? qjs::element_object_of(ctx, made.ptr()) : JS_NULL;
  });
}

// Script calls patch(element, vnode, content). The result is the element that reactor_patch
// returns, which need not be the one passed in, so a test should go on with the returned one.
JSValue patch(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return qjs::binding_call(ctx, [&] {
    qjs::context& c = calling_context(ctx);
    html::element* e = element_arg(ctx, qjs::arg_at(argc, argv, 0));
    bool content = JS_ToBool(ctx, qjs::arg_at(argc, argv, 2)) > 0;
    html::element_handle out = qjs::reactor_patch(c, e, qjs::arg_at(argc, argv, 1), content);
    return out ? qjs::element_object_of(ctx, out.ptr()) : JS_NULL;
  });
}

JSValue update(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return qjs::binding_call(ctx, [&] {
    html::element* e = element_arg(ctx, qjs::arg_at(argc, argv, 0));
    return qjs::element_object_of(ctx, qjs::reactor_component_update(calling_context(ctx), e, qjs::arg_at(argc, argv, 1)));
  });
}

JSValue tree_of(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return qjs::binding_call(ctx, [&] {
    std::string text = dom_test::describe_children(element_arg(ctx, qjs::arg_at(argc, argv, 0)));
    return JS_NewStringLen(ctx, text.data(), text.size());
  });
}

JSValue kids_of(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return qjs::binding_call(ctx, [&] {
    html::element* e = element_arg(ctx, qjs::arg_at(argc, argv, 0));
    JSValue out = JS_NewArray(ctx);
    // JS_SetPropertyUint32 takes over the reference to each element object, so nothing is freed in
    // the loop.
    for (size_t i = 0; i < e->children.length(); ++i)
      JS_SetPropertyUint32(ctx, out, uint32_t(i), qjs::element_object_of(ctx, e->children[i].ptr()));
    return out;
  });
}

void install_helpers(JSContext* ctx) {
  struct helper {
    const char* name;
    JSCFunction* f;
    int length;
  } helpers[] = {{"build", build, 2}, {"patch", patch, 3}, {"update", update, 2}, {"tree", tree_of, 1}, {"kids", kids_of, 1}};
  // The global object comes as a new reference and is freed below, while JS_SetPropertyStr takes
  // over each new function.
  JSValue global = JS_GetGlobalObject(ctx);
  for (const helper& h : helpers) JS_SetPropertyStr(ctx, global, h.name, JS_NewCFunction(ctx, h.f, h.name, h.length));
  JS_FreeValue(ctx, global);
}

}  // namespace

// The order matters: sources, media variables and size are in place before the load can ask for
// them, and the helpers come last because js() reads the context from the loaded document.
reactor_page::reactor_page(const std::string& body, std::map<std::string, std::string> sources)
    : view(new script_test::serving_view()) {
  html::register_builtin_behaviors();
  view->sources = std::move(sources);
  view->init_media_vars();
  view->on_size({400, 300});
  std::string markup = "<html><body>" + body + "</body></html>";
  html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size()), "http://app/page.htm",
                   false);
  view->load_document_from_stream(in);
  install_helpers(js());
}

reactor_page::~reactor_page() { view->unload_document(true); }

JSContext* reactor_page::js() const { return doc()->script_context.get(); }

// Returns the result as text, or "name: message" for a thrown error, so a case can expect a
// failure like any other value: throw new TypeError('x') gives "TypeError: x".
std::string reactor_page::eval(const char* source) {
  JSContext* ctx = js();
  qjs::hvalue r = qjs::hvalue::adopt(JS_Eval(ctx, source, strlen(source), "case.js", JS_EVAL_TYPE_GLOBAL));
  if (JS_IsException(r.get())) {
    // Taking the exception also clears it from the context, so the next eval starts without it.
    qjs::hvalue error = qjs::hvalue::adopt(JS_GetException(ctx));
    qjs::hvalue name = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, error.get(), "name"));
    qjs::hvalue message = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, error.get(), "message"));
    tool::string text = qjs::js_to_string(ctx, name.get());
    text += ": ";
    text += qjs::js_to_string(ctx, message.get());
    return std::string(text.c_str(), text.length());
  }
  tool::string text = qjs::js_to_string(ctx, r.get());
  return std::string(text.c_str(), text.length());
}

void reactor_page::settle() {
  // Stops early only when no event was waiting after the update and none is left after the drain.
  // The limit of 16 rounds ends the loop for a page that keeps posting events.
  for (int round = 0; round < 16; ++round) {
    view->update(false);
    bool pending = !view->posted_events.is_empty();
    view->run_pending_async_work();
    view->drain_posted(false);
    if (!pending && view->posted_events.is_empty()) break;
  }
}

html::element* reactor_page::at(const char* id) {
  tool::ustring wide = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(id), strlen(id)));
  return doc()->find_by_id(wide.to_slice());
}

std::string reactor_page::tree(const char* id) {
  html::element* e = at(id);
  // An id that matches nothing becomes text, so a failed comparison shows which id was missing.
  return e ? dom_test::describe_children(e) : std::string("no element ") + id;
}

// Clears the sink after reading it, so each call returns only what was written since the one
// before.
std::string reactor_page::reported() {
  std::string text = view->sink->all();
  view->sink->lines.clear();
  return text;
}

void expect_evals(reactor_page& page, std::initializer_list<script_test::eval_case> cases) {
  // The cases run in order on one page, so a later case can use what an earlier one left behind. A
  // mismatch does not stop the rest.
  for (const script_test::eval_case& c : cases) EXPECT_EQ(page.eval(c.source), c.expected) << c.source;
}

}  // namespace reactor_test
