// The Document class in a page's context: its members as a table of script expressions, the
// prototype's own "about:blank" document, objects without a document, and new nodes kept by
// the context until they are inserted.
#include "xdomjs/runtime/document_class.h"

#include <gtest/gtest.h>

#include <string>

#include "html/dom/dom_fixture.h"
#include "html/markup/tags.h"
#include "xdomjs/script_view_fixture.h"
#include "xdomjs/runtime/node_wrappers.h"

namespace {

using script_test::scripted_page;

const char* page_markup =
    "<html><head><title>t</title></head><body><p id=a class=x>one</p><p id=b class=x>two</p></body></html>";

// The element a script left in the global "made".
html::element* made_element(scripted_page& page) {
  qjs::hvalue global = qjs::hvalue::adopt(JS_GetGlobalObject(page.js()));
  qjs::hvalue made = qjs::hvalue::adopt(JS_GetPropertyStr(page.js(), global.get(), "made"));
  return qjs::element_of(page.js(), made.get());
}

TEST(DocumentClass, MembersAnswerForThePage) {
  scripted_page page(page_markup, "http://app/dir/page.htm");
  struct {
    const char* expression;
    const char* expected;
  } cases[] = {
      {"document.documentElement === document && document.implementation === document", "true"},
      {"Object.prototype.toString.call(document)", "[object Document]"},
      {"document.body.tagName === 'BODY' && document.body !== document", "true"},
      {"document.head === document.head && document.head !== document.body", "true"},
      {"document.getElementById('b') === document.querySelectorAll('p.x')[1]", "true"},
      {"document.querySelector('p.x') === document.getElementById('a')", "true"},
      {"document.getElementById('none')", "null"},
      {"document.querySelectorAll('p').length", "2"},
      {"document.URL", "http://app/dir/page.htm"},
      {"document.url()", "http://app/dir/page.htm"},
      {"document.url('img/x.png')", "http://app/dir/img/x.png"},
      {"document.createDocument()", "null"},
      {"document.location instanceof URL && document.location.href", "http://app/dir/page.htm"},
      {"document.globalThis === globalThis && document.defaultView === globalThis", "true"},
      {"Document.prototype.body", "null"},
      {"Document.prototype.URL", "about:blank"},
      {"try { new Document().body } catch (e) { e.message }", "Document was deleted"},
      {"try { Document.prototype.createDocument.call({}) } catch (e) { e.message }", "Document was deleted"},
      {"Object.getPrototypeOf(Document.prototype) === Object.getPrototypeOf(document.body)", "true"},
  };
  for (const auto& c : cases) EXPECT_EQ(page.eval(c.expression), c.expected) << c.expression;
}

// Ids reach the lookup as the script wrote them, however the engine keeps the string: 8-bit
// (Latin-1), 16-bit (outside Latin-1, surrogate pairs), longer than the widening buffer, or a
// value that is no string at all.
TEST(DocumentClass, GetElementByIdFindsIdsOfEveryCharacterWidth) {
  std::string long_id(70, 'x');
  std::string markup = "<html><body><p id=caf\xc3\xa9>l</p><p id=\xe2\x82\xac" "1>w</p><p id=\xf0\x9f\x98\x80>s</p>"
                       "<p id=" + long_id + ">x</p><p id=5>n</p><p id=cafe>a</p></body></html>";
  scripted_page page(markup);
  struct {
    const char* expression;
    const char* expected;
  } cases[] = {
      {"document.getElementById('caf\\u00e9').textContent", "l"},
      {"document.getElementById('\\u20ac1').textContent", "w"},
      {"document.getElementById('\\ud83d\\ude00').textContent", "s"},
      {"document.getElementById('x'.repeat(70)).textContent", "x"},
      {"document.getElementById(5).textContent", "n"},
      {"document.getElementById('cafe').textContent", "a"},
      {"document.getElementById('\\ud83d')", "null"},
      {"document.getElementById('x'.repeat(69))", "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(page.eval(c.expression), c.expected) << c.expression;
}

TEST(DocumentClass, ReadyStateFollowsPendingResources) {
  scripted_page page(page_markup);
  struct {
    int32_t pending;
    const char* expected;
  } cases[] = {{0, "complete"}, {INT32_MIN, "complete"}, {INT32_MIN + 1, "complete"}, {1, "interactive"}};
  for (const auto& c : cases) {
    page.doc->pending_resources = c.pending;
    EXPECT_EQ(page.eval("document.readyState"), c.expected) << c.pending;
  }
}

TEST(DocumentClass, FactoriesMakeDetachedNodesTheContextKeeps) {
  scripted_page page(page_markup);
  struct {
    const char* expression;
    const char* expected;
  } cases[] = {
      {"globalThis.made = document.createElement('div', {class: 'x', id: 'y'}); made !== null", "true"},
      {"document.createElement('velko-foo') !== document.createElement('velko-foo')", "true"},
      {"document.createTextNode('hi') !== null && document.createComment('c') !== null", "true"},
      {"document.createDocumentFragment() !== null", "true"},
      {"let d = document.createHTMLDocument('t'); d.body !== null && d.head !== null && d.globalThis", "null"},
      {"document.createElementNS('http://www.w3.org/2000/svg', 'g') !== null", "true"},
      {"typeof document.createRange(document.body)", "object"},
      {"try { document.createRange(42) } catch (e) { e.message }", "Node was deleted"},
  };
  for (const auto& c : cases) EXPECT_EQ(page.eval(c.expression), c.expected) << c.expression;
  html::element* e = made_element(page);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(dom_test::describe(e), "div#y.x");
  EXPECT_EQ(e->parent()->get_node_type(), html::node::type_fragment);
}

// The parking place of made nodes is no parent a script sees, and a node leaves it for the
// place a script inserts it, with the object it had.
TEST(DocumentClass, MadeNodesLeaveTheContextForWhereTheyAreInserted) {
  scripted_page page(page_markup);
  page.eval("var p = document.createElement('p'), t = document.createTextNode('x'), c = document.createComment('c');");
  struct {
    const char* expression;
    const char* expected;
  } cases[] = {
      {"p.parentNode === null && t.parentNode === null && c.parentNode === null", "true"},
      {"p.appendChild(t); t.parentNode === p && p.firstChild === t", "true"},
      {"document.body.appendChild(p); p.parentNode === document.body && document.body.lastChild === p", "true"},
      {"document.body.appendChild(c); c.previousSibling === p && c.parentNode === document.body", "true"},
  };
  for (const auto& c : cases) EXPECT_EQ(page.eval(c.expression), c.expected) << c.expression;
}

// Tag names reach the tag table as the script wrote them: ASCII read in place, other text and
// values that are no strings through their conversion; a second round finds the names a
// script wrote as the tags' own by their strings.
TEST(DocumentClass, CreateElementTakesTagNamesOfEveryForm) {
  scripted_page page(page_markup);
  struct {
    const char* argument;
    const char* tag_text;
  } cases[] = {
      {"'SECTION'", "section"},
      {"'section'", "section"},
      {"'caf\\u00e9-x'", "caf\xc3\xa9-x"},
      {"'x\\u20ac'", "x\xe2\x82\xac"},
      {"5", "5"},
  };
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) {
      page.eval((std::string("globalThis.made = document.createElement(") + c.argument + ")").c_str());
      html::element* e = made_element(page);
      ASSERT_NE(e, nullptr) << c.argument;
      EXPECT_EQ(e->tag_id(), uint32_t(html::intern_tag_name(tool::chars(c.tag_text), false)))
          << c.argument << " in round " << round;
    }
  }
}

TEST(DocumentClass, NodeIteratorFiltersByMaskAndByTheScriptFilter) {
  scripted_page page("<html><body><div id=r><p id=a><i id=a1></i></p>text<p id=b></p></div></body></html>");
  // Elements have no members yet: nodes are named by identity.
  page.eval("var r = document.getElementById('r'), a = document.getElementById('a');"
            "var names = new Map([[a, 'a'], [document.getElementById('a1'), 'a1'], [document.getElementById('b'), 'b']]);"
            "var id = n => names.get(n) || '?';");
  struct {
    const char* script;
    const char* expected;
  } cases[] = {
      {"let it = document.createNodeIterator(r, 1); [...it].map(id).join()",
       "a,a1,b"},
      {"[...document.createNodeIterator(r, 1, {acceptNode: n => n === a ? 3 : 1})]"
       ".map(id).join()",
       "b"},
      {"[...document.createNodeIterator(r, 1, {acceptNode: n => n === a ? 2 : 1})]"
       ".map(id).join()",
       "a1,b"},
      {"[...document.createNodeIterator(r)].length", "4"},
      {"try { [...document.createNodeIterator(r, 1, {acceptNode() { throw new "
       "Error('no') }})] } catch (e) { e.message }",
       "no"},
  };
  for (const auto& c : cases) EXPECT_EQ(page.eval(c.script), c.expected) << c.script;
}

}  // namespace
