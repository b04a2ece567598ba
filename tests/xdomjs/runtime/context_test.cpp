// The document context: script elements and files loaded once per URL, media and type,
// exception reports with and without the script's reportException, the output handler,
// module resolver calls, timer ids, geometry as script values, and the end of script life.
#include "xdomjs/runtime/context.h"

#include <gtest/gtest.h>

#include <string>

#include "xdomjs/runtime/idle_pump.h"
#include "xdomjs/script_view_fixture.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/values/value_classes.h"
#include "xdomjs/runtime/value_conversion.h"

namespace {

using script_test::scripted_page;

// Covers a repeated source, a repeated missing source, a script for another medium, a blank
// script, an inline script and a module that throws. The module sits on the ninth line of this
// text, and the test expects that number in the error report, so adding or removing a line above
// it changes the expected value.
const char* page_with_scripts = R"(<html><head>
<script src="lib.js"></script>
<script src="lib.js"></script>
<script src="missing.js"></script>
<script src="missing.js"></script>
<script media="print">globalThis.order += "print;";</script>
<script>   </script>
<script>globalThis.order += "inline;";</script>
<script type="module">globalThis.order += "module;"; throw new Error("at line");</script>
</head><body></body></html>)";

TEST(ScriptContext, ScriptElementsRunInOrderAndEachSourceLoadsOnce) {
  scripted_page page(page_with_scripts);
  // The source is added after the page is made but before run_scripts, which is when the script
  // elements ask for it.
  page.view->sources["http://app/lib.js"] = "globalThis.order = (globalThis.order || '') + 'lib;';";
  page.run_scripts();
  // One "lib;" shows that the second element with the same source did not run, and the absence of
  // "print;" that its media kept it out. The module adds its text before it throws, so "module;"
  // is still there.
  EXPECT_EQ(page.eval("globalThis.order"), "lib;inline;module;");
  int lib_loads = 0, missing_loads = 0;
  for (const std::string& url : page.view->served) {
    lib_loads += url == "http://app/lib.js";
    missing_loads += url == "http://app/missing.js";
  }
  EXPECT_EQ(lib_loads, 1);
  EXPECT_EQ(missing_loads, 1) << "a source that failed is not tried again";
  // The module's error names the page and the element's own line.
  std::string out = page.view->sink->all();
  EXPECT_NE(out.find("Error: at line"), std::string::npos) << out;
  EXPECT_NE(out.find("http://app/page.htm:9"), std::string::npos) << out;
}

TEST(ScriptContext, LoadScriptFileRunsOnceAndReportsAMissingFile) {
  scripted_page page("<html><body></body></html>");
  page.view->sources["http://app/js/a.js"] = "globalThis.runs = (globalThis.runs || 0) + 1;";
  EXPECT_TRUE(page.ctx->load_script_file(tool::chars("js/a.js")));
  EXPECT_FALSE(page.ctx->load_script_file(tool::chars("http://app/js/a.js")));
  EXPECT_EQ(page.eval("globalThis.runs"), "1");
  try {
    page.ctx->load_script_file(tool::chars("nothing.js"));
    FAIL() << "a missing file is an error";
  } catch (const qjs::om::type_error& e) {
    EXPECT_STREQ(e.what(), "script file not found");
  }
}

TEST(ScriptContext, UncaughtErrorsGoThroughReportExceptionOrAsTheirOwnText) {
  struct row {
    const char* console;
    const char* expected;
  } rows[] = {
      // No reportException: the error's own text, never an empty line.
      {"globalThis.console = undefined;", "Error: boom\n    at "},
      {"globalThis.console = {reportException(e, p) { return 'seen ' + e.message + ' ' + p; }};", "seen boom false"},
      {"globalThis.console = {reportException() { return ''; }};", ""},
      {"globalThis.console = {reportException() { throw new TypeError('broken'); }};", "TypeError: broken"},
  };
  // Each row gets a page of its own, because it replaces the global console and the sink must
  // start empty.
  for (const row& r : rows) {
    scripted_page page("<html><body></body></html>");
    page.eval(r.console);
    JSValue error = page.ctx->eval_script(tool::chars("throw new Error('boom')"), "test.js");
    ASSERT_TRUE(JS_IsException(error));
    // eval_script left the exception pending in the context, and this call is what picks it up and
    // writes it out.
    page.ctx->report_exception();
    std::string out = page.view->sink->all();
    // Compares only the beginning, since the stack text after "at " is not fixed by the test. An
    // empty expectation would match any output this way, so the check below asks for no lines at
    // all.
    EXPECT_EQ(out.substr(0, std::string(r.expected).size()), r.expected) << r.console;
    if (!*r.expected) {
      EXPECT_TRUE(page.view->sink->lines.empty()) << r.console;
    }
    for (const auto& line : page.view->sink->lines) EXPECT_EQ(line.severity, 2);
  }
}

TEST(ScriptContext, UnhandledRejectionsSayWhatTheyAre) {
  scripted_page page("<html><body></body></html>");
  page.eval("globalThis.console = undefined;");
  JSValue reason = JS_NewString(page.js(), "nobody caught me");
  page.ctx->report_unhandled_rejection(reason);
  // The report only borrows the reason, so the test still owns its reference and frees it.
  JS_FreeValue(page.js(), reason);
  EXPECT_EQ(page.view->sink->all(), "Unhandled promise rejection: nobody caught me");
}

// A rejection is reported only when no handler has taken it by the time the jobs have run: a
// catch added later in the same script, an await, or a handler added by a later job keep it quiet.
TEST(ScriptContext, OnlyRejectionsStillUnhandledOnceTheJobsRanAreReported) {
  struct {
    const char* script;
    const char* reported;
  } cases[] = {
      {"const p = Promise.reject('caught later'); p.catch(() => {});", ""},
      {"(async () => { try { await Promise.reject('awaited'); } catch (e) {} })();", ""},
      {"const q = Promise.reject('caught by a job'); Promise.resolve().then(() => q.catch(() => {}));", ""},
      {"Promise.reject('nobody'); Promise.reject('caught').catch(() => {});", "Unhandled promise rejection: nobody"},
      {"Promise.resolve().then(() => { throw 'in a job'; });", "Unhandled promise rejection: in a job"},
  };
  for (const auto& c : cases) {
    scripted_page page("<html><body></body></html>");
    page.eval("globalThis.console = undefined;");
    page.eval(c.script);
    // Handlers added by a job need the jobs to run before the verdict. The extra turns also show
    // that a rejection is reported once, since the whole output is compared and a repeat would
    // change it.
    for (int turn = 0; turn < 3; ++turn) qjs::idle_pump();
    EXPECT_EQ(page.view->sink->all(), c.reported) << c.script;
  }
}

// The handler receives the two numbers and the text in the order they were passed, so the first
// call records "3/1/mine". Returning true keeps the text from the sink, and returning false lets
// it through. When the handler throws, both its error and the original text are written.
TEST(ScriptContext, TheOutputHandlerTakesDebugOutputFirst) {
  scripted_page page("<html><body></body></html>");
  JSValue handler = page.ctx->eval_script(
      tool::chars("(s, v, t) => { if (t === 'boom') throw new Error('handler'); globalThis.got = s + '/' + v + '/' + t; "
                  "return t === 'mine'; }"),
      "handler.js");
  page.ctx->set_output_handler(qjs::hvalue::adopt(handler));
  page.view->set_debug_output(page.ctx);
  page.view->debug_output(3, 1, tool::wchars(u"mine"));
  EXPECT_EQ(page.eval("globalThis.got"), "3/1/mine");
  EXPECT_TRUE(page.view->sink->lines.empty());
  page.view->debug_output(3, 0, tool::wchars(u"theirs"));
  page.view->debug_output(3, 0, tool::wchars(u"boom"));
  // Detaches the context before the page and its view go away at the end of the test.
  page.view->set_debug_output(nullptr);
  std::string out = page.view->sink->all();
  EXPECT_NE(out.find("theirs"), std::string::npos) << out;
  EXPECT_NE(out.find("Error: handler"), std::string::npos) << out;
  EXPECT_NE(out.find("boom"), std::string::npos) << out;
}

TEST(ScriptContext, TheModuleResolverAnswersOnlyWithStrings) {
  for (const char* resolver : {"(n, d, b) => n + '|' + d + '|' + b", "() => 42", "() => { throw new Error('no'); }"}) {
    // The page lies in pages/ and the importing module in js/, so the two base addresses given to
    // the resolver can be told apart in its answer.
    scripted_page page("<html><body></body></html>", "http://app/pages/page.htm");
    page.ctx->module_url_resolver = qjs::hvalue::adopt(page.ctx->eval_script(tool::chars(resolver), "r.js"));
    tool::string out;
    bool answered = page.ctx->call_module_resolver("http://app/js/main.js", "util", out);
    // Only the first resolver contains this text. The one that returns a number and the one that
    // throws both count as no answer.
    if (std::string(resolver).find("n + ") != std::string::npos) {
      EXPECT_TRUE(answered);
      EXPECT_STREQ(out.c_str(), "util|http://app/pages/|http://app/js/");
    } else {
      EXPECT_FALSE(answered) << resolver;
    }
  }
}

TEST(ScriptContext, TimerIdsCountFromOnePerContext) {
  scripted_page a("<html><body></body></html>"), b("<html><body></body></html>");
  EXPECT_EQ(a.ctx->next_timer_id(), 1u);
  EXPECT_EQ(a.ctx->next_timer_id(), 2u);
  // A second wrapper around b's engine context reads b's own counter: it starts at 1 although a
  // has already handed out two ids.
  qjs::xcontext view_of_b(b.js());
  EXPECT_EQ(view_of_b.next_timer_id(), 1u);
}

// The rectangle is given by its edges, 10,10 to 30,50, so it is 20 wide and 40 high. At 192 dpi a
// width of 20 device pixels becomes 20 * 96 / 192 = 10, unless device pixels are asked for, when
// it stays 20. A format that is not known yields the four edges.
TEST(ScriptContext, GeometryInTheFormatsScriptsAskFor) {
  scripted_page page("<html><body></body></html>");
  struct row {
    const char* format;
    int dpi;
    bool device;
    const char* expected;
  } rows[] = {
      {"width", 96, false, "20"},   {"width", 192, false, "10"}, {"width", 192, true, "20"},
      {"xywh", 96, false, "10,10,20,40"}, {"position", 192, false, "5,5"}, {"dimension", 96, false, "20,40"},
      {"bottom", 96, false, "50"},  {"other", 96, false, "10,10,30,50"},
  };
  for (const row& r : rows) {
    page.view->set_resolution(r.dpi, r.dpi);
    JSValue v = page.ctx->rect_to_js(*page.view, tool::chars(r.format), gool::rect{10, 10, 30, 50}, r.device);
    EXPECT_EQ(std::string(qjs::js_to_string(page.js(), v).c_str()), r.expected) << r.format << " " << r.dpi;
    JS_FreeValue(page.js(), v);
  }
  // The capitalised name asks for a size object instead of plain numbers, so the class of the
  // value is checked and not its text.
  JSValue size = page.ctx->rect_to_js(*page.view, tool::chars("Size"), gool::rect{10, 10, 30, 50}, true);
  EXPECT_EQ(JS_GetClassID(size), qjs::class_id_of(qjs::value_class::size));
  JS_FreeValue(page.js(), size);
}

TEST(ScriptContext, TypedArraysCopyTheBytes) {
  scripted_page page("<html><body></body></html>");
  uint8_t bytes[3] = {1, 2, 255};
  JSValue a = page.ctx->make_uint8_clamped_array(tool::bytes(bytes, 3));
  // Changing the source after the array was made must not show in script, where the first element
  // is still 1.
  bytes[0] = 9;
  JSValue global = JS_GetGlobalObject(page.js());
  // The property takes over the reference to the array, so only the global object is freed.
  JS_SetPropertyStr(page.js(), global, "a", a);
  JS_FreeValue(page.js(), global);
  EXPECT_EQ(page.eval("a.constructor.name + ':' + Array.from(a)"), "Uint8ClampedArray:1,2,255");
}

TEST(ScriptContext, TheContextLivesWhileJobsHoldItsEngineContext) {
  scripted_page page("<html><body></body></html>");
  // The extra reference stands in for a queued job that keeps the engine context alive after the
  // document has let go of it. The owner must still be found from it, although the owner itself no
  // longer gives out an engine context.
  JSContext* held = JS_DupContext(page.js());
  page.ctx->release_script_state();
  EXPECT_EQ(qjs::context::of(held), page.ctx) << "the engine context still names its owner";
  EXPECT_EQ(page.ctx->engine_context(), nullptr);
  page.ctx->report_exception();  // nothing to report through, no crash
  // Drops the last reference taken here while the page, and with it the owning context, still
  // exists.
  JS_FreeContext(held);
}

}  // namespace
