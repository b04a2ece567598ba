// calc() run for an element: size functions, attributes, states, host calls answered by a
// behavior, document constants, CSS variables, re-entry and the machine's limits.
#include "html/css/calc_env.h"

#include <gtest/gtest.h>

#include <string>

#include "html/behaviors/ctl.h"
#include "html/css/pixels.h"
#include "html/css/value_fixture.h"
#include "html/dom/document.h"
#include "html/markup/attribute_names.h"
#include "tool/eval/compiler.h"
#include "tool/eval/conduit.h"

namespace {

using tool::value;
using value_fixture::sized_element;
using value_fixture::value_view;

// The compiler writes into the conduit through a reference, and the returned handle keeps the
// finished program alive after the compiler is gone, so one program can be run more than once.
tool::handle<tool::eval::conduit> calc_program(const char16_t* text) {
  tool::handle<tool::eval::conduit> p(new tool::eval::conduit("calc.css"));
  tool::eval::compiler c(*p, "calc.css", 0, nullptr);
  c.compile_statements(tool::wchars(text));
  return p;
}

// A behavior that answers host calls: "twice" doubles its argument, "name-length" gives the
// length of the name it was called by, "again" evaluates the same expression again.
class host_behavior : public html::ctl {
public:
  host_behavior() { subscriptions = subscription_methods; }
  bool on_method_call(html::view* v, html::element* e, html::method_params& call) override {
    // The name is recorded before any branch, so the list also holds the calls this behavior
    // declines.
    calls.push_back(std::string(call.name.c_str()));
    if (call.name == "twice" && call.arguments.length == 1) {
      call.result = value::make_int(call.arguments[0].get_int32() * 2);
      return true;
    }
    // The threshold sits below the 63 characters a long name is cut to, so a 70-letter name still
    // lands here after the cut and the result is 63.
    if (call.name.length() > 60) {
      call.result = value::make_int(int(call.name.length()));
      return true;
    }
    if (call.name == "again") {
      // This runs while the outer evaluation of the same element is still on the stack, which is
      // the re-entry the guard has to stop.
      html::pixels p(v, e);
      call.result = e->make_calc_env(v, again.ptr(), p, true);
      return true;
    }
    // False leaves the call unanswered, so the environment can go on to the element's style
    // variables, as it does for size().
    return false;
  }
  std::vector<std::string> calls;
  tool::handle<tool::eval::conduit> again;
};

// A document with a parent and one child of known size, the child carrying the host behavior. The
// view is declared first and therefore destroyed last, after the elements and the document that
// were attached to it.
struct calc_scene {
  value_view view;
  tool::handle<html::document> doc{new html::document(tool::wchars(u"http://example.com/calc.htm"), html::tag::id_html)};
  tool::handle<sized_element> parent{new sized_element}, e{new sized_element};
  host_behavior* host = new host_behavior;
  calc_scene() {
    doc->attach_view(&view);
    doc->append_child(parent.ptr(), &view);
    parent->append_child(e.ptr(), &view);
    // The odd width makes half of it 150.5, so the tests can tell a rounded result from an exact
    // one.
    e->size = {301, 40};
    e->attach_behavior(&view, host);
  }
  // The body runs before any member is destroyed, so the document lets go of the view while both
  // still exist.
  ~calc_scene() { doc->attach_view(nullptr); }
  value run(const char16_t* text, bool horizontal = true) {
    tool::handle<tool::eval::conduit> p = calc_program(text);
    // The behavior gets the program before it starts, so that again() evaluates the very
    // expression that called it.
    host->again = p;
    html::pixels px(&view, e.ptr());
    return e->make_calc_env(&view, p.ptr(), px, horizontal);
  }
  std::string text(const char16_t* expression) { return tool::string::construct_from_wide(run(expression).to_string()).c_str(); }
};

TEST(CalcEnvironment, SizeFunctions) {
  calc_scene s;
  // A fraction multiplies the size: 301 * 1.5 = 451.5, which rounds to 452. The intrinsic sizes
  // come back as plain numbers, without a unit.
  struct row {
    const char16_t* expression;
    const char* result;
  } rows[] = {
      {u"width(50%)", "151ppx"},  // 150.5 pixels, rounded to whole pixels
      {u"width(2)", "301ppx"},    // an integer multiplies by 1
      {u"width(1.5)", "452ppx"},
      {u"height()", "40ppx"},
      {u"intrinsic-height()", "17"},
      {u"min-content-height()", "17"},
      {u"width(50%) + 10px", "161ppx"},
  };
  for (const row& r : rows) EXPECT_EQ(s.text(r.expression), r.result) << tool::string::construct_from_wide(tool::wchars(r.expression)).c_str();
}

TEST(CalcEnvironment, WidthFunctionKeepsThousandths) {
  calc_scene s;
  // Calling the environment directly skips the rounding that a whole run applies to its result, so
  // the fraction is still visible.
  html::csss::calc_env env(&s.view, s.e.ptr(), nullptr, true);
  value out;
  value half = value::make_length(50, value::unit_percent);
  ASSERT_TRUE(env.call_method(u"width", 1, &half, out));
  EXPECT_EQ(out.units(), unsigned(value::unit_ppx));
  // Lengths are stored in thousandths: 50% of 301 is 150.5, held as 150500.
  EXPECT_EQ(int32_t(out.bits()), 150500);
  // The 5 is a marker: it shows whether a call that returns true has written to the result or left
  // it alone.
  out = value::make_int(5);
  ASSERT_TRUE(env.call_method(u"text-width", 0, nullptr, out));
  EXPECT_EQ(out.get_int32(), 5) << "text-width leaves the result";
  ASSERT_TRUE(env.call_method(u"foreground-image-width", 0, nullptr, out));
  EXPECT_TRUE(out.is_undefined()) << "no image";
  html::csss::calc_env unbound(&s.view, nullptr, nullptr, true);
  EXPECT_FALSE(unbound.is_bound());
  out = value::make_int(5);
  EXPECT_TRUE(unbound.call_method(u"width", 0, nullptr, out));
  EXPECT_EQ(out.get_int32(), 5) << "no element: true, unchanged";
}

TEST(CalcEnvironment, AttributesAndStates) {
  calc_scene s;
  s.e->attributes.set(html::attribute_id_of_cstr("count"), u"42");
  s.e->attributes.set(html::attribute_id_of_cstr("gap"), u"42px");
  s.e->attributes.set(html::attribute_id_of_cstr("word"), u"abc");
  s.e->state |= html::state::hover;
  // The attribute text "42" is read as a number, so the plus adds and does not join texts.
  EXPECT_EQ(s.text(u"self.count + 1"), "43");
  EXPECT_EQ(s.text(u"self.gap"), "42ppx") << "a length result becomes whole device pixels";
  html::csss::calc_env env(&s.view, s.e.ptr(), nullptr, true);
  value out;
  EXPECT_TRUE(env.get_attribute(u"gap", out));
  EXPECT_EQ(out.type(), unsigned(value::t_length));
  EXPECT_EQ(out.units(), unsigned(value::unit_px));
  EXPECT_TRUE(env.get_attribute(u"word", out));
  EXPECT_EQ(out.get_string(), u"abc");
  // A missing attribute is still an answer, true with an undefined value, whereas an unknown state
  // name returns false.
  EXPECT_TRUE(env.get_attribute(u"missing", out));
  EXPECT_TRUE(out.is_undefined());
  EXPECT_TRUE(env.get_state(u"hover", out) && out.get_bool());
  EXPECT_TRUE(env.get_state(u"focus", out) && !out.get_bool());
  EXPECT_FALSE(env.get_state(u"no-such-state", out));
  // The index counts from 1, and e is the only child of its parent.
  EXPECT_TRUE(env.get_state(u"index", out));
  EXPECT_EQ(out.get_int32(), 1) << "the first element child";
}

TEST(CalcEnvironment, HostCallsThroughBehaviors) {
  calc_scene s;
  EXPECT_EQ(s.text(u"twice(21)"), "42");
  std::u16string long_name(70, u'n');
  html::csss::calc_env env(&s.view, s.e.ptr(), nullptr, true);
  value out;
  ASSERT_TRUE(env.call_method(tool::wchars(long_name.data(), long_name.size()), 0, nullptr, out));
  EXPECT_EQ(out.get_int32(), 63) << "names are cut to 63 characters";
  EXPECT_FALSE(env.call_method(u"unknown-function", 0, nullptr, out));
  EXPECT_TRUE(s.run(u"unknown-function()").is_undefined()) << "the machine reports it; the result is undefined";
}

TEST(CalcEnvironment, ReentryGivesUndefined) {
  calc_scene s;
  // The outer run calls the host, whose nested evaluation ends before it reaches the host again; a
  // second "again" in the recorded calls would show that it went further.
  value v = s.run(u"again()");
  EXPECT_TRUE(v.is_undefined() || v.get_int32() == 0);
  EXPECT_EQ(s.host->calls, (std::vector<std::string>{"again"})) << "the inner run stopped at once";
  EXPECT_EQ(s.text(u"twice(2)"), "4") << "the guard was left";
}

TEST(CalcEnvironment, ConstantsVariablesAndLimits) {
  calc_scene s;
  s.e->extras().css_variables.set(html::attribute_id_of_cstr("size"), value::make_int(12));
  EXPECT_EQ(s.text(u"size()"), "12") << "an unknown call falls to the style variable";
  // The variable is stored under "gap" and still found as var(--gap), so the leading dashes are
  // not part of the key.
  s.parent->extras().css_variables.set(html::attribute_id_of_cstr("gap"), value::make_length(10, value::unit_px));
  EXPECT_EQ(s.text(u"var(--gap) + 2px"), "12ppx") << "var() finds an ancestor's CSS variable";
  EXPECT_EQ(s.text(u"2 * var(size)"), "24") << "and the element's own";
  EXPECT_EQ(s.text(u"var(--missing, 3px)"), "3ppx") << "an unknown variable takes its default";
  // Neither expression ends by itself. The loop is cut off by the number of steps and the
  // recursion by its depth, and both give undefined instead of hanging or exhausting the stack.
  EXPECT_TRUE(s.run(u"while (true) 1").is_undefined()) << "the step budget holds";
  EXPECT_TRUE(s.run(u"f = @(n) f(n + 1), f(0)").is_undefined()) << "the depth limit holds";
}

TEST(CalcEnvironment, CalcLengthsThroughThePixelConverter) {
  calc_scene s;
  tool::handle<tool::eval::conduit> p = calc_program(u"width(50%) + 10px");
  html::length l;
  // A length made from a functor keeps the program as its value, and the number is worked out when
  // the converter is asked for a width: 150.5 + 10 = 160.5, rounded to 161.
  ASSERT_TRUE(l.from_value(value::make_functor(p.ptr()), html::length::mode_number));
  ASSERT_EQ(l.unit(), html::length::calc);
  html::pixels px(&s.view, s.e.ptr());
  px.value = l;
  EXPECT_EQ(px.width(), 161);
  EXPECT_EQ(px.value.unit(), html::length::calc) << "the converter's length is kept";
}

}  // namespace
