// Ranges written out for copying: markup between two bookmarks with and without the fragment
// markers (where the enclosing tags go, balanced output, comments, raw text, void elements, a
// range inside one text), table cells, the copied text with its white-space rules, the range
// callbacks of node output, and declaration lists as CSS text.
#include "html/layout/range_markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/dom/dom_fixture.h"
#include "html/dom/range_emission.h"
#include "html/markup/ostream.h"
#include "html/markup/tags.h"
#include "html/style/style_prop_list.h"
#include "layout_fixture.h"
#include "tool/value/value.h"

namespace {

using layout_test::caret_place;

struct range_place {
  std::vector<int> path;  // from the element "r"
  int32_t pos;
  bool after;
};

html::bookmark place_in(html::element* root, const range_place& p) {
  html::node* n = root;
  for (int i : p.path) n = n->get_child_nodes_slice()[size_t(i)].ptr();
  return caret_place(n, p.pos, p.after);
}

std::string html_of(html::element* root, const range_place& s, const range_place& e, bool markers) {
  html::ostream_8 out;
  html::range_to_html(out, place_in(root, s), place_in(root, e), markers ? root->get_owner_document() : nullptr);
  return std::string(reinterpret_cast<const char*>(out.buffer.data()), out.buffer.length());
}

struct range_html_case {
  const char* name;
  const char* markup;  // the content of the element "r"
  range_place start, end;
  bool markers;
  const char* expected;
};

TEST(RangeToHtml, MarkersAndEnclosingTagsFollowWhereTheRangeStartsAndEnds) {
  const char* inline_markup = "<p>ab<b>cd</b>ef</p>";
  const range_html_case cases[] = {
      {"inside a text: enclosing tags before the start marker", inline_markup, {{0, 0}, 1, false}, {{0, 2}, 1, false}, true,
       "<p><!--StartFragment-->b<b>cd</b>e<!--EndFragment--></p>"},
      {"inside a nested text", inline_markup, {{0, 1, 0}, 1, false}, {{0, 2}, 1, false}, true,
       "<p><b><!--StartFragment-->d</b>e<!--EndFragment--></p>"},
      {"at the start of a nested text: its tags after the marker", inline_markup, {{0, 1, 0}, 0, false}, {{0, 2}, 1, false},
       true, "<p><!--StartFragment--><b>cd</b>e<!--EndFragment--></p>"},
      {"ending at the end of a nested text: its tags before the marker", inline_markup, {{0, 0}, 1, false},
       {{0, 1, 0}, 1, true}, true, "<p><!--StartFragment-->b<b>cd</b><!--EndFragment--></p>"},
      {"ending inside a nested text: its tags after the marker", inline_markup, {{0, 0}, 1, false}, {{0, 1, 0}, 1, false},
       true, "<p><!--StartFragment-->b<b>c<!--EndFragment--></b></p>"},
      {"a whole element: its tags inside the markers", inline_markup, {{0}, 0, false}, {{0}, 2, true}, true,
       "<!--StartFragment--><p>ab<b>cd</b>ef</p><!--EndFragment-->"},
      {"the start after the end is swapped", inline_markup, {{0, 2}, 1, false}, {{0, 0}, 1, false}, true,
       "<p><!--StartFragment-->b<b>cd</b>e<!--EndFragment--></p>"},
      {"without a context: no markers and no tags of the common ancestor", inline_markup, {{0, 0}, 1, false},
       {{0, 2}, 1, false}, false, "b<b>cd</b>e"},
      {"inside one text: the characters up to the last before the end", inline_markup, {{0, 0}, 0, false}, {{0, 0}, 1, true},
       true, "<!--StartFragment-->ab<!--EndFragment-->"},
      {"one character", inline_markup, {{0, 0}, 1, false}, {{0, 0}, 1, true}, false, "b"},
      {"escaped text, a void element and an empty attribute", "<p>a&lt;&amp;\"'<br>x<input disabled>y</p>", {{0}, 0, false},
       {{0}, 4, true}, false, "<p>a&lt;&amp;&quot;'<br/>x<input disabled/>y</p>"},
      {"a comment's less-than sign escaped", "<p>a<!--x<y-->b</p>", {{0}, 0, false}, {{0}, 2, true}, false,
       "<p>a<!--x&lt;y-->b</p>"},
      {"a range ending inside a comment closes it first", "<p>a<!--xy-->b</p>", {{0, 0}, 0, false}, {{0, 1}, 1, false},
       true, "<p><!--StartFragment-->a<!--x--><!--EndFragment--></p>"},
      {"a range starting inside a comment leaves its text out", "<p>a<!--xy-->b</p>", {{0, 1}, 1, false}, {{0}, 2, true},
       false, "b"},
      {"raw text unescaped", "<div><script>if(a<b)f()</script></div>", {{0}, 0, false}, {{0}, 0, true}, false,
       "<div><script>if(a<b)f()</script></div>"},
  };
  for (const range_html_case& c : cases) {
    std::string markup = std::string("<div id=r>") + c.markup + "</div>";
    layout_test::laid_out page = layout_test::load(markup, 400, 200);
    html::element* root = page.by_id(u"r");
    ASSERT_NE(root, nullptr) << c.name;
    EXPECT_EQ(html_of(root, c.start, c.end, c.markers), c.expected) << c.name;
  }
}

TEST(RangeToHtml, InvalidBookmarksGiveTheMarkersAlone) {
  layout_test::laid_out page = layout_test::load("<div id=r><p>ab</p></div>", 400, 200);
  html::element* root = page.by_id(u"r");
  html::ostream_8 out;
  html::range_to_html(out, html::bookmark(), root->make_end_position(), root);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.buffer.data()), out.buffer.length()),
            "<!--StartFragment--><!--EndFragment-->");
}

TEST(CellsToHtml, RowsOpenWhereTheCellsRowChanges) {
  layout_test::laid_out page =
      layout_test::load("<table id=r><tr><td>1</td><td>2</td></tr><tr><td>3</td><td>4</td></tr></table>", 400, 200);
  html::element* table = page.by_id(u"r");
  html::element_list all, cells;
  std::vector<html::element*> todo{table};
  while (!todo.empty()) {
    html::element* e = todo.back();
    todo.pop_back();
    if (e->tag_id() == html::tag::id_td) all.push(e);
    for (size_t k = e->children.length(); k-- > 0;)
      if (e->children[k]->is_element()) todo.push_back(static_cast<html::element*>(e->children[k].ptr()));
  }
  for (const char16_t* text : {u"1", u"2", u"4"})
    for (const html::element_handle& cell : all)
      if (cell->get_text() == tool::ustring(text)) cells.push(cell);
  ASSERT_EQ(cells.length(), 3u);
  html::ostream_w out;
  html::cells_to_html(out, cells.to_slice());
  EXPECT_EQ(dom_test::utf8(out.buffer.to_slice()),
            "<table><!--StartFragment--><tr><td>1</td><td>2</td></tr><tr><td>4</td></tr><!--EndFragment--></table>");
}

struct range_text_case {
  const char* name;
  const char* markup;
  const char* expected;
};

TEST(RangeToText, CopiedTextFollowsWhiteSpaceAndBlocks) {
  const range_text_case cases[] = {
      {"a paragraph ends with one line break, spaces collapse", "<p>a  b\n c</p>", "a b c\r\n"},
      {"pre keeps spaces, line feeds become CR LF", "<pre>a  b\nc</pre>", "a  b\r\nc\r\n"},
      {"pre-wrap keeps them too", "<p style=\"white-space:pre-wrap\">a \n b</p>", "a \r\n b\r\n"},
      {"BR breaks the line", "<p>x<br>y</p>", "x\r\ny\r\n"},
      {"blocks in a row", "<p>a</p>\n<p>b</p>", "a\r\nb\r\n"},
      {"hidden text is left out", "<p>a<span style=\"display:none\">x</span>b</p>", "ab\r\n"},
  };
  for (const range_text_case& c : cases) {
    layout_test::laid_out page = layout_test::load(std::string("<div id=r>") + c.markup + "</div>", 400, 200);
    html::element* root = page.by_id(u"r");
    ASSERT_NE(root, nullptr) << c.name;
    html::ostream_w out;
    html::element_list children;
    for (const html::node_handle& n : root->children)
      if (n->is_element()) children.push(static_cast<html::element*>(n.ptr()));
    html::range_to_text(page.view.ptr(), out, children[0]->make_start_position(), children.last()->make_end_position());
    EXPECT_EQ(dom_test::utf8(out.buffer.to_slice()), c.expected) << c.name;
  }
}

TEST(RangeToText, InsideOneTextAndInvalidBookmarks) {
  layout_test::laid_out page = layout_test::load("<div id=r><p>abc  d</p></div>", 400, 200);
  html::node* text = dom_test::node_at(page.by_id(u"r"), {0, 0});
  html::ostream_w out;
  html::range_to_text(page.view.ptr(), out, caret_place(text, 1, false), caret_place(text, 4, true));
  EXPECT_EQ(dom_test::utf8(out.buffer.to_slice()), "bc ");
  html::ostream_w none;
  html::range_to_text(page.view.ptr(), none, html::bookmark(), caret_place(text, 2, false));
  EXPECT_TRUE(none.buffer.is_empty());
  html::ostream_w both;
  html::element_list list;
  list.push(page.by_id(u"r"));
  list.push(page.by_id(u"r"));
  html::elements_to_text(page.view.ptr(), both, list.to_slice());
  EXPECT_EQ(dom_test::utf8(both.buffer.to_slice()), "abc d\r\n\r\nabc d\r\n\r\n");
}

TEST(RangeEmission, CallbacksRunWhereTheOutputPassesTheBookmarks) {
  layout_test::laid_out page = layout_test::load("<div id=r><p>ab<b>c</b><i></i></p></div>", 400, 200);
  auto* p = static_cast<html::element*>(dom_test::node_at(page.by_id(u"r"), {0}));
  html::ostream_8 out;
  html::range_emission_ctx range;
  range.on_start = [&] { out.write_literal("["); };
  range.on_end = [&] { out.write_literal("]"); };
  struct emission_case {
    const char* name;
    html::bookmark start, end;
    const char* expected;
  };
  html::node* ab = dom_test::node_at(p, {0});
  html::node* c = dom_test::node_at(p, {1, 0});
  html::node* i = dom_test::node_at(p, {2});
  const emission_case cases[] = {
      {"inside texts, before and after a unit", caret_place(ab, 1, false), caret_place(c, 0, true), "<p>a[b<b>c]</b><i></i></p>"},
      {"element edges: the end position after the end tag", p->make_start_position(), i->make_end_position(), "[<p>ab<b>c</b><i></i>]</p>"},
      {"a position at a text's length never fires", caret_place(ab, 2, false), p->make_end_position(), "<p>ab<b>c</b><i></i></p>]"},
  };
  for (const emission_case& ec : cases) {
    out.buffer.resize(0);
    range.start = ec.start;
    range.end = ec.end;
    p->emit_html(out, &range);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.buffer.data()), out.buffer.length()), ec.expected) << ec.name;
  }
  range.on_start = nullptr;
  range.start = p->make_start_position();
  EXPECT_THROW(p->emit_html(out, &range), std::bad_function_call);
}

TEST(StylePropList, CssTextListsTheDeclarationsInOrder) {
  tool::handle<html::style_prop_list> list(new html::style_prop_list());
  EXPECT_TRUE(list->to_css_text().is_empty());
  list->set_property(6, tool::value::make_symbol(tool::wchars(u"red")), html::style_prop_list::normal);
  list->set_property(44, tool::value::make_length(12, tool::value::unit_px), html::style_prop_list::normal);
  EXPECT_EQ(dom_test::utf8(list->to_css_text().to_slice()), "color: red; width: 12px; ");
}

}  // namespace
