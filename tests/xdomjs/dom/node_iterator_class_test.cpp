// NodeIterator and NodeFilter as scripts see them: the walk's order and masks, filters that skip
// or reject, the members, a filter that moves nodes mid-walk, and the refusals.
#include <gtest/gtest.h>

#include "xdomjs/script_view_fixture.h"

namespace {

using script_test::expect_evals;
using script_test::scripted_page;

// Walks small trees with iterators made by document.createNodeIterator and compares the visited
// nodes, joined into one string, with the expected order. The shared markup puts a nested
// paragraph, a comment and loose text under the root r, and a second container beside it that
// serves as a place to move nodes to. Most tests first define the script helpers name and walk,
// which the rows then call.
const char* walk_markup =
    "<html><body><div id=r>x<p id=a><i id=a1>y</i><!--c--></p><p id=b>z</p></div>"
    "<div id=out><span id=o1></span></div></body></html>";

void define_walk_helpers(scripted_page& page) {
  // An element with an id is reported by that id and other nodes by nodeName. The walk ends at the
  // first null, so an iterator that never returned null would hang the test.
  page.eval("var r = document.getElementById('r'), name = n => (n.nodeType === 1 && n.attributes.id) || n.nodeName;"
            "function walk(it, back) { const out = []; for (let n; (n = back ? it.previousNode() : it.nextNode());)"
            "  out.push(name(n)); return out.join(); }");
}

TEST(NodeIteratorClass, NodeFilterConstants) {
  scripted_page page(walk_markup);
  // Names and values are listed in the same order and pair up by position, so FILTER_ACCEPT,
  // FILTER_REJECT and FILTER_SKIP are 1, 2 and 3.
  expect_evals(page, {
      {"Object.keys(NodeFilter).join()",
       "SHOW_ALL,SHOW_ATTRIBUTE,SHOW_TEXT,SHOW_ENTITY_REFERENCE,SHOW_ENTITY,SHOW_PROCESSING_INSTRUCTION,SHOW_ELEMENT,"
       "SHOW_COMMENT,SHOW_DOCUMENT,SHOW_DOCUMENT_TYPE,SHOW_DOCUMENT_FRAGMENT,SHOW_NOTATION,FILTER_ACCEPT,FILTER_REJECT,"
       "FILTER_SKIP"},
      {"Object.values(NodeFilter).join()", "-1,2,4,16,32,64,1,128,256,512,1024,2048,1,2,3"},
  });
}

// Each walk: the mask and filter given, and the nodes in the order visited.
TEST(NodeIteratorClass, WalksInDocumentOrder) {
  scripted_page page(walk_markup);
  define_walk_helpers(page);
  // The root itself is never reported. Walking back from a fresh iterator takes siblings in
  // reverse but a parent before its children, giving b, a, a1. FILTER_SKIP on a drops its whole
  // subtree, while FILTER_REJECT drops a alone and still visits a1. A bare function as filter has
  // no effect: n => 2 would otherwise reject each node. An acceptNode result of 'x' accepts
  // nothing.
  struct row {
    const char* script;
    const char* expected;
  } rows[] = {
      {"walk(document.createNodeIterator(r, NodeFilter.SHOW_ELEMENT))", "a,a1,b"},
      {"walk(document.createNodeIterator(r, NodeFilter.SHOW_TEXT))", "#text,#text,#text"},
      {"walk(document.createNodeIterator(r, NodeFilter.SHOW_COMMENT | NodeFilter.SHOW_ELEMENT))", "a,a1,#comment,b"},
      {"walk(document.createNodeIterator(r))", "#text,a,a1,#text,#comment,b,#text"},
      {"walk(document.createNodeIterator(r, 1), true)", "b,a,a1"},
      {"walk(document.createNodeIterator(r, -1, {acceptNode: n => n.nodeType === 1 && n.attributes.id === 'a' ? NodeFilter.FILTER_SKIP : 1}))",
       "#text,b,#text"},
      {"walk(document.createNodeIterator(r, 1, {acceptNode: n => n.attributes.id === 'a' ? NodeFilter.FILTER_REJECT : 1}))",
       "a1,b"},
      {"walk(document.createNodeIterator(r, 1, n => 2))", "a,a1,b"},
      {"walk(document.createNodeIterator(r, 1, {acceptNode: () => 'x'}))", ""},
      {"walk(document.createNodeIterator(document.getElementById('b'), 1))", ""},
      {"[...document.createNodeIterator(r, 1)].map(name).join()", "a,a1,b"},
  };
  for (const row& c : rows) EXPECT_EQ(page.eval(c.script), c.expected) << c.script;
}

TEST(NodeIteratorClass, Members) {
  scripted_page page(walk_markup);
  define_walk_helpers(page);
  page.eval("var f = {acceptNode: () => 1}, it = document.createNodeIterator(r, 1, f);");
  // One iterator is used up across the first three rows: a and a1 in the second, b and then null
  // in the third, so their order matters. An exception thrown by acceptNode reaches the caller of
  // nextNode.
  expect_evals(page, {
      {"String(it) + ' ' + (it.filter === f) + ' ' + it.whatToShow + ' ' + it.referenceNode + ' ' + (it.root === r)",
       "[object NodeIterator] true 1 null true"},
      {"name(it.nextNode()) + name(it.referenceNode) + name(it.next().value)", "aaa1"},
      {"var same = it[Symbol.iterator](); (same === it) + ' ' + name(same.nextNode()) + ' ' + it.nextNode()",
       "true b null"},
      {"document.createNodeIterator(r).whatToShow", "268435455"},
      {"try { Object.create(Object.getPrototypeOf(it)).nextNode() } catch (e) { e.message }", "NodeIterator was deleted"},
      {"try { document.createNodeIterator(r, 1, {acceptNode() { throw new Error('no') }}).nextNode() } catch (e) {"
       " e.message }",
       "no"},
      {"try { document.createNodeIterator(r, 1, {acceptNode: () => Symbol()}).nextNode() } catch (e) { e.message }",
       "int expected"},
      {"try { document.createNodeIterator(5) } catch (e) { e.message }", "Node was deleted"},
      {"var other = document.createHTMLDocument('x'); other.body.appendChild(other.createElement('em'));"
       "walk(document.createNodeIterator(other.body, 1))",
       "em"},
  });
}

// Nodes a filter moves elsewhere, or removes, never lead the walk out of its root.
TEST(NodeIteratorClass, FilterThatMovesNodesStaysInsideTheRoot) {
  scripted_page page(walk_markup);
  define_walk_helpers(page);
  // In the first row the filter accepts a after moving it out of r, so the walk ends there and b
  // is not reached. The second row needs that move: out now holds o1 and a, and the script moves a
  // back between two steps.
  expect_evals(page, {
      {"var out = document.getElementById('out');"
       "walk(document.createNodeIterator(r, 1, {acceptNode: n => (n.attributes.id === 'a' && out.appendChild(n), 1)}))",
       "a"},
      {"var it = document.createNodeIterator(out, 1); it.nextNode(); it.nextNode().attributes.id + ' ' +"
       " (r.appendChild(document.getElementById('a')), it.nextNode())",
       "a null"},
  });
}

}  // namespace
