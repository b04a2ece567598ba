// The bindings' small conversions: arrays of numbers, the point a value stands for, option
// readers with their missing and refused values, string arrays, and native calls of script
// functions with the element as this.
#include "xdomjs/dom/binding_conversions.h"

#include <cmath>
#include <string>

#include "xdomjs/dom_script_fixture.h"
#include "html/dom/dom_fixture.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/values/value_classes.h"
#include "xdomjs/runtime/xcontext.h"

namespace {

// Runs script text in the fixture's context, hands the resulting values to the native conversions
// and compares what comes back. refusal() turns a thrown type_error into its message, so accepted
// and refused values go through one comparison. pending() then tells whether a script exception
// was left in the context: the conversion tests that call it expect none, while the native-call
// test expects the script's error to be there.
class BindingConversions : public DomScript {
protected:
  // Whether an exception is pending; it stays pending.
  bool pending() {
    // JS_GetException hands over the exception and clears it from the context, so looking at it
    // means taking it out. JS_Throw puts it back and takes over the reference, which is why e is
    // not freed here.
    JSValue e = JS_GetException(ctx);
    bool has = !JS_IsNull(e);
    if (has)
      JS_Throw(ctx, e);
    return has;
  }
  // The refusal's message, or "" when the conversion took the value.
  template <class Convert>
  std::string refusal(Convert convert) {
    // Just type_error becomes text; an exception of another type passes through and fails the
    // test.
    try {
      convert();
      return "";
    } catch (const qjs::om::type_error& e) {
      return e.what();
    }
  }
};

// An object with length and indexes is not taken for an array, nor is a string. An unreadable
// element gives one and the same message, whether it is a Symbol, its valueOf throws or its getter
// throws.
TEST_F(BindingConversions, FloatArrays) {
  struct {
    const char* value;
    const char* numbers;
    const char* refusal;
  } cases[] = {
      {"[]", "", ""},
      {"[1, 2.5, '2']", "1 2.5 2", ""},
      {"({length: 2, 0: 1, 1: 2})", "", "Array expected"},
      {"'12'", "", "Array expected"},
      {"[1, Symbol()]", "", "number expected"},
      {"[1, {valueOf() { throw 1 }}]", "", "number expected"},
      {"(() => { const a = [1]; Object.defineProperty(a, 0, {get() { throw 2 }}); return a })()", "", "number expected"},
  };
  for (const auto& c : cases) {
    qjs::hvalue v = eval(c.value);
    std::string numbers;
    // The text is built after the conversion returns, with the script's own number formatting, so
    // 1.0f prints as 1 and [1, 2.5, '2'] gives "1 2.5 2".
    EXPECT_EQ(refusal([&] {
                tool::array<float> items = qjs::js_to_float_array(ctx, v.get());
                for (float f : items.to_slice())
                  numbers += (numbers.empty() ? "" : " ") + std::string(qjs::js_to_string(ctx, qjs::hvalue::adopt(JS_NewFloat64(ctx, f)).get()).c_str());
              }),
              c.refusal)
        << c.value;
    if (!*c.refusal) {
      EXPECT_EQ(numbers, c.numbers) << c.value;
    }
    // The throwing valueOf and getter raise script exceptions on the way; the conversion has to
    // clear them before it reports its own refusal.
    EXPECT_FALSE(pending()) << c.value;
  }
  // The initializer list's storage lasts until the end of this full expression, so the slice stays
  // valid while the call reads it.
  publish("back", qjs::float_array_to_js(ctx, tool::slice<float>(std::initializer_list<float>{1.5f, 2}.begin(), 2)));
  EXPECT_EQ(run("back.join()"), "1.5,2");
}

// A single number fills both coordinates, a size gives its two numbers as x and y, and an array
// needs exactly two items. A wrong shape and a bad number inside a right shape are refused with
// different messages.
TEST_F(BindingConversions, Points) {
  publish("pt", qjs::new_point_object(ctx, {3, 4}));
  publish("sz", qjs::new_size_object(ctx, {5, 6}));
  struct {
    const char* value;
    float x, y;
    const char* refusal;
  } cases[] = {
      {"pt", 3, 4, ""},          {"sz", 5, 6, ""},
      {"5", 5, 5, ""},           {"2.5", 2.5f, 2.5f, ""},
      {"[1, 2]", 1, 2, ""},      {"[1, '2']", 1, 2, ""},
      {"[1, 2, 3]", 0, 0, "Cannot coerce the value to point"},
      {"[1]", 0, 0, "Cannot coerce the value to point"},
      {"'5'", 0, 0, "Cannot coerce the value to point"},
      {"({x: 1, y: 2})", 0, 0, "Cannot coerce the value to point"},
      {"[1, Symbol()]", 0, 0, "number expected"},
  };
  for (const auto& c : cases) {
    qjs::hvalue v = eval(c.value);
    gool::pointf p;
    EXPECT_EQ(refusal([&] { p = qjs::js_to_point(ctx, v.get()); }), c.refusal) << c.value;
    // The 0, 0 in the refused rows are fillers and are not compared.
    if (!*c.refusal) {
      EXPECT_TRUE(p.x == c.x && p.y == c.y) << c.value << " " << p.x << "," << p.y;
    }
  }
}

TEST_F(BindingConversions, OptionReaders) {
  qjs::xcontext x(ctx);
  // "inherited" sits on the prototype, so reading 2 from it shows that the lookup follows the
  // prototype chain.
  qjs::hvalue o = eval(
      "({n: null, five: 5, text: '5', yes: true, bad: Symbol(), get throws() { throw new Error('g') },"
      "  alignment: 7, label: 'hi', __proto__: {inherited: 2}})");
  JSValueConst opts = o.get();
  EXPECT_EQ(x.float_option("missing", opts, 9.5f), 9.5f);
  // Number conversion makes null 0, so the 9.5 default is used for the missing name but not for
  // this one.
  EXPECT_EQ(x.float_option("n", opts, 9.5f), 0.0f) << "null is present";
  EXPECT_EQ(x.float_option("inherited", opts, 0), 2.0f);
  EXPECT_EQ(refusal([&] { x.float_option("bad", opts, 0); }), "number expected");
  EXPECT_EQ(refusal([&] { x.float_option("throws", opts, 0); }), "number expected");
  EXPECT_EQ(x.int_option("missing", opts), 0);
  EXPECT_EQ(x.int_option("text", opts), 5);
  EXPECT_EQ(refusal([&] { x.int_option("bad", opts); }), "int expected");
  EXPECT_EQ(x.alignment_option(opts, 3), 7);
  EXPECT_EQ(x.alignment_option(eval("({})").get(), 3), 3);
  EXPECT_EQ(x.float_option_or_infinity("five", opts), 5.0f);
  // Stricter than float_option: the string '5' and null give infinity here, and the Symbol and the
  // throwing getter do too instead of being refused.
  for (const char* name : {"text", "missing", "bad", "throws", "n"})
    EXPECT_TRUE(std::isinf(x.float_option_or_infinity(name, opts))) << name;
  EXPECT_EQ(x.int_option_or_minus_one("yes", opts), 1);
  for (const char* name : {"n", "missing", "bad", "throws"}) EXPECT_EQ(x.int_option_or_minus_one(name, opts), -1) << name;
  EXPECT_EQ(std::string(x.utf8_option("label", opts, tool::chars("d")).c_str()), "hi");
  EXPECT_EQ(std::string(x.utf8_option("missing", opts, tool::chars("d")).c_str()), "d");
  EXPECT_EQ(x.text_option("five", opts, tool::wchars(u"d")), tool::ustring(u"5"));
  EXPECT_FALSE(pending());
}

TEST_F(BindingConversions, StringArrays) {
  qjs::xcontext x(ctx);
  tool::array<tool::ustring> texts = x.js_array_to_wstrings(eval("['a', 1, null]").get());
  // Stops the test on a wrong length, so texts[2] below is not read out of range.
  ASSERT_EQ(texts.length(), 3u);
  EXPECT_EQ(texts[2], tool::ustring(u"null"));
  EXPECT_EQ(refusal([&] { x.js_array_to_wstrings(eval("'abc'").get()); }), "Array expected");
  qjs::hvalue a = eval("'x'"), b = eval("2");
  // The array borrows the values; a and b keep them alive during the call.
  JSValueConst args[] = {a.get(), b.get()};
  tool::array<tool::ustring> joined = x.js_to_wstring_array(qjs::js_args(args, 2));
  EXPECT_TRUE(joined.length() == 2 && joined[0] == tool::ustring(u"x") && joined[1] == tool::ustring(u"2"));
}

// Native calls run with the element's object as this (undefined for the flag call), answer the
// result or its truthiness, and throw exec_exception with the script's error left pending.
TEST_F(BindingConversions, NativeCalls) {
  html::element_handle e = dom_test::build_element("p#x");
  qjs::xcontext x(ctx);
  publish("seen", JS_NewObject(ctx));
  // An ordinary function, because an arrow function would ignore the this given by the caller. The
  // count of 0 shows that the element arrives as this and not as an argument.
  qjs::hvalue tag = eval("(function() { seen.self = this; return 'got ' + arguments.length; })");
  qjs::hvalue result = x.call_with_element(tag.get(), e.ptr());
  EXPECT_EQ(std::string(qjs::js_to_string(ctx, result.get()).c_str()), "got 0");
  EXPECT_EQ(qjs::element_of(ctx, eval("seen.self").get()), e.ptr());
  EXPECT_TRUE(x.call_with_element_number(eval("(function(n) { return n > 1 })").get(), e.ptr(), 2));
  // Without 'use strict' an undefined this would be replaced by the global object. A false answer
  // could also come from a wrong this, so the next call, which expects true, settles that this is
  // undefined and the flag is passed on.
  EXPECT_FALSE(x.call_with_flag(eval("(function(f) { 'use strict'; return this === undefined && !f })").get(), true));
  EXPECT_TRUE(x.call_with_flag(eval("(function(f) { 'use strict'; return this === undefined && f })").get(), true));
  EXPECT_THROW(x.call_with_flag(eval("(() => { throw new Error('thrown') })").get(), false), qjs::exec_exception);
  ASSERT_TRUE(pending()) << "the error stays pending";
  // Takes the error out of the context for good; the hvalue now owns the reference.
  qjs::hvalue error = qjs::hvalue::adopt(JS_GetException(ctx));
  EXPECT_EQ(std::string(qjs::js_to_string(ctx, error.get()).c_str()), "Error: thrown");
  // Drops the script's hold on the element's object, kept in seen.self, before the node is
  // disposed.
  publish("seen", JS_NULL);
  e->dispose_node(nullptr);
}

}  // namespace
