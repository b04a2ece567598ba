// "@debug"'s handlers and element functions: console messages consumed, passed on or passed on
// after a throw; arriving resources as Response objects; identifiers of every element of a real
// page round tripping; children, parents across a frame and the container's number.
#include <gtest/gtest.h>

#include <string>

#include "html/dom/document.h"
#include "html/markup/request.h"
#include "support/source_tree.h"
#include "xdomjs/modules/debug_page.h"
#include "xdomjs/script_window_fixture.h"

namespace {

using script_test::debug_page;

TEST(DebugModule, ConsoleHandlerConsumesPassesOnAndSurvivesThrows) {
  debug_page page;
  EXPECT_EQ(page.eval("var seen = []; var h = (s, v, t) => { seen.push(s + '/' + v + ' ' + t.trim());"
                      " if (t.startsWith('boom')) throw Error('handler failed'); return t.startsWith('eat'); };"
                      "String(D.setConsoleOutputHandler(h))"),
            "undefined");
  EXPECT_EQ(page.eval("D.setConsoleOutputHandler(h) === h"), "true");
  page.eval("console.log('eat me'); console.warn('pass me'); console.log('boom')");
  EXPECT_EQ(page.eval("seen.join('|')"), "3/0 eat me|3/1 pass me|3/0 boom");
  std::string passed = page.view->sink->all();
  EXPECT_EQ(passed.find("eat me"), std::string::npos) << passed;
  EXPECT_NE(passed.find("pass me"), std::string::npos) << passed;
  EXPECT_NE(passed.find("boom"), std::string::npos) << passed;
  EXPECT_NE(passed.find("handler failed"), std::string::npos) << passed;
  EXPECT_EQ(page.eval("[D.setUnhandledExceptionHandler(() => 1), D.setUnhandledExeceptionHandler(() => 1)].join()"), ",");
}

TEST(DebugModule, ResourceHandlerGetsAResponse) {
  debug_page page("<html><body><p id=a></p></body></html>");
  EXPECT_EQ(page.eval("var got = []; D.setResourceArrivalHandler(r => got.push(r instanceof Response && r.request.url))"),
            "true");
  tool::handle<html::request> r(new html::request(tool::chars("http://app/data"), html::request::script_data));
  r->requester = page.doc->find_by_id(u"a");
  page.view->on_request_complete(r.ptr());
  EXPECT_EQ(page.eval("got.join()"), "http://app/data");
}

// Every element by its identifier and by its unique id, in a page of the documentation set.
TEST(DebugModule, IdentifiersOfARealPageRoundTrip) {
  std::string markup = read_file("/usr/share/debian-reference/apa.en.html");
  ASSERT_FALSE(markup.empty()) << "the set-up installs debian-reference-en";
  debug_page page(markup);
  EXPECT_EQ(page.eval("const all = [document, ...document.querySelectorAll('*')];"
                      "const lost = all.filter(e => D.getElementByUID(D.getUIDofElement(e)) !== e ||"
                      " D.getElementByUID(e.uid) !== e).map(e => D.getUIDofElement(e));"
                      "(all.length > 100) + ' ' + all.some(e => e.id) + ' ' + lost.join()"),
            "true true ");
}

TEST(DebugModule, Identifiers) {
  debug_page page(
      "<html><head></head><body><p></p><ul><li></li><li id=a key=k></li><li key=\"it's\"></li>"
      "<li id=b></li></ul></body></html>");
  EXPECT_EQ(page.eval("D.getUIDofElement(document.querySelector('li'))"),
            "html>body:nth-child(2)>ul:nth-child(2)>li:nth-child(1)");
  EXPECT_EQ(page.eval("D.getUIDofElement(document.querySelector('#a'))"),
            "html>body:nth-child(2)>ul:nth-child(2)>li#a[key='k']");
  EXPECT_EQ(page.eval("D.getUIDofElement(document.querySelector('#b'))"),
            "html>body:nth-child(2)>ul:nth-child(2)>li#b:nth-child(4)");
  EXPECT_EQ(page.eval("const q = document.querySelectorAll('li')[2]; D.getUIDofElement(q).slice(-13) + ' ' +"
                      " (D.getElementByUID(D.getUIDofElement(q)) === q)"),
            "[key='it\\'s'] true");
  EXPECT_EQ(page.eval("[3.5, {}, 'no such', '))', null].map(u => D.getElementByUID(u)).join()"), ",,,,");
  EXPECT_EQ(page.eval("[D.getUIDofElement(), D.getUIDofElement(null), D.elementNodes(null), D.nodeParent()].join()"),
            ",,,");
  EXPECT_EQ(page.eval("try { D.getUIDofElement({}) } catch (e) { e.message }"), "Element expected");
  EXPECT_EQ(page.eval("try { D.nodeParent({}) } catch (e) { e.message }"), "Node was deleted");
  EXPECT_EQ(page.eval("const l = D.elementNodes(document.querySelector('ul'));"
                      "(l instanceof ElementList) + ' ' + l.length + ' ' + (l[1].id) + ' ' + [...l].length"),
            "true 4 a 4");
  EXPECT_EQ(page.eval("D.nodeParent(document.querySelector('li')).tagName + ' ' + D.nodeParent(document)"),
            "UL null");
  EXPECT_EQ(page.eval("[D.getElementByUID('html') === document, D.getElementByUID(document.uid) === document, typeof document.uid].join()"), "true,true,number");
  EXPECT_EQ(page.eval("const c = D.containerId(); Number.isInteger(c) && c === D.containerId()"), "true");
}

class DebugModuleWindow : public ScriptWindowFixture {};

// A frame's document: its root's parent is the frame element, which is its container.
TEST_F(DebugModuleWindow, FramesAreParentsAndContainers) {
  open_page("<html><body><frame id=f></frame><script>const f = document.getElementById('f');"
            "const D = evalModule('export * from \"@debug\"');</script></body></html>");
  expect_cases({
      {"f.frame.loadHtml('<html><body><p id=h>h</p><script type=module>import {containerId} from \"@debug\";"
       " document.body.setAttribute(\"cid\", containerId())</script></body></html>', 'h.htm')",
       "true"},
  });
  settle();
  expect_cases({
      {"D.nodeParent(f.frame.document) === f", "true"},
      {"f.frame.document.body.getAttribute('cid') == f.uid", "true"},
      {"D.containerId() != f.uid && D.containerId() === D.containerId()", "true"},
      {"D.getElementByUID(f.uid) === f", "true"},
  });
}

}  // namespace
