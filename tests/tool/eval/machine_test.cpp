// Running CSS script: operators, calls and closures, enumeration, built-ins, string methods,
// the environment interface and run-time errors, against an environment of the test's own.
#include "tool/eval/machine.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tool/eval/compiler.h"
#include "tool/eval/conduit.h"
#include "tool/eval/errors.h"
#include "tool/value/value_objects.h"

namespace tool::eval::vm {
namespace {

// An environment: globals and variables from a map, one pixel per px, a counter attribute,
// a "hover" state, a "width" property, a "double" method and an enumeration of 10, 20, 30.
class test_env : public object {
public:
  // A false answer means the name is unknown here, and the machine decides what follows: a bare
  // unknown name reads as undefined, while an unknown attribute, state or method is a run-time
  // error. The comma sets out first and then yields true.
  bool get_global(wchars name, value& out) override {
    if (name == wchars(u"ten")) return out = value::make_int(10), true;
    if (name == wchars(u"half")) return out = value::make_float(0.5), true;
    return false;
  }
  bool get_variable(wchars name, value& out) override {
    if (!(name == wchars(u"gap"))) return false;
    out = value::make_length(4, value::unit_px);
    return true;
  }
  bool get_attribute(wchars name, value& out) override {
    if (!(name == wchars(u"count"))) return false;
    out = value::make_int(count);
    return true;
  }
  // The count outlives a run as long as the environment does, so tests read it afterwards to see
  // which statements took effect.
  bool set_attribute(wchars name, const value& v) override {
    if (!(name == wchars(u"count"))) return false;
    count = v.get_int32();
    return true;
  }
  bool get_state(wchars name, value& out) override {
    if (!(name == wchars(u"hover"))) return false;
    out = value::make_bool(hover);
    return true;
  }
  // A refused write becomes error 4, a refused read in get_state error 5.
  bool set_state(wchars name, const value& v) override {
    if (!(name == wchars(u"hover"))) return false;
    hover = v.get_bool();
    return true;
  }
  bool get_property(wchars name, value& out) override {
    if (!(name == wchars(u"width"))) return false;
    out = value::make_length(25, value::unit_px);
    return true;
  }
  bool call_method(wchars name, size_t argc, const value* argv, value& out) override {
    if (argc != 1) return false;
    // Hands back the text the machine built for $(...), so a test can see it: in $(a<1 + 1>b(c))
    // the part between the angle brackets is evaluated, which gives a2b(c).
    if (name == wchars(u"$")) return out = argv[0], true;
    if (!(name == wchars(u"double"))) return false;
    out = value::make_int(argv[0].get_int32() * 2);
    return true;
  }
  // Takes px and ppx one to one and refuses other units, which is how 1em + 1 comes to fail with
  // error 7.
  bool to_pixels(const value& v, int& out) override {
    if (v.type() != value::t_length || v.units() != value::unit_px) {
      if (v.type() != value::t_length || v.units() != value::unit_ppx) return false;
    }
    out = v.get_length_int();
    return true;
  }
  // A false answer from the callback ends the walk; this is how cancel in a script stops it after
  // the first item, with a sum of 10 instead of 60.
  void enumerate(enum_callback& callback) override {
    for (int i = 1; i <= 3; ++i)
      if (!callback.on_item(value::make_int(i * 10))) return;
  }
  int count = 0;
  bool hover = false;
};

struct run_result {
  value v;
  int error = 0;
  std::string message;
};

// Compiles and runs the text in a fresh machine and turns a thrown error into fields, so that one
// table row can check either outcome. The limits, 64 nested calls and the step budget, make
// endless scripts end with error 16 or 17 rather than hang the test.
run_result run_statements(const char16_t* text, test_env* env = nullptr, uint64_t budget = 100000) {
  handle<test_env> own(env ? env : new test_env());
  handle<conduit> p(new conduit("t.css"));
  compiler c(*p, "t.css", 0, nullptr);
  c.compile_statements(text);
  // The one object is passed twice, so bare names such as ten and members of self such as
  // self.count reach the same environment.
  machine m(p.ptr(), own.ptr(), own.ptr());
  m.set_limits(64, budget);
  run_result r;
  try {
    r.v = m.run();
  } catch (const eval_runtime_error& e) {
    r.error = e.code;
    r.message = e.message.c_str();
  }
  return r;
}

// Narrows each unit to a char, so expected texts have to stay within ASCII.
std::string text_of(const value& v) {
  std::string s;
  ustring text = v.to_string();
  for (char16_t c : text.to_slice()) s += char(c);
  return s;
}

struct value_case {
  const char16_t* text;
  // Checked beside the text, because the text alone does not tell an int 3 from a string "3".
  uint32_t type;
  const char* result;  // display text
};

// Operator rules the rows fix: a power groups from the right, so 2 ^ 3 ^ 2 is 2 ^ 9 = 512, and a
// leading minus binds tighter than it, so -2^2 is 4. An empty string counts as true for ?: and ||,
// yet !"" is true as well. Division or remainder by zero gives undefined, not an error. && and ||
// answer the deciding operand itself, not a bool.
TEST(MachineTest, Values) {
  // Edges of the built-ins: substr with a count past the end gives an empty string instead of a
  // shorter one, and a negative start counts from the end. When the bounds of limit cross, the
  // lower one wins, so limit(5, 10, 0) is 10. Whole numbers wrap: 2147483647 + 1 is -2147483648,
  // and the lowest int divided by -1 stays itself instead of trapping. An arrow answers its last
  // call's value, 99 for the c of "abc".
  const value_case cases[] = {
      {u"1 + 2 * 3", value::t_int, "7"},
      {u"8 / 2 * 4", value::t_int, "16"},
      {u"10 - 3 - 2", value::t_int, "5"},
      {u"7 / 2", value::t_int, "3"},
      {u"7.0 / 2", value::t_float, "3.5"},
      {u"7 / 0", value::t_undefined, ""},
      {u"7 % 0", value::t_undefined, ""},
      {u"-7 % 3", value::t_int, "-1"},
      {u"7.5 % 2", value::t_float, "1.5"},
      {u"2 ^ 3 ^ 2", value::t_int, "512"},
      {u"-2^2", value::t_int, "4"},
      {u"2.0 ^ -1", value::t_float, "0.5"},
      {u"10px + 1.5", value::t_float, "11.5"},
      {u"10px - 1.5", value::t_length, "9ppx"},
      {u"2.5 * 10px", value::t_length, "20ppx"},
      {u"10px / 4", value::t_length, "2.5ppx"},
      {u"-10px / 3", value::t_length, "-3.333ppx"},
      {u"10px % 3", value::t_length, "1ppx"},
      {u"10px % 0.4", value::t_undefined, ""},
      {u"-10px", value::t_length, "-10ppx"},
      {u"\"a\" + 1", value::t_string, "a1"},
      {u"\"ab\" < \"b\"", value::t_bool, "true"},
      {u"\"ab\" < \"a\"", value::t_bool, "false"},
      {u"2 < 10", value::t_bool, "true"},
      {u"2.5 == 2.5", value::t_bool, "true"},
      {u"\"x\" == \"x\"", value::t_bool, "true"},
      {u"nothing == nothing", value::t_undefined, ""},
      {u"6 | 3", value::t_int, "7"},
      {u"6 & 3", value::t_int, "2"},
      {u"5.6 | 0", value::t_int, "6"},
      {u"!\"\"", value::t_bool, "true"},
      {u"!nothing", value::t_bool, "true"},
      {u"!0.0", value::t_bool, "true"},
      {u"\"\" ? 1 # 2", value::t_int, "1"},
      {u"0 ? 1 # 2", value::t_int, "2"},
      {u"0 ? 1", value::t_int, "0"},
      {u"0 || \"\" || 3", value::t_string, ""},
      {u"0 || null || 3", value::t_int, "3"},
      {u"1 && 0 && 3", value::t_int, "0"},
      {u"1 and 2", value::t_int, "2"},
      {u"\"abc\".length", value::t_int, "3"},
      {u"\"abc\".substr(-2)", value::t_string, "bc"},
      {u"\"abc\".substr(1, 5)", value::t_string, ""},
      {u"\"abc\".substr(1, 1)", value::t_string, "b"},
      {u"\"abc\".substr(7)", value::t_string, ""},
      {u"\"aBc\".toUpper()", value::t_string, "ABC"},
      {u"\"aBc\".toLower()", value::t_string, "abc"},
      {u"\"b\".compare(\"a\")", value::t_int, "1"},
      {u"\"a\".compare(\"A\", true)", value::t_int, "0"},
      {u"\"a b\".toUrl()", value::t_string, "url(a%20b)"},
      {u"\"file.png\" like \"*.png\"", value::t_bool, "true"},
      {u"\"file.gif\" like \"*.png\"", value::t_bool, "false"},
      {u"limit(5, 10, 0)", value::t_int, "10"},
      {u"limit(5, 0, 3)", value::t_int, "3"},
      {u"limit(5, 7)", value::t_int, "7"},
      {u"min(3, 1.5, 2)", value::t_float, "1.5"},
      {u"max(3, 1, 2)", value::t_int, "3"},
      {u"min()", value::t_undefined, ""},
      {u"int(2.5)", value::t_int, "3"},
      {u"int(10px)", value::t_int, "10"},
      {u"int()", value::t_int, "0"},
      {u"float(3)", value::t_float, "3.0"},
      {u"pixels(7px)", value::t_int, "7"},
      {u"pixels(\"x\")", value::t_int, "0"},
      {u"var(--gap)", value::t_length, "4px"},
      {u"var(--missing, 3)", value::t_int, "3"},
      {u"length(gap)", value::t_length, "4px"},
      {u"ten + half", value::t_float, "10.5"},
      {u"double(21)", value::t_int, "42"},
      {u"self.count = 5, self.count + 1", value::t_int, "6"},
      {u"self:hover = true, self:hover", value::t_bool, "true"},
      {u"self::width", value::t_length, "25px"},
      {u"$(a<1 + 1>b(c))", value::t_string, "a2b(c)"},
      {u"'A'", value::t_int, "65"},
      {u"2s", value::t_duration, "2s"},
      {u"(1, 2, 3)", value::t_int, "3"},
      {u"x = 2, x = x * x, x", value::t_int, "4"},
      {u"2147483647 + 1", value::t_int, "-2147483648"},
      {u"-2147483647 - 1 - 1", value::t_int, "2147483647"},
      {u"(-2147483647 - 1) / -1", value::t_int, "-2147483648"},
      {u"(-2147483647 - 1) % -1", value::t_int, "0"},
      {u"int(1e300)", value::t_int, "-2147483648"},
      {u"\"abc\" -> @(c) c", value::t_int, "99"},
  };
  for (const value_case& c : cases) {
    std::string expected = c.result;
    SCOPED_TRACE(testing::Message() << "expected " << expected);
    run_result r = run_statements(c.text);
    EXPECT_EQ(r.error, 0) << r.message;
    EXPECT_EQ(r.v.type(), c.type);
    // An undefined result is told by its type alone; the empty text in its row is not compared.
    if (c.type != value::t_undefined) {
      EXPECT_EQ(text_of(r.v), expected);
    }
  }
}

TEST(MachineTest, ColoursAndDurations) {
  value rgba = run_statements(u"rgba(255, 0, 0, 0.5)").v;
  EXPECT_EQ(rgba.type(), uint32_t(value::t_color));
  // Red is the lowest byte and alpha the highest. An alpha of 0.5 scales to 127.5 and is rounded
  // up to 128.
  EXPECT_EQ(rgba.bits(), 0xFFu | 128u << 24);
  // A channel keeps its low eight bits rather than being clamped: 259 - 256 = 3. Without an alpha
  // argument the top byte stays 0.
  EXPECT_EQ(run_statements(u"rgb(1, 2, 259)").v.bits(), 0x030201u);
  value ms = run_statements(u"10ms").v;
  // Durations are held in seconds whatever unit they were written in; the unit is kept beside the
  // number.
  EXPECT_DOUBLE_EQ(ms.get_double(), 0.010);
  EXPECT_EQ(ms.units(), uint32_t(value::duration_ms));
}

TEST(MachineTest, ClosuresCaptureTheirFrame) {
  // make has returned by the time add2 runs, so its frame with n = 2 must live on in the closure:
  // 2 + 40 = 42.
  run_result r = run_statements(u"make = @(n) @(k) (n + k), add2 = make(2), add2(40)");
  EXPECT_EQ(r.error, 0) << r.message;
  EXPECT_EQ(r.v.get_int32(), 42);
  EXPECT_EQ(run_statements(u"f = @(a, b) (c = a * b, return c + 1), f(3, 4)").v.get_int32(), 13);
  // The comma after return leaves it without a value: the function ends there with undefined and
  // the 5 is not reached.
  EXPECT_EQ(run_statements(u"f = @() (return, 5), f()").v.type(), uint32_t(value::t_undefined));
}

// Each script sets sum before the arrow, so the function body assigns the outer variable instead
// of making a local of its own. Ranges include both ends: 1..3 adds 1 + 2 + 3 = 6. With cancel at
// 3 the item is added first, which again gives 6. A string hands out its character codes, 97 and
// 98 for "ab", and 5..4 is empty, so its body does not run.
TEST(MachineTest, Enumerations) {
  struct {
    const char16_t* text;
    int sum;
  } cases[] = {
      {u"sum = 0, 1..3 -> @(i) (sum = sum + i), sum", 6},
      {u"sum = 0, 1..5 -> @(i) (sum = sum + i, i == 3 ? cancel), sum", 6},
      {u"sum = 0, \"ab\" -> @(c) (sum = sum + c), sum", 97 + 98},
      {u"sum = 0, self -> @(x) (sum = sum + x), sum", 60},
      {u"sum = 0, self -> @(x) (sum = sum + x, cancel), sum", 10},
      {u"sum = 0, f = @(i) (sum = sum + i), 3..4 -> f, sum", 7},
      {u"sum = 0, 5..4 -> @(i) (sum = 1), sum", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sum);
    run_result r = run_statements(c.text);
    EXPECT_EQ(r.error, 0) << r.message;
    EXPECT_EQ(r.v.get_int32(), c.sum);
  }
}

TEST(MachineTest, Errors) {
  // The recursive rows begin with f = 0 so that f is already a variable of the outer frame when
  // the body is compiled; otherwise the f inside would be looked up as a global. The second of
  // them nests through an enumeration, which has to count towards the same depth. The last row has
  // far more items than the 100000 steps allowed.
  struct {
    const char16_t* text;
    int code;
    const char* message;
  } cases[] = {
      {u"\"a\" - \"b\"", 1, "is not a number"},
      {u"\"a\".count = 1", 2, "attribute 'count' not found or is read only"},
      {u"self.nope", 3, "attribute 'nope' not found"},
      {u"self::nope", 3, "attribute 'nope' not found"},
      {u"self::nope = 1", 2, "attribute 'nope' not found or is read only"},
      {u"self:nope = 1", 4, "state flag 'nope' not found or is read only"},
      {u"self:nope", 5, "state flag 'nope' not found"},
      {u"nope(1)", 6, "function 'nope' not found"},
      {u"\"a\".nope()", 6, "function 'nope' not found"},
      {u"\"a\".compare(1)", 6, "function 'compare' not found"},
      {u"1em + 1", 7, "bad length unit value"},
      {u"3 -> @(i) i", 9, "left side is not enumerable"},
      {u"f = 1, 1..2 -> f", 10, "is not a function"},
      {u"rgb(1, 2)", 12, "wrong number of arguments"},
      {u"limit(1)", 12, "wrong number of arguments"},
      {u"nothing.x", 13, "attempt to get/set attribute 'x' on null"},
      {u"null::x", 14, "attempt to get/set property 'x' on null"},
      {u"null:x", 15, "attempt to get/set state 'x' on null"},
      {u"f = 0, f = @(n) f(n), f(1)", 16, "calls are nested too deeply"},
      {u"f = 0, f = @(n) (1..2 -> f), f(1)", 16, "calls are nested too deeply"},
      {u"1..2147483647 -> @(i) i", 17, "evaluation takes too many steps"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    run_result r = run_statements(c.text);
    EXPECT_EQ(r.error, c.code);
    EXPECT_EQ(r.message, c.message);
  }
}

TEST(MachineTest, ErrorRecordsCarryTheSourceAndLine) {
  handle<test_env> env(new test_env());
  // The conduit gets no name here, so the page.css in the error comes from the name given to the
  // compiler.
  handle<conduit> p(new conduit());
  compiler c(*p, "page.css", 0, nullptr);
  c.compile_statements(u"a = 1,\n\n self.missing");
  machine m(p.ptr(), env.ptr(), nullptr);
  try {
    m.run();
    // Reached when run returns normally, which would otherwise let the test pass without checking
    // the error.
    FAIL();
  } catch (const eval_runtime_error& e) {
    EXPECT_STREQ(e.source_name.c_str(), "page.css");
    // Two line ends come before the look-up, and reported lines count from one.
    EXPECT_EQ(e.line, 3);
  }
}

// try_run answers a failed look-up met by the program itself with false, after what ran before
// it, where run throws it (same code); other errors throw from both. A look-up failing in a
// closure run by native code (an enumeration's) throws from both: the native caller is waiting.
TEST(MachineTest, TryRunAnswersFailedLookUpsWithoutThrowing) {
  struct {
    const char16_t* text;
    int code;
    bool answered;
  } cases[] = {
      {u"self.count = 5, nope.x", 13, true},
      {u"self.count = 5, self.nope", 3, true},
      {u"self.count = 5, self:nope", 5, true},
      {u"self.count = 5, self::nope = 1", 2, true},
      {u"self.count = 5, nothing.x", 13, true},
      {u"self.count = 5, null:x", 15, true},
      {u"self.count = 5, null::x", 14, true},
      {u"self.count = 5, f = @() self.nope, f()", 3, true},
      {u"self.count = 5, \"a\" - \"b\"", 1, false},
      {u"self.count = 5, nope(1)", 6, false},
      {u"self.count = 5, 1..2 -> @(i) self.nope", 3, false},
      {u"self.count = 5, self -> @(x) self:nope", 5, false},
  };
  for (const auto& c : cases) {
    std::string label(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(run_statements(c.text).error, c.code) << label;
    // A fresh environment, so that the 5 checked below was written by try_run and not by the run
    // before it.
    handle<test_env> env(new test_env());
    handle<conduit> p(new conduit("t.css"));
    compiler compile(*p, "t.css", 0, nullptr);
    compile.compile_statements(c.text);
    machine m(p.ptr(), env.ptr(), env.ptr());
    int thrown = 0;
    bool answered = false;
    try {
      value out;
      // Stays false when try_run throws, since the assignment is then skipped; a row thus tells a
      // quiet stop from a thrown error.
      answered = !m.try_run(out);
    } catch (const eval_runtime_error& e) {
      thrown = e.code;
    }
    EXPECT_EQ(answered, c.answered) << label;
    EXPECT_EQ(thrown, c.answered ? 0 : c.code) << label;
    // What ran before the failure stays done: stopping does not undo the assignment.
    EXPECT_EQ(env->count, 5) << label;
  }
  // A run that fails no look-up answers its value; the machine runs again after a stop.
  handle<test_env> env(new test_env());
  handle<conduit> p(new conduit("t.css"));
  compiler compile(*p, "t.css", 0, nullptr);
  // The first run raises count to 1, so && stops before self.nope and the value is ten. The second
  // raises it to 2, reads self.nope and stops there, with the count kept at 2.
  compile.compile_statements(u"self.count = self.count + 1, self.count > 1 && self.nope, ten");
  machine m(p.ptr(), env.ptr(), env.ptr());
  value out;
  EXPECT_TRUE(m.try_run(out));
  EXPECT_EQ(out.get_int32(), 10);
  EXPECT_FALSE(m.try_run(out));
  EXPECT_EQ(env->count, 2);
}

TEST(MachineTest, ConditionListsAndProgramsCutShort) {
  handle<test_env> env(new test_env());
  handle<conduit> p(new conduit());
  compiler c(*p, "m", 0, nullptr);
  wchars source(u"ten < 5, ten > 5, 0");
  c.compile_expression_list(source);
  machine m(p.ptr(), env.ptr(), nullptr);
  // ten < 5 is false and ten > 5 is true: one true item makes the whole list true, and the closing
  // 0 is not evaluated.
  EXPECT_TRUE(m.run().get_bool());
  // An error leaves unpatched jumps and no return; running it still ends.
  const char16_t* broken[] = {u"a && (b", u"x ? (", u"@(a) (a, ", u"1 || 2 || ("};
  for (const char16_t* text : broken) {
    handle<conduit> q(new conduit());
    compiler d(*q, "m", 0, nullptr);
    EXPECT_FALSE(d.compile_statement_list(text));
    machine n(q.ptr(), env.ptr(), nullptr);
    // An unpatched jump may lead back into the code and go round for good, so the budget is what
    // ends such a run.
    n.set_limits(64, 10000);
    try {
      n.run();
    } catch (const eval_runtime_error& e) {
      // A plain return is accepted too; what fails the test is an error other than the two limits.
      EXPECT_TRUE(e.code == error_call_depth || e.code == error_step_budget) << e.code;
    }
  }
}

TEST(MachineTest, NativeCallOfAClosure) {
  handle<test_env> env(new test_env());
  handle<conduit> p(new conduit());
  compiler c(*p, "m", 0, nullptr);
  c.compile_statements(u"@(x) x * 3");
  machine m(p.ptr(), env.ptr(), nullptr);
  // The program's value is the closure itself. It is called after run has returned, on the same
  // machine, whose conduit still holds the body's code.
  value f = m.run();
  value arg = value::make_int(5);
  // The slice refers to arg in place, one value long, so arg has to outlive the call; 5 * 3 = 15.
  EXPECT_EQ(m.call_closure(f, slice<value>(&arg, 1)).get_int32(), 15);
}

}  // namespace
}  // namespace tool::eval::vm
