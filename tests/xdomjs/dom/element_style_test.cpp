// Element.Style and computed style objects as a page's scripts use them, in a shown window:
// named properties in both spellings, the runtime style written through its members, CSS
// variables through the ancestors, the cursor under the pointer, the generated elements'
// computed styles, and the global CSS object.
#include <gtest/gtest.h>

#include <string>

#include "gool/bitmap.h"
#include "html/css/style_bag.h"
#include "xdomjs/dom/computed_style.h"
#include "xdomjs/modules/asset_class.h"
#include "xdomjs/script_window_fixture.h"
#include "xdomjs/values/image_object.h"

namespace {

// Each test opens this page in a real window and checks script expressions against elements that
// the page's own script names. The sheet gives the values that must show through again once a
// runtime style is cleared: "a" is red and 100px wide, and the color of "b" is important. Rows run
// in order on the same page, so a runtime style set in one row is in force in the next. The later
// tests work from the native side as well, with the script engine, the mouse, the system cursor,
// and style objects built directly.
const char* style_page =
    "<html><head><style>"
    "body { margin: 0 } #a { background-color: red; width: 100px; height: 40px; padding-left: 4px }"
    "#a.decorated::before { content: 'x'; color: rgb(0, 128, 0) } #b { color: rgb(0, 0, 255) !important }"
    "li::marker { color: rgb(255, 0, 0) }"
    "</style></head><body><div id=outer style='var(depth): 3px'><div id=a class=decorated>text</div>"
    "<p id=b>b</p></div><ul><li id=item>one</li></ul>"
    "<script>var log = []; const a = document.getElementById('a'), b = document.getElementById('b'),"
    "  item = document.getElementById('item'), outer = document.getElementById('outer');</script>"
    "</body></html>";

// The test framework makes a new fixture for each test, so runtime styles and variables set by one
// test don't reach another.
class ElementStyle : public ScriptWindowFixture {
protected:
  // An override replaces the base SetUp, so that has to be called explicitly, and before the page
  // is opened.
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    open_page(style_page, 400, 300);
  }
};

// Each read of a.style gives a new object, yet a width written through one is read through the
// next, so the runtime style belongs to the element. The empty string removes the runtime width
// and uncovers the sheet's 100px. Known names have a getter and a setter when asked for but are
// not listed by Object.keys; unknown names, symbols and indexes read undefined.
TEST_F(ElementStyle, NamedPropertiesInBothSpellings) {
  expect_cases({
      {"String(a.style.backgroundColor) === String(a.style['background-color'])", "true"},
      {"String(a.style.backgroundColor)", "#ff0000"},
      {"String(a.style.width)", "100px"},
      {"[a.style.fooBar, Object.getOwnPropertyDescriptor(a.style, 'fooBar'), a.style[Symbol('color')], a.style[0]].join()",
       ",,,"},
      {"var d = Object.getOwnPropertyDescriptor(a.style, 'marginLeft');"
       "[typeof d.get, typeof d.set, d.enumerable, d.configurable].join()",
       "function,function,false,false"},
      {"Object.keys(a.style).length + ' ' + (a.style !== a.style)", "0 true"},
      {"typeof a.style.getPropertyValue + ' ' + Object.prototype.toString.call(a.style)",
       "function [object Element.Style]"},
      {"a.style.width = '120px'; String(a.style.width)", "120px"},
      {"a.style.width = ''; String(a.style.width)", "100px"},
      {"Object.getOwnPropertyDescriptor(Element.prototype, 'style').get.call(null)", "null"},
      {"typeof Element.create('div').style", "object"},
  });
}

// getPropertyValue answers with the value that wins the cascade, while cssText holds just the
// runtime declarations. That is why setting a normal color on "b" has no visible effect against
// the sheet, and why cssText can be empty while width still reads 100px.
TEST_F(ElementStyle, RuntimeStyleMembers) {
  // setProperty answers whether the property name is known, not whether the value was usable:
  // 'rgb(1,' gives true and the former color stays. removeProperty returns the value that was in
  // force before the removal; afterwards "a" falls back to rgb(31,35,40), the text color it has
  // without a declaration of its own. colorOf, pixelsOf and imageOf give nothing when the property
  // holds another kind of value.
  expect_cases({
      {"a.style.setProperty('color', 'rgb(1, 2, 3)')", "true"},
      {"a.style.getPropertyValue('color')", "rgb(1,2,3)"},
      {"a.style.setProperty('no-such-thing', 'red') + ' ' + a.style.setProperty('color', 'rgb(1,')", "false true"},
      {"a.style.getPropertyValue('color') + '|' + a.style.getPropertyValue('bogus')", "rgb(1,2,3)|"},
      // The sheet's important declaration wins over a normal runtime one, not over an important one.
      {"b.style.setProperty('color', 'rgb(9, 9, 9)'); b.style.getPropertyValue('color')", "rgb(0,0,255)"},
      {"b.style.setProperty('color', 'rgb(9, 9, 9)', true); b.style.getPropertyValue('color')", "rgb(9,9,9)"},
      {"b.style.cssText = ''; b.style.set({fooBar: 1, marginLeft: '5px', [Symbol('s')]: 2}); b.style.cssText",
       "margin-left: 5px; "},
      {"b.style.cssText = 'width: 7px; height: 8px'; b.style.cssText", "width: 7px; height: 8px; "},
      {"String(b.style.height)", "8px"},
      {"b.style.cssText = ''; b.style.cssText + '|' + b.style.getPropertyValue('height')", "|"},
      {"b.style.removeProperty('text-shadow')", ""},
      {"a.style.removeProperty('color') + ' ' + a.style.getPropertyValue('color')", "rgb(1,2,3) rgb(31,35,40)"},
      {"a.style.setProperty('width', '50px'); a.style.removeProperties() + ' ' + a.style.cssText + '|' +"
       "String(a.style.width)",
       "true |100px"},
      {"[a.style.colorOf('width'), a.style.pixelsOf('color'), a.style.colorOf('nothing')].join()", ",,"},
      {"String(a.style.colorOf('background-color')) + ' ' + a.style.pixelsOf('width')", "#ff0000 100"},
      {"a.style.pixelsOf('padding-left')", "4"},
      {"[a.style.imageOf('background-image'), a.style.imageOf('color')].join()", ","},
  });
}

// variable with one argument looks through the ancestors, so "a" finds depth, which is declared on
// "outer". variables lists what was set on the element itself: its keys are count and tone,
// without depth. Text is parsed into a value when it is set, so 'rgb(1, 1, 1)' comes back as a
// color printed #010101. The listing has no prototype, so inherited object members can't be
// mistaken for variables.
TEST_F(ElementStyle, VariablesThroughAncestors) {
  expect_cases({
      {"String(a.style.variable('depth'))", "3px"},
      {"a.style.variable('missing')", "undefined"},
      {"Object.getPrototypeOf(a.style.variables())", "null"},
      {"a.style.variables({tone: 'rgb(1, 1, 1)', count: 3}) + ' ' + String(a.style.variable('tone'))",
       "undefined #010101"},
      {"a.style.variable('count')", "3"},
      {"Object.keys(a.style.variables()).sort().join()", "count,tone"},
      {"a.style.variable('tone', 'rgb(2, 2, 2)'); String(a.style.variables().tone)", "#020202"},
      // A Style object converts to a value as its element.
      {"a.style.variable('owner', b.style); a.style.variable('owner') === b", "true"},
  });
}

// The runtime cursor takes the place of the style's while the pointer is over the element.
TEST_F(ElementStyle, SetCursorChangesTheCursorUnderThePointer) {
  tool::handle<gool::bitmap> picture(new gool::bitmap(gool::size{16, 16}, true, true));
  picture->fill(0xFF00FF00u);
  qjs::context* c = qjs::context_of(w->get_document());
  ASSERT_TRUE(c);
  JSContext* ctx = c->engine_context();
  // The engine hands out an owned reference to the global object, which the wrapper takes over.
  qjs::hvalue global = qjs::hvalue::adopt(JS_GetGlobalObject(ctx));
  // JS_SetPropertyStr takes over the reference to the new image object, so it must not be released
  // here.
  JS_SetPropertyStr(ctx, global.get(), "picture", qjs::new_image_object(ctx, picture.ptr(), tool::string()));

  // The point lies inside "a", which starts at the top left corner because the body has no margin,
  // and is 40px high and 104px wide with its padding.
  winapi_testing::mouse_move(screen(80, 30));
  pump();
  EXPECT_EQ(eval("a.style.setCursor(null)"), "true") << "without a runtime cursor, nothing to clear";
  pump();
  // Read after the pump, so that the move has been handled and this is the cursor the style gives;
  // the last comparison needs it as its baseline.
  HCURSOR before = GetCursor();
  EXPECT_EQ(eval("a.style.setCursor(picture, 3, 4)"), "true");
  pump();
  HCURSOR made = GetCursor();
  EXPECT_NE(made, before);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(made, &info));
  // The hotspot comes from the arguments 3 and 4. Reading it back from the system cursor shows
  // that they reached it in that order.
  EXPECT_EQ(info.xHotspot, 3u);
  EXPECT_EQ(info.yHotspot, 4u);
  // GetIconInfo creates copies of the cursor's bitmaps that the caller owns, so both have to be
  // deleted here.
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  // Without a cursor of its own the element leaves the pointer's to the window, from its next move.
  EXPECT_EQ(eval("a.style.setCursor(null); a.style.cssText"), "");
  // One pixel to the right is still over "a" but is a new position, which makes it a move.
  winapi_testing::mouse_move(screen(81, 30));
  pump();
  EXPECT_EQ(GetCursor(), before);
  EXPECT_EQ(eval("try { a.style.setCursor(picture, Symbol()) } catch (e) { e.message }"), "int expected");
  // An object that is no image gets the same answer as null, and the hotspot text 'x' raises no
  // error, unlike the Symbol above.
  EXPECT_EQ(eval("a.style.setCursor({}, 'x', 2)"), "true");
}

// The bare names before and marker select the generated element. '::before' gives the color of "a"
// itself: #1f2328 is rgb(31, 35, 40), not the green of the generated one. Asking "b" for a before
// element it doesn't have gives undefined. Properties return values, so a color prints as #ff0000,
// while getPropertyValue returns CSS text for the same color, rgb(255,0,0).
TEST_F(ElementStyle, ComputedStylesOfElementsAndGeneratedOnes) {
  expect_cases({
      {"var cs = getComputedStyle(a); Asset.typeOf(cs)", "computed_style"},
      {"[String(cs.width), String(cs.height), String(cs.paddingLeft), cs.getPropertyValue('width')].join()",
       "100px,40px,4px,100px"},
      {"String(cs.backgroundColor) + ' ' + cs.getPropertyValue('background-color') + ' ' + cs.noSuchName",
       "#ff0000 rgb(255,0,0) undefined"},
      {"[String(cs.left), String(cs.top)].join()", "0px,0px"},
      {"var before = getComputedStyle(a, 'before'); String(before.color)", "#008000"},
      {"String(getComputedStyle(a, '::before').color) + ' ' + getComputedStyle(b, 'before')", "#1f2328 undefined"},
      {"String(getComputedStyle(item, 'marker').color)", "#ff0000"},
      {"[getComputedStyle(), getComputedStyle(null), CSS.getComputedStyle()].join()", ",,"},
      {"try { getComputedStyle(5) } catch (e) { e.message }", "Element expected"},
      {"String(CSS.getComputedStyle(a, 'before').color)", "#008000"},
  });
}

// A Style object made by script has no element, so its methods and its named properties throw
// alike. The set method also accepts an element as its receiver and then writes that element's
// style. The last row checks just that broken CSS text leaves cssText a string, not what it
// contains.
TEST_F(ElementStyle, RefusalsAndBadInput) {
  expect_cases({
      {"try { Element.Style() } catch (e) { e.message }", "must be called with new"},
      {"var lone = new Element.Style(); try { lone.getPropertyValue('color') } catch (e) { e.message }",
       "Element was deleted"},
      {"try { lone.color } catch (e) { e.message }", "Element was deleted"},
      {"try { Element.Style.prototype.colorOf.call({}, 'color') } catch (e) { e.message }", "Element was deleted"},
      {"Element.Style.prototype.set.call(a, {width: '90px'}) + ' ' + String(a.style.width)", "true 90px"},
      {"try { Element.Style.prototype.set.call(5, {}) } catch (e) { e.message }", "Element expected"},
      {"a.style.set(5) + ' ' + a.style.set(null)", "true true"},
      {"try { a.style.getPropertyValue(Symbol()) } catch (e) { e.constructor.name }", ""},
      {"a.style.pixelsOf(1e300) + ' ' + a.style.setProperty(NaN, Infinity)", "undefined false"},
      {"a.style.cssText = '}}}{;;:::'; a.style.cssText = 'width: 1px; {'; typeof a.style.cssText", "string"},
  });
}

// An "or" condition holds with an unknown property on one side, since one true side is enough, but
// leftover text such as a trailing brace makes the whole condition false. For CSS.set a stray
// closing brace gives null, while no argument gives an empty set. A length of 4e9 is still legal
// for an array, so the assignment outside the try succeeds and the RangeError comes from CSS.set.
TEST_F(ElementStyle, CssSupportsAndSets) {
  expect_cases({
      {"[CSS.supports('display', 'block'), CSS.supports('(display:block)'), CSS.supports('display', 'bogus')].join()",
       "true,true,false"},
      {"CSS.supports('display', '') === CSS.supports('display')", "true"},
      {"[CSS.supports('(display: block) and (color: red)'), CSS.supports('not (display: bogus)'),"
       " CSS.supports('(display: block) or (x: 1)')].join()",
       "true,true,true"},
      {"[CSS.supports(''), CSS.supports(')))'), CSS.supports('(((((('), CSS.supports('(display:block) {'),"
       " CSS.supports()].join()",
       "false,false,false,false,false"},
      {"var tone = 'red', size = 10; Asset.typeOf(CSS.set`a { color: ${tone} } b { width: ${size}px }`)", "StyleSet"},
      {"CSS.set(['a {} }'])", "null"},
      {"try { CSS.set(5) } catch (e) { e.message }", "Array expected"},
      {"try { CSS.set({length: 1}) } catch (e) { e.message }", "Array expected"},
      {"var huge = []; huge.length = 4e9; try { CSS.set(huge) } catch (e) { e.constructor.name }", "RangeError"},
      {"Asset.typeOf(CSS.set())", "StyleSet"},
      {"var d = Object.getOwnPropertyDescriptor(globalThis, 'CSS'); [d.writable, d.enumerable, d.configurable].join()",
       "false,false,true"},
  });
}

// The text of a template: its strings and values in order, values past the strings dropped.
TEST_F(ElementStyle, CssSetReadsTheTemplateInOrder) {
  qjs::context* c = qjs::context_of(w->get_document());
  ASSERT_TRUE(c);
  JSContext* ctx = c->engine_context();
  // The first row joins to "a { width: 5px } b { height: 2px }", which is two rules. In the third,
  // the value after the last string still counts: 'a {' and '} b {}' join to "a {} b {}", again
  // two. A value taken out of turn would break the braces and change the count.
  struct {
    const char* source;
    size_t rules;
  } cases[] = {
      {"CSS.set(['a { width: ', 'px } ', ' { height: 2px }'], 5, 'b', 'ignored')", 2},
      {"CSS.set(['a { width: 1px ', ' b {}'], '}')", 2},
      {"CSS.set(['a {'], '} b {}')", 2},
  };
  for (const auto& k : cases) {
    qjs::hvalue made = qjs::hvalue::adopt(JS_Eval(ctx, k.source, strlen(k.source), "set.js", JS_EVAL_TYPE_GLOBAL));
    // The cast gives null if the script returned anything but a style set. The pointer holds no
    // reference, so "made" has to stay in scope while the rules are counted.
    auto* bag = dynamic_cast<html::style_bag*>(qjs::asset_of(made.get()));
    ASSERT_TRUE(bag) << k.source;
    EXPECT_EQ(bag->rules().length(), k.rules) << k.source;
  }
}

// The object holds its view and element weakly: without the view the used values of layout
// read nothing while the computed ones still read; once the element is gone nothing reads.
TEST_F(ElementStyle, ComputedStyleHoldsItsViewAndElementWeakly) {
  html::element* e = w->get_document()->find_by_id(tool::wchars(u"a"));
  ASSERT_TRUE(e);
  // With no view there is no layout to ask, but the element is still alive.
  tool::handle<qjs::computed_style> viewless(new qjs::computed_style(nullptr, e));
  tool::value width, color;
  // The return value says whether the name is a known property; whether it has a value now is
  // shown by the output. Width is known but undefined without a view, whereas noSuchName makes
  // read return false.
  EXPECT_TRUE(viewless->read(tool::chars("width"), width));
  EXPECT_TRUE(width.is_undefined());
  EXPECT_TRUE(viewless->read(tool::chars("backgroundColor"), color));
  EXPECT_FALSE(color.is_undefined());
  EXPECT_FALSE(viewless->read(tool::chars("noSuchName"), color));

  // This handle is meant to be the one strong reference to the element, so that resetting it below
  // destroys the element while the style object still exists.
  tool::handle<html::element> passing(new html::element(e->tag_id()));
  tool::handle<qjs::computed_style> orphan(new qjs::computed_style(w.ptr(), passing.ptr()));
  passing.reset();
  // Known names still return true after the element is gone, in either spelling; just the value is
  // undefined.
  EXPECT_TRUE(orphan->read(tool::chars("color"), color));
  EXPECT_TRUE(color.is_undefined());
  EXPECT_TRUE(orphan->read(tool::chars("margin-left"), color));
  EXPECT_TRUE(color.is_undefined());
}

}  // namespace
