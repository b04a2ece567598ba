// Conversions between tool::value and script values, both ways, as tables of cases; the
// pending-exception, cycle and message-cutting faults of the conversions.
#include "xdomjs/runtime/value_conversion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "support/small_stack.h"
#include "tool/value/value_objects.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/script_proxy.h"

namespace {

using tool::value;

// Each test gets a fresh context, so the `const` and `let` names its scripts declare cannot clash
// with another test's. Scripts within one test share the context and must use different names, as
// a second `const a` would be a SyntaxError.
class ValueConversion : public testing::Test {
protected:
  void SetUp() override { ctx = JS_NewContext(qjs::runtime::current().engine); }
  // Script values held by a test are locals of its body, so they are released before the context
  // goes.
  void TearDown() override { JS_FreeContext(ctx); }

  // A script that throws still yields a result here, the exception marker, and its exception stays
  // pending in the context for the caller to convert or take out.
  qjs::hvalue eval(const char* text) {
    return qjs::hvalue::adopt(JS_Eval(ctx, text, strlen(text), "conversion.js", JS_EVAL_TYPE_GLOBAL));
  }
  // The evaluated result is a temporary that lives to the end of the full expression, so the
  // script value is still held while it is converted.
  value from_script(const char* text) { return qjs::js_to_value(ctx, eval(text).get()); }
  std::string text_of(JSValueConst v) { return qjs::js_to_string(ctx, v).c_str(); }
  std::string utf8(const value& v) { return value::to_utf8(v).c_str(); }
  // Asking also clears: JS_GetException hands over the pending exception and leaves none behind,
  // so a second call straight after the first answers false.
  bool exception_pending() {
    JSValue e = JS_GetException(ctx);
    bool pending = !JS_IsNull(e);
    JS_FreeValue(ctx, e);
    return pending;
  }

  JSContext* ctx = nullptr;
};

TEST_F(ValueConversion, NumbersTravelAsIntegersOnlyWhenBitForBitInt32) {
  struct number_case {
    double number;
    int tag;
  };
  // The rows sit on the edges of int32: -2147483648 still fits, 2147483648 is one too many, and
  // -0.0 stays a double because an integer would lose its sign.
  const number_case cases[] = {
      {5.0, JS_TAG_INT}, {-0.0, JS_TAG_FLOAT64}, {2147483648.0, JS_TAG_FLOAT64}, {0.5, JS_TAG_FLOAT64},
      {-2147483648.0, JS_TAG_INT}, {NAN, JS_TAG_FLOAT64}, {INFINITY, JS_TAG_FLOAT64},
  };
  // Nothing has to be freed, since integers and doubles are not reference counted.
  for (const number_case& c : cases) EXPECT_EQ(JS_VALUE_GET_TAG(qjs::number_to_js(c.number)), c.tag) << c.number;
}

TEST_F(ValueConversion, ScriptValuesBecomeEngineValues) {
  struct script_case {
    const char* source;
    uint32_t type;
    uint32_t units;
    const char* text;  // the display text, or null when it does not matter
  };
  // The `tag` property decides what an array becomes: without one it stays an object, with 'rgb'
  // it turns into a function value, and with 'url' into a string whose units mark it as a URL. An
  // Error that is merely returned, not thrown, also becomes an error string.
  const script_case cases[] = {
      {"5", value::t_int, 0, "5"},
      {"5.5", value::t_float, 0, "5.5"},
      {"'héllo'", value::t_string, 0, "héllo"},
      {"null", value::t_null, 0, nullptr},
      {"undefined", value::t_undefined, 0, nullptr},
      {"true", value::t_bool, 0, "true"},
      {"10n", value::t_int64, 0, "10"},
      {"Symbol('tag')", value::t_string, 0, "tag"},
      {"[1, 'a']", value::t_object, 0, nullptr},
      {"(function () {})", value::t_object, 4, nullptr},
      {"new Uint8Array(2)", value::t_object, 6, nullptr},
      {"new ArrayBuffer(2)", value::t_object, 6, nullptr},
      {"({ a: 1 })", value::t_object, 1, nullptr},
      {"Object.assign([1, 'x'], { tag: 'rgb' })", value::t_function, 0, nullptr},
      {"Object.assign(['pic.png'], { tag: 'url' })", value::t_string, value::string_url, "url(pic.png)"},
      {"new Error('broken')", value::t_string, value::string_error, nullptr},
  };
  for (const script_case& c : cases) {
    value v = from_script(c.source);
    EXPECT_EQ(v.type(), c.type) << c.source;
    EXPECT_EQ(v.units(), c.units) << c.source;
    // Finding the text at position 0 asks only for a prefix, so longer display text passes too.
    if (c.text) { EXPECT_EQ(std::string(value::to_utf8(v).c_str()).find(c.text), 0u) << c.source << ": " << utf8(v); }
  }
  EXPECT_FALSE(exception_pending());
}

TEST_F(ValueConversion, TaggedArraysAndDatesKeepTheirParts) {
  value rgb = from_script("Object.assign([1, 'x'], { tag: 'rgb' })");
  ASSERT_NE(rgb.get_function(), nullptr);
  EXPECT_EQ(std::string(tool::string::construct_from_wide(rgb.get_function()->name).c_str()), "rgb");
  // Two items, 1 and 'x': the tag goes into the name and is not counted among them.
  EXPECT_EQ(rgb.get_function()->items.size(), 2u);
  value epoch = from_script("new Date(0)");
  EXPECT_EQ(epoch.type(), value::t_date);
  // Ticks are 100 ns counted from 1601, so the script epoch of 1970 lies 11,644,473,600 seconds
  // in, times 10,000,000.
  EXPECT_EQ(epoch.raw_int(), 116444736000000000);
  qjs::hvalue back = qjs::hvalue::adopt(qjs::value_to_js(ctx, epoch));
  // Starts at -1 so that the expected 0 can only come from the date itself.
  double ms = -1;
  ASSERT_TRUE(JS_GetDateValue(back.get(), &ms));
  EXPECT_EQ(ms, 0);
}

// A script Date spans ±8.64e15 ms, far more than the 64-bit ticks hold (up to the year 30828):
// one beyond them converts as a Date with no time value does.
TEST_F(ValueConversion, DatesTheTicksCannotHoldAreNoDates) {
  // A millisecond is 10,000 ticks and the epoch adds 116444736000000000. So 910692730085477 ms
  // gives 9223372036854770000, just under the int64 maximum of 9223372036854775807, and one
  // millisecond more would pass it. The lower edge mirrors this at -9223372036854770000.
  struct {
    const char* source;
    uint32_t type;
  } cases[] = {
      {"new Date(8.64e15)", value::t_object},
      {"new Date(-8.64e15)", value::t_object},
      {"new Date(NaN)", value::t_object},
      {"new Date(910692730085477)", value::t_date},   // the last whole millisecond the ticks hold
      {"new Date(910692730085478)", value::t_object},
      {"new Date(-933981677285477)", value::t_date},  // and the first
      {"new Date(-933981677285478)", value::t_object},
      {"new Date('9999-12-31T23:59:59Z')", value::t_date},
  };
  for (const auto& c : cases) EXPECT_EQ(from_script(c.source).type(), c.type) << c.source;
}

TEST_F(ValueConversion, ThrownValuesBecomeErrorStrings) {
  // Evaluation returns only the exception marker; the conversion fetches the pending exception
  // itself. A thrown 5 has no message, so the text is the plain word "exception", while a thrown
  // Error gives its message, a line break and then the place it came from.
  value thrown_number = qjs::js_to_value(ctx, eval("throw 5").get());
  EXPECT_TRUE(thrown_number.is_error_string());
  EXPECT_EQ(utf8(thrown_number), "exception");
  value thrown_error = qjs::js_to_value(ctx, eval("function f() { throw new Error('m'); } f()").get());
  EXPECT_TRUE(thrown_error.is_error_string());
  std::string text = utf8(thrown_error);
  EXPECT_EQ(text.substr(0, 2), "m\n");
  EXPECT_NE(text.find("conversion.js"), std::string::npos) << text;
  EXPECT_FALSE(exception_pending()) << "the exception was taken out";
}

TEST_F(ValueConversion, EngineValuesBecomeScriptValues) {
  struct engine_case {
    value v;
    const char* text;
  };
  tool::ustring bytes_text;
  const engine_case cases[] = {
      {value::make_null(value::null_cancel), "cancel"},
      {value::make_null(value::null_none), "none"},
      {value::make_null(value::null_auto), "auto"},
      {value::make_null(value::null_inherit), "inherit"},
      {value::make_null(), "null"},
      {value::make_bool(true), "true"},
      {value::make_int(-7), "-7"},
      {value::make_float(2.5), "2.5"},
      {value::make_int64(int64_t(1) << 40), "1099511627776"},
      {value::make_string(u"pic.png", value::string_url), "url(pic.png)"},
      {value::make_string(u"x", value::string_selector), "selector(x)"},
      {value::make_string(u"plain ü"), "plain ü"},
  };
  for (const engine_case& c : cases) {
    qjs::hvalue js = qjs::hvalue::adopt(qjs::value_to_js(ctx, c.v));
    EXPECT_EQ(text_of(js.get()), c.text) << utf8(c.v);
  }
  // Even a small int64 must arrive as a BigInt, so that its type does not depend on its size; the
  // table above compares only text and would not notice a plain number.
  qjs::hvalue big = qjs::hvalue::adopt(qjs::value_to_js(ctx, value::make_int64(5)));
  EXPECT_EQ(JS_VALUE_GET_TAG(big.get()), JS_TAG_BIG_INT);
}

TEST_F(ValueConversion, ArraysMapsAndBytesArriveAsScriptObjects) {
  value list = value::make_array(0);
  list.push(value::make_int(1));
  list.push(value::make_string(u"two"));
  value map = value::make_map();
  map.set_map_item(value::make_string(u"k"), value::make_int(3));
  const uint8_t raw[] = {1, 2, 3};
  qjs::hvalue js_list = qjs::hvalue::adopt(qjs::value_to_js(ctx, list));
  qjs::hvalue js_map = qjs::hvalue::adopt(qjs::value_to_js(ctx, map));
  qjs::hvalue js_bytes = qjs::hvalue::adopt(qjs::value_to_js(ctx, value::make_bytes(tool::bytes(raw, 3))));
  EXPECT_EQ(text_of(js_list.get()), "1,two");
  qjs::hvalue k = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, js_map.get(), "k"));
  EXPECT_EQ(text_of(k.get()), "3");
  size_t size = 0;
  // The pointer leads into the script's buffer and is good only while js_bytes holds it. If the
  // value were no ArrayBuffer, size would stay 0 and the assertion would stop before data[2] is
  // read.
  uint8_t* data = JS_GetArrayBuffer(ctx, &size, js_bytes.get());
  ASSERT_EQ(size, 3u);
  EXPECT_EQ(data[2], 3);
}

TEST_F(ValueConversion, AnErrorStringThrowsATypeErrorWithItsTextAsItStands) {
  // The percent signs show that the message is treated as data: used as a printf format, "%s"
  // would ask for an argument nobody passed.
  JSValue r = qjs::value_to_js(ctx, value::make_error("bad %s 100%"));
  EXPECT_TRUE(JS_IsException(r));
  qjs::hvalue thrown = qjs::hvalue::adopt(JS_GetException(ctx));
  EXPECT_EQ(text_of(thrown.get()), "TypeError: bad %s 100%");
}

TEST_F(ValueConversion, AProxyGivesBackItsScriptValueAndReadsItems) {
  value proxied = from_script("({ a: 1, b: 'two' })");
  ASSERT_NE(proxied.get_object(), nullptr);
  EXPECT_EQ(proxied.get_object()->get_item(value::make_string(u"b")).get_chars(), tool::wchars(u"two"));
  // Going back to script unwraps the proxy, whereas to_value below makes a native map that no
  // longer needs the script object.
  qjs::hvalue back = qjs::hvalue::adopt(qjs::value_to_js(ctx, proxied));
  qjs::hvalue a = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, back.get(), "a"));
  EXPECT_EQ(JS_VALUE_GET_INT(a.get()), 1);
  value copy;
  ASSERT_TRUE(proxied.get_object()->to_value(copy));
  EXPECT_TRUE(copy.is_map());
  EXPECT_EQ(copy.get_item(value::make_string(u"a")).get_int32(), 1);
}

TEST_F(ValueConversion, FailedTextConversionsLeaveNothingPending) {
  // The error thrown by toString is swallowed and a fixed text stands in for it. A Symbol cannot
  // be turned into a string implicitly in script either, so its description is used.
  EXPECT_EQ(text_of(eval("({ toString() { throw new Error('no'); } })").get()), "[object]");
  EXPECT_FALSE(exception_pending());
  EXPECT_EQ(text_of(eval("Symbol('described')").get()), "described");
  EXPECT_FALSE(exception_pending());
}

TEST_F(ValueConversion, CyclicAndDeepDataEndInARangeError) {
  // A direct cycle, a cycle through two objects, and nesting without a cycle: the last shows that
  // depth alone ends the copy, not just meeting the same object again.
  const char* sources[] = {
      "const a = [1]; a.push(a); a",
      "const o = { name: 'o' }; o.self = { back: o }; o",
      "let d = []; for (let i = 0; i < 2000; i++) d = [d]; d",
  };
  for (const char* source : sources) {
    value proxied = from_script(source);
    // Wrapping the data in a proxy succeeds even for a cycle; only the deep copy walks into it and
    // fails.
    ASSERT_NE(proxied.get_object(), nullptr) << source;
    value copy;
    EXPECT_FALSE(proxied.get_object()->to_value(copy)) << source;
    // Taking the exception out also leaves the context clean for the next source.
    qjs::hvalue thrown = qjs::hvalue::adopt(JS_GetException(ctx));
    EXPECT_EQ(text_of(thrown.get()).substr(0, 11), "RangeError:") << source;
  }
}

TEST_F(ValueConversion, NestedTaggedArraysAndNativeDataAreBoundedToo) {
  // Script to native: tagged arrays convert their items, so a cycle among them recurses.
  EXPECT_THROW(from_script("const t = [1]; t.tag = 'rgb'; t.push(t); t"), qjs::om::range_error);
  // The plain outer object is wrapped without visiting `u`, so the cycle is met only by to_value.
  // That reports failure by returning false with a script exception pending, while js_to_value
  // throws a C++ range_error.
  value holder = from_script("const u = [2]; u.tag = 'rgb'; u.push(u); ({ u })");
  value copy;
  EXPECT_FALSE(holder.get_object()->to_value(copy));
  qjs::hvalue copy_error = qjs::hvalue::adopt(JS_GetException(ctx));
  EXPECT_EQ(text_of(copy_error.get()).substr(0, 11), "RangeError:");

  // Native to script: maps and arrays nest through one bound.
  value deep = value::make_int(1);
  for (int i = 0; i < 2000; ++i) {
    // Odd levels are maps and even ones arrays, so the bound is reached only if both kinds count
    // towards it.
    value outer = i % 2 ? value::make_map() : value::make_array(0);
    if (i % 2)
      outer.set_map_item(value::make_string(u"k"), deep);
    else
      outer.push(deep);
    deep = outer;
  }
  EXPECT_TRUE(JS_IsException(qjs::value_to_js(ctx, deep)));
  qjs::hvalue thrown = qjs::hvalue::adopt(JS_GetException(ctx));
  EXPECT_EQ(text_of(thrown.get()).substr(0, 11), "RangeError:");
}

// On a thread with a small stack, data nested less deeply than the bound still ends every walk
// that recurses per level in a RangeError before the stack runs out: the engine's conversions
// both ways, the deep copy, and JSON.stringify of an object 200,000 levels deep.
TEST(ValueConversionDepth, DeepDataEndsInARangeErrorOnASmallStack) {
  // The fixture is not used because the context has to be created, used and freed on the
  // small-stack thread itself.
  test_support::run_on_small_stack(
      [] {
        JSContext* ctx = JS_NewContext(qjs::runtime::current().engine);
        auto run = [ctx](const char* text) {
          return qjs::hvalue::adopt(JS_Eval(ctx, text, strlen(text), "depth.js", JS_EVAL_TYPE_GLOBAL));
        };
        auto thrown = [ctx] {
          qjs::hvalue e = qjs::hvalue::adopt(JS_GetException(ctx));
          return std::string(qjs::js_to_string(ctx, e.get()).c_str()).substr(0, 11);
        };
        // The script catches the error itself, and the value of its last statement, `e.name`,
        // becomes the result; hence no colon, unlike the texts that `thrown` cuts to 11
        // characters.
        EXPECT_EQ(std::string(qjs::js_to_string(ctx, run("let o = {}; for (let i = 0; i < 200000; i++) o = {a: o};"
                                                          "try { JSON.stringify(o) } catch (e) { e.name }")
                                                          .get())
                                  .c_str()),
                  "RangeError");
        // Six levels short of the copy's own limit, so counting levels should not be what stops
        // the walk; the remaining stack has to be.
        constexpr int levels = qjs::script_proxy::max_copy_depth - 6;
        std::string nest = "let d = 1; for (let i = 0; i < " + std::to_string(levels) + "; i++) d = {d}; d";
        value proxied = qjs::js_to_value(ctx, run(nest.c_str()).get());
        value copy;
        EXPECT_FALSE(proxied.get_object()->to_value(copy));
        EXPECT_EQ(thrown(), "RangeError:") << "the deep copy";
        // Every level carries a tag, because untagged arrays would be wrapped in a proxy at the
        // top instead of being converted level by level.
        std::string tagged = "let t = [1]; t.tag = 'rgb'; for (let i = 0; i < " + std::to_string(levels) +
                             "; i++) { const n = [t]; n.tag = 'rgb'; t = n; } t";
        EXPECT_THROW(qjs::js_to_value(ctx, run(tagged.c_str()).get()), qjs::om::range_error);
        value deep = value::make_int(1);
        for (int i = 0; i < levels; ++i) {
          value outer = value::make_array(0);
          outer.push(deep);
          deep = outer;
        }
        EXPECT_TRUE(JS_IsException(qjs::value_to_js(ctx, deep)));
        EXPECT_EQ(thrown(), "RangeError:") << "native data to script";
        // The proxy holds a script value, which must be let go before the context is freed; left
        // to its destructor, it would be released only afterwards.
        proxied = value();
        JS_FreeContext(ctx);
      },
      test_support::deep_chain_stack);
}

TEST_F(ValueConversion, ProxiesThatThrowFromTheArrayTestLeaveNothingPending) {
  // Asking whether a revoked proxy is an array throws a TypeError, and a chain of 100,000 proxies
  // makes the same question recurse too deeply.
  const char* sources[] = {
      "const r = Proxy.revocable([], {}); r.revoke(); r.proxy",
      "let p = []; for (let i = 0; i < 100000; i++) p = new Proxy(p, {}); p",
  };
  for (const char* source : sources) {
    value v = from_script(source);
    EXPECT_TRUE(v.is_error_string()) << source;
    EXPECT_FALSE(exception_pending()) << source;
  }
}

TEST_F(ValueConversion, LongErrorMessagesAreCutBeforeAWholeCharacter) {
  std::string message;
  for (int i = 0; i < 200; ++i) message += "é";  // two bytes each
  JSValue r = qjs::om::range_error(message).raise(ctx);
  EXPECT_TRUE(JS_IsException(r));
  qjs::hvalue thrown = qjs::hvalue::adopt(JS_GetException(ctx));
  qjs::hvalue text = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, thrown.get(), "message"));
  std::string cut = text_of(text.get());
  // The message has 400 bytes. 254 of them are 127 whole characters; a 255th byte would be the
  // first half of the next one and leave invalid UTF-8.
  EXPECT_EQ(cut.size(), 254u);
  EXPECT_EQ(cut, message.substr(0, 254));
}

}  // namespace

namespace {

// Short texts are encoded on the stack: they must give what the long path (the system's
// conversion) gives for the same characters, lone surrogates included.
TEST_F(ValueConversion, ShortWideTextsAgreeWithTheLongPath) {
  auto repeated = [](const std::u16string& unit, size_t n) {
    std::u16string out;
    while (n--) out += unit;
    return out;
  };
  // The rows cover one to four bytes per character, lone surrogates at either end, and a lone one
  // directly before a valid pair. The repeated rows reach 256 units (the 128 pairs count double)
  // and, with the "z", 257.
  const std::u16string rows[] = {
      u"",
      u"plain",
      u"\u00e9psilon",
      u"\u20ac 5",
      u"a\U0001F600b",
      std::u16string(u"x\xD800"),
      std::u16string(u"\xD800y"),
      std::u16string(u"\xDC00y"),
      std::u16string(u"\xDBFF\xDBFF\xDC00"),
      repeated(u"\u20ac", 256),
      repeated(u"\U0001F600", 128),
      repeated(u"\u00e9", 256) + u"z",
  };
  // With 300 units added, even the empty row becomes longer than every unpadded one. A "p" cannot
  // complete a surrogate pair, so a lone high surrogate at the end of a row stays lone.
  const std::u16string padding(300, u'p');
  for (const std::u16string& text : rows) {
    SCOPED_TRACE(testing::PrintToString(text));
    qjs::hvalue short_form = qjs::hvalue::adopt(qjs::wstring_to_js(ctx, tool::wchars(text.data(), text.size())));
    std::u16string padded = text + padding;
    qjs::hvalue long_form = qjs::hvalue::adopt(qjs::wstring_to_js(ctx, tool::wchars(padded.data(), padded.size())));
    tool::ustring a = qjs::js_to_wstring(ctx, short_form.get()), b = qjs::js_to_wstring(ctx, long_form.get());
    // Without this guard, a result that came back too short would put the end iterator below
    // before the beginning.
    ASSERT_GE(b.length(), padding.size());
    EXPECT_EQ(std::u16string(a.begin(), a.end()), std::u16string(b.begin(), b.end() - padding.size()));
    // U+1F600 is stored as D83D DE00, neither of which is in the searched set, so the emoji rows
    // still count as valid text. Lone surrogates have no valid UTF-8 form, so for them only
    // agreement between the two paths is asked.
    bool lone = text.find_first_of(std::u16string(u"\xD800\xDBFF\xDC00", 3)) != std::u16string::npos &&
                text.find(u"\U0001F600") == std::u16string::npos;
    if (!lone) { EXPECT_EQ(std::u16string(a.begin(), a.end()), text) << "valid text round trips"; }
  }
}

}  // namespace
