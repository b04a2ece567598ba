// The rendered-tree walk on a laid-out page: both directions, skip and accept tests, a resumed
// walk that passes over what it last yielded, generated content visited and the walk's end
// putting it back to its start; and the text block that holds a node.
#include "html/dom/node_walker.h"

#include <gtest/gtest.h>

#include <string>

#include "dom_fixture.h"
#include "element_fixture.h"
#include "html/dom/rendered_tree.h"
#include "html/layout/layout_fixture.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"

namespace html {
namespace {

const char* const walker_page =
    "<style>#g::before { content: 'x'; display: block }</style>"
    "<div id=r><p id=a><b id=a1>one</b></p><div id=g><p id=g1>two</p></div><ul id=l><li id=l1>i</li></ul></div>"
    "<p id=after>three</p>";

std::string walker_label(element* e) {
  std::string id = dom_test::utf8(e->attributes.get(attribute_id_of_cstr("id")).to_slice());
  return id.empty() ? dom_test::label(e) : id;
}

bool accepts_paragraph(void*, element* e) { return e->tag_id() == tag::id_p; }
bool skips_list(void*, element* e) { return e->tag_id() == tag::id_ul; }

std::string walk_rendered(node_walker& w, const char* pass_after = "") {
  return element_fixture::walk_labels(w, walker_label, pass_after);
}

TEST(NodeWalker, WalksRenderedDescendantsBothWays) {
  layout_test::laid_out page_doc = layout_test::lay_out(walker_page, 400, 300);
  element* root = page_doc.by_id(u"r");
  ASSERT_NE(root, nullptr);
  struct {
    const char* name;
    bool forward;
    node_walker::predicate accept, skip;
    const char* pass_after;
    const char* expected;
  } cases[] = {
      {"forward, generated content included", true, nullptr, nullptr, "", "a a1 g ::before g1 l l1"},
      {"backward mirrors through last children", false, nullptr, nullptr, "", "l l1 g g1 ::before a a1"},
      {"accept enters what it refuses", true, accepts_paragraph, nullptr, "", "a g1"},
      {"skip passes over without entering", true, nullptr, skips_list, "", "a a1 g ::before g1"},
      {"a resumed step passes over the last yielded", true, nullptr, nullptr, "g", "a a1 g l l1"},
  };
  for (const auto& c : cases) {
    node_walker w(root, c.forward, c.accept, c.skip);
    std::string got = walk_rendered(w, c.pass_after);
    // The generated box has no id: its label is the tag name with its pseudo name.
    EXPECT_EQ(got.find("after"), std::string::npos) << c.name << ": left the root";
    EXPECT_EQ(got, c.expected) << c.name;
    EXPECT_EQ(w.state, node_walker::not_started) << c.name;
    // The end put the walk back to its start: the next walk is the same walk.
    EXPECT_EQ(walk_rendered(w, c.pass_after), c.expected) << c.name << ": again";
  }
}

TEST(NodeWalker, StartsAfterAPresetElementAndStaysBelowTheRoot) {
  layout_test::laid_out page_doc = layout_test::lay_out(walker_page, 400, 300);
  element* root = page_doc.by_id(u"r");
  node_walker w(root, true);
  w.current = page_doc.by_id(u"g1");
  EXPECT_EQ(walk_rendered(w), "l l1");
  EXPECT_EQ(rendered_tree::next_skipping(page_doc.by_id(u"l1"), root), nullptr);
  EXPECT_EQ(rendered_tree::prev_skipping(page_doc.by_id(u"a"), root), nullptr);
  EXPECT_EQ(rendered_tree::next(root, root), page_doc.by_id(u"a"));
}

TEST(ContainingTextBlock, IsTheNearestInlineFlowAboveTheNode) {
  layout_test::laid_out page_doc = layout_test::lay_out(
      "<div id=r><p id=p><b id=b><i id=i>deep</i></b></p><div id=d><p id=q>x</p></div>"
      "<ul id=u><li id=li>item</li></ul><span id=s style='display:inline-block'><em id=em>ib</em></span></div>",
      400, 300);
  struct {
    const char* name;
    node* n;
    const char* expected;
  } cases[] = {
      {"text inside inline elements", page_doc.by_id(u"i")->child(0).ptr(), "p"},
      {"an inline element", page_doc.by_id(u"b"), "p"},
      {"a list item's text", page_doc.by_id(u"li")->child(0).ptr(), "li"},
      {"inside an inline block", page_doc.by_id(u"em"), "s"},
      {"a block of blocks", page_doc.by_id(u"q"), ""},
  };
  for (const auto& c : cases) {
    element* b = c.n->containing_text_block();
    EXPECT_EQ(b ? walker_label(b) : "", c.expected) << c.name;
  }
}

}  // namespace
}  // namespace html
