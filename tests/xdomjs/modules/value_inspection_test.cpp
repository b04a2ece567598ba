// "@debug"'s value inspection: descriptions of values (deep and not), the context's reference
// list and its bound, and console arguments as items, with the C library's snprintf as the
// oracle of the numeric conversions and Node's util.format of "%s", "%d", "%i", "%f" and "%%".
#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "xdomjs/modules/debug_page.h"
#include "xdomjs/modules/node_oracle.h"
#include "xdomjs/runtime/trovex_page.h"

namespace {

using script_test::debug_page;

// One expectation: a script expression and the text that "shown" gives for it. In that text a
// description's numeric reference reads "R", so rows need not know which key an object got, while
// a bare ".reference" still shows its number. A thrown error shows as its name and message.
struct row {
  const char* expression;
  // Text compared exactly, so the order of the properties in a description is part of what is
  // checked.
  const char* expected;
};

// With true as the second argument a description goes one level deep: [1, {a: 1}] lists its
// elements, but the object inside gets only a caption and its length 1, with no properties of its
// own. Without it, even the outer value has just its type, length and reference. Numbers, strings
// and null come back as they are.
TEST(ValueInspection, Descriptions) {
  debug_page page;
  const row rows[] = {
      {"D.sublimatedValue(42)", "42"},
      {"D.sublimatedValue('x', true)", R"("x")"},
      {"D.sublimatedValue(null)", "null"},
      {"D.sublimatedValue()", R"("undefined")"},
      {"D.sublimatedValue(10n)", R"("10n")"},
      {"D.sublimatedValue([1, {a: 1}], true)",
       R"({"type":"Array","length":2,"reference":"R","elements":[1,{"type":"Object","reference":"R","caption":"Object","length":1}]})"},
      {"D.sublimatedValue([1, [2]])", R"({"type":"Array","length":2,"reference":"R"})"},
      {"D.sublimatedValue(new Proxy([7], {}), true)", R"({"type":"Array","length":1,"reference":"R","elements":[7]})"},
      {"D.sublimatedValue({a: 1, b: [2]}, true)",
       R"({"type":"Object","reference":"R","caption":"Object","properties":{"a":1,"b":{"type":"Array","length":1,"reference":"R"}},"length":2})"},
      {"D.sublimatedValue({a: 1, [Symbol()]: 2})", R"({"type":"Object","reference":"R","caption":"Object","length":2})"},
      // for-in keys: own, then inherited; a nearer property that is not enumerable shadows
      {"D.sublimatedValue(Object.create({p: 1, s: 2}, {q: {value: 3, enumerable: true}, s: {value: 4}}), true)",
       R"({"type":"Object","reference":"R","caption":"Object","properties":{"q":3,"p":1},"length":2})"},
      {"D.sublimatedValue({toString() { return '[object Window]' }})",
       R"({"type":"Object","reference":"R","caption":"Window","length":1})"},
      {"D.sublimatedValue({toString() { return '[object' }})",
       R"({"type":"Object","reference":"R","caption":"[object","length":1})"},
      {"D.sublimatedValue(function f() {})",
       R"({"type":"Function","reference":"R","caption":"function f() {}","length":0})"},
      {"D.sublimatedValue({uid: 'u7'})", R"({"type":"Object","reference":"R","caption":"Object","uid":"u7","length":1})"},
      {"D.sublimatedValue({uid: [1]}, true)",
       R"({"type":"Object","reference":"R","caption":"Object","uid":{"type":"Array","length":1,"reference":"R"},"properties":{"uid":{"type":"Array","length":1,"reference":"R"}},"length":1})"},
      {"D.sublimatedValue(Symbol('s'))", R"({"type":"symbol","reference":"R","caption":"s","length":0})"},
      {"D.sublimatedValue({get x() { throw new Error('boom') }}, true)", "Error: boom"},
      {"D.objectKind(document.body)", R"("Element")"},
      {"D.objectKind([])", R"("Array")"},
      {"D.objectKind(1)", R"("integer")"},
  };
  for (const row& r : rows) EXPECT_EQ(page.shown(r.expression), r.expected) << r.expression;
}

TEST(ValueInspection, StandaloneScriptsHaveTheModuleToo) {
  // This goes through plain JSON.stringify and not "shown", so the real key is visible: 1, the
  // first that a new context gives out. "%d|" takes the 7, and [1], which no conversion consumes,
  // follows as a described item.
  EXPECT_EQ(script_test::eval_standalone("JSON.stringify(D.sublimatedPrint(['%d|', 7, [1]]))", "@debug", "D"),
            R"(["7|",{"type":"Array","length":1,"reference":1}])");
}

TEST(ValueInspection, AHugeArrayLengthDescribesABoundedPrefix) {
  debug_page page;
  // 4294967295 is 2^32 - 1, the greatest length an array can have. The description reports that
  // length in full but lists 10000 elements, and the later lookup by reference has the same bound;
  // without it a single assignment to "length" would ask for four billion entries.
  EXPECT_EQ(page.eval("const a = []; a.length = 4294967295; const d = D.sublimatedValue(a, true);"
                      "d.length + ' ' + d.elements.length + ' ' + D.sublimatedValueElements(d.reference).length"),
            "4294967295 10000 10000");
}

TEST(ValueInspection, ReferencesAreContextCountersKeptForTwoHundredObjects) {
  debug_page page;
  // These rows share one page and depend on their order, since each new object takes the next key.
  // The first three take 1 and 2, and listing the elements of 1 gives its array 3. The loop then
  // takes 4 to 200, {last: 1} takes 201, and first, evicted by then, comes back as 202. A row
  // added or moved shifts the numbers after it.
  const row rows[] = {
      // keys count in the context from 1: no heap address reaches the script
      {"D.sublimatedValue(globalThis.first = {a: [1], b: 'x'}).reference", "1"},
      {"D.sublimatedValue(first).reference", "1"},
      {"D.sublimatedValue([first]).reference", "2"},
      {"D.sublimatedValueElements(1)",
       R"({"a":{"type":"Array","length":1,"reference":"R"},"b":"x"})"},
      {"D.sublimatedValueElements(2n)", R"([{"type":"Object","reference":"R","caption":"Object","length":2}])"},
      {"D.sublimatedValueElements(999)", R"("undefined")"},
      {"D.sublimatedValueElements()", R"("undefined")"},
      {"D.sublimatedValueElements(Symbol())", "TypeError: int64 expected"},
      // the list holds 3 now (first, [first], first.a): 197 more fill it, the next evicts first
      {"(() => { for (let i = 0; i < 197; i++) D.sublimatedValue({i}); return D.sublimatedValueElements(1) })().b",
       R"("x")"},
      {"(D.sublimatedValue({last: 1}), D.sublimatedValueElements(1))", R"("undefined")"},
      // describing [first]'s element lists first again, under a new key
      {"D.sublimatedValueElements(2).length", "1"},
      {"D.sublimatedValue(first).reference", "202"},
  };
  for (const row& r : rows) EXPECT_EQ(page.shown(r.expression), r.expected) << r.expression;
  // A second page starts again at 1 while the first is still alive, so the counter belongs to the
  // context and not to the process.
  debug_page other;
  EXPECT_EQ(other.shown("D.sublimatedValue({}).reference"), "1");
}

TEST(ValueInspection, PrintItems) {
  debug_page page;
  // A format's text and its conversions gather into one string item until %O, which closes that
  // string and adds a description: 'a %O b' gives three items, and '%O' alone leaves no empty
  // string beside it. Arguments left over follow as items of their own. A format with nothing
  // after it is returned untouched, so '100%%' keeps both signs, but becomes '100%' once an
  // argument follows.
  const row rows[] = {
      {"['%d items of %s', 3, 'x', true]", R"(["3 items of x",true])"},
      {"['a %O b', {}]", R"(["a ",{"type":"Object","reference":"R","caption":"Object","length":0}," b"])"},
      {"['%O', 1, 2]", R"([1,2])"},
      {"['100%%']", R"(["100%%"])"},
      {"['100%%', 1]", R"(["100%",1])"},
      {"['%-3d|', 7]", R"(["%-3d|",7])"},
      {"['%5d|', 7]", R"(["    7|"])"},
      {"['%*d|', 4, 7]", R"(["   7|"])"},
      {"['%*d|', -4, 7]", R"(["7   |"])"},
      {"['%.2s|%5s', 'abcdef', 'x']", R"(["ab|    x"])"},
      {"['%S', '<a href=\"x\">&\\'']", R"(["&lt;a href=&quot;x&quot;&gt;&amp;&apos;"])"},
      {"['%V', {a: 1}]", R"(["{\n  \"a\": 1\n}"])"},
      {"['%v', {a: [1]}]", R"(["{\"a\":[1]}"])"},
      {"['%b|%c|%C', 5, 65, 66]", R"(["101|A|B"])"},
      {"['%d', 'abc']", R"(["0"])"},
      {"['%d %d', 1]", R"(["1 0"])"},
      {"['%q', 1]", R"(["%q",1])"},
      {"['%5%x', 1]", R"(["x",1])"},
      {"['ends %5', 1]", R"(["ends ",1])"},
      {"['a\\0b %d', 1]", R"(["a",1])"},
      {"['%s', 1, 'b']", R"(["1","b"])"},
      {"['%s %s %S!', '\u00e9psilon', '\u20ac', '\u20ac<']", "[\"\u00e9psilon \u20ac \u20ac&lt;!\"]"},
      {"[1, 'b']", R"([1,"b"])"},
      {"['%d']", R"(["%d"])"},
      {"[]", "[]"},
      {"['%d', Symbol()]", "TypeError: int expected"},
      {"['%*d', Symbol(), 1]", "TypeError: int expected"},
      {"['%f', Symbol()]", "TypeError: number expected"},
      {"['%v', (() => { const o = {}; o.o = o; return o; })()]", "TypeError: circular reference"},
      {"'x'", "TypeError: Array expected"},
      // lists not read from an array's storage, and one that a conversion empties
      {"['%s|%s', , 'x']", R"(["undefined|x"])"},
      {"(() => { const a = ['%d', 1]; a.extra = 2; Object.defineProperty(a, 2, {get: () => 3}); return a; })()", R"(["1",3])"},
      {"(() => { const a = ['%s %s', {toString() { a.length = 0; return 'x'; }}, 'y']; return a; })()", R"(["x y"])"},
  };
  // The row's text becomes the call's whole argument, which is why the row "'x'" passes a string
  // where a list is expected and gets a TypeError.
  for (const row& r : rows)
    EXPECT_EQ(page.shown(std::string("D.sublimatedPrint(") + r.expression + ")"), r.expected) << r.expression;
  // Texts past the small buffers, in runs on either side of a description.
  EXPECT_EQ(page.eval("const f = 'f'.repeat(70), w = '\u20ac'.repeat(300), it = D.sublimatedPrint(['%s|' + f + '%O' + f, w, 1]);"
                      "[it.length, it[0] === w + '|' + f, it[1], it[2] === f].join()"),
            "3,true,1,true");
}

TEST(ValueInspection, HostileWidthsAreClamped) {
  debug_page page;
  // The width is written in the format here and taken from an argument in the next two checks;
  // both ways have to end at the same 4096 characters.
  EXPECT_EQ(page.eval("D.sublimatedPrint(['%999999999d', 1])[0].length"), "4096");
  EXPECT_EQ(page.eval("D.sublimatedPrint(['%*s', 2147483647, 'x'])[0].length"), "4096");
  // -2147483648 has no positive counterpart in a 32-bit int, so turning a negative width into left
  // alignment must not simply negate it.
  EXPECT_EQ(page.eval("D.sublimatedPrint(['%*d', -2147483648, 1])[0].length"), "4096");
  // 4098 is the "1", the point and at most 4096 decimals. It is an upper bound because the
  // formatter may write fewer digits.
  EXPECT_LE(std::stoi(page.eval("D.sublimatedPrint(['%.999999999f', 1])[0].length")), 4098);
}

// The first item of a format applied to one number, as text.
std::string first_item(debug_page& page, const char* format, const std::string& value) {
  // Both texts are pasted into script source: the format between single quotes, so it can hold
  // neither a quote nor a backslash, and the value as a bare literal. With one conversion and one
  // argument the result is a single item, taken by [0].
  return page.eval((std::string("D.sublimatedPrint(['") + format + "', " + value + "])[0]").c_str());
}

TEST(ValueInspection, NumericConversionsAgreeWithSnprintf) {
  debug_page page;
  // Large enough for the longest text in either table; snprintf would cut a longer one, and the
  // comparison would then fail.
  char expected[128];
  // The same int goes to both sides, so negative values check the unsigned conversions too: -1
  // under "%u" has to give 4294967295, and under "%X" FFFFFFFF.
  const struct {
    const char* format;
    int value;
  } ints[] = {{"%d", 42}, {"%5d", -42}, {"%05d", 42},  {"%i", 7},     {"%.3d", 5},  {"%8.3d", -5},
              {"%o", 8},  {"%x", 255},  {"%X", -1},    {"%08x", 48879}, {"%u", -1}, {"%3c", 97}};
  for (const auto& r : ints) {
    std::snprintf(expected, sizeof expected, r.format, r.value);
    EXPECT_EQ(first_item(page, r.format, std::to_string(r.value)), expected) << r.format << " " << r.value;
  }
  const struct {
    const char* format;
    double value;
    // Null for most rows, which leaves snprintf as the oracle. For 12345.678 under "%e" the C
    // library writes 1.234568e+04, so the row carries its own text.
    const char* fixed = nullptr;  // what the engine's formatter writes where the C library differs
  } doubles[] = {{"%f", 3.14159},         {"%.2f", 1234.5678},        {"%10.3f", -2.25},
                 {"%.0f", 7.5},           {"%f", -1e-7},              {"%08.2f", -2.5},
                 {"%g", 3.14159},         {"%g", 100000},             {"%.2G", 0.5},
                 // the engine's formatter writes "e" and "g" in fixed notation
                 {"%e", 12345.678, "12345.678000"}, {"%.3E", 0.000123, "0.000"}, {"%G", 0.0001234, "0.000123"}};
  for (const auto& r : doubles) {
    std::snprintf(expected, sizeof expected, r.format, r.value);
    // to_chars writes the shortest text that reads back as the same double, so the script computes
    // with exactly the value given to snprintf. It adds no terminator, hence the byte held back
    // for the 0.
    char number[32];
    *std::to_chars(number, number + sizeof number - 1, r.value).ptr = 0;
    std::string ours = first_item(page, r.format, number);
    if (r.fixed) {
      EXPECT_EQ(ours, r.fixed) << r.format << " " << r.value;
      // Keeps the exceptions honest: a row whose fixed text is no longer different from the C
      // library's fails here, a sign that it can go back to the plain comparison.
      EXPECT_NE(ours, expected) << r.format << " " << r.value << ": the C library agrees";
    } else {
      EXPECT_EQ(ours, expected) << r.format << " " << r.value;
    }
  }
}

TEST(ValueInspection, TextConversionsAgreeWithNodeWhereTheDialectsAgree) {
  // Skipped rather than failed, because the expected texts exist only as Node's output.
  if (access("/usr/bin/node", X_OK) != 0) GTEST_SKIP() << "node is not installed: no oracle for util.format";
  const struct {
    const char* args;  // a script array of the call's arguments
    // False for a known difference, which is then checked to be one.
    bool node_agrees;
  } cases[] = {
      {"['%s', 'abc']", true},
      {"['%s and %s!', 'a', 2]", true},
      {"['%d items', 3]", true},
      {"['%d|%d', -17, 0]", true},
      {"['%i', 42]", true},
      {"['%i%%', -7]", true},
      {"['100%% of %s', 'x']", true},
      // Node prints the shortest text of the number; the conversions here are the C library's
      {"['%f', 1.5]", false},
      {"['%d', 2.5]", false},
  };
  std::vector<std::string> calls;
  for (const auto& c : cases) calls.push_back(c.args);
  // Each case reaches Node as one argument, is evaluated to an array and spread over util.format.
  // JSON.stringify keeps each answer on a single line, so lines and cases pair up by index.
  std::vector<std::string> node = script_test::node_lines(
      "const util = require('util');"
      "for (const c of process.argv.slice(1)) console.log(JSON.stringify(util.format(...eval(c))));",
      calls);
  // Has to stop the test, since the loop below indexes the answers by case.
  ASSERT_EQ(node.size(), std::size(cases));
  debug_page page;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Stringified like Node's answer, so both sides carry the same quotes. The first item is the
    // whole text, as each case uses up its arguments.
    std::string ours = page.eval((std::string("JSON.stringify(D.sublimatedPrint(") + cases[i].args + ")[0])").c_str());
    // "%f" of 1.5, for example, is "1.500000" here and "1.5" in Node.
    if (cases[i].node_agrees)
      EXPECT_EQ(ours, node[i]) << cases[i].args;
    else
      EXPECT_NE(ours, node[i]) << cases[i].args << ": Node agrees";
  }
}

}  // namespace

namespace {

const char* frames_source =
    "globalThis.outer = function outer() {\n"              // 1
    "  let seen = 1;\n"                                    // 2
    "  const k = 'k';\n"                                   // 3
    "  function f(a) {\n"                                  // 4
    "    const local = a * 2;\n"                           // 5
    "    const vars = D.frameVariables(1);\n"              // 6
    "    const here = D.callStackAt(0), caller = D.callStackAt(1);\n"  // 7
    "    return {vars, here, caller, kept: () => [seen, k, late]};\n"  // 8
    "  }\n"                                                // 9
    "  const early = f(3);\n"                              // 10
    "  let late = 2;\n"                                    // 11
    "  return early;\n"                                    // 12
    "};\n"                                                 // 13
    "globalThis.viaCall = () => (function g() { return D.callStackAt(1); }).call(null);\n";

TEST(ValueInspection, FramesAndTheirVariables) {
  debug_page page;
  // Kept only as the message of the next check, where it shows an error in the source itself.
  std::string ran = page.eval(frames_source);
  // The frames are gone once outer returns, so f takes its descriptions while running and the rows
  // read them from this global.
  ASSERT_EQ(page.eval("globalThis.seen = outer(); typeof seen"), "object") << ran;
  // The two functions count differently: frameVariables(1) is f, its level 0 being the native call
  // itself, while callStackAt(0) is already f. A level outside the stack, too deep or negative,
  // gives an empty record and no error; only an argument that cannot become an int throws.
  const row rows[] = {
      // the frame's this, then arguments and locals holding a value (vars, here and caller not yet)
      {"seen.vars.local.properties", R"({"this":"undefined","a":3,"local":6})"},
      // closure variables with a value: late is still in its dead zone
      {"seen.vars.closure.properties", R"({"seen":1,"k":"k"})"},
      {"[seen.vars.global.type, seen.vars.global.caption]", R"(["Object","Object"])"},
      {"[seen.here.isNative, seen.here.functionName, seen.here.functionLineNo, seen.here.lineNo]", R"([false,"f",4,7])"},
      {"seen.here.fileName === seen.caller.fileName && seen.here.fileName.length > 0", "true"},
      {"[seen.caller.functionName, seen.caller.functionLineNo, seen.caller.lineNo]", R"(["outer",1,10])"},
      {"viaCall()", R"({"isNative":true,"functionName":"call","functionLineNo":0,"fileName":"undefined","lineNo":-1})"},
      {"D.callStackAt(100000)",
       R"({"isNative":false,"functionName":"undefined","functionLineNo":0,"fileName":"undefined","lineNo":0})"},
      {"D.callStackAt(-1).lineNo", "0"},
      {"D.callStackAt(Symbol())", "TypeError: int expected"},
      {"D.frameVariables({valueOf() { throw 1 }})", "TypeError: int expected"},
      {"D.frameVariables(100000).local.properties", "{}"},
  };
  for (const row& r : rows) EXPECT_EQ(page.shown(r.expression), r.expected) << r.expression;
}

// A native caller with an exception pending: level 0 shows it as "<exception>".
TEST(ValueInspection, APendingExceptionShowsAtLevelZero) {
  debug_page page;
  JSContext* ctx = page.js();
  // Fetched before the error is raised, so that no script has to be evaluated while an exception
  // is pending.
  qjs::hvalue frame_variables = qjs::hvalue::adopt(page.ctx->eval_script(tool::chars("D.frameVariables"), "get.js"));
  // Leaves the error pending in the context; the returned JS_EXCEPTION marker holds nothing to
  // free.
  JS_ThrowTypeError(ctx, "pending");
  // Called straight from C++ because a script could not go on running with the exception pending.
  // No argument is passed, and the level is then 0.
  qjs::hvalue vars = qjs::hvalue::adopt(JS_Call(ctx, frame_variables.get(), JS_UNDEFINED, 0, nullptr));
  // JS_GetException takes the error out of the context and hands over its ownership, so it is
  // freed here. Left pending, it would disturb the evaluations below.
  JS_FreeValue(ctx, JS_GetException(ctx));
  JSValue global = JS_GetGlobalObject(ctx);
  // JS_SetPropertyStr consumes the value it is given, so it gets a reference of its own while vars
  // keeps and later releases the first.
  JS_SetPropertyStr(ctx, global, "pendingSeen", vars.dup(ctx));
  JS_FreeValue(ctx, global);
  EXPECT_EQ(page.shown("pendingSeen.local.properties['<exception>']"),
            R"({"type":"Error","reference":"R","caption":"TypeError: pending","length":0})");
  // The same level with nothing pending is empty, which shows that the entry came from the
  // exception and that it does not linger after being taken.
  EXPECT_EQ(page.shown("D.frameVariables(0).local.properties"), "{}");
}

}  // namespace
