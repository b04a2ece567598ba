// Graphics.Text and Graphics.TextMetrics: their member tables, construction and its refusals,
// measures checked against the layout behind the object and against the same text laid out in
// the document at two resolutions, styling through "style", "font" and "class", and the
// measurement record the graphics object makes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gool/text_layout.h"
#include "html/dom/document.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/script_view_fixture.h"
#include "xdomjs/shaping_view.h"
#include "xdomjs/values/text_class.h"
#include "xdomjs/values/text_metrics_class.h"
#include "value_script_fixture.h"

namespace {

using script_test::expect_evals;
using script_test::scripted_page;

// The inline-block span is as wide as its text, so its offsetWidth can be compared with a measured
// Text. The class big doubles the body's 20px, which the style tests rely on.
const char* text_page =
    "<html><head><style>body { margin: 0; font: 20px 'DejaVu Sans' } .big { font-size: 40px }"
    " #ref { display: inline-block }</style></head>"
    "<body><span id=ref>Hello wide world</span></body></html>";

// A page whose view shapes text, at a given resolution, with the script helpers T and err ready.
// err turns an exception into "Type: message", so that refusals can be listed beside ordinary
// results.
class text_page_at : public scripted_page {
public:
  explicit text_page_at(int dpi) : scripted_page(text_page, "http://app/page.htm", new script_test::shaping_view()) {
    view->set_resolution(dpi, dpi);
    view->on_size({400, 300});
    eval("var T = Graphics.Text;"
         "function err(f) { try { return String(f()) } catch (e) { return e.constructor.name + ': ' + e.message } }");
  }
  // The expression must give something that starts with a number, since std::stod throws
  // otherwise.
  double number(const std::string& expression) { return std::stod(eval(expression.c_str())); }
  // The layout behind the Text the expression makes.
  tool::handle<gool::text_layout> layout(const char* expression) {
    // The script value is released on return; the handle keeps the layout alive for the caller.
    qjs::hvalue v = qjs::hvalue::adopt(JS_Eval(js(), expression, strlen(expression), "t.js", JS_EVAL_TYPE_GLOBAL));
    return qjs::text_layout_of(v.get());
  }
};

// Checks names, order and property flags: lines has a getter only, chars and style can be set as
// well, and methods such as lineChars are writable but not enumerable.
TEST(GraphicsTextClasses, MemberTablesInOrder) {
  text_page_at page(96);
  expect_evals(page, {
      {"Object.getOwnPropertyNames(T.prototype).join()", "lines,chars,font,style,class,width,height,lineMetrics,lineChars,constructor"},
      {"Object.getOwnPropertyNames(Graphics.TextMetrics.prototype).join()",
       "width,actualBoundingBoxLeft,actualBoundingBoxRight,actualBoundingBoxAscent,actualBoundingBoxDescent,"
       "fontBoundingBoxAscent,fontBoundingBoxDescent,emHeightAscent,emHeightDescent,hangingBaseline,"
       "alphabeticBaseline,ideographicBaseline,constructor"},
      {"[T.name, T.length, Graphics.TextMetrics.name, Graphics.TextMetrics.length].join()", "GraphicsText,2,TextMetrics,2"},
      {"[T.prototype, Graphics.TextMetrics.prototype].map(p => p[Symbol.toStringTag]).join()",
       "Graphics.Text,Graphics.TextMetrics"},
      {"['lines', 'chars', 'style'].map(n => { let d = Object.getOwnPropertyDescriptor(T.prototype, n);"
       " return [!!d.get, !!d.set, d.enumerable, d.configurable].join('/') }).join()",
       "true/false/true/true,true/true/true/true,true/true/true/true"},
      {"(d => [d.writable, d.enumerable, d.configurable, T.prototype.width.length].join())"
       "(Object.getOwnPropertyDescriptor(T.prototype, 'lineChars'))", "true,false,true,1"},
  });
}

// The second argument may be a class name, an element or the document; other kinds, and a third
// argument, are refused with one message. A TextMetrics can be constructed by script, but its
// members then refuse it, just as the prototypes themselves are refused.
TEST(GraphicsTextClasses, ConstructionAndItsRefusals) {
  text_page_at page(96);
  const char* wrong = "TypeError: wrong text initialization parameters";
  expect_evals(page, {
      {"err(() => new T())", wrong},
      {"err(() => new T(1))", wrong},
      {"err(() => new T('a', 1))", wrong},
      {"err(() => new T('a', {}))", wrong},
      {"err(() => new T('a', 'b', 'c'))", wrong},
      {"err(() => T('a'))", "TypeError: must be called with new"},
      {"[new T('a').class, new T('a', 'big').class, new T('a', document.body).chars, new T('b', document).chars].join('|')",
       "|big|a|b"},
      {"class Sub extends T {}; (s => [s instanceof Sub, s instanceof T, s.chars].join())(new Sub('x'))", "true,true,x"},
      {"Object.prototype.toString.call(new T(''))", "[object Graphics.Text]"},
      {"err(() => T.prototype.lines)", "TypeError: Graphics.Text expected"},
      {"err(() => T.prototype.width.call({}))", "TypeError: Graphics.Text expected"},
      {"err(() => new Graphics.TextMetrics().width)", "TypeError: Graphics.TextMetrics expected"},
      {"err(() => Graphics.TextMetrics())", "TypeError: must be called with new"},
  });
}

// The measures in CSS pixels are the layout's over the scale, and the unwrapped width is what
// the document gives the same text in the same style.
TEST(GraphicsTextClasses, MeasuresAgreeWithTheLayoutAndTheDocument) {
  for (int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    text_page_at page(dpi);
    // Device pixels per CSS pixel, kept as a double for the divisions below.
    const double scale = dpi / 96.0;
    page.eval("var t = new T('Hello wide world', document.body);");
    // This is the layout that t itself uses, so widths and heights set from script below show up
    // in it.
    tool::handle<gool::text_layout> native = page.layout("t");
    ASSERT_TRUE(native);
    EXPECT_EQ(page.eval("let w = t.width(); [Array.isArray(w), w.length, t.height().length].join()"), "true,3,2");
    // In the array from width(), entry 0 is the narrowest width and entry 1 the unwrapped one.
    EXPECT_EQ(page.number("t.width()[1]"), native->max_content_width() / scale);
    EXPECT_EQ(page.number("t.width()[0]"), native->min_content_width() / scale);
    // One pixel of slack, because offsetWidth is a whole number.
    EXPECT_NEAR(page.number("t.width()[1]"), page.number("document.getElementById('ref').offsetWidth"), 1);
    EXPECT_EQ(page.eval("t.lines"), "1");

    // Laid out narrower than its widest word plus a space: one word a line.
    EXPECT_EQ(page.eval("var n = t.width(t.width()[0] + 1); [n instanceof T, n === t, n.chars, t.lines].join()"),
              "true,false,Hello wide world,3");
    // The space at which a line breaks stays at the end of that line.
    EXPECT_EQ(page.eval("[0, 1, 2].map(i => t.lineChars(i)).join('|')"), "Hello |wide |world");
    ASSERT_EQ(native->line_count(), 3u);
    // Each line's metrics array is top, height and baseline, in that order, each scaled down from
    // device pixels.
    for (int i = 0; i < 3; ++i) {
      gool::text_line_metrics m = native->line_metrics(i);
      std::string line = "t.lineMetrics(" + std::to_string(i) + ")";
      EXPECT_EQ(page.number(line + "[0]"), m.top / scale) << i;
      EXPECT_EQ(page.number(line + "[1]"), m.height / scale) << i;
      EXPECT_EQ(page.number(line + "[2]"), m.baseline / scale) << i;
    }
    // With an argument, height sets the height and returns the Text; without one it measures.
    EXPECT_EQ(page.eval("[t.height(100) instanceof T, t.height().join()].join('|')"), "true|100,100");
    EXPECT_EQ(page.number("t.height()[0]"), native->content_height() / scale);
    // A text argument is no width: it measures.
    EXPECT_EQ(page.eval("Array.isArray(t.width('30'))"), "true");
  }
}

// An index outside the lines, even one too large for an int such as 1e10, gives an empty array or
// string instead of an error. A missing index counts as 0 and '0' is converted, while a value that
// cannot be converted throws. An empty text still has one line, with its three metrics.
TEST(GraphicsTextClasses, LinesThatDoNotExist) {
  text_page_at page(96);
  page.eval("var t = new T('one line');");
  expect_evals(page, {
      {"[t.lineMetrics(-1).length, t.lineMetrics(t.lines).length, t.lineMetrics(1e10).length].join()", "0,0,0"},
      {"JSON.stringify([t.lineChars(t.lines), t.lineChars(-1)])", "[\"\",\"\"]"},
      {"[t.lineMetrics().length, t.lineChars(), t.lineChars('0')].join('|')", "3|one line|one line"},
      {"err(() => t.lineMetrics(Symbol()))", "TypeError: int expected"},
      {"err(() => t.lineChars({ valueOf() { throw 1 } }))", "TypeError: int expected"},
      {"var e = new T(''); [e.lines, e.width().join(), e.lineMetrics(0).length, e.lineChars(0)].join('|')", "1|0,0,0|3|"},
  });
}

// Every row continues from the state the previous one left on t, so rows cannot be moved on their
// own.
TEST(GraphicsTextClasses, StyleFontAndClassText) {
  text_page_at page(96);
  // plain is the unwrapped width at the inherited 20px. The rows below compare against it: 40px
  // should double it and 10px halve it, within a pixel, and clearing the style must bring back
  // exactly the same width.
  page.eval("var t = new T('Wide', document.body); var plain = t.width()[1];");
  expect_evals(page, {
      {"t.style", ""},
      {"t.font", ""},
      {"t.style = 'font-size: 40px; color: red'; t.style", "font-size: 40px; color: rgb(255,0,0); "},
      {"Math.abs(t.width()[1] - 2 * plain) <= 1", "true"},
      // A font replaces the whole inline style.
      {"t.font = '10px DejaVu Sans'; [t.font, t.style.startsWith('font: '), t.style.includes('color')].join('|')",
       "10px DejaVu Sans|true|false"},
      {"Math.abs(2 * t.width()[1] - plain) <= 1", "true"},
      {"t.style = ''; [t.style, t.width()[1] == plain].join('|')", "|true"},
      {"t.class = 'big'; [t.class, Math.abs(t.width()[1] - 2 * plain) <= 1].join()", "big,true"},
      {"t.chars = 'Wide Wide'; [t.chars, t.width()[1] > 3 * plain].join()", "Wide Wide,true"},
      // A family no font has falls back; text that is no CSS styles nothing; neither breaks anything.
      {"t.class = ''; t.font = 'no such font text'; [t.font, t.width()[1] > 0].join('|')", "no such font text|true"},
      {"t.style = '}{ ;; font-size: '; typeof t.width()[1]", "number"},
  });
}

// One Text takes all the numbers in turn, so each also has to leave it measurable for the next.
// The numbers are accepted as widths and heights, and the measures read back must stay finite.
TEST(GraphicsTextClasses, NumbersThatAreNoLengths) {
  text_page_at page(96);
  page.eval("var t = new T('Hello wide world');");
  for (const char* n : {"NaN", "Infinity", "-Infinity", "-5", "1e30", "0"}) {
    std::string s = std::string("[t.width(") + n + ") instanceof T, t.height(" + n + ") instanceof T, t.lines >= 0, "
                    "t.width().every(isFinite), t.height().every(isFinite)].join()";
    EXPECT_EQ(page.eval(s.c_str()), "true,true,true,true,true") << n;
  }
}

TEST(GraphicsTextClasses, ATextBecomesItsLayoutAsANativeValue) {
  text_page_at page(96);
  // 22 is the length of the source text and has to change with it.
  qjs::hvalue v = qjs::hvalue::adopt(JS_Eval(page.js(), "new Graphics.Text('x')", 22, "t.js", JS_EVAL_TYPE_GLOBAL));
  tool::value native = qjs::js_to_value(page.js(), v.get());
  EXPECT_EQ(native.type(), uint32_t(tool::value::t_resource));
  // The layout is cast to its resource base so that both sides are compared as the same pointer
  // type.
  EXPECT_EQ(native.get_resource(), static_cast<tool::resource*>(qjs::text_layout_of(v.get())));
}

// The measurement as the graphics object asks for it: the box it places is scaled by the whole
// device pixels of a CSS pixel; the font values are the font's own in CSS pixels.
TEST(GraphicsTextClasses, MetricsOfAMeasurement) {
  for (int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    text_page_at page(dpi);
    html::style* body_style = const_cast<html::style*>(page.doc->get_body()->get_style(page.view.ptr()));
    // The empty text comes last on purpose: the check after the loop reads the m that it left
    // behind.
    for (const char16_t* text : {u"Hello wide world", u""}) {
      // Starts at a width no layout has, so a callback that is not run shows up in the comparison
      // of m.width.
      float laid_out_width = -1;
      qjs::hvalue m = qjs::hvalue::adopt(qjs::text_metrics_make(page.js(), text, body_style, [&](gool::text_layout& t) {
        laid_out_width = t.box_size().width;
        return gool::rectf{-1, -15, 150, 4};
      }));
      JSValue global = JS_GetGlobalObject(page.js());
      // JS_SetPropertyStr takes over a reference, so it gets a duplicate and m keeps its own.
      JS_SetPropertyStr(page.js(), global, "m", m.dup(page.js()));
      JS_FreeValue(page.js(), global);
      EXPECT_EQ(page.number("m.width"), laid_out_width);
      // Integer division, giving the whole number of device pixels in a CSS pixel: 1 at 96 dpi and
      // 2 at 192.
      const double px = dpi / 96;
      // The box {-1, -15, 150, 4} at 192 dpi becomes -2, 300, 30, 8: the ascent is the top edge
      // negated, and the em heights repeat the ascent and descent.
      EXPECT_EQ(page.eval("[m.actualBoundingBoxLeft, m.actualBoundingBoxRight, m.actualBoundingBoxAscent,"
                          " m.actualBoundingBoxDescent, m.emHeightAscent, m.emHeightDescent].join()"),
                std::to_string(int(-px)) + "," + std::to_string(int(150 * px)) + "," + std::to_string(int(15 * px)) +
                    "," + std::to_string(int(4 * px)) + "," + std::to_string(int(15 * px)) + "," +
                    std::to_string(int(4 * px)));
      EXPECT_EQ(page.eval("[m.hangingBaseline, m.alphabeticBaseline, m.ideographicBaseline].join()"), "0,0,0");
      // DejaVu Sans rises 0.928 of its size and falls 0.236.
      EXPECT_NEAR(page.number("m.fontBoundingBoxAscent"), 0.928 * 20, 1);
      EXPECT_NEAR(page.number("m.fontBoundingBoxDescent"), 0.236 * 20, 1);
    }
    EXPECT_EQ(page.eval("m.width"), "0");
  }
}

// A context without a view makes texts without a layout, which every member refuses, and
// measures nothing.
using TextWithoutView = ValueScript;

// Construction succeeds without a view, and the refusal comes only when a member is used.
TEST_F(TextWithoutView, HasNoNativePart) {
  expect_all({
      {"new Graphics.Text('a') instanceof Graphics.Text", "true"},
      {"new Graphics.Text('a').lines", "throws TypeError: Graphics.Text expected"},
  });
  qjs::hvalue m = qjs::hvalue::adopt(
      qjs::text_metrics_make(ctx, u"abc", nullptr, [](gool::text_layout&) { return gool::rectf{1, 2, 3, 4}; }));
  // The record exists but has no layout, and right stays 0 although the callback would have given
  // 3.
  qjs::text_layout_metrics* record = qjs::text_metrics_of(m.get());
  ASSERT_NE(record, nullptr);
  EXPECT_FALSE(record->layout);
  EXPECT_EQ(record->right, 0);
}

}  // namespace
