// The live collections over an element as scripts see them: NodeList, ElementList,
// Element.ClassList and Element.AttributeList, their iterators and their refusals.
#include <gtest/gtest.h>

#include <string>

#include "xdomjs/script_view_fixture.h"

namespace {

using script_test::expect_evals;
using script_test::scripted_page;

// Loads this markup into a page of its own for each test, then evaluates script expressions there
// and compares their results as text. define_helpers() has to run before the scripts that use $ or
// steps. Rows of one expect_evals table share the page and its globals, so a row sees the nodes,
// attributes and variables left by the rows before it; moving or removing a row can change later
// answers. The class list's change table differs, since its rows set their own starting text.
const char* collections_markup =
    "<html><body><div id=mixed>a<b id=B>b</b><!--c--></div>"
    "<div id=kids>t<b id=kb name=nb>1</b>u<i id=ki key=k2>2</i></div>"
    "<p id=cls class='a b'></p><p id=attrs title=t lang=en></p>"
    "<select id=sel><option>1</option><option>2</option></select><template id=tpl><i>t</i>x</template></body></html>";

// steps() writes each iterator result as JSON, separated by spaces, up to and including the one
// that is done. It stops after 10 results, so an iterator that never ends can't hang the test.
void define_helpers(scripted_page& page) {
  page.eval("var $ = id => document.getElementById(id);"
            "function steps(it) { const out = []; for (let s = it.next(), n = 0; n < 10; s = it.next(), ++n) {"
            "  out.push(JSON.stringify(s)); if (s.done) break; } return out.join(' '); }");
}

TEST(CollectionClasses, NodeListIsLiveAndIndexed) {
  scripted_page page(collections_markup);
  define_helpers(page);
  // list is fetched once and kept, so the length of 4 after the append below shows that it follows
  // the element's children.
  page.eval("var m = $('mixed'), list = m.childNodes;");
  // The index is converted to a 32-bit integer, so 2 ** 32 + 1 wraps to 1, and a missing argument
  // reads as 0. join() prints undefined and null as nothing, which is why list[3], item(3) and
  // item(-1) show up as three empty places. A getter or next() called on an object of the wrong
  // kind answers with a "was deleted" message.
  expect_evals(page, {
      {"String(list) + ' ' + list.length", "[object NodeList] 3"},
      {"list[1] === $('B') && list.item(1) === $('B') && list.item() === m.firstChild", "true"},
      {"[list[3], list.item(3), list.item(-1), list.item(2 ** 32 + 1) === list[1], 3 in list, 2 in list].join()",
       ",,,true,false,true"},
      {"Array.from(list, n => n.nodeType).join()", "3,1,8"},
      {"m.appendChild(document.createElement('u')); list.length", "4"},
      {"steps(m.childNodes[Symbol.iterator]()).split(' ').pop()", "{\"done\":true}"},
      {"var last = [...list].pop(); last.tagName + last.tag", "Uu"},
      {"typeof list.next + ' ' + Object.getPrototypeOf(list[Symbol.iterator]())[Symbol.toStringTag]",
       "undefined Iterator"},
      // The step result at the end has "done" and no "value"; before it, "value" and no "done".
      {"var it = $('B').childNodes[Symbol.iterator](), s1 = it.next(), s2 = it.next();"
       "['value' in s1, 'done' in s1, 'value' in s2, s2.done].join()",
       "true,false,false,true"},
      {"try { list.item(Symbol()) } catch (e) { e.message }", "int expected"},
      {"try { Object.getOwnPropertyDescriptor(NodeList.prototype, 'length').get.call({}) } catch (e) { e.message }",
       "NodeList was deleted"},
      {"try { new NodeList() } catch (e) { e instanceof TypeError }", "true"},
      {"typeof NodeList + ' ' + typeof Iterator + ' ' + typeof NodeIterator", "function undefined undefined"},
      {"try { Object.create(Object.getPrototypeOf(list[Symbol.iterator]())).next() } catch (e) { e.message }",
       "Iterator was deleted"},
  });
}

// Text nodes don't count here: the div holds t, b, u and i as children, but the list has just the
// two elements.
TEST(CollectionClasses, ElementListOverChildElements) {
  scripted_page page(collections_markup);
  define_helpers(page);
  page.eval("var k = $('kids'), list = k.children;");
  // namedItem finds an element by id, name or key: 'nb' is kb's name and 'k2' is ki's key. Adding
  // an element that is already in the list moves it, so s,b,i becomes b,i,s with no growth. The
  // length goes from 2 to 3 with s, 4 with q, 3 after remove(0), and 4 again when the other
  // document's element moves in; out-of-range removals answer false and change nothing.
  expect_evals(page, {
      {"String(list) + ' ' + list.length + ' ' + (list[1] === $('ki')) + ' ' + list[2]", "[object ElementList] 2 true undefined"},
      {"[list.namedItem('kb').attributes.id, list.namedItem('nb').attributes.id, list.namedItem('k2').attributes.id, list.namedItem('zz')].join()",
       "kb,kb,ki,"},
      {"[...list].map(e => e.attributes.id).join()", "kb,ki"},
      {"var n = document.createElement('s'); list.add(n, 0); [...list].map(e => e.tag).join()", "s,b,i"},
      {"list.add(n); [...list].map(e => e.tag).join()", "b,i,s"},
      {"list.add(document.createElement('q'), 'x'); list.length", "4"},
      {"[list.remove(0), list.remove(5), list.remove(-1), list.length].join()", "true,false,false,3"},
      {"try { list.add(k) } catch (e) { e.message }", "node contains the element"},
      {"try { list.add(document.body) } catch (e) { e.message }", "node contains the element"},
      {"try { list.add(5) } catch (e) { e.message }", "Node was deleted"},
      {"try { list.item({ valueOf() { throw 1 } }) } catch (e) { e.message }", "int expected"},
      {"$('mixed').options", "null"},
      // The members read the element that receives the children (a template's content); a select
      // whose control gives no list element has no options.
      {"var sel = $('sel'); [sel.options, sel.children.length, sel.children[1].tag].join()", ",2,option"},
      {"var tpl = $('tpl'); [tpl.children.length, tpl.childNodes.length, tpl.children[0].tag].join()", "1,2,i"},
      // A node of another document moves in as any other node does.
      {"var other = document.createHTMLDocument('x'), o = other.createElement('em');"
       "other.body.appendChild(o); list.add(o); [list.length, o.parentNode === k, other.body.childNodes.length].join()",
       "4,true,0"},
      {"try { new ElementList() } catch (e) { e instanceof TypeError }", "true"},
  });
}

// Part of the class list's rules, each on a fresh text: what the attribute reads after the call,
// and the call's answer.
TEST(CollectionClasses, ClassListChangesTheAttribute) {
  scripted_page page(collections_markup);
  define_helpers(page);
  // on() sets the starting text, makes the call and reads the attribute afterwards, so the printed
  // text is the state after the change. Setting an empty value removes the attribute, so null
  // starts a row without one, and "none" is told apart from an attribute that is present but
  // empty.
  page.eval("var p = $('cls');"
            "function on(text, call) { p.classList.value = text === null ? '' : text;"
            "  const answer = call(p.classList); const a = p.attributes.getNamedItem('class');"
            "  return (a ? \"'\" + a.value + \"'\" : 'none') + ' ' + answer; }");
  // A call that changes nothing leaves the text as it was, tabs and line breaks included. add()
  // compares names with the list as it stood before the call: 'a' is skipped, but 'c' given twice
  // is appended twice. Removing the last name with remove() leaves an empty attribute, while
  // toggle() takes the attribute away. replace() drops the old name and puts the new one at the
  // end, unless it is already there: 'a b' becomes 'b z', and 'a b c' with a replaced by c becomes
  // 'b c'.
  struct row {
    const char* script;
    const char* expected;
  } rows[] = {
      {"on('a  b', l => l.add('c'))", "'a  b c' true"},
      {"on('  a b  ', l => l.add('c', 'c', 'a'))", "'a b c c' true"},
      {"on('a b', l => l.add('a'))", "'a b' false"},
      {"on('a b c', l => l.remove('c'))", "'a b' true"},
      {"on('a\\tb\\nc', l => l.remove('x'))", "'a\tb\nc' false"},
      {"on('a', l => l.remove('a'))", "'' true"},
      {"on('a', l => l.toggle('a'))", "none false"},
      {"on(null, l => l.toggle('x', true))", "'x' true"},
      {"on('a b', l => l.toggle('a', true))", "'a b' true"},
      {"on('a b', l => l.toggle('c', false))", "'a b' false"},
      {"on('a b', l => l.toggle('b', 0))", "'a' false"},
      {"on('a b', l => l.toggle('c', undefined))", "'a b c' true"},
      {"on('a b', l => l.replace('a', 'z'))", "'b z' true"},
      {"on('a b c', l => l.replace('a', 'c'))", "'b c' true"},
      {"on('a b', l => l.replace('x', 'z'))", "'a b' false"},
      {"on('A', l => l.contains('a') + '/' + l.contains('A'))", "'A' false/true"},
      {"on('a b', l => l.item(5) + '|' + l.item(-1) + '|' + l.item(1) + '|' + l.length)", "'a b' ||b|2"},
      {"on('a b', l => JSON.stringify([...l.entries()]) + [...l.keys()] + [...l.values()] + [...l])",
       "'a b' [[0,\"a\"],[1,\"b\"]]0,1a,ba,b"},
      {"on('x', l => (l.value = '', l.length))", "none 0"},
      {"on('a b', l => l.add(Symbol()))", "'a b ' true"},
  };
  // Each row begins by writing its own class text, so these rows don't depend on their order.
  for (const row& r : rows) {
    std::string got = page.eval(r.script);
    EXPECT_EQ(got, r.expected) << r.script;
  }
}

// The element hands out one class list object and keeps it as a read-only property. A list made
// with new has no element behind it, so using it is refused.
TEST(CollectionClasses, ClassListObjectAndRefusals) {
  scripted_page page(collections_markup);
  define_helpers(page);
  page.eval("var p = $('cls');");
  // The values iterator reads the list as it steps: made before the value becomes 'q', it still
  // gives q. In the last row 2 names plus 6000 copies of q make 6002, and a single remove('q')
  // drops every copy, leaving 'a b'.
  expect_evals(page, {
      {"p.classList === p.classList && String(p.classList)", "[object Element.ClassList]"},
      {"var d = Object.getOwnPropertyDescriptor(p, 'classList'); [d.enumerable, d.configurable, d.writable].join()",
       "true,true,false"},
      {"var made = new Element.ClassList(); try { made.length } catch (e) { e.message }", "Element was deleted"},
      {"try { Element.ClassList.prototype.add.call(p, 'x') } catch (e) { e.message }", "Element was deleted"},
      {"try { p.classList.item(Symbol()) } catch (e) { e.message }", "int expected"},
      {"var it = p.classList.values(); p.classList.value = 'q'; it.next().value + ' ' + it.next().done", "q true"},
      {"try { new Element.AttributeList() } catch (e) { e instanceof TypeError }", "true"},
      {"var many = new Array(6000).fill('q'); p.classList.value = 'a b'; p.classList.add(...many);"
       "[p.classList.length, p.classList.remove('q'), p.classList.value].join()",
       "6002,true,a b"},
  });
}

// Unlike classList, reading attributes again gives a new object, though both reach the same
// element's attributes.
TEST(CollectionClasses, AttributeListByIndexAndName) {
  scripted_page page(collections_markup);
  define_helpers(page);
  page.eval("var e = $('attrs'), a = e.attributes;");
  // Attributes act as properties of the list. Writing 5 stores the text "5", and writing undefined
  // removes the attribute, taking the length from 3 to 2; adding data-x and deleting lang then
  // leaves id and data-x. getNamedItem ignores case but answers with the name as it was asked for,
  // hence DATA-X. Past the end, a[3] is undefined while item(3) is null.
  expect_evals(page, {
      {"String(a) + ' ' + a.length + ' ' + (e.attributes !== a)", "[object Element.AttributeList] 3 true"},
      {"JSON.stringify(a[1]) + JSON.stringify(a.item(1)) + a[3] + a.item(3) + a.item(-1)",
       "{\"name\":\"title\",\"value\":\"t\"}{\"name\":\"title\",\"value\":\"t\"}undefinednullnull"},
      {"a.title + ' ' + ('lang' in a) + ' ' + ('nope' in a) + ' ' + ('length' in a) + ' ' + a.nope", "t true false true undefined"},
      {"a.title = 5; a.title + ' ' + typeof a.title + ' ' + a.getNamedItem('title').value", "5 string 5"},
      {"a.title = undefined; a.title + ' ' + a.length + ' ' + a.getNamedItem('title')", "undefined 2 null"},
      {"a['data-x'] = 'y'; delete a.lang; [...a].map(i => i.name + '=' + i.value).join()", "id=attrs,data-x=y"},
      {"JSON.stringify(a.getNamedItem('DATA-X'))", "{\"name\":\"DATA-X\",\"value\":\"y\"}"},
      {"a.getNamedItem('style')", "null"},
      {"a[Symbol.iterator] === Element.AttributeList.prototype[Symbol.iterator]", "true"},
      {"try { a.item(Symbol()) } catch (e) { e.message }", "int expected"},
      {"Object.getOwnPropertyDescriptor(Element.prototype, 'attributes').get.call(null)", "null"},
  });
}

// A name longer than any fixed buffer reaches its own attribute, never one of its prefix.
TEST(CollectionClasses, AttributeListTakesLongNamesWhole) {
  scripted_page page(collections_markup);
  define_helpers(page);
  // head has 259 characters and long has 259 + 400 = 659, with head as its beginning, so a name
  // cut short would land on the wrong attribute.
  page.eval("var a = $('attrs').attributes, head = 'n'.repeat(259), long = head + 'tail'.repeat(100);");
  // The three attributes of the markup plus two make 5. Deleting the long name leaves head's
  // 'short' in place, and one extra character on the long name finds nothing.
  expect_evals(page, {
      {"a[head] = 'short'; a[long] = 'long'; [a[head], a[long], a.length].join()", "short,long,5"},
      {"delete a[long]; [a[head], a[long], a.length].join()", "short,,4"},
      {"a[long] = 'again'; a[long + 'x']", "undefined"},
      {"(long + 'x') in a", "false"},
  });
}

}  // namespace
