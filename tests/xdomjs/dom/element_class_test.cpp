// The element classes as scripts see them: the chain, constructors, Element.create and the
// related classes' members, the property hooks, identity and what is left after disposal, and
// the members read directly from the element.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "html/dom/element.h"
#include "xdomjs/script_view_fixture.h"
#include "xdomjs/runtime/node_wrappers.h"

namespace {

using script_test::expect_evals;
using script_test::scripted_page;

// The svg, the template and the plain elements each get a different script class, and p1 and p2
// are adjacent siblings so that the index and sibling members have something to tell apart.
const char* element_page_markup =
    "<html><body><div id=main class='a b'><p id=p1>one</p><p id=p2 title=t>two</p></div>"
    "<svg id=pic><rect/></svg><template id=tpl><b id=inside>x</b></template></body></html>";

TEST(ElementClass, ChainConstructorsAndTags) {
  scripted_page page(element_page_markup);
  // flags() prints enumerable, configurable and then writable, or the word "accessor" when the
  // property has a getter in place of a value. A method thus shows as "false,true,true" and the
  // tag accessor as "true,true,accessor".
  page.eval("var main = document.getElementById('main'), pic = document.getElementById('pic'),"
            "    tpl = document.getElementById('tpl');"
            "function flags(o, name) { const d = Object.getOwnPropertyDescriptor(o, name);"
            "  return [d.enumerable, d.configurable, 'writable' in d ? d.writable : 'accessor'].join(); }");
  // Element.prototype is itself accepted as a receiver and answers with placeholders, "_unknown"
  // and 0, whereas an object from "new Panel()" gets the right prototype but has no element, so
  // reading its tag throws. The row that reads made.tag needs the row before it, which creates
  // made.
  expect_evals(page, {
      {"Object.getPrototypeOf(Element.prototype) === Node.prototype", "true"},
      {"[SVGElement, HTMLTemplateElement, DocumentFragment].every(c => "
       "Object.getPrototypeOf(c.prototype) === Element.prototype)",
       "true"},
      {"Object.prototype.toString.call(main)", "[object Element(div#main.a.b)]"},
      {"Object.prototype.toString.call(pic) + ' ' + Object.prototype.toString.call(tpl)",
       "[object SVGElement] [object HTMLTemplateElement]"},
      {"Object.prototype.toString.call(tpl.content)", "[object DocumentFragment]"},
      {"Object.prototype.toString.call(Element.prototype)", "[object Element(prototype of)]"},
      {"flags(globalThis, 'Element') + ' ' + flags(Element, 'prototype') + ' ' + flags(Element, 'create')",
       "false,true,false false,false,false false,true,true"},
      {"flags(Element.prototype, 'tag') + ' ' + flags(Element.prototype, 'uid') + ' ' + "
       "flags(Element.prototype, 'on')",
       "true,true,accessor false,true,accessor false,true,true"},
      {"Element.length + ' ' + Element.prototype.on.length + ' ' + Element.create.length", "2 3 2"},
      {"Object.keys(main).length", "0"},
      {"try { Element() } catch (e) { e.message }", "must be called with new"},
      {"class Panel extends Element {}; var made = new Panel(); "
       "(Object.getPrototypeOf(made) === Panel.prototype) + ' ' + (made instanceof Element)",
       "true true"},
      {"try { made.tag } catch (e) { e.constructor.name + ': ' + e.message }", "TypeError: Element was deleted"},
      {"Element.prototype.tag + '|' + Element.prototype.elementIndex", "_unknown|0"},
  });
}

TEST(ElementClass, CreateAndRelatedMembers) {
  scripted_page page(element_page_markup);
  page.eval("var tpl = document.getElementById('tpl'), pic = document.getElementById('pic');");
  // Created elements have no parent and no document until they are inserted, and a tag argument
  // that is no string creates nothing. DocumentFragment inherits from Element.prototype, yet its
  // innerHTML reads as undefined. The assignment runs in strict mode because sloppy code ignores a
  // failed property write silently, and the TypeError would not appear.
  expect_evals(page, {
      {"var d = Element.create('div'); d.tag + ' ' + d.parentNode + ' ' + d.ownerDocument", "div null null"},
      {"Element.create('my-widget').tag", "my-widget"},
      {"[Element.create(5), Element.create({}), Element.create()].join()", ",,"},
      {"var r = pic.createSVGRect(); r.tag + ' ' + r.ownerDocument", "rect null"},
      {"try { SVGElement.prototype.createSVGRect.call(null) } catch (e) { e.message }", "Element expected"},
      {"tpl.content.getElementById('inside').tag", "b"},
      {"tpl.content.getElementById('none')", "null"},
      {"tpl.content.innerHTML", "undefined"},
      {"'use strict'; try { tpl.content.innerHTML = 'x'; 'set' } catch (e) { e.constructor.name }", "TypeError"},
      {"typeof document.getElementById('main').content", "function"},
  });
}

// "on" and an event name is present on every element object; the other names follow the
// ordinary lookup; defining a size or visibility handler makes the element observed.
TEST(ElementClass, PropertyHooks) {
  scripted_page page(element_page_markup);
  page.eval("var main = document.getElementById('main'), pic = document.getElementById('pic');");
  // Event names answer true to "in" before a handler is set, but an unknown name such as onnothing
  // does not, and neither does onclick on the svg element. An assigned handler is an ordinary own
  // property, so the keys list it after x, which the earlier row added.
  expect_evals(page, {
      {"['onclick' in main, 'onmousedown' in main, 'onDOMContentLoaded' in main].join()", "true,true,true"},
      {"['onnothing' in main, 'tag' in main, 'on' in main, 'x' in main].join()", "false,true,true,false"},
      {"main.x = 1; 'x' in main", "true"},
      {"'onclick' in pic", "false"},
      {"main.onclick = () => 1; typeof main.onclick + ' ' + Object.keys(main).join()", "function x,onclick"},
  });
  html::element* main = page.doc->find_by_id(u"main");
  html::element* p1 = page.doc->find_by_id(u"p1");
  // Checked before the script runs, so that the flag found afterwards can only come from the
  // assignment and not from loading the page.
  EXPECT_FALSE(main->has_listener_flag(html::event_target::size_change_listener));
  // The definition counts, not the value: p1 becomes observed by a handler that is null from the
  // start, and main stays observed after its handler is set back to null.
  page.eval("main.onsizechange = f => 0; document.getElementById('p1').onVisibilityChange = null; main.onsizechange = null");
  EXPECT_TRUE(main->has_listener_flag(html::event_target::size_change_listener));
  EXPECT_TRUE(p1->has_listener_flag(html::event_target::visual_state_listener));
  // The two flags are separate, so a size handler must not make the element a visibility listener
  // too.
  EXPECT_FALSE(main->has_listener_flag(html::event_target::visual_state_listener));
}

// One live element, one object; after disposal the object reads the detached element, and a
// fresh conversion gives null; receivers and arguments of the wrong kind get their own errors.
TEST(ElementClass, IdentityDisposalAndErrors) {
  scripted_page page(element_page_markup);
  // The note survives only if both lookups return the same object; a new wrapper for each lookup
  // would have lost it. The receivers include p1.firstChild, a text node, which is a real node but
  // is refused by an Element accessor.
  expect_evals(page, {
      {"var p1 = document.getElementById('p1'); p1.note = 'kept'; "
       "document.querySelector('#p1') === p1 && document.getElementById('p1').note",
       "kept"},
      {"var tagOf = Object.getOwnPropertyDescriptor(Element.prototype, 'tag').get;"
       "[null, undefined, 5, {}, p1.firstChild].map(v => { try { return tagOf.call(v) } catch (e) { return e.message } })"
       ".join('|')",
       "Element expected|Element expected|Element expected|Element expected|Element expected"},
      {"try { tagOf.call(new Element()) } catch (e) { e.message }", "Element was deleted"},
  });
  html::element* p1 = page.doc->find_by_id(u"p1");
  // Disposal is done from the native side while the script's global p1 still holds its object. The
  // expando "note", the tag and the uid must all stay readable through that object.
  p1->dispose_node(page.view.ptr());
  EXPECT_EQ(page.eval("p1.tag + ' ' + p1.note + ' ' + p1.uid"), "p kept " + std::to_string(p1->uid()));
  // Converting the disposed element anew gives null even though script still has an object for it,
  // so native code cannot bring a disposed element back to a page's script.
  JSValue fresh = qjs::element_to_js(page.js(), p1);
  EXPECT_TRUE(JS_IsNull(fresh));
}

TEST(ElementClass, DirectMembers) {
  scripted_page page(element_page_markup);
  page.eval("var main = document.getElementById('main'), p1 = document.getElementById('p1'),"
            "    p2 = document.getElementById('p2');");
  // The patch row replaces main's children, so the rows that use p1 and p2 have to come before it;
  // main itself stays the same object. A signal belongs to the element: setting p1's to 5 leaves
  // p2's at its initial 1, though the same function asks for both. Malformed selectors give null
  // or an empty list.
  expect_evals(page, {
      {"[main.tag, p2.elementIndex, main.elementIndex, p1.uid < 0].join()", "div,1,0,true"},
      {"p1.nextElementSibling === p2 && p2.previousElementSibling === p1 && p2.nextElementSibling", "null"},
      {"main.querySelector('p') === p1 && main.$('p + p') === p2 && main.querySelector('div')", "null"},
      {"main.querySelectorAll('p').length + ' ' + main.$$('p').length + ' ' + main.getElementsByTagName('p').length",
       "2 2 2"},
      {"main.getElementsByTagName('div > p').length + ' ' + main.$$('][').length", "2 0"},
      {"main.querySelector(')(')", "null"},
      {"p2.hasAttributes() + ' ' + Element.create('i').hasAttributes()", "true false"},
      {"main.window !== null && main.window === p1.parentWindow", "true"},
      {"Element.create('i').window", "null"},
      {"function signalOf(e) { return e.signal(1); } signalOf(p1).value = 5; [signalOf(p1).value, signalOf(p2).value].join()",
       "5,1"},
      {"var b = Element.create(<b class='made'>new</b>); b.tag + ' ' + b.textContent + ' ' + b.parentNode", "b new null"},
      {"main.patch(<div><i>patched</i></div>, true) === main && main.$('i').textContent + ' ' + main.$$('p').length",
       "patched 0"},
      {"main.componentUpdate({}) === main", "true"},
  });
}

// Two UI threads making their first contexts at once share the process's class ids, and each
// runtime has every class.
TEST(ElementClass, ThreadsMakingTheirFirstContextsAtOnce) {
  // Both threads count themselves in and wait for each other, so that neither can finish its first
  // context before the other starts. Without this the test could pass by running the two one after
  // the other.
  std::atomic<int> ready{0};
  std::string answers[2];
  // Each thread writes only its own slot of answers, so no lock is needed; the slots are read
  // after the joins.
  auto run = [&](int i) {
    ++ready;
    while (ready.load() < 2) {
    }
    // The page is made, used and destroyed within the thread, so no runtime is shared and only
    // process-wide state can collide.
    scripted_page page("<html><body><p id=p>x</p></body></html>");
    // The expression goes through several classes at once: an Event, a created element and the
    // wrapper of a parsed one.
    answers[i] = page.eval("new Event('click').type + ' ' + Element.create('i').tag + ' ' + String(document.body.firstChild)");
  };
  std::thread a(run, 0), b(run, 1);
  // Both joins come before the checks because they also make the threads' writes to answers
  // visible here.
  a.join();
  b.join();
  EXPECT_EQ(answers[0], "click i Element(p#p)");
  EXPECT_EQ(answers[1], answers[0]);
}

}  // namespace
