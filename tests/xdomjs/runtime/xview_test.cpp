// The script-enabled view's ready pass on documents loaded into it: script elements in
// document order after parsing, then "ready"; a window closed by a script stops the pass;
// errors reach the debug output with file and line; reloads leave nothing behind.
#include "xdomjs/runtime/xview.h"

#include <gtest/gtest.h>

#include <string>

#include "html/markup/attribute_names.h"
#include "html/markup/istream.h"
#include "html/view/event_behavior.h"
#include "html/view/subscription.h"
#include "xdomjs/script_view_fixture.h"
#include "tool/text/text_ops.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/init_script.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/modules/window_object.h"

namespace {

using script_test::serving_view;

// A 400 by 300 view whose scripts can close it through the global closeWindow() and read the
// laid-out width of the document through documentWidth().
class closable_view : public serving_view {
public:
  closable_view() {
    init_media_vars();
    on_size({400, 300});
  }
  bool closing = false;
  bool is_closing() const override { return closing || serving_view::is_closing(); }
  // The ids of the elements whose style the ready phase announced as declaring script classes.
  std::vector<std::string> announced;
  bool in_ready = false;
  void on_document_ready(html::document* d, bool replaced) override {
    in_ready = true;
    serving_view::on_document_ready(d, replaced);
    in_ready = false;
  }
  void on_element_style_resolved(html::element* e, const html::style*) override {
    if (!in_ready) return;
    tool::string id = tool::to_utf8_bom(e->attributes.get(html::attribute::id_id).to_slice(), false);
    announced.push_back(std::string(id.c_str(), id.length()));
  }
  void on_document_created(html::document* d) override {
    serving_view::on_document_created(d);
    JSContext* ctx = d->script_context.get();
    JSValue global = JS_GetGlobalObject(ctx);
    JS_SetPropertyStr(ctx, global, "closeWindow", JS_NewCFunction(ctx, close_window, "closeWindow", 0));
    JS_SetPropertyStr(ctx, global, "documentWidth", JS_NewCFunction(ctx, document_width, "documentWidth", 0));
    JS_FreeValue(ctx, global);
  }

private:
  static closable_view* of(JSContext* ctx) { return static_cast<closable_view*>(qjs::context::of(ctx)->get_view()); }
  static JSValue close_window(JSContext* ctx, JSValueConst, int, JSValueConst*) {
    of(ctx)->closing = true;
    return JS_UNDEFINED;
  }
  static JSValue document_width(JSContext* ctx, JSValueConst, int, JSValueConst*) {
    closable_view* v = of(ctx);
    return JS_NewInt32(ctx, v->get_document()->border_box(v).width());
  }
};

void load(html::view* v, const std::string& markup, const char* url = "http://app/page.htm") {
  html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size()), url, false);
  v->load_document_from_stream(in);
}

// A global variable's text, through the view.
std::string global_text(html::view* v, const char* name) {
  tool::value out;
  if (!v->get_global_variable(name, out)) return "<no document>";
  tool::string text = tool::value::to_utf8(out);
  return std::string(text.c_str(), text.length());
}

// The text of an expression evaluated in the view's document context.
std::string script_text(html::view* v, const char* expression) {
  JSContext* ctx = v->get_document()->script_context.get();
  qjs::hvalue r = qjs::hvalue::adopt(JS_Eval(ctx, expression, strlen(expression), "check.js", JS_EVAL_TYPE_GLOBAL));
  tool::string text = qjs::js_to_string(ctx, r.get());
  return std::string(text.c_str(), text.length());
}

// Classic and module scripts, inline and loaded (each URL once), filtered by type and media,
// on a document already laid out; "ready" last.
TEST(ScriptView, ScriptsRunInDocumentOrderThenReady) {
  tool::handle<closable_view> v(new closable_view);
  v->sources["http://app/b.js"] = "log.push('src');";
  v->sources["http://app/m.js"] = "import { word } from './n.js'; log.push(word);";
  v->sources["http://app/n.js"] = "export const word = 'module src';";
  load(v.ptr(),
       "<html><body><script>var log = ['inline ' + documentWidth()]; document.ready = () => log.push('ready');</script>"
       "<script src=b.js></script><script src=b.js></script>"
       "<script type=module>log.push('module')</script>"
       "<script type=module src=m.js></script><script type=module src=m.js></script>"
       "<script type='text/plain'>log.push('plain')</script>"
       "<script type='text/jsx'>log.push('jsx')</script>"
       "<script media='print'>log.push('print')</script>"
       "<script media='screen'>log.push('screen')</script>"
       "<script type='text/javascript'>log.push('js')</script></body></html>");
  EXPECT_EQ(script_text(v.ptr(), "String(log)"), "inline 400,src,module,module src,screen,js,ready");
  EXPECT_EQ(v->served, (std::vector<std::string>{"http://app/b.js", "http://app/m.js", "http://app/n.js"}));
  v->unload_document(true);
}

// Which scripts the ready pass runs wherever they stand: deep in the tree, in tables and SVG,
// after a page without any; those that scripts insert while the pass runs wait for no pass,
// and each later load runs the scripts of its own document.
TEST(ScriptView, TheReadyPassRunsTheScriptsOfTheParsedTree) {
  static const struct {
    const char* body;
    const char* log;
  } cases[] = {
      {"<p>no script at all</p>", ""},
      {"<div><div><ul><li><script>log.push('deep')</script></li></ul></div></div><script>log.push('last')</script>",
       "deep,last"},
      {"<table><tr><td><script>log.push('cell')</script></td></tr></table>"
       "<svg><script>log.push('svg')</script></svg>",
       "cell,svg"},
      {"<div id=d></div><script>const d = document.getElementById('d');"
       "d.innerHTML = '<script>log.push(\"from markup\")</' + 'script>';"
       "const s = document.createElement('script'); s.textContent = 'log.push(\"created\")'; d.appendChild(s);"
       "log.push('inserter')</script><script>log.push('parsed')</script>",
       "inserter,parsed"},
  };
  tool::handle<closable_view> v(new closable_view);
  for (const auto& c : cases) {
    load(v.ptr(), std::string("<html><head><script>var log = [];</script></head><body>") + c.body + "</body></html>");
    EXPECT_EQ(script_text(v.ptr(), "String(log)"), c.log) << c.body;
  }
  v->unload_document(true);
}

TEST(ScriptView, AScriptClosingTheWindowStopsThePass) {
  tool::handle<closable_view> v(new closable_view);
  load(v.ptr(),
       "<html><body><script>var log = ['first']; document.ready = () => log.push('ready'); closeWindow();</script>"
       "<script>log.push('second')</script></body></html>");
  EXPECT_EQ(script_text(v.ptr(), "String(log)"), "first");
  v->unload_document(true);
}

// Errors of inline and loaded scripts, classic and module, thrown or in the syntax, with the
// line counted in the page or the file; the script after a failing one still runs.
TEST(ScriptView, ErrorsReachTheDebugOutputWithFileAndLine) {
  static const struct {
    const char* script;
    const char* expected[2];
  } cases[] = {
      {"<script>\nvar a = 1;\nnoSuchFunction();\n</script>", {"noSuchFunction", "page.htm:4"}},
      {"<script type=module>\n\nnoSuchFunction();</script>", {"noSuchFunction", "page.htm:4"}},
      {"<script>\n\n\nvar = ;</script>", {"SyntaxError", "page.htm:5"}},
      {"<script src=bad.js></script>", {"noSuchFunction", "bad.js:2"}},
      {"<script type=module src=bad.js></script>", {"noSuchFunction", "bad.js:2"}},
  };
  for (const auto& c : cases) {
    tool::handle<closable_view> v(new closable_view);
    v->sources["http://app/bad.js"] = "var b = 2;\nnoSuchFunction();";
    load(v.ptr(), std::string("<html><body>\n") + c.script + "<script>var after = 1;</script></body></html>");
    std::string out = v->sink->all();
    for (const char* text : c.expected) EXPECT_NE(out.find(text), std::string::npos) << c.script << "\n" << out;
    EXPECT_EQ(global_text(v.ptr(), "after"), "1") << c.script;
    v->unload_document(true);
  }
}

// The ready phase announces the elements whose style declares a prototype or aspects, unless
// the document refuses script classes.
TEST(ScriptView, ReadyAnnouncesTheStyleDeclaredScriptClasses) {
  const char* page =
      "<html><head><style>#a { prototype: Panel; } #c { aspect: \"Glow\" url(glow.js); }</style></head>"
      "<body id=body><div id=a><p id=b></p><p id=c></p></div></body></html>";
  tool::handle<closable_view> v(new closable_view);
  load(v.ptr(), page);
  EXPECT_EQ(v->announced, (std::vector<std::string>{"a", "c"}));
  v->announced.clear();
  v->get_document()->script_classes_allowed = 0;
  v->on_document_ready(v->get_document(), true);
  EXPECT_TRUE(v->announced.empty());
  v->unload_document(true);
}

// A request that arrives is offered to its requester's document's handler as a Response; the
// handler's error is reported; a request without requester goes unseen.
TEST(ScriptView, ArrivedRequestsReachTheResourceArrivalHandler) {
  tool::handle<closable_view> v(new closable_view);
  load(v.ptr(), "<html><body><p id=a></p><script>var arrived = [];</script></body></html>");
  qjs::context* c = qjs::context::of(v->get_document()->script_context.get());
  const char* handler =
      "(r) => { arrived.push(r instanceof Response && r.request.url); if (r.request.url.endsWith('bad')) throw Error('refused'); }";
  c->resource_arrival_handler =
      qjs::hvalue::adopt(JS_Eval(c->engine_context(), handler, strlen(handler), "handler.js", JS_EVAL_TYPE_GLOBAL));
  for (const char* url : {"http://app/one", "http://app/bad", "http://app/none"}) {
    tool::handle<html::request> r(new html::request(tool::chars(url, strlen(url)), html::request::script_data));
    if (strcmp(url, "http://app/none") != 0) r->requester = v->get_document()->find_by_id(u"a");
    v->on_request_complete(r.ptr());
  }
  EXPECT_EQ(script_text(v.ptr(), "String(arrived)"), "http://app/one,http://app/bad");
  EXPECT_NE(v->sink->all().find("refused"), std::string::npos) << v->sink->all();
  c->resource_arrival_handler.clear();
  v->unload_document(true);
}

// A page's script fills the page with the first node members: text written and read, elements
// appended (null for nothing to append, an error for a value that is no node).
TEST(ScriptView, ScriptsWriteTextAndAppendElements) {
  tool::handle<closable_view> v(new closable_view);
  load(v.ptr(),
       "<html><body><h1>old</h1><ul id=list></ul><script>"
       "const list = document.getElementById('list');"
       "for (const word of ['one', 'two']) { const li = document.createElement('li'); li.textContent = word;"
       " list.appendChild(li); }"
       "document.querySelector('h1').textContent = 'new';"
       "var answers = [list.appendChild(null), document.createTextNode('x').textContent, list.textContent];"
       "try { list.appendChild(3); } catch (e) { answers.push(e.message); }"
       "</script></body></html>");
  html::element* list = v->get_document()->find_by_id(u"list");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->element_child_count(), 2);
  EXPECT_EQ(script_text(v.ptr(), "document.querySelector('h1').textContent"), "new");
  EXPECT_EQ(script_text(v.ptr(), "String(answers)"), ",x,onetwo,Node was deleted");
  v->unload_document(true);
}

// A posted record carrying a script function calls it with its target as this.
TEST(ScriptView, ScriptTasksCallTheirFunctionOnTheTarget) {
  tool::handle<closable_view> v(new closable_view);
  load(v.ptr(), "<html><body><p id=a></p><script>var seen = [];</script></body></html>");
  JSContext* ctx = v->get_document()->script_context.get();
  const char* source = "(function () { seen.push(this === document.getElementById('a')); })";
  qjs::hvalue task = qjs::hvalue::adopt(JS_Eval(ctx, source, strlen(source), "task.js", JS_EVAL_TYPE_GLOBAL));
  html::event_behavior record(v->get_document()->find_by_id(u"a"), html::event_behavior::type_content_change);
  record.data = qjs::js_to_value(ctx, task.get());
  v->run_script_task(record);
  record.data = tool::value::make_int(1);
  v->run_script_task(record);
  EXPECT_EQ(script_text(v.ptr(), "String(seen)"), "true");
  v->unload_document(true);
}

// Asked through its script expando, the view answers its Window object, which the document's
// context made when it registered the Window class.
TEST(ScriptView, TheViewsScriptObjectIsItsWindowObject) {
  tool::handle<closable_view> v(new closable_view);
  load(v.ptr(), "<html><body></body></html>");
  JSContext* ctx = v->get_document()->script_context.get();
  void* found = nullptr;
  ASSERT_TRUE(v->query_by_type_name(tool::chars("script_expando.tool"), &found));
  auto* expando = static_cast<tool::script_expando_interface*>(found);
  JSValue before = JS_NULL;
  EXPECT_TRUE(expando->get_script_object(ctx, &before));
  EXPECT_TRUE(JS_IsObject(before));
  JS_FreeValue(ctx, before);
  qjs::hvalue window = qjs::hvalue::adopt(qjs::window_to_js(ctx, v.ptr()));
  JSValue after = JS_UNDEFINED;
  EXPECT_TRUE(expando->get_script_object(ctx, &after));
  EXPECT_TRUE(JS_VALUE_GET_PTR(after) == JS_VALUE_GET_PTR(window.get()));
  JS_FreeValue(ctx, after);
  v->unload_document(true);
}

TEST(ScriptView, GlobalVariablesBeforeAndAfterTheDocument) {
  tool::handle<closable_view> v(new closable_view);
  EXPECT_TRUE(v->set_global_variable("velkoEarly", tool::value::make_int(5)));
  load(v.ptr(), "<html><body><script>var seen = velkoEarly * 2;</script></body></html>");
  EXPECT_EQ(global_text(v.ptr(), "seen"), "10");
  EXPECT_TRUE(v->set_global_variable("late", tool::value::make_int(7)));
  EXPECT_EQ(global_text(v.ptr(), "late"), "7");
  v->unload_document(true);
  qjs::runtime::current().globals.clear();
}

TEST(ScriptView, TheInitialisationScriptRunsFirstInEveryDocumentAsAModule) {
  tool::handle<closable_view> v(new closable_view);
  struct row {
    const char* init;
    const char* check;
    const char* expected;
  } rows[] = {
      {"globalThis.log = ['init ' + typeof document]; export const x = 1;", "String(log)", "init object,page"},
      {"import.meta.url", "typeof log", "undefined"},
      {"syntax error (", "String(after)", "1"},
      {nullptr, "typeof log", "undefined"},
  };
  for (const row& r : rows) {
    qjs::set_init_script(r.init);
    load(v.ptr(), "<html><body><script>globalThis.after = 1; if (globalThis.log) log.push('page')</script></body></html>");
    EXPECT_EQ(script_text(v.ptr(), r.check), r.expected) << (r.init ? r.init : "(none)");
  }
  std::string out = v->sink->all();
  EXPECT_NE(out.find("SyntaxError"), std::string::npos) << out;
  EXPECT_NE(out.find("trovex:init:1"), std::string::npos) << out;
  v->unload_document(true);
}

TEST(ScriptView, DebugModeContextsAreMarkedDebugged) {
  for (bool debug : {false, true}) {
    tool::handle<closable_view> v(new closable_view);
    v->set_debug_mode(debug);
    load(v.ptr(), "<html><body></body></html>");
    EXPECT_EQ(JS_GetContextDebugged(v->get_document()->script_context.get()), debug ? 1 : 0);
    v->unload_document(true);
  }
}

qjs::context* context_of(html::view* v) { return qjs::context::of(v->get_document()->script_context.get()); }

// Listeners of the view's own document's scripts go at its reload, in either handler form;
// those of another window's scripts and of native code stay.
TEST(ScriptView, ReloadDropsTheWindowListenersOfTheUnloadedDocumentsScripts) {
  tool::handle<closable_view> a(new closable_view), b(new closable_view);
  load(a.ptr(), "<html><body></body></html>");
  load(b.ptr(), "<html><body></body></html>", "http://app/other.htm");
  html::add_subscriptions(*a, nullptr, tool::value::make_string(u"native"), u"size", u"", 0);
  for (closable_view* adder : {a.ptr(), b.ptr()}) {
    qjs::context* c = context_of(adder);
    JSContext* ctx = c->engine_context();
    for (const char* source : {"(function (e) {})", "({ handleEvent(e) {} })"}) {
      qjs::hvalue handler = qjs::hvalue::adopt(JS_Eval(ctx, source, strlen(source), "add.js", JS_EVAL_TYPE_GLOBAL));
      EXPECT_EQ(a->add_window_listeners(*c, qjs::js_to_value(ctx, handler.get()), u"size move", u"", 0), 2);
    }
  }
  ASSERT_EQ(a->listeners().length(), 9u);
  uint64_t from_b = context_of(b.ptr())->serial();
  load(a.ptr(), "<html><body></body></html>");
  std::vector<uint64_t> kept;
  for (auto& l : a->listeners()) kept.push_back(static_cast<html::subscription*>(l.ptr())->adding_context);
  EXPECT_EQ(kept, (std::vector<uint64_t>{0, from_b, from_b, from_b, from_b}));
  a->unload_document(true);
  b->unload_document(true);
}

// Script objects, the nodes they keep, and the class instances and aspects that styles attach go
// with each document.
TEST(ScriptView, ReloadsLeaveNoGrowth) {
  tool::handle<serving_view> v(new serving_view);
  v->init_media_vars();
  v->on_size({400, 300});
  const char* page =
      "<html><head><style>p { prototype: P; aspect: A(n: 1); }</style></head>"
      "<body><p id=a>x</p><p>y</p><script>var keep = [document.body, document.getElementById('a'),"
      " document.createElement('div')], log = []; document.ready = () => keep.push(document);"
      " class P { componentDidMount(f) { log.push(f); } } function A(o) { log.push(o.n); }</script></body></html>";
  JSMemoryUsage before{}, after{};
  // What one reload would keep shows after three hundred more (each takes tens of milliseconds
  // under the sanitizers).
  for (int i = 0; i < 400; ++i) {
    load(v.ptr(), page);
    if (i == 99) JS_ComputeMemoryUsage(qjs::runtime::current().engine, &before);
  }
  EXPECT_EQ(script_text(v.ptr(), "String(log)"), "true,1,true,1");
  v->unload_document(true);
  JS_RunGC(qjs::runtime::current().engine);
  JS_ComputeMemoryUsage(qjs::runtime::current().engine, &after);
  EXPECT_LE(after.obj_count, before.obj_count);
  EXPECT_LE(after.memory_used_size, before.memory_used_size + 64 * 1024);
}

}  // namespace
