// The console formatter and console lines: conversions, missing and unusable arguments,
// escaping, hostile widths, and where a line goes with and without a view.
#include <gtest/gtest.h>

#include <string>

#include "xdomjs/script_view_fixture.h"
#include "tool/text/text_ops.h"
#include "xdomjs/runtime/om_error.h"

namespace {

using script_test::scripted_page;

// Formats with the arguments a script expression gives as an array.
std::string format(scripted_page& page, const char16_t* fmt, const char* args_source) {
  JSValue array = page.ctx->eval_script(tool::chars(args_source), "args.js");
  EXPECT_FALSE(JS_IsException(array)) << args_source;
  int64_t n = 0;
  JS_GetLength64(page.js(), array, &n);
  std::vector<JSValue> args;
  // Each element read is a reference of its own, so each has to be freed along with the array.
  for (int64_t i = 0; i < n; ++i) args.push_back(JS_GetPropertyUint32(page.js(), array, uint32_t(i)));
  tool::ustring out;
  // Needed on both ways out: the formatter may throw, and the test for that still expects the
  // exception after the values are released.
  auto free_args = [&] {
    for (JSValue v : args) JS_FreeValue(page.js(), v);
    JS_FreeValue(page.js(), array);
  };
  try {
    // The format goes in as a bare pointer, so it ends at its first zero; the row "cut" relies on
    // this.
    page.ctx->format_console_text(out, tool::wchars(fmt), qjs::js_args(args.data(), args.size()));
  } catch (...) {
    free_args();
    throw;
  }
  free_args();
  tool::string utf8 = tool::to_utf8_bom(out.to_slice(), false);
  return std::string(utf8.c_str(), utf8.length());
}

TEST(ConsoleFormat, Conversions) {
  scripted_page page("<html><body></body></html>");
  struct row {
    const char16_t* format;
    const char* args;
    const char* expected;
  } rows[] = {
      {u"%d items", "[3]", "3 items"},
      {u"%d", "[]", "<NaN>"},
      {u"%d", "[undefined]", "<NaN>"},
      {u"%d", "[-2147483648]", "<NaN>"},
      {u"%5.2f", "[3.14159]", " 3.14"},
      {u"%f", "[Infinity]", "<NaN>"},
      {u"100%%", "[]", "100%"},
      {u"%q", "[1]", "%q 1"},
      {u"%s and %s", "['a', 2]", "a and 2"},
      {u"%S", "['<b>&\"']", "&lt;b&gt;&amp;&quot;"},
      {u"%S", "['\\t']", "&#9;"},
      {u"%*d|", "[4, 7]", "   7|"},
      {u"%*d|", "[0, 7]", "7|"},
      {u"%x", "[255]", "ff"},
      {u"%05d|%0*d|%.03f", "[42, 4, 7, 1.5]", "00042|0007|1.500"},
      {u"%v", "[{a: [1, 2]}]", "{\"a\":[1,2]}"},
      {u"%O", "[{a: 1}]", "{\n  \"a\": 1\n}"},
      {u"%v", "[(() => { const o = {}; o.o = o; return o; })()]", "[object]"},
      {u"ends in %", "[]", "ends in "},
      {u"extra", "[1, 'b']", "extra 1 b"},
      {u"", "[1, 'b']", "1 b"},
      {u"cut\u0000here", "[]", "cut"},
  };
  for (const row& r : rows) EXPECT_EQ(format(page, r.format, r.args), r.expected) << r.args;
}

TEST(ConsoleFormat, HostileWidthsAreClamped) {
  scripted_page page("<html><body></body></html>");
  // The width asked for is far larger, but the output stops at 4096 characters, whether the width
  // is in the format or comes from an argument.
  EXPECT_EQ(format(page, u"%999999999d", "[1]").size(), 4096u);
  // The precision is limited too: "1." and at most 4096 digits make 4098.
  EXPECT_LE(format(page, u"%.999999999f", "[1]").size(), 4098u);
  EXPECT_EQ(format(page, u"%*d", "[2147483647, 1]").size(), 4096u);
}

TEST(ConsoleFormat, AStarArgumentThatDoesNotConvertIsATypeError) {
  scripted_page page("<html><body></body></html>");
  // A symbol has no number value, so it cannot serve as a width. The error comes through the
  // helper after its values are freed.
  EXPECT_THROW(format(page, u"%*d", "[Symbol('x'), 1]"), qjs::om::type_error);
}

TEST(ConsoleOutput, JoinsArgumentsOrFormatsAndEndsTheLine) {
  scripted_page page("<html><body></body></html>");
  JSValue args[3] = {JS_NewString(page.js(), "a"), JS_NewInt32(page.js(), 1), JS_NewObject(page.js())};
  // Skips the string at the front: a number in first place means no format, so the arguments are
  // joined with blanks.
  EXPECT_TRUE(page.ctx->console_output(1, qjs::js_args(args + 1, 2)));
  // No arguments still give a line, empty but for its line break.
  EXPECT_TRUE(page.ctx->console_output(2, qjs::js_args()));
  JSValue fmt = JS_NewString(page.js(), "%d-%s");
  // Borrows args[0] without a reference of its own, so the loop at the end frees it once and only
  // fmt needs a separate call.
  JSValue formatted[3] = {fmt, JS_NewInt32(page.js(), 5), args[0]};
  page.ctx->console_output(0, qjs::js_args(formatted, 3));
  // Stops the test if a line is missing, before the lines are indexed.
  ASSERT_EQ(page.view->sink->lines.size(), 3u);
  EXPECT_EQ(page.view->sink->lines[0].text, "1 [object Object]\n");
  EXPECT_EQ(page.view->sink->lines[0].source, 3);
  EXPECT_EQ(page.view->sink->lines[0].severity, 1);
  EXPECT_EQ(page.view->sink->lines[1].text, "\n");
  EXPECT_EQ(page.view->sink->lines[2].text, "5-a\n");
  for (JSValue v : args) JS_FreeValue(page.js(), v);
  JS_FreeValue(page.js(), fmt);
}

}  // namespace
