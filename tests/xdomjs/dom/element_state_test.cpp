// The element's state object: its class and member table, each flag read from the effective
// state and set through the document model, the exclusive pairs, the inherited and computed
// bits, and the runtime facts (focus, gestures, reconciliation, hand-over, editing, value).
#include <gtest/gtest.h>

#include <string>

#include "html/dom/element.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/script_view_fixture.h"

namespace {

using script_test::expect_evals;
using script_test::scripted_page;

// Each test loads this markup into a page of its own, evaluates script against it and compares the
// result's text with an expected string. Where script alone can't prove an effect, the native
// element is looked up and its state word read, so one side's write is checked from the other.
// Rows of one list run in order in one page, and later rows use the variables and flags that
// earlier ones left. The markup supplies the contrasts: an element with and without content or
// tabindex, and paragraphs whose parent, not they themselves, is disabled or readonly.
const char* state_page_markup =
    "<html><body><div id=box>text</div><div id=blank></div><div id=tabbed tabindex=0>t</div>"
    "<div id=off disabled><p id=under>u</p></div><div id=fixed readonly><p id=kept>k</p></div>"
    "<input id=field value=abc><div id=wrap><div id=inwrap tabindex=0>i</div></div></body></html>";

// The first row fixes the order of the member names as well as the set, so a new member must be
// added to the list at its own place. Every read of box.state gives a new object, which is why two
// reads are never identical; the flags therefore have to live in the element and not in the
// object.
TEST(ElementState, ClassMembersAndObjects) {
  scripted_page page(state_page_markup);
  // Joins a property's attributes into one string. An accessor's descriptor has no writable entry,
  // so the third part then says accessor: hover gives true,true,accessor, while the method box
  // gives false,true,true.
  page.eval("var box = document.getElementById('box');"
            "function flags(o, name) { const d = Object.getOwnPropertyDescriptor(o, name);"
            "  return [d.enumerable, d.configurable, 'writable' in d ? d.writable : 'accessor'].join(); }");
  // The rows tell apart three kinds of missing element. A state object made by script has none
  // behind it and reports a deleted element, a receiver that is no state object reports that an
  // element was expected, and the state getter itself answers null for a null receiver. A created
  // element that is not in the document also has a null state.
  expect_evals(page, {
      {"Object.getOwnPropertyNames(Element.State.prototype).join()",
       "link,hover,active,focus,ownsfocus,visited,current,checked,unchecked,selected,disabled,readonly,"
       "expanded,collapsed,incomplete,invalid,animating,focusable,anchor,ownspopup,tabfocus,empty,busy,"
       "dragover,droptarget,dragsource,pressed,popup,ready,isltr,isrtl,occluded,windowroot,contenteditable,"
       "synthetic,reconciliation,reactive,animationType,flow,box,mapWindowToLocal,mapLocalToWindow,value,"
       "contentWidths,contentHeight,wantsGestures,pixelsIn,dipsIn,hidden,capture,requestDelayedMeasure,visible,"
       "constructor"},
      {"Object.getOwnPropertySymbols(Element.State.prototype).length + ' ' + "
       "Object.prototype.toString.call(box.state)",
       "1 [object ElementState]"},
      {"[Element.State.name, Element.State.length, box.state.box.length, box.state.contentWidths.length].join()",
       "ElementState,2,4,0"},
      {"flags(Element, 'State') + ' ' + flags(Element.State, 'prototype') + ' ' + "
       "flags(Element.State.prototype, 'hover') + ' ' + flags(Element.State.prototype, 'box')",
       "false,true,false false,false,false true,true,accessor false,true,true"},
      {"Object.getPrototypeOf(Element.State.prototype) === Object.prototype", "true"},
      {"box.state !== box.state && box.elementState instanceof Element.State", "true"},
      {"try { Element.State() } catch (e) { e.message }", "must be called with new"},
      {"try { new Element.State().hover } catch (e) { e.constructor.name + ': ' + e.message }",
       "TypeError: Element was deleted"},
      {"try { Object.getOwnPropertyDescriptor(Element.State.prototype, 'hover').get.call(null) } "
       "catch (e) { e.message }",
       "Element expected"},
      {"try { box.state.box.call({}) } catch (e) { e.message }", "Element expected"},
      {"Object.getOwnPropertyDescriptor(Element.prototype, 'state').get.call(null)", "null"},
      {"Element.create('div').state + ' ' + typeof Element.create('div').state", "null object"},
  });
  // A state object handed to native code stands for its element.
  JSValue state = JS_Eval(page.js(), "box.state", 9, "state.js", 0);
  // JS_Eval returns a reference that the caller owns, so the conversion has to come first and the
  // release after it.
  tool::value v = qjs::any_js_to_value(page.js(), state);
  JS_FreeValue(page.js(), state);
  // Both sides are compared as resource pointers, which shows that the value carries the element
  // itself and not the script object around it.
  EXPECT_EQ(v.get_resource(), static_cast<tool::resource*>(page.doc->find_by_id(u"box")));
}

// settable: set and cleared by the member; set_only: clearing "popup" closes the element's popup,
// so an element that shows none keeps the bit; read_only: assignments change nothing.
enum flag_kind { settable, set_only, read_only };
// The bit numbers are written out instead of taken from the html::state constants, so a bit that
// moves in the state word makes the test fail.
struct flag_case {
  // Pasted into script source behind "s.", so it must be the exact member name.
  const char* name;
  // Position in the 64-bit state word counted from the lowest bit; it must stay below 64 because
  // the test shifts by it.
  int bit;
  flag_kind kind;
};

// Every flag that reads one bit of the state word as it is stored (the computed and inherited
// ones follow).
const flag_case stored_flags[] = {
    {"link", 0, settable},        {"hover", 1, settable},       {"active", 2, settable},
    {"ownsfocus", 56, read_only}, {"visited", 4, settable},     {"current", 5, settable},
    {"checked", 6, settable},     {"unchecked", 31, settable},  {"selected", 35, settable},
    {"disabled", 7, settable},    {"readonly", 8, settable},    {"expanded", 9, settable},
    {"collapsed", 10, settable},  {"incomplete", 11, settable}, {"invalid", 32, settable},
    {"anchor", 14, settable},     {"ownspopup", 16, read_only}, {"tabfocus", 17, settable},
    {"busy", 19, settable},       {"dragover", 20, settable},   {"droptarget", 21, settable},
    {"dragsource", 24, settable}, {"pressed", 26, settable},    {"popup", 27, set_only},
    {"ready", 30, settable},      {"isltr", 28, read_only},     {"isrtl", 29, read_only},
};

// Each row gets a new section element, so a bit left on by one flag can't affect the next.
// Settable flags are turned on and off from script, set_only ones just on, and read_only ones are
// turned on natively and must survive assignment.
TEST(ElementState, EachFlagReadsAndSetsItsBit) {
  scripted_page page(state_page_markup);
  for (const flag_case& c : stored_flags) {
    // The script is evaluated again for each row in the same global scope; var allows the repeated
    // declaration, where let or const would throw.
    page.eval("var made = document.body.appendChild(Element.create('section')), s = made.state;");
    // The parent of box is the body, and the section was just appended there, so its last child is
    // the element that script calls made.
    html::element* e = page.doc->find_by_id(u"box")->parent()->get_last_element_child();
    ASSERT_NE(e, nullptr);
    // The constant must be 64 bits wide: ownsfocus is bit 56, and shifting a 32-bit 1 that far is
    // undefined.
    uint64_t bit = 1ull << c.bit;
    std::string name = c.name;
    if (c.kind != read_only) {
      EXPECT_EQ(page.eval(("s." + name + " = true; s." + name).c_str()), "true") << name;
      // A getter and setter that agree on a wrong bit would pass the script check alone, so the
      // native word is checked too.
      EXPECT_EQ(e->state & bit, bit) << name;
    }
    if (c.kind == settable) {
      // Assigning 0 instead of false also covers the conversion of the assigned value to a
      // boolean.
      EXPECT_EQ(page.eval(("s." + name + " = 0; s." + name).c_str()), "false") << name;
      EXPECT_EQ(e->state & bit, 0u) << name;
    } else if (c.kind == read_only) {
      // Script can't turn this bit on, so it is set in the native word; without it a flag cleared
      // by the assignment would look the same as an ignored one.
      e->state |= bit;
      // In sloppy mode an assignment to an accessor without a setter is dropped silently, so the
      // flag still reads true.
      EXPECT_EQ(page.eval(("s." + name + " = false; s." + name).c_str()), "true") << name;
      // The same assignment throws in strict mode. The directive sits inside a function so that it
      // covers this one statement.
      EXPECT_EQ(page.eval(("(function () { 'use strict'; try { s." + name + " = 0 } catch (e) { return e.constructor.name } })()").c_str()),
                "TypeError")
          << name;
    }
  }
}

// The rows depend on their order. From expanded, clearing expanded turns collapsed on, and
// clearing collapsed turns expanded on again, so the pair reads true,false, then false,true, then
// true,false. For checked and unchecked the rows cover setting either one, which clears the other.
TEST(ElementState, PairsInheritedAndComputedBits) {
  scripted_page page(state_page_markup);
  page.eval("var s = document.getElementById('box').state; function read(o, names) { return names.map(n => o[n]).join() }");
  // Clearing disabled on "under" or readonly on "kept" doesn't change what is read, because the
  // parent's flag still applies. Focusable is worked out too: setting it on box, which has no
  // tabindex, still reads false, while "tabbed" reads true.
  expect_evals(page, {
      {"s.collapsed = true; s.expanded = true; read(s, ['expanded', 'collapsed'])", "true,false"},
      {"s.expanded = false; read(s, ['expanded', 'collapsed'])", "false,true"},
      {"s.collapsed = false; read(s, ['expanded', 'collapsed'])", "true,false"},
      {"s.checked = true; s.unchecked = true; read(s, ['checked', 'unchecked'])", "false,true"},
      {"s.checked = true; read(s, ['checked', 'unchecked'])", "true,false"},
      {"var u = document.getElementById('under').state; u.disabled = false; u.disabled", "true"},
      {"var k = document.getElementById('kept').state; k.readonly = false; k.readonly", "true"},
      {"[document.getElementById('off').state.disabled, s.disabled, s.readonly].join()", "true,false,false"},
      {"[document.getElementById('blank').state.empty, s.empty].join()", "true,false"},
      {"s.focusable = true; s.focusable", "false"},
      {"document.getElementById('tabbed').state.focusable", "true"},
      {"s.animating + ' ' + JSON.stringify(s.animationType)", "false \"\""},
      {"s.windowroot", "false"},
  });
}

TEST(ElementState, FocusGesturesReconciliationAndFacts) {
  scripted_page page(state_page_markup);
  html::element* box = page.doc->find_by_id(u"box");
  page.eval("var box = document.getElementById('box'), s = box.state, t = document.getElementById('tabbed').state;");
  // Disabling "wrap" takes the focus from the element inside it, so the earlier answer is kept in
  // had before that happens. wantsGestures answers whether the gesture was already wanted and then
  // adds it: zoom gives false, then true. An unknown name gives false, and arguments that name no
  // gesture don't stop a later valid one from being added.
  expect_evals(page, {
      {"t.focus = true; t.focus + ' ' + s.focus", "true false"},
      {"t.focus = false; t.focus", "false"},
      {"var inside = document.getElementById('inwrap').state; inside.focus = true; var had = inside.focus;"
       "document.getElementById('wrap').state.disabled = true; had + ' ' + inside.focus",
       "true false"},
      {"var one = box.state, two = box.state; one.hover = true; two.hover + ' ' + (one === two)", "true false"},
      {"[s.wantsGestures('zoom'), s.wantsGestures('zoom'), s.wantsGestures('bogus')].join()", "false,true,false"},
      {"[s.wantsGestures('pan-horizontal', 'rotation'), s.wantsGestures(Symbol('x'), 2, 'pan-vertical')].join()",
       "false,false"},
      {"[s.reconciliation, s.reactive].join()", "true,true"},
      {"s.reactive = false; [s.reconciliation, s.reactive].join()", "false,false"},
      {"s.reconciliation = 'yes'; [s.reconciliation, s.reactive].join()", "true,true"},
  });
  // The calls above asked for zoom, pan-horizontal, rotation and pan-vertical, one bit each, so
  // the sum is 1 + 2 + 4 + 8 = 15.
  EXPECT_EQ(box->wanted_gestures, 15);
  // The last script write was the string 'yes', which counts as true and leaves mode 2; assigning
  // undefined below counts as false and gives 0.
  EXPECT_EQ(box->reconciliation_mode(), 2);
  page.eval("s.reactive = undefined");
  EXPECT_EQ(box->reconciliation_mode(), 0);
  EXPECT_EQ(page.eval("s.synthetic + ' ' + s.contenteditable"), "false false");
  // These two flags are turned on natively, after the line above has shown both reading false.
  box->internal_flags |= html::flag::script_object_handed_over;
  box->state |= html::state::content_editable;
  EXPECT_EQ(page.eval("s.synthetic + ' ' + s.contenteditable"), "true true");
  // The editable bit stays on here, so the read shows that the non-editable bit wins when both are
  // set.
  box->state |= html::state::content_non_editable;
  EXPECT_EQ(page.eval("s.contenteditable"), "false");
  expect_evals(page, {
      {"var f = document.getElementById('field'); f.state.value + ' ' + f.value", "abc abc"},
      {"f.state.value = 'xyz'; f.value", "xyz"},
  });
}

// Wrong receivers and arguments of every kind: the member's error or a neutral answer.
TEST(ElementState, BadInput) {
  scripted_page page(state_page_markup);
  page.eval("var s = document.getElementById('box').state;");
  // The answers differ by member and must stay so. dipsIn throws for a Symbol but gives 0 for NaN,
  // infinities, 1e300 and unreadable text; pixelsIn gives undefined for what it can't read, so
  // four misses join to three commas. An exception thrown by valueOf is replaced by the member's
  // own error. Mapping with a null receiver returns an empty array, whereas capture throws for a
  // wrong one.
  expect_evals(page, {
      {"try { s.dipsIn(Symbol()) } catch (e) { e.constructor.name + ': ' + e.message }", "TypeError: int expected"},
      {"try { s.mapWindowToLocal(1, Symbol()) } catch (e) { e.message }", "number expected"},
      {"try { s.mapLocalToWindow({ valueOf() { throw 1 } }) } catch (e) { e.message }", "number expected"},
      {"[s.dipsIn(NaN), s.dipsIn(Infinity), s.dipsIn(-Infinity), s.dipsIn(1e300), s.dipsIn('abc')].join()", "0,0,0,0,0"},
      {"[s.pixelsIn(Symbol()), s.pixelsIn('abc'), s.pixelsIn({}), s.pixelsIn()].join()", ",,,"},
      {"typeof s.pixelsIn('1e300px') + typeof s.pixelsIn('NaNpx')", "numberundefined"},
      {"s.mapWindowToLocal(NaN, Infinity).length + s.mapLocalToWindow(1e300, -Infinity).length", "4"},
      {"Object.getOwnPropertyDescriptor(Element.State.prototype, 'mapWindowToLocal').value.call(null, 1, 2).length",
       "0"},
      {"[typeof s.contentHeight(NaN), typeof s.contentHeight(Infinity), typeof s.contentHeight(1e300)].join()",
       "number,number,number"},
      {"[s.box(Symbol()), s.box('width', Symbol()), s.box('left', 'border', Symbol()), "
       "s.box('width', 'border', {}, Symbol())].map(v => typeof v).join()",
       "object,number,number,number"},
      {"s.capture(Symbol()) && s.wantsGestures({ toString() { throw 1 } })", "false"},
      {"try { s.capture.call(5) } catch (e) { e.message }", "Element expected"},
      {"s.requestDelayedMeasure(Symbol())", "false"},
      {"var el = document.getElementById('box'); [el.box(Symbol()), el.box('border', Symbol()), el.box('border', NaN, 1e300), "
       "el.box({}, -Infinity, Symbol())].map(r => r.constructor.name).join()",
       "Rect,Rect,Rect,Rect"},
      {"try { el.box.call(s.box) } catch (e) { e.message }", "Element expected"},
  });
}

}  // namespace
