// The six fragment modes: markup parsed into or around an element of a document.
#include <gtest/gtest.h>

#include <string>

#include "html/dom/document.h"
#include "html/dom/dom_fixture.h"
#include "html/dom/tree_invariants.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"

namespace {

// What one call of parse_into leaves behind. The result is "null" when the handle is empty after
// the parse.
struct fragment_run {
  std::string tree;
  std::string result;  // the element the handle names afterwards
  bool ok = false;
  std::string view_log;
};

// Builds a fresh document for each call, so cases cannot affect one another, and parses the markup
// at the element with the id given as target. The name "loose" stands for a new paragraph that has
// no parent. The element handle is both input and output: parse_fragment may point it at another
// element, which is described afterwards.
fragment_run parse_into(const std::string& markup, int mode, int index = 0, const char* target = "b") {
  html::init_name_registries(true);
  tool::handle<html::document> doc(new html::document(u"http://x/f.htm", html::tag::id_html));
  html::element_handle root = dom_test::build_element("div#c(p#a(\"1\") p#b(\"2\"))");
  doc->append_child(root, nullptr);
  tool::handle<dom_test::recording_view> v(new dom_test::recording_view());
  html::element_handle e = std::string(target) == "loose" ? dom_test::build_element("p") : dom_test::by_id(root.ptr(), target);
  html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size()), "m", false);
  fragment_run run;
  run.ok = html::parse_fragment(v.ptr(), in, doc.ptr(), e, mode, index);
  run.tree = dom_test::describe(root.ptr());
  run.result = e ? dom_test::describe(e.ptr()) : "null";
  run.view_log = v->take();
  // Checked after a refused parse as well, so a failing mode must leave the tree sound too.
  EXPECT_TRUE(dom_test::tree_is_sound(doc.ptr()));
  return run;
}

struct mode_case {
  int mode, index;
  const char* tree;
  const char* result;
};

TEST(ParseFragment, each_mode_places_the_nodes_and_names_an_element) {
  const std::string markup = "<i>x</i><u>y</u>";
  // The handle keeps naming the container for replace_content. It names the first new element for
  // insert_at and insert_after, and the last one for append_content, replace_element and
  // insert_before. The index matters to insert_at: 0 is before the text "2", 1 is after it, and
  // INT32_MIN acts like 0.
  const mode_case cases[] = {
      {html::replace_content, 0, "div#c(p#a(\"1\") p#b(i(\"x\") u(\"y\")))", "p#b(i(\"x\") u(\"y\"))"},
      {html::insert_at, 0, "div#c(p#a(\"1\") p#b(i(\"x\") u(\"y\") \"2\"))", "i(\"x\")"},
      {html::insert_at, INT32_MIN, "div#c(p#a(\"1\") p#b(i(\"x\") u(\"y\") \"2\"))", "i(\"x\")"},
      {html::insert_at, 1, "div#c(p#a(\"1\") p#b(\"2\" i(\"x\") u(\"y\")))", "i(\"x\")"},
      {html::append_content, 0, "div#c(p#a(\"1\") p#b(\"2\" i(\"x\") u(\"y\")))", "u(\"y\")"},
      {html::replace_element, 0, "div#c(p#a(\"1\") i(\"x\") u(\"y\"))", "u(\"y\")"},
      {html::insert_before, 0, "div#c(p#a(\"1\") i(\"x\") u(\"y\") p#b(\"2\"))", "u(\"y\")"},
      {html::insert_after, 0, "div#c(p#a(\"1\") p#b(\"2\") i(\"x\") u(\"y\"))", "i(\"x\")"},
  };
  for (const mode_case& c : cases) {
    fragment_run r = parse_into(markup, c.mode, c.index);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.tree, c.tree) << "mode " << c.mode << " at " << c.index;
    EXPECT_EQ(r.result, c.result) << "mode " << c.mode << " at " << c.index;
  }
  // The number 6 belongs to none of the modes and is refused.
  EXPECT_FALSE(parse_into(markup, 6).ok);
  EXPECT_FALSE(parse_into(markup, html::insert_after, 0, "loose").ok) << "no parent to insert into";
}

// The element refreshed is the one whose children change: p#b itself when its content is replaced,
// but its parent div#c when nodes are inserted after it. The refresh has to come directly before
// the update in the log.
TEST(ParseFragment, asks_the_view_to_refresh_the_container) {
  fragment_run r = parse_into("<i>x</i>", html::replace_content);
  EXPECT_NE(r.view_log.find("refresh p#b 3; update p#b 5"), std::string::npos) << r.view_log;
  r = parse_into("<i>x</i>", html::insert_after);
  EXPECT_NE(r.view_log.find("refresh div#c 1; update div#c 5"), std::string::npos) << r.view_log;
}

TEST(ParseFragment, nodes_never_leave_the_container_and_keep_their_order) {
  // Stray end tags cannot close the container; fostered text goes before its table and the
  // nodes after the table still follow it.
  fragment_run r = parse_into("</div></p><i>x", html::replace_content);
  // The i element is still open when the markup ends, and it is kept with its text.
  EXPECT_EQ(r.tree, "div#c(p#a(\"1\") p#b(i(\"x\")))");
  // The target is the first paragraph, so p#b follows the place of insertion. A node that strayed
  // to the end of the div would show up behind it.
  r = parse_into("<table>t</table>z", html::insert_after, 0, "a");
  EXPECT_EQ(r.tree, "div#c(p#a(\"1\") \"t\" table \"z\" p#b(\"2\"))");
  // The first tokens of a fragment are ordinary: an html start tag is an element.
  r = parse_into("<html>h", html::append_content);
  EXPECT_EQ(r.tree, "div#c(p#a(\"1\") p#b(\"2\" html(\"h\")))");
}

}  // namespace
