// Calls into a window's scripts through the function table: global functions by dotted name
// (never evaluated as script), element methods and evaluated text, with their argument shapes,
// results and errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api_fixture.h"
#include "value_record.h"
#include "html/view/debug_sink.h"
#include "tool/value/value.h"

namespace {

using api_test::ApiFixture;
using api_test::value_record;

// What the window's debug output received.
class captured_output : public html::view_debug_output {
public:
  // The text is kept as UTF-8 so that tests can search it with plain string literals; the two
  // numbers are dropped.
  void output(int, int, tool::wchars text) override { lines.push_back(tool::value::to_utf8(tool::value::make_string(text)).c_str()); }
  std::vector<std::string> lines;
};

// Every function adds to calls before it does anything else, even the one that throws, so the
// tests can tell from the counter whether and how often a name really ran. The greet function is
// set on p alone; q is left without any script access for the test of element methods.
const char* const page =
    "<html><body><p id=p>text</p><p id=q>untouched</p>"
    "<script>"
    "var calls = 0;"
    "function add(a, b) { calls++; return a + b; }"
    "function shapes(...args) { calls++; return args.map(a => Array.isArray(a) ? 'array' : typeof a).join(','); }"
    "function fail() { calls++; throw new Error('broken on purpose'); }"
    "var app = { tools: { twice(n) { calls++; return 2 * n; } } };"
    "document.getElementById('p').greet = function (who) { calls++; return this.textContent + ' greets ' + who; };"
    "</script></body></html>";

class ScriptCalls : public ApiFixture {
protected:
  void SetUp() override {
    ApiFixture::SetUp();
    hwnd = show(page);
    ASSERT_TRUE(hwnd);
    // The sink is attached after the page was shown, so its lines come from the calls of the test
    // and not from loading.
    sink = new captured_output;
    window->set_debug_output(sink.ptr());
  }
  void TearDown() override {
    // The window drops the sink before the base fixture is taken down.
    window->set_debug_output(nullptr);
    ApiFixture::TearDown();
  }
  // The counter is read by evaluating its name, which runs none of the page's functions and so
  // doesn't change it. A result of -1 means that no number came back.
  int32_t calls() {
    value_record out;
    api->evaluate_in_window(hwnd, u"calls", 5, &out);
    return out.get().get_int32(-1);
  }
  std::string text(value_record& r) { return tool::value::to_utf8(r.get()).c_str(); }
  // True means that the script ran to its end; one that throws makes the window call answer 0.
  bool run(const char16_t* script) {
    value_record ignored;
    return api->evaluate_in_window(hwnd, reinterpret_cast<const trovex_wchar*>(script),
                                   uint32_t(std::char_traits<char16_t>::length(script)), &ignored) == 1;
  }
  HWND hwnd = nullptr;
  tool::handle<captured_output> sink;
};

TEST_F(ScriptCalls, GlobalFunctionsByDottedName) {
  struct case_ {
    const char* name;
    std::vector<tool::value> args;
    int32_t answer;
    const char* result;  // display text, when answered 1
  };
  // The answer is 1 only if the whole path leads to a function. A null result means that just the
  // answer is checked, as for add without arguments, where undefined + undefined gives NaN. In the
  // row for shapes, a default-made value reaches the script as undefined.
  const case_ cases[] = {
      {"Math.max", {tool::value::make_int(1), tool::value::make_int(2)}, 1, "2"},
      {"add", {tool::value::make_string(u"a"), tool::value::make_int(2)}, 1, "a2"},
      {"add", {}, 1, nullptr},  // NaN: no arguments at all
      {"app.tools.twice", {tool::value::make_int(4)}, 1, "8"},
      {"shapes",
       {tool::value::make_array(2), tool::value::make_map(), tool::value::make_bool(true), tool::value()},
       1,
       "array,object,boolean,undefined"},
      {"missing", {}, 0, nullptr},
      {"ad", {}, 0, nullptr},    // shorter and longer than a name called before
      {"addd", {}, 0, nullptr},
      {"app.nothing.twice", {}, 0, nullptr},
      {"calls", {}, 0, nullptr},  // a number, not a function
  };
  for (const case_& c : cases) {
    value_record out;
    // The preset text shows that a call answered with 0 leaves the result alone.
    out.get() = tool::value::make_string(u"untouched");
    // The values are handed over in place: an array of tool::value is read as an array of
    // trovex_value, so the two layouts must agree.
    int32_t answer = api->call_global_function(hwnd, c.name, uint32_t(c.args.size()),
                                               reinterpret_cast<const trovex_value*>(c.args.data()), &out);
    EXPECT_EQ(answer, c.answer) << c.name;
    if (c.result) {
      EXPECT_EQ(text(out), c.result) << c.name;
    }
    if (!c.answer) {
      EXPECT_EQ(text(out), "untouched") << c.name;
    }
  }
}

// A host calls the same names again and again: each call finds what the name reaches now, a
// function a script replaced and an object on the way that changed included, with more names in
// use than are remembered; a window destroyed since answers 0.
TEST_F(ScriptCalls, RepeatedCallsFollowTheScript) {
  struct case_ {
    const char16_t* change;  // evaluated before the call, when given
    const char* name;
    int32_t answer;
    int32_t result;
  };
  // The rows run in order and each change lasts. With the arguments 3 and 4, add gives 7, then 12
  // once it multiplies, and -1 once it subtracts; twice gets only the 3 and gives 6, then 103.
  // Setting app.tools to 5 cuts the path, so that call answers 0.
  const case_ cases[] = {
      {nullptr, "add", 1, 7},
      {u"add = (a, b) => a * b", "add", 1, 12},
      {nullptr, "app.tools.twice", 1, 6},
      {u"app.tools = { twice: n => n + 100 }", "app.tools.twice", 1, 103},
      {u"app.tools = 5", "app.tools.twice", 0, 0},
      {u"add = undefined", "add", 0, 0},
      {u"add = (a, b) => a - b", "add", 1, -1},
  };
  const tool::value args[] = {tool::value::make_int(3), tool::value::make_int(4)};
  for (const case_& c : cases) {
    if (c.change) {
      ASSERT_TRUE(run(c.change));
    }
    value_record out;
    // This is 1 for app.tools.twice and 0 otherwise, so the count passed below is 1 or 2.
    int32_t first_arg_only = std::string(c.name) == "app.tools.twice";
    EXPECT_EQ(api->call_global_function(hwnd, c.name, 2 - first_arg_only, reinterpret_cast<const trovex_value*>(args), &out),
              c.answer)
        << c.name << " after change " << &c - cases;
    if (c.answer) {
      // The fallback is -1000 because -1 is a real result in the last row.
      EXPECT_EQ(out.get().get_int32(-1000), c.result) << c.name << " after change " << &c - cases;
    }
  }

  // Twelve names, each called in two rounds.
  ASSERT_TRUE(run(u"for (let i = 0; i < 12; i++) globalThis['f' + i] = () => i"));
  // The second round asks for names again after eleven others were called in between. Each
  // function returns its own i, since let makes a new variable per turn, so a mixed-up name would
  // show as a wrong number.
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 12; ++i) {
      value_record out;
      std::string name = "f" + std::to_string(i);
      EXPECT_EQ(api->call_global_function(hwnd, name.c_str(), 0, nullptr, &out), 1) << name << " round " << round;
      EXPECT_EQ(out.get().get_int32(-1), i) << name << " round " << round;
    }

  DestroyWindow(hwnd);
  value_record out;
  EXPECT_EQ(api->call_global_function(hwnd, "f0", 0, nullptr, &out), 0) << "the window is gone";
}

// Names that are not identifiers joined by dots are never evaluated: their side effects never
// happen and the call answers 0.
TEST_F(ScriptCalls, NamesThatAreScriptAreNotRun) {
  const char* names[] = {"calls = 100, add", "add(1,2)", "(add)", "add;calls++", "app..tools", ".add",
                         "add.",            "1add",     "a-b",   " add",        "this['add']", ""};
  for (const char* name : names) {
    value_record out;
    EXPECT_EQ(api->call_global_function(hwnd, name, 0, nullptr, &out), 0) << name;
    // The same refusal is 0 from the window call and 5 from the element call, where 0 means that
    // the function ran.
    EXPECT_EQ(api->element_global_function(by_id("p"), name, nullptr, 0, &out), 5) << name;
  }
  // Had "calls = 100, add" been evaluated, the counter would be at least 100; "add(1,2)" would
  // have made it 1.
  EXPECT_EQ(calls(), 0);
}

TEST_F(ScriptCalls, ThrownErrors) {
  value_record out;
  out.get() = tool::value::make_int(7);
  EXPECT_EQ(api->call_global_function(hwnd, "fail", 0, nullptr, &out), 0) << "a window call that threw failed";
  EXPECT_EQ(out.get().get_int32(), 7) << "and left out as it was";
  ASSERT_FALSE(sink->lines.empty());
  EXPECT_NE(sink->lines.back().find("broken on purpose"), std::string::npos) << "reported";

  // Unlike the window call, the element call answers 0 for a function that threw and puts the
  // error into out as an error string.
  EXPECT_EQ(api->element_global_function(by_id("p"), "fail", nullptr, 0, &out), 0) << "an element call still ran";
  EXPECT_TRUE(out.get().is_error_string());
  EXPECT_EQ(text(out).rfind("broken on purpose\n", 0), 0u) << "the message, a line feed, the stack: " << text(out);
  EXPECT_GT(text(out).size(), std::string("broken on purpose\n").size());

  size_t reported = sink->lines.size();
  EXPECT_EQ(api->element_global_function(by_id("p"), "fail", nullptr, 0, nullptr), 0);
  // With no out to carry the error, exactly one line must be added to the debug output.
  EXPECT_EQ(sink->lines.size(), reported + 1) << "without out the error is reported, not left pending";
  // The function fail counted before each throw: once for the window call and twice for the
  // element calls.
  EXPECT_EQ(calls(), 3);
  EXPECT_EQ(api->evaluate_in_window(hwnd, u"1 + 1", 5, &out), 1) << "nothing pending spoils the next call";
  EXPECT_EQ(out.get().get_int32(), 2);
}

TEST_F(ScriptCalls, ElementMethods) {
  trovex_handle p = by_id("p");
  tool::value who = tool::value::make_string(u"you");
  value_record out;
  EXPECT_EQ(api->element_script_method(p, "greet", reinterpret_cast<const trovex_value*>(&who), 1, &out), 0);
  EXPECT_EQ(text(out), "text greets you");
  tool::value name = tool::value::make_string(u"greet");
  EXPECT_EQ(api->element_script_method(p, "hasOwnProperty", reinterpret_cast<const trovex_value*>(&name), 1, &out), 0)
      << "an inherited method";
  EXPECT_EQ(text(out), "true");
  // The call succeeds and its result is false, because greet was set on p only.
  EXPECT_EQ(api->element_script_method(by_id("q"), "hasOwnProperty", reinterpret_cast<const trovex_value*>(&name), 1, &out),
            0)
      << "an element no script touched gets its script object first";
  EXPECT_EQ(text(out), "false");
  EXPECT_EQ(api->element_script_method(p, "greet", nullptr, 0, nullptr), 0) << "the result discarded";
  // Only the two greet calls count; hasOwnProperty isn't one of the page's functions.
  EXPECT_EQ(calls(), 2);

  struct case_ {
    trovex_handle element;
    const char* name;
    uint32_t argc;
    int32_t answer;
  };
  // A missing method and a property that is no function both answer 5. A null name, or a count of
  // 1 with null arguments, answers 4, and a zero element answers 2.
  const case_ refusals[] = {
      {p, "noSuchMethod", 0, 5}, {p, "id", 0, 5}, {p, nullptr, 0, 4}, {p, "greet", 1, 4}, {0, "greet", 0, 2},
  };
  for (const case_& c : refusals)
    EXPECT_EQ(api->element_script_method(c.element, c.name, nullptr, c.argc, &out), c.answer) << (c.name ? c.name : "null");
  trovex_handle loose = 0;
  // The new element was never put into a document, so there is no view whose scripts could run the
  // method.
  ASSERT_EQ(api->new_element("div", nullptr, &loose), 0);
  EXPECT_EQ(api->element_script_method(loose, "greet", nullptr, 0, &out), 3) << "in no view";
  api->element_release(loose);
}

TEST_F(ScriptCalls, EvaluatedText) {
  value_record out;
  std::u16string sum = u"[1, 2].length + 1";
  EXPECT_EQ(api->evaluate_in_window(hwnd, sum.data(), uint32_t(sum.size()), &out), 1);
  EXPECT_EQ(out.get().get_int32(), 3);
  std::u16string thrower = u"throw new TypeError('nope')";
  out.get() = tool::value::make_int(9);
  size_t reported = sink->lines.size();
  // A throwing text leaves out at 9 and adds one line to the debug output.
  EXPECT_EQ(api->evaluate_in_window(hwnd, thrower.data(), uint32_t(thrower.size()), &out), 0);
  EXPECT_EQ(out.get().get_int32(), 9);
  EXPECT_EQ(sink->lines.size(), reported + 1);
  EXPECT_EQ(api->evaluate_in_window(nullptr, sum.data(), uint32_t(sum.size()), &out), 0) << "no window";

  // The script runs with this bound to the element, which the comparison turns into "true" behind
  // p's own text.
  std::u16string own = u"this.textContent + ':' + (this === document.getElementById('p'))";
  EXPECT_EQ(api->element_evaluate(by_id("p"), own.data(), uint32_t(own.size()), &out), 0);
  EXPECT_EQ(text(out), "text:true");
  // Success is 0 for the element call and 1 for the window call; a thrown error is 5 here and 0
  // there. The count of two lines covers one report from each, so the call without a window added
  // none.
  EXPECT_EQ(api->element_evaluate(by_id("p"), thrower.data(), uint32_t(thrower.size()), &out), 5);
  EXPECT_EQ(sink->lines.size(), reported + 2);
  EXPECT_EQ(api->element_evaluate(by_id("p"), nullptr, 3, &out), 4);
}

}  // namespace
