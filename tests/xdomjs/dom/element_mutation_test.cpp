// The Element members that change children and content: the container rule (a template's
// fragment, a control's list element, none), refusals that change nothing, one children-changed
// report per bulk call, and the answers where the members differ from the web's.
#include <gtest/gtest.h>

#include <string>

#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/ctl.h"
#include "support/thread_cpu_time.h"
#include "xdomjs/script_view_fixture.h"
#include "xdomjs/script_window_fixture.h"

namespace {

using script_test::expect_evals;
using script_test::scripted_page;

// The tree below the body as tags and texts, "div(p(1),i)", the check of every case below.
const char* const shape_function =
    "function shape(n) {"
    "  if (n.nodeType === 3) return n.nodeValue;"
    "  let kids = [];"
    "  for (let c = n.firstChild; c; c = c.nextSibling) kids.push(shape(c));"
    "  return (n.nodeType === 11 ? '#' : n.tag) + (kids.length ? '(' + kids.join(',') + ')' : '');"
    "}";

// A control that names another element as where children go, as a drop-down names its list;
// with no list it names none.
class list_naming_ctl : public html::ctl {
public:
  // A null list is allowed and stands for a control that has nowhere to put children.
  explicit list_naming_ctl(html::element* list) : list_(list) {}
  // Ignores the element it is asked about and answers with the stored list, or null when the
  // control was built without one. The two container tests differ in this answer alone.
  html::element* get_owner_element(html::element*) override { return list_.ptr(); }

private:
  html::element_handle list_;
};

const char* const mutation_page =
    "<html><body><div id=a><p id=p1>1</p><p id=p2>2</p><p id=p3>3</p></div><div id=b><i id=i>x</i></div>"
    "<template id=tpl><b>t</b></template><div id=drop><span id=shown>s</span><ul id=list></ul></div>"
    "<div id=none>n</div></body></html>";

class ElementMutation : public ::testing::Test {
protected:
  scripted_page page{mutation_page};
  // shape is defined first and stays available to every later eval, as do the element variables.
  // They refer to nodes rather than ids, so a test can still ask for p2.parentNode after p2 has
  // left the tree.
  void SetUp() override {
    page.eval(shape_function);
    page.eval(
        "var a = document.getElementById('a'), b = document.getElementById('b'), tpl = document.getElementById('tpl'),"
        " drop = document.getElementById('drop'), list = document.getElementById('list'),"
        " none = document.getElementById('none'), p1 = document.getElementById('p1'),"
        " p2 = document.getElementById('p2'), p3 = document.getElementById('p3'), i = document.getElementById('i');"
        "function make(tag) { return Element.create(tag); }");
  }
  // Finds the same elements from C++, for attaching behaviors and for looking up the view's
  // refresh counts.
  html::element* by_id(const char16_t* id) { return page.doc->find_by_id_in_subtree(id, false, false); }
};

TEST_F(ElementMutation, InsertingMembersWorkOnTheContainer) {
  // From here on the children given to drop belong in its ul. The span beside the list has to
  // survive each call, including innerText and clear, which would wipe it if they worked on drop
  // itself.
  by_id(u"drop")->attach_behavior(page.view.ptr(), new list_naming_ctl(by_id(u"list")));
  // Cases build on each other. The template starts with b(t); i goes behind it, u in front and
  // s(h) at the end, giving #(u,b(t),i,s(h)). Its own firstChild stays null because the children
  // live in the content fragment.
  expect_evals(page, {
      {"tpl.appendChild(make('i')); tpl.prepend(make('u')); tpl.append('<s>h</s>'); shape(tpl.content)", "#(u,b(t),i,s(h))"},
      {"tpl.insertBefore(make('em'), tpl.content.firstChild); shape(tpl.content)", "#(em,u,b(t),i,s(h))"},
      {"tpl.innerHTML = '<q>n</q>'; shape(tpl.content) + ' ' + tpl.innerHTML + ' ' + tpl.firstChild", "#(q(n)) <q>n</q> null"},
      {"drop.appendChild(make('li')); drop.append('<li>2</li>'); drop.insertAdjacentHTML('afterbegin', '<li>0</li>');"
       "shape(drop)", "div(span(s),ul(li(0),li,li(2)))"},
      {"drop.innerText = 'only'; shape(drop) + ' ' + drop.innerHTML", "div(span(s),ul(only)) only"},
      {"drop.clear(); shape(drop)", "div(span(s),ul)"},
  });
}

TEST_F(ElementMutation, WithoutAContainerTheOperationIsDisabled) {
  by_id(u"none")->attach_behavior(page.view.ptr(), new list_naming_ctl(nullptr));
  // One call for each way of adding, replacing or clearing children, so that none of them falls
  // back to the element itself when the control names no list.
  const char* const calls[] = {
      "none.appendChild(make('i'))", "none.insertBefore(make('i'), null)", "none.insertAfter(make('i'), null)",
      "none.replaceChildren(make('i'))", "none.clear()", "none.content('x')", "none.append(make('i'))",
      "none.prepend('<i></i>')", "none.insertAdjacentHTML('beforeend', '<i></i>')", "none.innerHTML = '<i></i>'",
      "none.innerText = 'x'",
  };
  // The script answers 'done' when nothing is thrown, so a call that quietly succeeds fails the
  // comparison as well.
  for (const char* call : calls)
    EXPECT_EQ(page.eval((std::string("try { ") + call + "; 'done' } catch (e) { e.message }").c_str()), "operation disabled")
        << call;
  // The text n is still there after all the refused calls. Empty markup answers false instead of
  // throwing, and replaceWith on an element without a parent gets the same refusal.
  expect_evals(page, {
      {"shape(none)", "div(n)"},
      {"none.insertAdjacentHTML('beforeend', '')", "false"},
      {"try { make('p').replaceWith(make('i')) } catch (e) { e.message }", "operation disabled"},
  });
}

// Each call that holds the container (or an ancestor of it) as its node throws and changes
// nothing, where the tree's own refusal used to pass for a move.
TEST_F(ElementMutation, ANodeThatHoldsTheContainerIsRefused) {
  // Makes a chain of a, p1 and inner, so each call below would put a node inside itself or inside
  // its own descendant.
  page.eval("var inner = make('span'); p1.appendChild(inner);");
  // The array with a new b before a checks that a list is refused as a whole: the acceptable first
  // item must not go in before the second is rejected.
  const char* const calls[] = {
      "p1.appendChild(a)", "p1.appendChild(p1)", "inner.insertBefore(a, null)", "inner.insertAfter(p1, null)",
      "p1.replaceChild(a, inner)", "inner.replaceWith(p1)", "p1.replaceChildren(document.body)", "p1.content(a)",
      "p1.content([make('b'), a])", "p1.append(document.body)", "p1.prepend([p1])",
  };
  for (const char* call : calls)
    EXPECT_EQ(page.eval((std::string("try { ") + call + "; 'done' } catch (e) { e.constructor.name + ': ' + e.message }").c_str()),
              "TypeError: node contains the element")
        << call;
  // Apart from the span added in the setup, the tree is as it was loaded. swapWith reports the
  // same kind of conflict by answering false, not by throwing.
  expect_evals(page, {
      {"shape(document.body)", "body(div(p(1,span),p(2),p(3)),div(i(x)),template,div(span(s),ul),div(n))"},
      {"p1.swapWith(a)", "false"},
  });
}

TEST_F(ElementMutation, WrapNodes) {
  // The refusals come first and the shape after them proves that none moved a node. The range may
  // be given backwards: p3 to p2 wraps both in document order. A wrapper already in the page is
  // moved to the range's place and keeps its children in front of the wrapped ones, so b becomes
  // div(i(x),p(1)).
  expect_evals(page, {
      {"try { a.wrapNodes(p1, null, make('q')) } catch (e) { e.message }", "wrong parameters"},
      {"try { a.wrapNodes(p1, p2, null) } catch (e) { e.message }", "wrong parameters"},
      {"try { a.wrapNodes(p1, p2) } catch (e) { e.message }", "Element expected"},
      {"try { a.wrapNodes(p1, i, make('q')) } catch (e) { e.message }", "nodes shall belong to the element"},
      // a wrapper in the range, or one holding the element, would move nodes nobody named
      {"try { a.wrapNodes(p1, p3, p2) } catch (e) { e.message }", "wrong parameters"},
      {"try { a.wrapNodes(p1, p2, document.body) } catch (e) { e.message }", "wrong parameters"},
      {"try { a.wrapNodes(p1, p2, a) } catch (e) { e.message }", "wrong parameters"},
      {"shape(a)", "div(p(1),p(2),p(3))"},
      {"a.wrapNodes(p3, p2, make('section')) + ' ' + shape(a)", "true div(p(1),section(p(2),p(3)))"},
      {"a.wrapNodes(p1, p1, b) + ' ' + shape(a)", "true div(div(i(x),p(1)),section(p(2),p(3)))"},
  });
}

TEST_F(ElementMutation, UnwrapAndOuterMarkupNeedAParent) {
  // An element without a parent has no place for siblings or a replacement, so these calls answer
  // false or leave it alone. With a parent, unwrapping puts the three paragraphs where a stood and
  // detaches a. The slice keeps the first 30 characters, which is as far as the change reaches.
  expect_evals(page, {
      {"var loose = make('div'); loose.append(make('b')); loose.unwrapElement() + ' ' + shape(loose)", "false div(b)"},
      {"loose.outerHTML = '<p>x</p>'; shape(loose)", "div(b)"},
      {"[loose.insertAdjacentHTML('beforebegin', '<i></i>'), loose.insertAdjacentHTML('afterend', 'x')].join()", "false,false"},
      {"a.unwrapElement() + ' ' + shape(document.body).slice(0, 30) + ' ' + a.parentNode", "true body(p(1),p(2),p(3),div(i(x)), null"},
      {"p2.outerHTML = '<h1>1</h1><h2>2</h2>'; shape(document.body).slice(0, 30)", "body(p(1),h1(1),h2(2),p(3),div"},
  });
}

TEST_F(ElementMutation, AnswersAndRefusals) {
  // Runs as one sequence on a. A missing node gives an empty answer, which join shows as nothing
  // between commas, and a reference that is no child of a makes insertAfter append, as br shows.
  // replaceChildren answers false although it worked, skipping the null. Of the sparse array,
  // indexes 7 and 19e8 are taken in that order and the named property x is passed over. As a
  // position NaN means the start and -1 the end, while prepend puts u first despite 1e300.
  expect_evals(page, {
      {"[a.appendChild(null), a.insertBefore(undefined, p1), a.insertAfter(null, p1)].join() + shape(a)", ",,div(p(1),p(2),p(3))"},
      {"a.insertAfter(p1, p2) === p1 && shape(a)", "div(p(2),p(1),p(3))"},
      {"a.insertAfter(make('hr'), p3); a.insertAfter(make('br'), i); shape(a)", "div(p(2),p(1),p(3),hr,br)"},
      {"String(a.removeChild(a.lastChild)) + ' ' + a.childNodes.length", "undefined 4"},
      {"try { a.removeChild(null) } catch (e) { e.message }", "node is not a child of the element"},
      {"try { a.removeChild(i) } catch (e) { e.message }", "node is not a child of the element"},
      {"[a.replaceChild(make('b'), i), a.replaceChild(null, p1), a.replaceChild(p1, p1) === p1].join()", ",,true"},
      {"a.replaceChildren(p3, null, p1)", "false"},
      {"shape(a) + ' ' + p2.parentNode", "div(p(3),p(1)) null"},
      {"[p1.replaceWith(null), p1.replaceWith(p1) === p1].join() + shape(a)", ",truediv(p(3),p(1))"},
      {"try { a.appendChild(5) } catch (e) { e.message }", "Node was deleted"},
      {"try { a.appendChild(Symbol()) } catch (e) { e.message }", "Node was deleted"},
      {"try { Element.prototype.appendChild.call(null, p1) } catch (e) { e.message }", "Element expected"},
      {"try { Element.prototype.clear.call({}) } catch (e) { e.message }", "Element expected"},
      {"a.innerHTML = Symbol.iterator; a.childNodes.length", "1"},
      // a huge length costs only the items the array holds
      {"var huge = new Array(2e9); huge[19e8] = p1; huge[7] = p2; huge.x = p3; a.content(huge); shape(a)", "div(p(2),p(1))"},
      {"a.append(make('i'), NaN); a.append(make('b'), -1); a.prepend(make('u'), 1e300); shape(a)", "div(u,i,p(2),p(1),b)"},
  });
}

TEST_F(ElementMutation, SwapWith) {
  // The table is built outside the document, so the cell swap also shows that the elements need
  // not be attached.
  page.eval("var t = Element.create('table'); t.innerHTML = '<tr><td>1</td><td>2</td></tr>';"
            "var cells = t.querySelectorAll('td'), row = t.querySelector('tr');");
  // A swap may cross parents, as p1 and i do, but table parts and paragraphs cannot trade places,
  // whichever of the two is asked. Swapping the cells turns the row's text from 12 into 21.
  expect_evals(page, {
      {"p1.swapWith(i) + ' ' + shape(a) + ' ' + shape(b)", "true div(i(x),p(2),p(3)) div(p(1))"},
      {"p1.swapWith(null)", "false"},
      {"try { row.swapWith(p1) } catch (e) { e.message }", "swapWith: incompatible locations"},
      {"try { p1.swapWith(cells[0]) } catch (e) { e.message }", "swapWith: incompatible locations"},
      {"cells[0].swapWith(cells[1]) + ' ' + row.innerText", "true 21"},
  });
}

TEST_F(ElementMutation, ContentAppendAndPrepend) {
  // In a plain array nodes count and other items are skipped, so the array that merely resembles a
  // fragment empties a, whereas the markup literal after it is rendered. A position applies to a
  // node, with 99 ending up last, but not to markup: q goes to the end despite the 0. Prepending a
  // fragment moves its children, and the 0 closing "div(kbd,br,u0" is the number left in it. In
  // the last case samp is moved, not copied, when it is listed again.
  expect_evals(page, {
      {"a.content([p3, 'skipped', 7, p1]) + ' ' + shape(a) + ' ' + p2.parentNode", "true div(p(3),p(1)) null"},
      {"a.content(i); shape(a) + ' ' + shape(b)", "div(i(x)) div"},
      {"a.content('<b>m</b>'); a.content(42); shape(a)", "div(42)"},
      {"a.content(['fragment', null, [['em', null, ['e']], 'z']]); shape(a)", "div"},
      {"a.content(<><em>e</em>z</>); shape(a)", "div(em(e),z)"},
      {"a.content(<hr id=\"h\"/>); a.innerHTML", "<hr id=\"h\"/>"},
      {"a.append([make('b'), make('i')]); a.prepend('<u>1</u>'); shape(a)", "div(u(1),hr,b,i)"},
      {"a.append(make('s'), 1); a.append('<q></q>', 0); shape(a)", "div(u(1),s,hr,b,i,q)"},
      {"a.append(make('em'), 99); a.prepend([make('br')]); shape(a)", "div(br,u(1),s,hr,b,i,q,em)"},
      {"var f = document.createDocumentFragment(); f.appendChild(make('kbd')); a.prepend(f); shape(a).slice(0, 12) + f.childNodes.length", "div(kbd,br,u0"},
      // a fragment numbers its element children again after one leaves
      {"var g = document.createDocumentFragment(), gi = make('i'), gu = make('u'); g.append([make('b'), gi, gu]);"
       "gu.elementIndex + ' ' + (g.removeChild(gi), gu.elementIndex)", "2 1"},
      // a node listed twice goes in once
      {"var twice = make('samp'); a.innerHTML = '<br>'; a.append([twice, twice]); a.prepend([i, twice, i]); shape(a)", "div(i(x),samp,br)"},
  });
}

TEST_F(ElementMutation, InsertAdjacentMarkupAndText) {
  // The position word is matched without regard to case, and an unknown one adds at the end inside
  // the element, which is how p2 comes to read 2e. Text set through innerText stays one text node,
  // and its angle brackets are escaped when read back as markup.
  expect_evals(page, {
      {"[p2.insertAdjacentHTML('BeforeBegin', '<b>1</b>'), p2.insertAdjacentHTML('nowhere', 'e'),"
       " p2.insertAdjacentHTML('afterbegin', '')].join() + ' ' + shape(a)", "true,true,false div(p(1),b(1),p(2,e),p(3))"},
      {"p2.innerText", "2e"},
      {"a.innerText", "112e3"},
      {"a.innerText = '<b>plain</b>'; a.childNodes.length + ' ' + a.innerHTML", "1 &lt;b&gt;plain&lt;/b&gt;"},
      {"make('p').innerText", ""},
  });
}

TEST_F(ElementMutation, OwnerElement) {
  // An element with a parent counts as owned already, so it cannot be given an owner in either
  // direction. The new menu has no parent and accepts one, but the owner cannot then be set to
  // null.
  expect_evals(page, {
      {"p1.ownerElement", "null"},
      {"try { p1.ownerElement = a } catch (e) { e.message }", "is already owned"},
      {"try { a.ownerElement = p1 } catch (e) { e.message }", "is already owned"},
      {"var pop = make('menu'); pop.ownerElement = b; pop.ownerElement === b", "true"},
      {"try { pop.ownerElement = null } catch (e) { e.message }", "failure to set owner"},
  });
}

// A bulk call changes the container's children in one report to the view.
TEST_F(ElementMutation, OneChildrenChangedReportPerBulkCall) {
  const char* const calls[] = {
      "a.replaceChildren(make('b'), make('i'), p1)", "a.content([make('b'), make('i'), make('u')])",
      "a.append([make('b'), make('i'), make('u')])", "a.prepend([make('b'), make('i')])",
      "a.innerHTML = '<b>1</b><i>2</i><u>3</u>'", "a.innerText = 'text'", "a.content('<b>1</b><i>2</i>')",
      "a.append('<b>1</b><i>2</i>')", "a.wrapNodes(a.firstChild, a.lastChild, make('section'))",
  };
  for (const char* call : calls) {
    // Gives each call the same three children to start from, so wrapNodes has a range and the
    // replacing calls have something to remove.
    page.eval("a.replaceChildren(make('p'), make('p'), make('p'))");
    // Cleared after the setup, whose own replacement would otherwise be counted along with the
    // call under test.
    page.view->refreshes.clear();
    page.eval(call);
    EXPECT_EQ(page.view->refreshes[by_id(u"a")], 1) << call;
  }
  page.view->refreshes.clear();
  // Relies on the last call of the list having been wrapNodes: the first child is then the section
  // with three paragraphs, and moving them up must still be one report. Putting another call last
  // would leave an empty p to unwrap.
  page.eval("a.firstChild.unwrapElement()");
  EXPECT_EQ(page.view->refreshes[by_id(u"a")], 1);
}

// Markup set over markup: each change of the scope's element used to drop the styles below it
// again, so the time grew with the square of the children.
TEST_F(ElementMutation, MarkupSetOverMarkupTakesTimeInProportion) {
  auto run_at = [&](int paragraphs) {
    std::string make = "var text = '<p class=c>t <b>b</b></p>'.repeat(" + std::to_string(paragraphs) + "); a.innerHTML = text;";
    // Fills the element before the clock starts, so the timed assignment replaces existing markup
    // of the same size.
    page.eval(make.c_str());
    // Processor time of this thread, so waiting for other processes does not distort the growth.
    double start = test_support::thread_cpu_seconds();
    page.eval("a.innerHTML = text; a.append(text)");
    return test_support::thread_cpu_seconds() - start;
  };
  // The sizes double, so linear work takes about twice as long at each step, while quadratic work
  // would take four times.
  std::array<double, 3> t = test_support::least_times_until_held(run_at, {150, 300, 600}, [](const auto& t) {
    return test_support::grows_linearly(t);
  });
  // Asks the same question of the final times, so that a failure prints all three.
  EXPECT_TRUE(test_support::grows_linearly(t)) << t[0] << " " << t[1] << " " << t[2];
}

class ElementMutationInWindow : public ScriptWindowFixture {};

// An editor takes the text it is given: its children are its own.
TEST_F(ElementMutationInWindow, InnerTextOfAnEditGoesToTheEditor) {
  // Comes before the page is opened, so that the input and textarea can get their editing
  // behaviors while it loads.
  html::register_builtin_behaviors();
  open_page("<html><body><input id=name value='Ada'><textarea id=notes>Hello</textarea></body></html>", 400, 300);
  EXPECT_EQ(eval("var name = document.getElementById('name'); name.innerText"), "Ada");
  // Reading both members back shows that they share the editor's text.
  EXPECT_EQ(eval("name.innerText = 'Grace'; name.value + ' ' + name.innerText"), "Grace Grace");
  // The angle brackets come back unchanged, so the text was not parsed as markup.
  EXPECT_EQ(eval("var notes = document.getElementById('notes'); notes.innerText = 'a<b>'; notes.value"), "a<b>");
}

}  // namespace
