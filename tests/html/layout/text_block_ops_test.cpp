// Paragraph queries of text blocks: first and last line metrics, page breaking by lines, the
// plain text with inline boxes, accessible names and children, and shallow clones.
#include <gtest/gtest.h>

#include <string>

#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/layout/text_block.h"
#include "layout_fixture.h"

namespace {

const char* ops_page =
    "<div style='font:16px DejaVu Sans'>"
    "<p id=lines style='width:90px; margin:0'>one two three four five six</p>"
    "<p id=clip style='width:90px; overflow:hidden'>one two three four</p>"
    "<p id=box>a <span style='display:inline-block'>box</span> b</p>"
    "<p id=named aria-labelledby='x  y'>  named by  </p>"
    "<span id=x>first</span><span id=y>second</span>"
    "</div>";

std::string ops_text(html::element* e, html::view* v) {
  tool::array<char16_t> out;
  e->append_text_of_children(v, out);
  return std::string(out.begin(), out.end());
}

TEST(TextBlockOps, LineMetrics) {
  layout_test::laid_out r = layout_test::lay_out(ops_page, 600, 800);
  html::view* v = r.view.ptr();
  html::element* p = r.by_id(u"lines");
  int top = -1, height = 0, baseline = 0;
  ASSERT_TRUE(p->get_first_line_metrics(v, top, height, baseline));
  EXPECT_EQ(top, 0);
  EXPECT_GT(height, 10);
  EXPECT_GT(baseline, height / 2);
  int last_top = 0, last_height = 0, last_baseline = 0;
  ASSERT_TRUE(p->get_last_line_metrics(v, last_top, last_height, last_baseline));
  EXPECT_GE(last_top, 2 * height);
  EXPECT_EQ(last_height, height);
  // A clipping paragraph has no last line to align to; its first line counts.
  html::element* clip = r.by_id(u"clip");
  EXPECT_FALSE(clip->get_last_line_metrics(v, last_top, last_height, last_baseline));
  EXPECT_TRUE(clip->get_first_line_metrics(v, top, height, baseline));
  // Not a paragraph: no last line of its own.
  EXPECT_FALSE(r.by_id(u"x")->parent()->get_last_line_metrics(v, top, height, baseline));
}

// Exact numbers from the test fonts: DejaVu Sans at 16px sets 19px lines with the baseline
// 14px down; at 32px 37px lines, baseline 29px down. Line-height spreads the rest evenly
// above and below.
TEST(TextBlockOps, FirstAndLastLineMetricsFromTheTestFonts) {
  layout_test::laid_out r = layout_test::lay_out(
      "<div style='font:16px DejaVu Sans;width:300px'>"
      "<p id=one style='margin:0'>one line</p>"
      "<p id=tall style='margin:0;line-height:30px'>spread line</p>"
      "<p id=big style='margin:0;font-size:32px;width:120px'>big words wrap here</p>"
      "<div id=nested style='padding-top:7px'><div style='margin-top:5px;border-top:2px solid'>"
      "<p style='margin:0;padding-top:3px'>deep first</p></div></div>"
      "<div id=skips><div style='float:left;width:10px;height:50px'></div>"
      "<div style='position:absolute;top:90px'>placed</div><p style='margin:4px 0 0'>after</p></div>"
      "<div id=empty style='height:20px'></div>"
      "</div>",
      600, 800);
  html::view* v = r.view.ptr();
  struct metrics_case {
    const char16_t* id;
    bool first;
    int top, height, baseline;
    bool last;
    int last_top, last_height, last_baseline;
  } cases[] = {
      {u"one", true, 0, 19, 14, true, 0, 19, 14},
      {u"tall", true, 0, 30, 19, true, 0, 30, 19},
      {u"big", true, 0, 37, 29, true, 111, 37, 29},
      // From the element's content box: the margin, border and padding on the way down count.
      {u"nested", true, 10, 19, 14, false, 0, 0, 0},
      // Floats and positioned boxes are passed over; the paragraph's margin collapses away.
      {u"skips", true, 0, 19, 14, false, 0, 0, 0},
      {u"empty", false, 0, 0, 0, false, 0, 0, 0},
  };
  auto line = [](int top, int height, int baseline) {
    return std::to_string(top) + " " + std::to_string(height) + " " + std::to_string(baseline);
  };
  for (const metrics_case& c : cases) {
    html::element* e = r.by_id(c.id);
    std::string name(c.id, c.id + std::char_traits<char16_t>::length(c.id));
    int top = -1, height = -1, baseline = -1;
    ASSERT_EQ(e->get_first_line_metrics(v, top, height, baseline), c.first) << name;
    if (c.first) { EXPECT_EQ(line(top, height, baseline), line(c.top, c.height, c.baseline)) << name; }
    ASSERT_EQ(e->get_last_line_metrics(v, top, height, baseline), c.last) << name;
    if (c.last) { EXPECT_EQ(line(top, height, baseline), line(c.last_top, c.last_height, c.last_baseline)) << name; }
  }
  // A paragraph's baseline, from its top margin edge, is its first line's.
  EXPECT_EQ(r.by_id(u"tall")->get_baseline(v), 19.0f);
  EXPECT_EQ(r.by_id(u"big")->get_baseline(v), 29.0f);
}

TEST(TextBlockOps, PaginatesByLines) {
  layout_test::laid_out r = layout_test::lay_out(ops_page, 600, 800);
  html::view* v = r.view.ptr();
  html::element* p = r.by_id(u"lines");
  auto* d = static_cast<html::text_block_layout_data*>(p->layout.ptr());
  ASSERT_GE(d->lines.length(), 3u);
  int y = p->get_position_in_document(v).y;
  const html::tflow::text_line& second = d->lines[1];
  // A page ending inside the second line: the first line is placed, the second breaks.
  gool::rect brk;
  int count = 0;
  int bottom = y + second.top + second.height / 2;
  EXPECT_EQ(p->paginate(v, {y - 100, bottom}, brk, count, 3), 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(d->lines[0].page, 3);
  EXPECT_EQ(d->lines[1].page, 0);
  EXPECT_EQ(brk.top, y + second.top);
  EXPECT_EQ(brk.bottom, y + second.top + second.height);
  EXPECT_EQ(d->first_page, 3);
  EXPECT_EQ(d->last_page, 0);
  // The next page takes the rest; no line stops the walk, so all of them count.
  gool::rect next;
  count = 0;
  EXPECT_EQ(p->paginate(v, {bottom, bottom + 1000}, next, count, 4), int(d->lines.length()));
  EXPECT_EQ(d->lines[1].page, 4);
  EXPECT_EQ(d->last_page, 4);
  // Wholly inside a page: one box placed.
  p->reset_pagination(v);
  EXPECT_EQ(d->lines[0].page, 0);
  count = 0;
  EXPECT_EQ(p->paginate(v, {0, y + 10000}, next, count, 1), 1);
  EXPECT_EQ(d->first_page, 1);
  EXPECT_EQ(d->last_page, 1);
  // Below the band: nothing, and no pages.
  EXPECT_EQ(p->paginate(v, {0, y - 50}, next, count, 1), 0);
  EXPECT_EQ(d->first_page, 0);
}

TEST(TextBlockOps, PlainTextAccessibilityAndClones) {
  layout_test::laid_out r = layout_test::lay_out(ops_page, 600, 800);
  html::view* v = r.view.ptr();
  html::element* box = r.by_id(u"box");
  EXPECT_EQ(ops_text(box, v), "a box b");
  EXPECT_TRUE(box->accessible_is_text(v));
  tool::ustring name;
  box->get_accessible_name(v, name);
  EXPECT_EQ(std::u16string(name.c_str()), u"a box b");
  html::node_list kids;
  kids.push(html::node_handle(box));
  EXPECT_TRUE(box->get_accessible_children(v, kids));
  EXPECT_TRUE(kids.is_empty());
  // The id list ends at the doubled space.
  html::element* named = r.by_id(u"named");
  name = tool::ustring();
  EXPECT_TRUE(named->get_accessible_name(v, name));
  EXPECT_EQ(std::u16string(name.c_str()), u"first");
  // A shallow clone of a paragraph keeps one empty text node for the caret.
  html::element_handle copy = box->clone_element(false, true);
  ASSERT_EQ(copy->children.length(), 1u);
  EXPECT_TRUE(copy->children[0]->is_text());
  EXPECT_TRUE(copy->children[0]->get_text().is_empty());
  EXPECT_EQ(r.by_id(u"x")->parent()->clone_element(false, true)->children.length(), 0u);
  EXPECT_FALSE(box->is_anonymous_text_block());
}

}  // namespace
