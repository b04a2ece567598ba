// Generated content kept up to date: ::before and ::after texts that a restyle changes reach
// the paragraph laying them out, a paragraph answers for the nodes of its flow, and a ::marker
// lays out as text whatever flow its rules give.
#include <gtest/gtest.h>

#include <string>

#include "html/dom/element.h"
#include "html/layout/box_tree_dump.h"
#include "html/layout/layout_fixture.h"
#include "html/layout/layout_kind.h"
#include "html/layout/text_block.h"
#include "html/markup/attribute_names.h"
#include "html/style/css_content.h"
#include "html/style/style.h"

namespace {

// Both elements start in class one, and switching either to two changes its texts: the paragraph
// swaps 'one ' for 'three ' and ' x' for ' yyyy', while the div, which has no rule for class one,
// gains a ::before it did not have. Keep the ids one letter long and directly before class, since
// a test below finds "id=p class=one" by text search.
const std::string generated_content_page =
    "<style>p{margin:0;font:14px 'DejaVu Sans'} p.one::before{content:'one '} p.two::before{content:'three '}"
    "p.one::after{content:' x'} p.two::after{content:' yyyy'} div.two::before{content:'in a div '}</style>"
    "<p id=p class=one>text</p><div id=d class=one>block <b>bold</b></div>";

TEST(GeneratedContent, RestyledBeforeAndAfterTextsReachTheFlow) {
  for (bool after : {false, true}) {
    layout_test::laid_out r = layout_test::lay_out(generated_content_page, 400, 100);
    html::element* p = r.by_id(u"p");
    html::element* g = after ? p->generated()->after.ptr() : p->generated()->before.ptr();
    ASSERT_NE(g, nullptr);
    g->get_style(r.view.ptr());
    ASSERT_TRUE(g->generated() && g->generated()->generated_text);
    tool::ustring old_text = g->generated()->generated_text->get_text();
    ASSERT_TRUE(p->is_text_block());
    // Building the flow first makes the last check meaningful: content_valid has to be true here
    // for the restyle to be what clears it.
    html::text_block::flow_of(*p, r.view.ptr());
    auto& flow = static_cast<html::text_block_layout_data&>(*p->layout);
    ASSERT_TRUE(flow.content_valid);
    // The class changes the content: the paragraph laying the box out drops its flow.
    p->set_attribute(html::attribute::id_class, u"two", r.view.ptr());
    // Only styles are resolved here, the paragraph's before that of its generated element. Running
    // layout as well could rebuild the flow and hide the dropped state. The flow reference also
    // relies on p->layout staying the same object.
    p->get_style(r.view.ptr());
    g->get_style(r.view.ptr());
    EXPECT_FALSE(g->generated()->generated_text->get_text() == old_text);
    EXPECT_FALSE(flow.content_valid);
  }
}

// An inline element inside a paragraph, with generated texts of its own.
const std::string generated_inline_page =
    "<style>p{margin:0;font:14px 'DejaVu Sans'} b.one::before{content:'A '} b.two::before{content:'BBBB '}"
    "b.one::after{content:' z'} b.two::after{content:' wwww'}</style><p>text <b id=b class=one>bold</b> end</p>";

// Compares a page restyled in place with the same markup loaded already in class two. The cases
// cover a paragraph's texts replaced, a block gaining one, and an inline element whose texts sit
// inside its parent's paragraph.
TEST(GeneratedContent, RestyledTextsLayOutAsAFreshPageDoes) {
  const struct {
    const std::string& page;
    const char16_t* id;
  } cases[] = {{generated_content_page, u"p"}, {generated_content_page, u"d"}, {generated_inline_page, u"b"}};
  for (const auto& [page, id] : cases) {
    layout_test::laid_out r = layout_test::lay_out(page, 400, 100);
    r.view->on_idle();
    std::string before = box_tree::dump(r.view.ptr(), r.doc.ptr());
    r.by_id(id)->set_attribute(html::attribute::id_class, u"two", r.view.ptr());
    r.view->on_idle();
    // For the id p, from is "id=p class=", and the three extra characters replaced are "one". A
    // page without that exact text makes find return npos, and replace then throws.
    std::string changed = page, from = std::string("id=") + char(id[0]) + " class=";
    changed.replace(changed.find(from + "one"), from.size() + 3, from + "two");
    std::string now = box_tree::dump(r.view.ptr(), r.doc.ptr());
    // Without this check, a restyle that changed nothing could go unnoticed if the fresh page
    // ignored the class too.
    EXPECT_NE(now, before);
    EXPECT_EQ(now, layout_test::lay_out(changed, 400, 100).dump) << char(id[0]);
  }
  // The stored dump catches a mistake that restyled and fresh layouts share, which comparing them
  // with each other cannot.
  EXPECT_EQ(box_tree::compare_with_file("generated_content_texts", layout_test::lay_out(generated_content_page, 400, 100).dump), "");
}

TEST(GeneratedContent, AParagraphAnswersForTheNodesOfItsFlow) {
  layout_test::laid_out r = layout_test::lay_out(generated_content_page, 400, 100);
  html::element* p = r.by_id(u"p");
  ASSERT_TRUE(p->is_text_block());
  html::element* before = p->generated()->before.ptr();
  ASSERT_NE(before, nullptr);
  struct row {
    const char* what;
    html::node* wanted;
    bool answer;
  } rows[] = {{"its ::before", before, true}, {"its text", p->get_first_child(), true},
              {"another paragraph's node", r.by_id(u"d"), false}};
  for (const row& c : rows) {
    // The test accepts one exact node, so the answer tells whether the paragraph offered that node
    // from its flow.
    auto test = [&](html::node* n) { return n == c.wanted; };
    html::generated_content_ctx ctx{r.view.ptr(), test};
    EXPECT_EQ(p->update_generated_content(ctx), c.answer) << c.what;
  }
  // An element that is not a paragraph answers for its own content texts only.
  auto any = [](html::node*) { return true; };
  // This test accepts whatever it is given, so a false answer cannot come from a mismatch.
  html::generated_content_ctx ctx{r.view.ptr(), any};
  EXPECT_FALSE(r.doc->update_generated_content(ctx));
}

TEST(GeneratedContent, AMarkerLaysOutAsText) {
  layout_test::laid_out r = layout_test::lay_out(
      "<style>li::marker{display:block;flow:horizontal;color:red}</style><ul><li id=l>item</li></ul>", 400, 100);
  html::element* li = r.by_id(u"l");
  html::element* marker = li->get_marker_element();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->get_layout_parent(), li);
  const html::style* s = marker->get_style(r.view.ptr());
  // The rules ask for a block with a horizontal flow, yet the computed style must already say
  // text, before any layout of the marker is requested.
  EXPECT_EQ(s->flow, html::kind_text);
  EXPECT_TRUE(s->flow_template.is_undefined());
  marker->ensure_layout(r.view.ptr());
  EXPECT_TRUE(marker->is_text_block());
}

}  // namespace

namespace {

// The line texts of a page's dump, one a line.
std::string line_texts(const std::string& dump) {
  std::string out;
  // Takes the first quoted string after each " chars " mark, so a text holding a double quote
  // would be cut there. A dump without marks gives an empty string.
  for (size_t at = dump.find(" chars "); at != std::string::npos; at = dump.find(" chars ", at + 1)) {
    size_t open = dump.find('"', at), close = dump.find('"', open + 1);
    out += dump.substr(open + 1, close - open - 1) + "\n";
  }
  return out;
}

TEST(GeneratedContent, ContentListsJoinTheirItems) {
  const struct {
    const char* content;
    const char* shown;
  } rows[] = {
      {"\"[\" attr(title) \"]\"", "[tip]x"},
      {"attr(title) \": \" attr(lang)", "tip: dex"},
      {"\"<\" parent-attr(data-n) \">\"", "<7>x"},
      {"'a' 'b' 'c'", "abcx"},
      {"attr(data-none) \"!\"", "!x"},
  };
  // Each expected line ends in the paragraph's own x: "tip", ": " and "de" followed by x read
  // "tip: dex". A missing attribute adds nothing, leaving "!x".
  for (const auto& r : rows) {
    std::string page = std::string("<style>p{margin:0;font:14px 'DejaVu Sans'} p::before{content:") + r.content +
                       "}</style><div data-n=7><p title=tip lang=de>x</p></div>";
    // The single newline also requires that content and text share one line.
    EXPECT_EQ(line_texts(layout_test::lay_out(page, 400, 100).dump), std::string(r.shown) + "\n") << r.content;
  }
}

TEST(GeneratedContent, QuotationsShowTheirMarks) {
  std::string page = "<p style='margin:0'>said <q>hi <q>you</q></q>.</p>";
  // The outer quotation takes double marks and the nested one single marks, all on the paragraph's
  // one line.
  EXPECT_EQ(line_texts(layout_test::lay_out(page, 400, 100).dump), "said \u201Chi \u2018you\u2019\u201D.\n");
}

}  // namespace
