// Text blocks: paragraphs laid out through the text flow and shown in the box tree with their
// lines (wrapping, both directions, fallback fonts, white space, alignment, inline boxes,
// floats, padding), and the text block's passes: the cached width pass, vertical alignment of the
// content and the re-classing of elements and anonymous runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "box_tree_dump.h"
#include "html/layout/layout_data.h"
#include "html/layout/text_block.h"
#include "html/markup/tags.h"
#include "layout_fixture.h"
#include "support/strings.h"
#include "support/thread_cpu_time.h"

namespace {

struct text_block_case {
  const char* name;
  const char* markup;
};

TEST(TextBlock, ParagraphsShowTheirLinesInTheBoxTree) {
  const text_block_case cases[] = {
      // Latin wrapping at 200 px, the lines breaking at spaces.
      {"text_wrapping",
       "<p style='width:200px;font:16px DejaVu Sans'>The quick brown fox jumps over the lazy dog and keeps "
       "running far away.</p>"},
      // Right to left: Hebrew and Arabic paragraphs, and Latin with a Hebrew word inside.
      {"text_right_to_left",
       "<p dir=rtl style='width:160px;font:16px DejaVu Sans'>\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD "
       "\u05D6\u05D4 \u05D8\u05E7\u05E1\u05D8 \u05D0\u05E8\u05D5\u05DA</p>"
       "<p style='font:16px DejaVu Sans'>\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645</p>"
       "<p style='font:16px DejaVu Sans'>Hello \u05E9\u05DC\u05D5\u05DD world</p>"},
      // Mixed fonts and sizes in one line; Han and emoji from fallback fonts.
      {"text_mixed_fonts",
       "<p style='font:16px DejaVu Sans'>plain <b>bold</b> <span style='font:24px Liberation Serif'>serif</span> "
       "<code style='font:13px DejaVu Sans Mono'>mono</code></p>"
       "<p style='font:16px DejaVu Sans'>Han \u4E2D\u6587\u5B57 and \U0001F44D\U0001F3FD emoji</p>"},
      // An inline-block among the words is one placeholder on the line; the line grows to it.
      {"text_inline_block",
       "<p style='font:16px DejaVu Sans'>before <span style='display:inline-block;width:40px;height:30px'>"
       "</span> after</p>"},
      // White space: nowrap keeps one line past the width, pre keeps line ends and tabs.
      {"text_white_space",
       "<p style='width:80px;white-space:nowrap;font:16px DejaVu Sans'>never wraps at all</p>"
       "<pre style='font:16px DejaVu Sans Mono;tab-size:4'>a\tb\nline two</pre>"},
      // Alignment, indent and line height.
      {"text_alignment",
       "<p style='width:200px;text-align:center;font:16px DejaVu Sans'>centred words</p>"
       "<p style='width:200px;text-align:justify;font:16px DejaVu Sans'>justified text that runs over two lines "
       "here</p>"
       "<p style='width:200px;text-indent:30px;line-height:30px;font:16px DejaVu Sans'>indented first line and "
       "tall lines</p>"},
      // Text beside a float of 100 px: the first lines are narrower.
      {"text_beside_float",
       "<div style='width:300px;font:16px DejaVu Sans'><div style='float:left;width:100px;height:40px'></div>"
       "<p>words that flow beside the float and then below it once it ends</p></div>"},
      // Atomic inline boxes sized by line layout: an inline-block of text at its shrink-to-fit
      // width, an image, and an inline-block with padding whose content box sits inside it.
      {"text_inline_box_sizes",
       "<p style='font:16px DejaVu Sans'>a <span style='display:inline-block'>ib text</span> b "
       "<img style='width:20px;height:10px'> c "
       "<span style='display:inline-block;padding:4px;width:30px;height:12px'></span></p>"},
      // Inline-blocks of text with percentage and fixed widths, edges and margins: measured
      // for a shrink-to-fit float just before its lines, measured ahead for the root in a
      // fixed-width block, and floated inside a paragraph.
      {"text_inline_blocks_measured",
       "<div style='float:left;font:16px DejaVu Sans'><p>a <span style='display:inline-block;width:30%;"
       "padding:2px 5px;border:1px solid;margin:0 3px'>thirty per cent</span> b <span style='display:inline-block;"
       "width:50px;padding-left:4px'>fixed width words</span></p></div>"
       "<div style='width:250px;font:16px DejaVu Sans'><p>row <span style='display:inline-block;width:40%'>Row 12"
       "</span><span style='display:inline-block;width:40%;border-right:3px solid'>value 84</span></p></div>"
       "<p style='font:16px DejaVu Sans'><span style='display:inline-block;float:right;width:20%'>floated text"
       "</span>text beside</p>"
       "<p style='font:16px DejaVu Sans'>sized <span style='display:inline-block;box-sizing:border-box;width:30%;"
       "padding:0 6px;border-left:2px solid'>border box words</span></p>"},
      // Floats met inside a paragraph are sized and placed; lines beside them start after the left
      // one and end before the right one.
      {"text_float_in_paragraph",
       "<p style='width:300px;font:16px DejaVu Sans'><span style='float:left;width:50px;height:30px'></span>"
       "text after a float <img style='float:right;width:20px;height:20px'> and more words that run on until "
       "the lines pass below both floats</p>"},
      // Lines sit in the content box of a padded paragraph, whose height is its lines'.
      {"text_padding",
       "<p style='padding:10px 0 6px 5px;font:16px DejaVu Sans'>padded words</p>"
       "<p style='width:100px;padding:3px 7px;border:2px solid;font:16px DejaVu Sans'>two lines of text</p>"},
      // An empty paragraph (one blank text node) still has one line.
      {"text_empty", "<div style='font:16px DejaVu Sans'><p id=e> </p></div>"},
      // A BR ends its line, also as the last child; it has no box of its own.
      {"text_br", "<p style='font:16px DejaVu Sans'>one<br>two<br></p>"},
      // Breaks between blocks are lines of their own, each as tall as a line of text.
      {"text_br_between_blocks", "<div style='font:16px DejaVu Sans'><div>A</div><br><div>B</div><br><br><div>C</div></div>"},
      // Paddings and borders counted inside the box (a scrolling paragraph's, box-sizing's) hold
      // the lines inside them: the lines break within what they leave of the width, and the
      // content height is theirs with the lines'.
      {"text_inner_edges",
       "<div style='overflow:auto;padding:20px;border:1px solid;font:16px DejaVu Sans'>one<br>two</div>"
       "<p style='box-sizing:border-box;width:150px;padding:4px 10px;border:3px solid;font:16px DejaVu Sans'>"
       "words that wrap inside</p>"},
      // Links padded on the left around pictures alone (a bar of arrow buttons set right): each
      // picture stands after its link's padding, and the right edge's room follows it.
      {"text_padded_links_around_pictures",
       "<div style='text-align:right;width:200px'><a href=p style='padding-left:10px'><img width=19 height=19></a>"
       "<a href=n style='padding:0 4px 0 10px;border-left:2px solid'><img width=19 height=19></a></div>"},
      // The same right to left: each link's start (right) edge opens before its picture and
      // the end (left) edge's room follows it, so the pictures stand inside their links' padding.
      {"text_padded_links_around_pictures_rtl",
       "<div dir=rtl style='width:200px'><a href=p style='padding-left:10px'><img width=19 height=19></a>"
       "<a href=n style='padding:0 4px 0 10px;border-left:2px solid'><img width=19 height=19></a></div>"},
      // A block inside a padded and bordered inline element: the block's own text takes none of
      // the inline element's room, which stays on the lines around the block.
      {"text_block_inside_inline",
       "<div style='font:16px DejaVu Sans'><span style='padding:0 40px;border-left:10px solid'>ab<div>XYZ</div>"
       "cd</span></div>"},
      // Inline elements nested deeper than the few levels a paragraph's walk searches: each
      // level's box opens once, and text after closing some of them, deep or shallow, stays in
      // the boxes still open.
      {"text_deeply_nested_inline_boxes",
       "<p style='font:16px DejaVu Sans'><span style='padding:0 2px;border-left:1px solid'><span style='padding:0 2px;border-left:1px solid'><span style='padding:0 2px;border-left:1px solid'><span style='padding:0 2px;border-left:1px solid'><span style='padding:0 2px;border-left:1px solid'><span style='padding:0 2px;border-left:1px solid'><span style='padding:0 2px;border-left:1px solid'><span style='padding:0 2px;border-left:1px solid'><span style='padding:0 2px;border-left:1px solid'><span style='padding:0 2px;border-left:1px solid'><span style='padding:0 2px;border-left:1px solid'><span style='padding:0 2px;border-left:1px solid'>a</span></span>b<span style='padding:0 2px;border-left:1px solid'>c</span></span></span></span></span></span></span></span>d</span></span></span>e</p>"},
  };
  for (const text_block_case& c : cases) {
    layout_test::laid_out r = layout_test::lay_out(c.markup, 400, 300);
    EXPECT_EQ(box_tree::compare_with_file(c.name, r.dump), "") << c.markup;
  }
}

TEST(TextBlock, ElementsWithInlineContentBecomeTextBlocks) {
  layout_test::laid_out r =
      layout_test::lay_out("<div id=d>one <b>two</b></div><div id=m>run<p id=p>block</p></div>", 300, 200);
  for (const char16_t* id : {u"d", u"p"}) {
    html::element* e = r.by_id(id);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->is_text_block());
    EXPECT_EQ(e->get_type_name(), tool::chars("html.text_block"));
    EXPECT_TRUE(e->layout->is_of_type(html::text_block_layout_data::text_block_data_type_id()));
  }
  // The mixed block wraps its run into an anonymous text block.
  html::element* m = r.by_id(u"m");
  ASSERT_FALSE(m->is_text_block());
  auto& data = static_cast<html::block_layout_data&>(*m->layout);
  ASSERT_EQ(data.layout_children.length(), 2u);
  EXPECT_TRUE(data.layout_children[0]->is_text_block());
  EXPECT_EQ(data.layout_children[0]->layout->content_height, r.by_id(u"p")->layout->content_height);
}

// The nodes of a block's paragraph, elements by tag and texts quoted.
std::string paragraph_nodes(const html::element& e) {
  std::string out;
  for (const html::node_handle& n : static_cast<const html::text_block_layout_data&>(*e.layout).nodes) {
    if (!out.empty()) out += ' ';
    out += n->is_element() ? std::string(static_cast<const html::element*>(n.ptr())->get_node_name().c_str()) : "'" + test_support::utf8(n->get_text_slice()) + "'";
  }
  return out;
}

TEST(TextBlock, TheParagraphHoldsJustItsRunsNodes) {
  struct nodes_case {
    const char* markup;
    const char* nodes;
  } cases[] = {
      {"<div id=t>one <b>two</b></div>", "'one ' b"},
      // Leading blank text starts no line.
      {"<div id=t> <b>two</b> three</div>", "b ' three'"},
      // A text block lays out its leading run only.
      {"<div id=t style='flow:text'>one <b>two</b><div>block</div> tail</div>", "'one ' b"},
  };
  for (const nodes_case& c : cases) {
    layout_test::laid_out r = layout_test::lay_out(c.markup, 300, 200);
    html::element* t = r.by_id(u"t");
    ASSERT_TRUE(t && t->is_text_block()) << c.markup;
    EXPECT_EQ(paragraph_nodes(*t), c.nodes) << c.markup;
  }
}

TEST(TextBlock, TheWidthPassIsCachedPerWidth) {
  layout_test::laid_out r = layout_test::lay_out("<p id=p style='font:16px DejaVu Sans'>some words to wrap here</p>", 400, 300);
  html::element* p = r.by_id(u"p");
  auto& d = static_cast<html::text_block_layout_data&>(*p->layout);
  int one_line = p->layout_for_width(r.view.ptr(), 400);
  ASSERT_GT(one_line, 0);
  // A narrower width wraps; the same width again answers the cached height without new lines.
  p->layout->content_width = 60;
  int narrow = p->layout_for_width(r.view.ptr(), 60);
  EXPECT_GT(narrow, one_line);
  size_t lines = d.lines.length();
  d.lines.push(html::tflow::text_line());
  EXPECT_EQ(p->layout_for_width(r.view.ptr(), 60), narrow);
  EXPECT_EQ(d.lines.length(), lines + 1);
  d.lines.pop();
}

TEST(TextBlock, HeightPassAlignsTheContentVertically) {
  struct row {
    const char* align;
    int32_t offset;  // for content of height h in a box 41 px taller
  } rows[] = {{"top", 0}, {"middle", -20}, {"bottom", -41}, {"baseline", 7}};
  for (const row& c : rows) {
    std::string markup = std::string("<p id=p style='font:16px DejaVu Sans;vertical-align:") + c.align + "'>x</p>";
    layout_test::laid_out r = layout_test::lay_out(markup, 300, 200);
    html::element* p = r.by_id(u"p");
    int h = p->layout->min_content_height;
    p->layout->content_offset_y = 7;
    p->layout_for_height(r.view.ptr(), h + 41);
    EXPECT_EQ(p->layout->content_offset_y, c.offset) << c.align;
  }
}

}  // namespace

TEST(TextBlock, InlineElementsBoxTheirCaretPositions) {
  layout_test::laid_out r = layout_test::lay_out(
      "<body style='margin:0;font:16px DejaVu Sans'><p id=p style='margin:0 0 0 10px;width:120px'>start "
      "<b id=one>bold</b> and <i id=two>words that wrap</i></p></body>",
      400, 300);
  html::view* v = r.view.ptr();
  html::element* p = r.by_id(u"p");
  auto& d = static_cast<html::text_block_layout_data&>(*p->layout);
  ASSERT_GE(d.lines.length(), 2u);
  const html::tflow::text_line& first = d.lines[0];
  // One line: from the end of "start " to the end of "bold", the line's height, in the document.
  gool::rect one = r.by_id(u"one")->content_box(v, 3);
  gool::rect para = p->content_box(v, 3);
  EXPECT_GT(one.left, para.left + 30);
  EXPECT_LT(one.right, para.left + 120);
  EXPECT_EQ(one.top, para.top + first.top);
  EXPECT_EQ(one.bottom, para.top + first.top + first.height);
  // Over two lines: the union reaches down the second line and spans from the line start.
  gool::rect two = r.by_id(u"two")->content_box(v, 3);
  EXPECT_GE(two.bottom - two.top, 2 * first.height);
  EXPECT_EQ(two.bottom, para.top + d.lines.last().top + d.lines.last().height);
  EXPECT_EQ(two.left, para.left);
  // The own box is in the paragraph's content coordinates.
  gool::rect own = r.by_id(u"one")->content_box(v, 0);
  EXPECT_EQ(own.left, one.left - para.left);
}

namespace {

// The thread's CPU seconds of laying out a paragraph of n lines, each ended by a BR.
double lines_of_breaks_seconds(int n) {
  std::string page = "<p style='font:14px DejaVu Sans'>";
  for (int i = 0; i < n; ++i) page += "line<br>";
  layout_test::laid_out r = layout_test::load(page + "</p>", 800, 600);
  double start = test_support::thread_cpu_seconds();
  r.doc->layout_as_root(r.view.ptr(), {800, 600});
  double seconds = test_support::thread_cpu_seconds() - start;
  html::element* p = r.doc->find_by_tag(html::tag::id_p, false, true);
  EXPECT_GE(static_cast<html::text_block_layout_data&>(*p->layout).lines.length(), size_t(n));
  return seconds;
}

// The same of asking the box of each of n spans of a laid-out paragraph.
double span_boxes_seconds(int n) {
  std::string page = "<p style='font:14px DejaVu Sans;width:300px'>";
  for (int i = 0; i < n; ++i) page += "<span>w" + std::to_string(i) + "</span> ";
  layout_test::laid_out r = layout_test::lay_out(page + "</p>", 400, 300);
  std::vector<html::element*> spans;
  for (html::element* c = r.doc->find_by_tag(html::tag::id_p, false, true)->get_first_element_child(); c;
       c = c->get_next_element_sibling())
    spans.push_back(c);
  double start = test_support::thread_cpu_seconds();
  int boxed = 0;
  for (html::element* s : spans) boxed += !s->content_box(r.view.ptr(), 3).is_empty();
  double seconds = test_support::thread_cpu_seconds() - start;
  EXPECT_EQ(boxed, n);
  return seconds;
}

// Sizing each BR, and each span's box, searched the paragraph's runs and items from its start:
// 10,000 lines of breaks took seconds.
TEST(TextBlock, BreaksAndInlineBoxesCostLinearTime) {
  const struct {
    const char* name;
    double (*seconds)(int);
  } shapes[] = {{"lines of breaks", lines_of_breaks_seconds}, {"boxes of spans", span_boxes_seconds}};
  for (const auto& shape : shapes) {
    std::array<double, 3> t =
        test_support::least_times_until_held(shape.seconds, {1000, 2000, 4000}, [](const auto& t) { return test_support::grows_linearly(t); });
    EXPECT_TRUE(test_support::grows_linearly(t))
        << shape.name << ": " << t[0] << " s for 1,000, " << t[1] << " s for 2,000, " << t[2] << " s for 4,000";
  }
}

}  // namespace
