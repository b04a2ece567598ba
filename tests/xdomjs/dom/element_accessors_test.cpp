// The Element members over attributes, identity, element children and the state flags, and the
// selector members: what each reads and writes, the edge cases of argument conversion and
// receivers, and names that hold selector syntax selecting exactly themselves.
#include <gtest/gtest.h>

#include <algorithm>

#include "xdomjs/script_view_fixture.h"

namespace {

using script_test::expect_evals;
using script_test::scripted_page;

const char* accessor_page =
    "<html><body><div id=main class='a b' lang=pt-BR title=t>"
    "<p id=p1 class=a>one</p><p id=p2 class='a b' name=n2>two</p><span id=s1 class=b>x</span></div>"
    "<template id=tpl><b id=inside>x</b><i>y</i></template>"
    "<img id=pic src='pics/a.png'><a id=frag src='#top'></a>"
    "<div id=bare></div><fieldset id=fs disabled><input id=in></fieldset></body></html>";

// The rows share one page and build on each other: bare keeps the id "renamed" once it is set, and
// data-x is set by one row and removed by the next.
TEST(ElementAccessors, AttributesIdentityAndText) {
  scripted_page page(accessor_page);
  page.eval("var main = document.getElementById('main'), bare = document.getElementById('bare');");
  // In a row of the form "check && value" the value shows only when the check holds; a failed
  // check shows as "false". setAttribute answers whether the attribute changed, so writing 5 over
  // 5 gives false, and removeAttribute gives false when there was nothing to remove.
  expect_evals(page, {
      {"main.className + '|' + bare.className + '|' + main.id + '|' + main.name", "a b||main|"},
      {"bare.className = 'x y'; bare.getAttribute('class')", "x y"},
      {"bare.id = 'renamed'; document.getElementById('renamed') === bare", "true"},
      {"bare.name = 'nm'; bare.getAttribute('name')", "nm"},
      {"main.tagName + ' ' + main.tag + ' ' + document.getElementById('pic').tagName", "DIV div IMG"},
      {"main.lang + ' ' + document.getElementById('p1').lang", "pt pt"},
      {"main.getAttribute('missing') === null && main.getAttribute('title')", "t"},
      {"main.getAttributeNames().join()", "id,class,lang,title"},
      {"[main.hasAttribute('title'), main.hasAttribute('nothing')].join()", "true,false"},
      {"[bare.setAttribute('data-x', 5), bare.getAttribute('data-x'), bare.setAttribute('data-x', 5)].join()",
       "true,5,false"},
      {"[bare.removeAttribute('data-x'), bare.removeAttribute('data-x'), bare.hasAttribute('data-x')].join()",
       "true,false,false"},
      {"document.getElementById('pic').src", "http://app/pics/a.png"},
      {"document.getElementById('frag').src", "#top"},
  });
}

// Assigning the source it has loads it again.
TEST(ElementAccessors, SourceSetAgainReloads) {
  scripted_page page(accessor_page);
  // Counts the requests for the resolved address in the view's list, so a repeated load of the
  // same picture shows up as one more entry.
  auto requests = [&] { return std::count(page.view->served.begin(), page.view->served.end(), "http://app/pics/a.png"); };
  page.eval("var pic = document.getElementById('pic'); pic.src = pic.getAttribute('src')");
  page.view->update(false);
  // The baseline is taken after the first assignment has been served. The second assignment writes
  // the same text, so exactly one more request proves that an unchanged value is not skipped.
  auto before = requests();
  ASSERT_GE(before, 1);
  page.eval("pic.src = pic.getAttribute('src')");
  page.view->update(false);
  EXPECT_EQ(requests(), before + 1);
  EXPECT_EQ(page.eval("pic.src = 'b.png'; pic.getAttribute('src') + ' ' + pic.src"), "b.png http://app/b.png");
}

TEST(ElementAccessors, ChildrenOfTheReceivingElement) {
  scripted_page page(accessor_page);
  page.eval("var main = document.getElementById('main'), tpl = document.getElementById('tpl'),"
            "    bare = document.getElementById('bare');");
  // Array join writes null and undefined as empty text, so "," stands for two missing children.
  // childElement without an argument takes index 0 and converts '1' to 1; an index past either end
  // gives no element. An exception thrown inside valueOf is replaced by the conversion's own "int
  // expected".
  expect_evals(page, {
      {"main.firstElementChild.id + ' ' + main.lastElementChild.id + ' ' + main.childElementCount", "p1 s1 3"},
      {"main.childElement().id + ' ' + main.childElement(2).id + ' ' + main.childElement('1').id", "p1 s1 p2"},
      {"[main.childElement(3), main.childElement(-1)].join()", ","},
      {"try { main.childElement({valueOf() { throw 1 }}) } catch (e) { e.message }", "int expected"},
      {"tpl.firstElementChild.id + ' ' + tpl.childElementCount + ' ' + tpl.lastElementChild.tag", "inside 2 i"},
      {"[bare.firstElementChild, bare.lastElementChild, bare.childElementCount].join()", ",,0"},
  });
}

TEST(ElementAccessors, StateFlagsAndFocus) {
  scripted_page page(accessor_page);
  page.eval("var input = document.getElementById('in'), fs = document.getElementById('fs'),"
            "    bare = document.getElementById('bare');");
  // readonly goes by truthiness: 1 sets it and '' clears it. The input reports disabled because of
  // its fieldset and is released when fs.disabled becomes false, so by the last row, which asks
  // for the focus, it is enabled again.
  expect_evals(page, {
      {"[fs.disabled, input.disabled, bare.disabled].join()", "true,true,false"},
      {"bare.readonly = 1; [bare.readonly, bare.matches(':read-only')].join()", "true,true"},
      {"bare.readonly = ''; bare.readonly", "false"},
      {"bare.checked = true; [bare.checked, bare.matches(':checked')].join()", "true,true"},
      {"bare.checked = false; bare.checked", "false"},
      {"fs.disabled = false; input.disabled", "false"},
      {"input.focus() + ' ' + input.matches(':focus')", "true true"},
  });
}

// Bad receivers and arguments end in the conversions' errors, before anything changes.
TEST(ElementAccessors, BadReceiversAndArguments) {
  scripted_page page(accessor_page);
  // getter() takes the accessor function off the prototype so that it can be called with any
  // receiver; plain property syntax could not pass null as "this". err() turns the outcome into
  // text, and "no error" marks a call that should have thrown but did not.
  page.eval("var main = document.getElementById('main'), P = Element.prototype;"
            "function err(f) { try { f(); return 'no error' } catch (e) { return e.constructor.name + ': ' + e.message } }"
            "function getter(name) { return Object.getOwnPropertyDescriptor(P, name).get }");
  // An object made by a subclass constructor has no element behind it, hence "was deleted" and not
  // "expected". Symbols are not refused here: as a name one finds nothing, and as a value it is
  // stored by its description, "v".
  expect_evals(page, {
      {"err(() => getter('className').call(null))", "TypeError: Element expected"},
      {"err(() => P.getAttribute.call({}, 'id'))", "TypeError: Element expected"},
      {"err(() => P.closest.call(new (class extends Element {})(), 'div'))", "TypeError: Element was deleted"},
      {"main.getAttribute(Symbol('s'))", "null"},
      {"main.setAttribute('title', Symbol('v')); main.title === undefined && main.getAttribute('title')",
       "v"},
      {"main.getAttribute() + ' ' + main.hasAttribute()", "null false"},
  });
}

TEST(ElementQueries, ClosestMatchesAndOwners) {
  scripted_page page(accessor_page);
  page.eval("var p2 = document.getElementById('p2'), main = document.getElementById('main');");
  // closest and $p start at the element itself, so p2.$p('.b') is p2, while $o starts at the
  // parent, so p2.$o('*') is main. A malformed selector gives null and does not throw. An element
  // outside a document matches nothing, not even its own tag. getElementsByTagName takes a whole
  // selector.
  expect_evals(page, {
      {"p2.closest('div').id + ' ' + p2.$p('.b').id + ' ' + p2.closest('body').tag", "main p2 body"},
      {"[p2.closest('section'), p2.closest('html'), p2.closest('[[bad')].join()", ",,"},
      {"[p2.matches('.a.b'), p2.$is('p#p2'), p2.matches('div p'), p2.matches('span'), p2.matches('')].join()",
       "true,true,true,false,false"},
      {"p2.$o('div').id + ' ' + p2.$o('*').id + ' ' + p2.$o('((')", "main p2 null"},
      {"var made = Element.create('p'); [made.closest('p'), made.matches('p')].join()", ",false"},
      {"main.getElementsByTagName('div > p').map(e => e.id).join()", "p1,p2"},
  });
}

// Names reach the selector escaped, so each selects elements of exactly that name or class.
TEST(ElementQueries, NamesHoldingSelectorSyntax) {
  // The first name would break out of a quoted attribute test: put unescaped into [name='...'] it
  // reads [name='x'],*,[name='y'], which selects every element. The classes "1st" and "-2" are no
  // valid identifiers unless escaped.
  scripted_page page(
      "<html><body><div id=root>"
      "<p id=q name=\"x'],*,[name='y\">1</p><p id=o name=\"O'Brien\">2</p><p id=plain name=y>3</p>"
      "<p id=c class='a:b'>4</p><p id=d class='1st two'>5</p><p id=e class='a'>6</p>"
      "<p id=f class='a b'>7</p><p id=g class='-2'>8</p><p id=h name='back\\slash'>9</p></div></body></html>");
  page.eval("var root = document.getElementById('root');"
            "function ids(list) { return Array.isArray(list) ? list.map(e => e.id).join() : 'not an array' }");
  // A class argument is split at white space and an element must have all the parts in any order,
  // so '  a   b ' finds only f while 'a' finds e and f. A blank argument gives an empty array,
  // which ids() tells apart from a result that is no array.
  expect_evals(page, {
      {"ids(root.getElementsByName(\"x'],*,[name='y\"))", "q"},
      {"ids(root.getElementsByName(\"O'Brien\"))", "o"},
      {"ids(root.getElementsByName('y'))", "plain"},
      {"ids(root.getElementsByName('back\\\\slash'))", "h"},
      {"ids(root.getElementsByClassName('a:b'))", "c"},
      {"ids(root.getElementsByClassName('1st'))", "d"},
      {"ids(root.getElementsByClassName('-2'))", "g"},
      {"ids(root.getElementsByClassName('  a   b '))", "f"},
      {"ids(root.getElementsByClassName('a'))", "e,f"},
      {"ids(root.getElementsByClassName('')) + '|' + ids(root.getElementsByName('  '))", "|"},
      {"ids(root.getElementsByClassName('two 1st'))", "d"},
  });
}

}  // namespace
