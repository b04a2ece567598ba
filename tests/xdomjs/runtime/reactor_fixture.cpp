/*
 * Loads a small page into a view that serves its files from memory, and lets tests drive it with
 * script text and compare results as strings. The constructor does all the loading, after which
 * eval runs a script in the document's context and settle carries out the work that the script
 * left queued. Script errors come back as text, so a test sees them in its comparison.
 */
#include "reactor_fixture.h"

#include <gtest/gtest.h>

#include "html/behaviors/builtin_behaviors.h"
#include "html/dom/dom_fixture.h"
#include "html/markup/istream.h"
#include "support/reactor_calls.h"
#include "xdomjs/runtime/value_conversion.h"

namespace reactor_test {
namespace {

JSValue tree_of(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return qjs::binding_call(ctx, [&] {
    std::string text = dom_test::describe_children(test_support::element_arg(ctx, qjs::arg_at(argc, argv, 0)));
    return JS_NewStringLen(ctx, text.data(), text.size());
  });
}

// Text and comment nodes are included, since the loop runs over all children. Setting an array
// item takes over the reference to the node's object, so nothing is released here.
JSValue kids_of(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return qjs::binding_call(ctx, [&] {
    html::element* e = test_support::element_arg(ctx, qjs::arg_at(argc, argv, 0));
    JSValue out = JS_NewArray(ctx);
    for (size_t i = 0; i < e->children.length(); ++i)
      JS_SetPropertyUint32(ctx, out, uint32_t(i), qjs::element_object_of(ctx, e->children[i].ptr()));
    return out;
  });
}

}  // namespace

// The sources and the size must be set before the load, which runs the page's scripts. The helper
// calls come after it because they go on the loaded document's script context, so scripts in the
// markup cannot use them while loading.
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
  test_support::install_reactor_calls(js());
  test_support::install_function(js(), "tree", tree_of, 1);
  test_support::install_function(js(), "kids", kids_of, 1);
}

reactor_page::~reactor_page() { view->unload_document(true); }

JSContext* reactor_page::js() const { return doc()->script_context.get(); }

std::string reactor_page::eval(const char* source) {
  JSContext* ctx = js();
  qjs::hvalue r = qjs::hvalue::adopt(JS_Eval(ctx, source, strlen(source), "case.js", JS_EVAL_TYPE_GLOBAL));
  // Fetching the exception also clears it from the context, so the next eval starts without a
  // pending error.
  if (JS_IsException(r.get())) {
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

// Each round lays out first, then runs what is queued. It stops only when the queue was empty both
// before and after the work, so events posted by other events get another layout. The cap of 16
// rounds ends the loop for a page that keeps posting, possibly with work left.
void reactor_page::settle() {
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
  return e ? dom_test::describe_children(e) : std::string("no element ") + id;
}

// Emptying the lines lets a test check only what was reported since its last call.
std::string reactor_page::reported() {
  std::string text = view->sink->all();
  view->sink->lines.clear();
  return text;
}

void expect_evals(reactor_page& page, std::initializer_list<script_test::eval_case> cases) {
  for (const script_test::eval_case& c : cases) EXPECT_EQ(page.eval(c.source), c.expected) << c.source;
}

}  // namespace reactor_test
