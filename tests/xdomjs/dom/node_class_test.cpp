// The Node, Text and Comment classes as scripts see them: surfaces, navigation, text, removal
// and re-attachment, comparison, and the placeholder nodes of the prototypes.
#include <gtest/gtest.h>

#include "xdomjs/script_view_fixture.h"

namespace {

using script_test::expect_evals;
using script_test::scripted_page;

// Checks what scripts observe on nodes by evaluating expressions in a page and comparing their
// results as strings. Each test loads its own page, defines a few globals with page.eval and then
// runs a table of rows against them. The globals and the tree live on from row to row, so a row
// may rely on what an earlier one declared or changed, and reordering rows can break later ones.
// Since join() prints null as nothing, expected strings with bare commas stand for null results.
const char* tree_markup =
    "<html><body><div id=main class='a b'>x<!--c--><p id=p1>one</p><p id=p2>two</p></div>"
    "<div id=other></div></body></html>";

TEST(NodeClass, Surfaces) {
  scripted_page page(tree_markup);
  // The flags helper condenses a property descriptor to enumerable, configurable and writable,
  // with 'accessor' in the last place when the descriptor has no writable field. A plain method
  // such as remove thus gives "false,true,true", and a getter such as firstChild
  // "false,true,accessor".
  page.eval("var main = document.getElementById('main'), text = main.firstChild, comment = text.nextSibling;"
            "function flags(o, name) { const d = Object.getOwnPropertyDescriptor(o, name);"
            "  return [d.enumerable, d.configurable, 'writable' in d ? d.writable : 'accessor'].join(); }");
  // The name lists and counts pin the exact surface, so adding a member to a prototype means
  // updating its row here. The later rows separate two kinds of nodeless object: one built with
  // new throws "Node was deleted" as soon as it is read, while Node.prototype answers reads with
  // placeholder values such as null and an empty list.
  expect_evals(page, {
      {"Object.getOwnPropertyNames(Node.prototype).slice(0, 4).join()", "firstChild,lastChild,childNodes,nextSibling"},
      {"Object.getOwnPropertyNames(Node.prototype).length", "39"},
      {"Object.getOwnPropertySymbols(Node.prototype).length", "1"},
      {"Object.getOwnPropertyNames(Node).join()",
       "length,name,prototype,ELEMENT_NODE,ATTRIBUTE_NODE,TEXT_NODE,CDATA_SECTION_NODE,PROCESSING_INSTRUCTION_NODE,"
       "COMMENT_NODE,DOCUMENT_NODE,DOCUMENT_TYPE_NODE,DOCUMENT_FRAGMENT_NODE,commonParent"},
      {"Object.getOwnPropertyNames(Text.prototype).join()", "data,length,wholeText,constructor"},
      {"Object.getOwnPropertyNames(Comment.prototype).join()", "data,length,constructor"},
      {"flags(Node.prototype, 'nodeName')", "true,true,accessor"},
      {"flags(Node.prototype, 'firstChild')", "false,true,accessor"},
      {"flags(Node.prototype, 'remove')", "false,true,true"},
      {"flags(Node.prototype, 'TEXT_NODE')", "false,true,false"},
      {"flags(Node, 'TEXT_NODE')", "true,true,false"},
      {"flags(globalThis, 'Node')", "false,true,true"},
      {"flags(Node, 'prototype')", "false,false,false"},
      {"Object.getPrototypeOf(Text.prototype) === Node.prototype && "
       "Object.getPrototypeOf(Node.prototype) === Object.prototype",
       "true"},
      {"Object.prototype.toString.call(text) + ' ' + String(comment)", "[object Text] Comment"},
      {"String(main)", "Element(div#main.a.b)"},
      {"try { Node() } catch (e) { e.message }", "must be called with new"},
      {"try { new Node().firstChild } catch (e) { e.message }", "Node was deleted"},
      {"try { new Text('x').data } catch (e) { e.message }", "Node was deleted"},
      {"class MyText extends Text {}; Object.getPrototypeOf(new MyText()) === MyText.prototype", "true"},
      {"Node.prototype.firstChild + ' ' + Node.prototype.childNodes.length", "null 0"},
      {"Node.prototype.nodeName + ' ' + Text.prototype.wholeText + '|'", "#comment |"},
      {"try { Text.prototype.data } catch (e) { e.message }", "Node was deleted"},
      {"try { Object.getOwnPropertyDescriptor(Node.prototype, 'nodeName').get.call(undefined) } catch (e) { e.message }",
       "Node was deleted"},
  });
}

TEST(NodeClass, NavigationAndKinds) {
  scripted_page page(tree_markup);
  page.eval("var main = document.getElementById('main'), text = main.firstChild, comment = text.nextSibling;");
  // The main element holds four children: the text x, the comment and two paragraphs. Each read of
  // childNodes gives a new list, yet the nodes in it keep their identity, so scripts may compare
  // nodes but not lists. A node does not contain itself, and the common parent of a node with
  // itself is its parent, not the node. An element's nodeValue is an empty string, which is why
  // "xc||" shows nothing between the bars.
  expect_evals(page, {
      {"[text.nodeType, comment.nodeType, main.nodeType, document.nodeType].join()", "3,8,1,9"},
      {"[text.nodeName, comment.nodeName, main.nodeName].join()", "#text,#comment,div"},
      {"[text.nodeIsText, comment.nodeIsComment, main.nodeIsElement, document.nodeIsElement].join()",
       "true,true,true,false"},
      {"main.firstChild === text && main.lastChild.id === 'p2' && main.lastChild.textContent", "two"},
      {"text.previousSibling === null && comment.previousSibling === text", "true"},
      {"main.childNodes.length + ' ' + (main.childNodes !== main.childNodes)", "4 true"},
      {"main.childNodes[2] === main.childNodes[2]", "true"},
      {"[text.nodeIndex, comment.nodeIndex, main.nodeIndex].join()", "0,1,0"},
      {"text.nodeValue + comment.nodeValue + '|' + main.nodeValue + '|'", "xc||"},
      {"text.parentNode === main && text.parentElement === main && main.isConnected", "true"},
      {"text.ownerDocument === document && document.ownerDocument", "null"},
      {"text.getRootNode() === document", "true"},
      {"main.parentWindow !== null && main.parentWindow === text.parentWindow", "true"},
      {"main.contains(text) + ' ' + text.contains(text) + ' ' + main.contains(null)", "true false false"},
      {"try { main.contains({}) } catch (e) { e.message }", "Node was deleted"},
      {"text.hasChildNodes() + ' ' + main.hasChildNodes()", "false true"},
      {"Node.commonParent(main.lastChild, text) === main", "true"},
      {"Node.commonParent(text, text) === main && Node.commonParent(text, null)", "null"},
      {"comment.data + ' ' + comment.length + ' ' + main.length", "c 1 undefined"},
      {"Object.getOwnPropertyDescriptor(Text.prototype, 'length').get.call(main)", "4"},
  });
}

TEST(NodeClass, TextEditsRemovalAndAttachment) {
  scripted_page page("<html><body><div id=main><p id=p1>a</p><p id=p2>b</p></div><div id=other></div></body></html>");
  page.eval("var main = document.getElementById('main'), p1 = main.firstChild, p2 = main.lastChild,"
            "    other = document.getElementById('other');");
  // Cloning without an argument copies the text as well, hence "a1" for the clone. The ways of
  // taking a node out differ in what is left: remove() clears both parent and root, while
  // remove(true) and detach() clear the parent but keep the node tied to the document. By the
  // first attach row main has lost both paragraphs, so main.firstChild is null there. An explicit
  // undefined is refused, whereas attach() with no argument is accepted and leaves ownerDocument
  // null.
  expect_evals(page, {
      {"p1.firstChild.data = 'A'; p1.textContent", "A"},
      {"p1.firstChild.nodeValue = 'a1'; p1.textContent", "a1"},
      {"p2.textContent = 'B'; p2.firstChild.data", "B"},
      {"Node.prototype.textContent = 'x'; Node.prototype.textContent + '|'", "|"},
      {"var n = p1.cloneNode(); n !== p1 && n.textContent + ' ' + n.parentNode", "a1 null"},
      {"p1.isEqualNode(n) + ' ' + p1.isSameNode(n) + ' ' + p1.isSameNode(p1)", "true false true"},
      {"p1.remove(); [p1.parentNode, p1.getRootNode(), main.childNodes.length].join()", ",,1"},
      {"p2.remove(true); [p2.parentNode, p2.getRootNode() === document].join()", ",true"},
      {"other.detach(); other.parentNode === null && other.isConnected", "true"},
      {"try { main.attach(main.firstChild) } catch (e) { e.message }", "undefined"},
      {"var c = document.createElement('i'); main.appendChild(c); "
       "try { c.attach(main) } catch (e) { e.message }",
       "is already owned"},
      {"try { main.attach(c) } catch (e) { e.message }", "is already owned"},
      {"try { p1.attach(undefined) } catch (e) { e.message }", "Element expected"},
      {"p1.attach(main); p1.ownerDocument === document", "true"},
      {"p1.attach(); p1.ownerDocument", "null"},
  });
}

// The run of text nodes around a text node, in document order; comments and elements end it.
TEST(NodeClass, WholeText) {
  scripted_page page("<html><body><p id=p></p></body></html>");
  // Each string passed to fill becomes a text node of its own and '!' becomes a comment, after the
  // old children are removed. Adjacent text nodes therefore stay separate, which gives wholeText
  // something to join.
  page.eval("var p = document.getElementById('p');"
            "function fill(parts) { while (p.firstChild) p.firstChild.remove(); for (const s of parts) p.appendChild("
            "  s === '!' ? document.createComment('c') : document.createTextNode(s)); }");
  // With a, comment, b, c the run around b is "bc" and the run around a is just "a", as the
  // comment divides them. An empty string still makes a text node, of length 0.
  expect_evals(page, {
      {"fill(['a', 'b', 'c']); p.childNodes[1].wholeText", "abc"},
      {"fill(['a', '!', 'b', 'c']); Array.from(p.childNodes, n => n.nodeName).join()", "#text,#comment,#text,#text"},
      {"p.childNodes[2].wholeText + ' ' + p.childNodes[0].wholeText", "bc a"},
      {"fill(['']); p.firstChild.length", "0"},
  });
}

}  // namespace
